// The sanitizer build's own settings, which every program of it carries (the runtime's default
// hooks, CMakeLists.txt), so that a program run plainly, without the sanitizer's environment
// variables, reports nothing that is not ours:
// - the leak suppressions, which are tools/lsan.supp: leaks inside the system's libraries;
// - no tracking of loaded libraries' thread-locals. The leak check guesses such a block's
//   extent from the 16 bytes before it when the block starts 16 bytes into a page; on the heap
//   those bytes are an allocator header, so the check scans from a near-null address and dies.
//   Which block lands there depends on the machine's heap history; a test puts one there.
// Each case runs in a child started without those variables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "support/scoped_env.h"

// GCC names the address sanitizer with a macro, Clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define MARROW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARROW_ASAN 1
#endif
#endif

#if defined(MARROW_ASAN)
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

extern "C" const char* __lsan_default_suppressions();
#endif

namespace {

#if defined(MARROW_ASAN)
[[noreturn]] void Quit(int code, const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::_Exit(code);
}

// The sanitizer's variables taken out of the environment that a death test's child starts with.
class PlainEnvironment {
 public:
  PlainEnvironment() {
    for (size_t i = 0; i < std::size(NAMES); ++i) {
      if (const char* v = std::getenv(NAMES[i])) kept_[i] = v;
      unsetenv(NAMES[i]);
    }
  }
  ~PlainEnvironment() {
    for (size_t i = 0; i < std::size(NAMES); ++i)
      if (kept_[i]) setenv(NAMES[i], kept_[i]->c_str(), 1);
  }

 private:
  static constexpr const char* NAMES[] = {"ASAN_OPTIONS", "LSAN_OPTIONS"};
  std::optional<std::string> kept_[std::size(NAMES)];
};

// Exits 0 when the leak check comes through, and finds nothing, with the probe's block 16
// bytes into a page.
[[noreturn]] void CheckWithTheBlockAtAPageStart() {
  void* lib = dlopen(MARROW_TLS_PROBE, RTLD_NOW);
  if (!lib) Quit(2, dlerror());
  auto touch = reinterpret_cast<long* (*)()>(dlsym(lib, "TouchTlsProbe"));
  if (!touch) Quit(3, "no TouchTlsProbe");
  // Blocks of 16 bytes come one after another 32 bytes apart: take them until the next starts
  // 16 bytes into a page, then let the probe's first use take that one.
  std::vector<void*> held;
  held.reserve(1024);
  do held.push_back(std::malloc(16));
  while ((reinterpret_cast<uintptr_t>(held.back()) & 0xfff) != 0xff0 && held.size() < held.capacity());
  const long* block = touch();
  if ((reinterpret_cast<uintptr_t>(block) & 0xfff) != 0x10)
    Quit(4, "the probe's block is not 16 bytes into a page");
  // The block, reached only through the thread's own table, is no leak either.
  const int leaks = __lsan_do_recoverable_leak_check();
  for (void* p : held) std::free(p);
  if (leaks) Quit(5, "the leak check reported a leak");
  std::_Exit(0);
}

// Drops a block of the given allocator, leaving no trace of its address behind.
[[gnu::noinline]] void Drop(void* (*alloc)(size_t)) {
  volatile uintptr_t masked = reinterpret_cast<uintptr_t>(alloc(1032)) ^ 0x5a5a5a5a;
  (void)masked;
}
[[gnu::noinline]] void Scrub() {
  volatile char junk[8192];
  for (size_t i = 0; i < sizeof(junk); ++i) junk[i] = 0;
}

// An allocator of a system library: SDL's (linked), and the sound server's client's, which
// SDL's pulse driver loads.
struct SystemAllocator {
  const char* library;  // null: linked into the program
  const char* symbol;
};
constexpr SystemAllocator SYSTEM_ALLOCATORS[] = {{nullptr, "SDL_malloc"}, {"libpulse.so.0", "pa_xmalloc"}};

// A block dropped inside a system library (as D-Bus drops one at every quit, the sound
// server's client one at some) is suppressed; the same block dropped by our own code is
// still found.
[[noreturn]] void CheckASystemLibrarysLeakIsSuppressed(const SystemAllocator& a) {
  void* lib = RTLD_DEFAULT;  // a null handle
  if (a.library && !(lib = dlopen(a.library, RTLD_NOW))) Quit(2, dlerror());
  auto alloc = reinterpret_cast<void* (*)(size_t)>(dlsym(lib, a.symbol));
  if (!alloc) Quit(2, a.symbol);
  Drop(alloc);
  Scrub();
  if (__lsan_do_recoverable_leak_check()) Quit(3, "a leak inside a system library was reported");
  Drop(std::malloc);
  Scrub();
  if (!__lsan_do_recoverable_leak_check()) Quit(4, "our own leak was not found");
  std::_Exit(0);
}
#endif

TEST(SanitizerOptions, LeakCheckSurvivesALoadedLibrarysThreadLocalAtAPageStart) {
#if defined(MARROW_ASAN)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  PlainEnvironment plain;
  EXPECT_EXIT(CheckWithTheBlockAtAPageStart(), testing::ExitedWithCode(0), "");
#else
  GTEST_SKIP() << "checks the address-sanitizer build";
#endif
}

TEST(SanitizerOptions, TheSuppressionsAreTheListInTools) {
#if defined(MARROW_ASAN)
  EXPECT_EQ(std::string(__lsan_default_suppressions()), mojo::LoadString(MARROW_LSAN_SUPP));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  PlainEnvironment plain;
  for (const SystemAllocator& a : SYSTEM_ALLOCATORS) {
    if (a.library && !dlopen(a.library, RTLD_NOW)) {
      std::printf("%s is not installed: its row is not checked\n", a.library);
      continue;
    }
    // At full depth, and with the stack cut to the allocator's own frame and the one below,
    // as a library built without frame pointers leaves it.
    for (const char* depth : {"", "malloc_context_size=2"}) {
      SCOPED_TRACE(std::string(a.symbol) + " " + depth);
      marrow_test::ScopedEnv options("ASAN_OPTIONS", depth);
      EXPECT_EXIT(CheckASystemLibrarysLeakIsSuppressed(a), testing::ExitedWithCode(0), "");
    }
  }
#else
  GTEST_SKIP() << "checks the address-sanitizer build";
#endif
}

}  // namespace

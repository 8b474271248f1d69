// The sanitizer build's own settings (test.sh's ASAN_OPTIONS). The leak check's tracking of
// loaded libraries' thread-locals guesses a block's extent from the 16 bytes before it when
// the block starts 16 bytes into a page; on the heap those bytes are an allocator header, so
// the check scans from a near-null address and dies. Which block lands there depends on the
// machine's heap history, so the settings turn that tracking off; this test puts a block there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
[[noreturn]] void Quit(int code, const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::_Exit(code);
}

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
  if ((reinterpret_cast<uintptr_t>(block) & 0xfff) != 0x10) Quit(4, "the probe's block is not 16 bytes into a page");
  // The block, reached only through the thread's own table, is no leak either.
  const int leaks = __lsan_do_recoverable_leak_check();
  for (void* p : held) std::free(p);
  if (leaks) Quit(5, "the leak check reported a leak");
  std::_Exit(0);
}
#endif

TEST(SanitizerOptions, LeakCheckSurvivesALoadedLibrarysThreadLocalAtAPageStart) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckWithTheBlockAtAPageStart(), testing::ExitedWithCode(0), "");
#else
  GTEST_SKIP() << "checks the address-sanitizer build";
#endif
}

}  // namespace

// The main of every test program: headless drivers unless the caller chose others, and a
// scratch folder for files that tests write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The scratch folder this process made, and the process: a death test's forked child runs
// the exit handlers too, and must not take its parent's folder with it.
std::string madeDir;
pid_t maker = 0;

void RemoveMadeDir() {
  if (madeDir.empty() || ::getpid() != maker) return;
  std::error_code ec;
  std::filesystem::remove_all(madeDir, ec);
}

// A folder of this process's own under the system's temporary folder, removed at exit. A
// fixed name there may be another user's, and two programs (or two shards of one) running
// at once would share it. Its mode is what the umask gives a new folder, as before: the
// tests that run a part as another user reach their files through it.
bool MakeOwnScratch() {
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  std::string dir = (tmp / "marrowfest-tests-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    std::fprintf(stderr, "cannot make a scratch folder %s: %s\n", dir.c_str(), std::strerror(errno));
    return false;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(dir.c_str(), 0777 & ~mask);
  madeDir = dir;
  maker = ::getpid();
  std::atexit(RemoveMadeDir);
  setenv("MARROW_TEST_TMP", dir.c_str(), 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  // A death test run anew finds its parent's folder here, and leaves it to the parent.
  const char* given = std::getenv("MARROW_TEST_TMP");
  if (!given || !*given) {
    if (!MakeOwnScratch()) return 1;
  } else {
    std::error_code ec;
    std::filesystem::create_directories(given, ec);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

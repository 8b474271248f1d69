// The scratch folder of a fuzz target for the files it writes: one per process, under
// $MARROW_FUZZ_TMP (the run's folder, which tools/run_fuzz.sh sets and removes) or else the
// system's temporary folder, and removed with everything in it when the target exits.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzscratch {

// The folder, ending in "/"; made by the first call, which names it after the target.
inline const std::string& Dir(const char* target = "fuzz") {
  // Never destroyed: the exit handler below still reads it.
  static const std::string* dir = [target] {
    const char* root = std::getenv("MARROW_FUZZ_TMP");
    std::filesystem::path base =
        root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    // The pid at a fixed width: the paths the readers see are as long in every run, so a run
    // from a fixed seed takes the same branches.
    char pid[16];
    std::snprintf(pid, sizeof pid, "%010d", int(::getpid()));
    base /= std::string(target) + "-" + pid;
    std::filesystem::create_directories(base);
    return new std::string(base.string() + "/");
  }();
  static const bool removed_at_exit = std::atexit([] {
                                        std::error_code ec;
                                        std::filesystem::remove_all(*dir, ec);
                                      }) == 0;
  (void)removed_at_exit;
  return *dir;
}

}  // namespace fuzzscratch

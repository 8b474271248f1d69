// Scratch files for tests: a folder under MARROW_TEST_TMP (or the system's temporary folder)
// per test group and test, byte fixtures written into it, and short folders of their own.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace marrow_test {

// <scratch>/<Suite.Test>/<group>, created when missing. ctest runs each test in a process
// of its own, side by side, so two tests never share a folder: one test's write of a
// fixture never lands under another's read of the same name.
inline std::string ScratchDir(const std::string& group) {
  const char* env = std::getenv("MARROW_TEST_TMP");
  std::filesystem::path dir = env && *env ? env : std::filesystem::temp_directory_path() / "marrow-test";
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir /= name;
  }
  dir /= group;
  std::filesystem::create_directories(dir);
  return dir.string();
}

// <scratch>/<group>/, emptied first (for tests that count the files they leave), with the
// trailing slash.
inline std::string SaveScratchDir(const std::string& group) {
  std::error_code ec;
  std::filesystem::remove_all(ScratchDir(group), ec);
  return ScratchDir(group) + "/";
}

// Writes `bytes` to <scratch>/<group>/<name> (replacing it) and returns the path.
inline std::string WriteScratch(const std::string& group, const std::string& name, const std::string& bytes) {
  std::string path = ScratchDir(group) + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  return path;
}
inline std::string WriteScratch(const std::string& group, const std::string& name,
                                const std::vector<uint8_t>& bytes) {
  return WriteScratch(group, name, std::string(bytes.begin(), bytes.end()));
}

// A folder of its own under /tmp, made empty and removed with what it holds when this goes:
// for paths of bounded length (a socket's holds 107 bytes), short from any checkout.
class ShortScratchDir {
 public:
  ShortScratchDir() {
    std::string pattern = "/tmp/marrow-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern + "/";
  }
  ~ShortScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ShortScratchDir(const ShortScratchDir&) = delete;
  ShortScratchDir& operator=(const ShortScratchDir&) = delete;
  // With the trailing slash; empty when it could not be made.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadScratch(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace marrow_test

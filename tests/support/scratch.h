// Scratch files for tests: a folder under MARROW_TEST_TMP (or the system's temporary folder)
// per test group, and byte fixtures written into it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace marrow_test {

// <scratch>/<group>, created when missing.
inline std::string ScratchDir(const std::string& group) {
  const char* env = std::getenv("MARROW_TEST_TMP");
  std::filesystem::path dir = env && *env ? env : std::filesystem::temp_directory_path() / "marrow-test";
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

inline std::string ReadScratch(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace marrow_test

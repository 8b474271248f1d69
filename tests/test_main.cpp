// The main of every test program: headless drivers unless the caller chose others, and a
// scratch folder for files that tests write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  if (!std::getenv("MARROW_TEST_TMP")) {
    std::error_code ec;
    const std::string dir = (std::filesystem::temp_directory_path(ec) / "marrowfest-tests").string();
    setenv("MARROW_TEST_TMP", dir.c_str(), 0);
  }
  std::error_code ec;
  std::filesystem::create_directories(std::getenv("MARROW_TEST_TMP"), ec);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

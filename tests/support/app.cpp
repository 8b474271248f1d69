#include "support/app.h"

#include <cstdlib>
#include <filesystem>

#include "platform/gl_context.h"

namespace support {

mojo::AppInstance& TestApp() {
  static mojo::AppInstance* app = nullptr;
  if (!app) {
    if (mojo::App) return *mojo::App;  // the program made its own
    mojo::AppInstance::SetTerminateHandler([] {});
    app = new mojo::AppInstance();
  }
  return *app;
}

bool HasGL() {
  TestApp();
  return mojo::gl::Current();
}

std::string ScratchDir(const std::string& sub) {
  const char* env = std::getenv("MARROW_TEST_TMP");
  std::filesystem::path p =
      env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "marrow";
  p /= sub;
  std::filesystem::create_directories(p);
  return p.string() + "/";
}

}  // namespace support

#include "gfx_support.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/gl_context.h"

namespace {
std::unique_ptr<mojo::AppInstance> app;
}

mojo::AppInstance& TestApp() {
  if (!app) {
    mojo::AppInstance::SetTerminateHandler([] {});
    app = std::make_unique<mojo::AppInstance>();
  }
  return *app;
}

mojo::AppInstance& RestartTestApp() {
  app.reset();
  return TestApp();
}

bool HasGL() {
  TestApp();
  return mojo::gl::Current();
}

std::string ScratchDir() {
  const char* env = std::getenv("MARROW_TEST_TMP");
  std::filesystem::path p = env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "marrow";
  p /= "gfx";
  std::filesystem::create_directories(p);
  return p.string() + "/";
}

uint32_t RGBA(const mojo::Pixmap& pm, int x, int y) {
  if (!pm.Contains(x, y)) return 0;
  const uint8_t* p = pm.PixelPtr(x, y);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int s = 0; s < 32; s += 8) {
    int ca = int((a >> s) & 255), cb = int((b >> s) & 255);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

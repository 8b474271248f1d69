#include "gfx_support.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/gl_context.h"

namespace {
// Kept until the process ends and never destroyed: tearing the GL context down leaves
// allocations inside Mesa that the leak checker cannot trace to a library it knows.
mojo::AppInstance* app = nullptr;
}

mojo::AppInstance& TestApp() {
  if (!app) {
    mojo::AppInstance::SetTerminateHandler([] {});
    app = new mojo::AppInstance();
  }
  return *app;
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

/*
 * Hands out one application per test program, adopting mojo::App if already set, and creates it
 * before asking about a GL context.
 */
#include "support/app.h"

#include "platform/gl_context.h"

namespace marrow_test {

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

}  // namespace marrow_test

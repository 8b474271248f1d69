// The game's own frame on the play page (MyWindow::Render: the page drawn into its two
// layers, composed and shown in the window, then a one-pixel read waits for GL) at the
// default window, 1280 x 1024 and fullscreen 1920 x 1080, with Mesa's software GL rasterising
// on the drawing thread. The CPU column is the drawing thread's time a frame. Run it under a
// display of at least 1920 x 1080 (SDL_VIDEODRIVER=x11 DISPLAY=... LIBGL_ALWAYS_SOFTWARE=1):
// SDL's off-screen driver keeps the surface it made first, whatever size the window takes.
// Run beside a build of another commit, both pinned to one core (taskset -c N), for old and
// new side by side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "marrowfest/mywindow.h"
#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/gl_copy.h"
#include "platform/pixmap.h"

namespace {

bool HaveGL() {
  static mojo::AppInstance* app = [] {
    // The settings the window loads and saves go to a scratch home, not the user's.
    static std::string home = "/tmp/gameframe_bench.XXXXXX";
    if (mkdtemp(home.data())) setenv("HOME", home.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    mojo::AppInstance::SetTerminateHandler([] {});
    return new mojo::AppInstance();  // kept: destroying the context unloads the driver
  }();
  return app && app->GLContext();
}

}  // namespace

static void BM_GameFrame(benchmark::State& state) {
  if (!HaveGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  my2dApp::GameOptions options;
  options.useSynth = false;
  options.fixedSeed = true;
  options.seed = 1;
  my2dApp::MyWindow w(options);  // the assets beside the program
  if (!w.Ready()) {
    state.SkipWithError("the game's assets did not load");
    return;
  }
  w.WindowResize(0, 0, int(state.range(0)), int(state.range(1)));
  {
    my2dApp::SynthHold hold(w);
    w.SetPage(my2dApp::PAGE_GAME);
  }
  w.Render();
  const uint64_t blits = mojo::GLCopyBlits();
  for (auto _ : state) {
    w.Render();
    benchmark::DoNotOptimize(w.WindowCanvas().CopyPixmap(0, 0, 1, 1));
  }
  const mojo::Canvas& c = w.WindowCanvas();
  state.counters["pixels"] = double(c.Width()) * double(c.Height());
  // Screen rectangles written by a blit a frame (1 where the copy takes the cheap way).
  state.counters["blits"] = double(mojo::GLCopyBlits() - blits) / double(state.iterations());
}
BENCHMARK(BM_GameFrame)
    ->Args({856, 640})
    ->Args({1280, 1024})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();

// Recording a screen of glyph quads into the canvas batch (no GL): the cost of every
// character cell the glyph-sheet font draws. And submitting batches to GL (under SDL's
// offscreen driver, Mesa's software GL here): a widget page where lines, fills and glyphs
// of several sheets alternate, a game layer of sprites from two sheets, a whole game frame
// (room layer, sprite layer and the window composing them) and a page of widgets each in a
// viewport of its own, each drawn as one GL draw per recorded op (/0) and joined (/1); and
// the game frame as the run loop renders and swaps it on a window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/shader.h"
#include "platform/window.h"

static void BM_GlyphQuads(benchmark::State& state) {
  auto target = std::make_shared<mojo::Image>(256, 192, mojo::TextureFlags::Dynamic);
  auto sheet = std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::FilterMipmap);
  mojo::Canvas canvas(target);
  const int quads = int(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < quads; ++i) {
      float x = float((i % 32) * 8), y = float((i / 32 % 24) * 8);
      int g = i & 255;
      canvas.DrawImageQuad(x, y, x + 8, y, x + 8, y + 8, x, y + 8, sheet.get(), (g % 16) * 8, (g / 16) * 8,
                           (g % 16) * 8 + 8, (g / 16) * 8 + 8);
    }
    benchmark::DoNotOptimize(canvas.Vertices().data());
    canvas.DiscardBatch();
  }
  state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BM_GlyphQuads)->Arg(768)->Arg(6000);

namespace {

bool HaveGL() {
  static mojo::AppInstance* app = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    mojo::AppInstance::SetTerminateHandler([] {});
    return new mojo::AppInstance();  // kept: destroying the context unloads the driver
  }();
  return app && app->GLContext();
}

std::shared_ptr<mojo::Image> Sheet(int size, const mojo::Color& c) {
  mojo::Pixmap pm(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) pm.SetPixel(x, y, (x / 8 + y / 8) % 2 ? c : mojo::Color(0, 0, 0, 0));
  return std::make_shared<mojo::Image>(pm, mojo::TextureFlags::FilterMipmap);
}

// The iteration count MARROW_BENCH_ITERATIONS gives, if any (for counting instructions over
// two runs, so that what a case sets up once drops out).
void FixedIterations(benchmark::internal::Benchmark* b) {
  if (const char* n = std::getenv("MARROW_BENCH_ITERATIONS")) b->Iterations(std::atol(n));
}

// Flushes and waits for GL to finish (a one-pixel read).
void Finish(mojo::Canvas& canvas) { benchmark::DoNotOptimize(canvas.CopyPixmap(0, 0, 1, 1)); }

// A GL case's set-up: skipped without a context; otherwise the canvases join draws as the
// case's argument says (/0 one draw per op, /1 joined) until the case ends.
struct GLCase {
  explicit GLCase(benchmark::State& state) : ready(HaveGL()) {
    if (ready) mojo::Canvas::JoinDraws(state.range(0) != 0);
    else state.SkipWithError("no GL context");
  }
  ~GLCase() { mojo::Canvas::JoinDraws(true); }
  bool ready;
};

}  // namespace

// A grid widget page: per cell a frame of lines, a fill, a glyph of one of four sheets.
static void BM_SubmitWidgetPage(benchmark::State& state) {
  GLCase gl(state);
  if (!gl.ready) return;
  std::vector<std::shared_ptr<mojo::Image>> sheets = {
      Sheet(128, mojo::Color::Red), Sheet(128, mojo::Color::Green), Sheet(256, mojo::Color::Blue),
      Sheet(64, mojo::Color::White)};
  auto target = std::make_shared<mojo::Image>(880, 600, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  canvas.TextureFilteringEnabled(false);  // as the widgets draw their glyph sheets
  for (auto _ : state) {
    canvas.Clear(mojo::Color::Black);
    for (int i = 0; i < 400; ++i) {
      const float x = float(i % 40 * 22), y = float(i / 40 * 22);
      canvas.Color(mojo::Color(0.5f, 0.6f, 0.7f));
      canvas.DrawFrame(x, y, 20, 20);
      canvas.Color(mojo::Color(0.2f, 0.2f, 0.3f));
      canvas.DrawRect(x + 2, y + 2, 16, 4);
      canvas.Color(mojo::Color::White);
      canvas.DrawImageQuad(x + 2, y + 6, x + 18, y + 6, x + 18, y + 18, x + 2, y + 18,
                           sheets[size_t(i) % 4].get(), i % 8 * 8, 0, i % 8 * 8 + 8, 8);
    }
    state.counters["draws"] = canvas.BatchDrawCalls();
    Finish(canvas);
  }
}
BENCHMARK(BM_SubmitWidgetPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A game layer: a map of 8 x 8 glyphs, then sprites of two sheets in depth order.
static void BM_SubmitGameLayer(benchmark::State& state) {
  GLCase gl(state);
  if (!gl.ready) return;
  auto font = Sheet(128, mojo::Color::White), a = Sheet(256, mojo::Color::Green),
       b = Sheet(256, mojo::Color::Red);
  auto target = std::make_shared<mojo::Image>(256, 192, mojo::TextureFlags::FilterMipmap);
  mojo::Canvas canvas(target);
  canvas.TextureFilteringEnabled(false);
  for (auto _ : state) {
    canvas.Clear(mojo::Color::Black);
    for (int i = 0; i < 768; ++i) {
      const float x = float(i % 32 * 8), y = float(i / 32 * 8);
      canvas.DrawImageQuad(x, y, x + 8, y, x + 8, y + 8, x, y + 8, font.get(), i % 16 * 8, 0, i % 16 * 8 + 8,
                           8);
    }
    for (int i = 0; i < 40; ++i) {
      const float x = float(i * 37 % 224), y = float(i * 23 % 160);
      mojo::Image* s = i % 2 ? a.get() : b.get();
      canvas.DrawImageQuad(x, y, x + 32, y, x + 32, y + 32, x, y + 32, s, 0, 0, 32, 32);
    }
    state.counters["draws"] = canvas.BatchDrawCalls();
    Finish(canvas);
  }
}
BENCHMARK(BM_SubmitGameLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A game frame as the play screen draws it: a room layer of map glyphs with magnified and
// turned sprites in depth order and a score line, a sprite layer, and the window clearing
// its border and scaling both layers up, the sprite layer through a shader of its own.
struct GameFrame {
  GameFrame() {
    for (mojo::Canvas* c : {&room, &over}) c->TextureFilteringEnabled(false);
  }
  // Draws the two layers and composes them onto `screen`, which the caller flushes.
  void Draw(mojo::Canvas& screen) {
    for (mojo::Canvas* c : {&room, &over, &screen}) c->ResetCounters();
    screen.TextureFilteringEnabled(false);
    room.Color(mojo::Color::Black);
    room.DrawRect(0, 0, 256, 192);
    room.Color(mojo::Color::White);
    for (int i = 0; i < 120; ++i) {  // floor tiles
      const float x = float(i % 8 * 32), y = float(i / 8 * 16);
      room.DrawImageQuad(x, y, x + 32, y, x + 32, y + 16, x, y + 16, map.get(), i % 4 * 32, 112,
                         i % 4 * 32 + 32, 128);
    }
    for (int i = 0; i < 24; ++i) {  // walls, and the hero and monsters among them in depth order
      const float x = float(i * 41 % 210), y = float(i * 29 % 150);
      room.DrawImageQuad(x, y, x + 32, y, x + 32, y + 48, x, y + 48, walls.get(), i % 8 * 32, 64,
                         i % 8 * 32 + 32, 112);
      if (i % 6 == 3) {  // magnified so that pixel centres meet texel edges
        room.DrawImageQuad(x + 4, y + 8, x + 41, y + 8, x + 41, y + 45, x + 4, y + 45, hero.get(), 160, 0,
                           192, 32);
        room.DrawImageQuad(x + 40, y + 40, x + 8, y + 40, x + 8, y + 8, x + 40, y + 8, hero.get(), 64, 64, 96,
                           96);
      }
    }
    for (int i = 0; i < 64; ++i) {
      const float x = float(142 + i % 8 * 8), y = float(i / 8 * 8);
      room.DrawImageQuad(x, y, x + 8, y, x + 8, y + 8, x, y + 8, font.get(), i % 16 * 8, 0, i % 16 * 8 + 8,
                         8);
    }
    over.Clear(mojo::Color(0, 0, 0, 0));
    for (int i = 0; i < 6; ++i) {
      const float x = float(i * 40), y = float(150 + i % 2 * 16);
      over.DrawImageQuad(x, y, x + 32, y, x + 32, y + 16, x, y + 16, walls.get(), 0, 0, 32, 16);
    }
    room.Flush();
    over.Flush();
    screen.Clear(mojo::Color(0.1f, 0.1f, 0.3f));
    screen.DrawRect(80, 40, 696, 560, layer.get());
    screen.DrawRect(80, 40, 696, 560, sprites.get(), &tint);
  }
  int DrawCalls(const mojo::Canvas& screen) const {
    return room.DrawCallCount() + over.DrawCallCount() + screen.DrawCallCount();
  }
  // A program of its own (with the default one's text), as the game's sprite layer has; it
  // lives as long as the program's GL.
  static mojo::Shader& Tint() {
    static mojo::Shader tint("sprites", mojo::Shader::Default()->VertexSource(),
                             mojo::Shader::Default()->FragmentSource());
    return tint;
  }
  mojo::Shader& tint = Tint();
  std::shared_ptr<mojo::Image> font = Sheet(128, mojo::Color::White), map = Sheet(256, mojo::Color::Green),
                               walls = Sheet(256, mojo::Color::Blue), hero = Sheet(256, mojo::Color::Red);
  std::shared_ptr<mojo::Image> layer = std::make_shared<mojo::Image>(256, 192, mojo::TextureFlags::Dynamic);
  std::shared_ptr<mojo::Image> sprites = std::make_shared<mojo::Image>(256, 192, mojo::TextureFlags::Dynamic);
  mojo::Canvas room{layer}, over{sprites};
};

static void BM_SubmitGameFrame(benchmark::State& state) {
  GLCase gl(state);
  if (!gl.ready) return;
  GameFrame frame;
  auto window = std::make_shared<mojo::Image>(856, 640, mojo::TextureFlags::Dynamic);
  mojo::Canvas screen(window);
  for (auto _ : state) {
    frame.Draw(screen);
    Finish(screen);
    state.counters["draws"] = frame.DrawCalls(screen);
  }
}
BENCHMARK(BM_SubmitGameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

namespace {
struct GameWindow : mojo::Window {
  explicit GameWindow(GameFrame& f) : mojo::Window("bench", 856, 640, 0), frame(f) {}
  void OnRender(mojo::Canvas& canvas) override { frame.Draw(canvas); }
  GameFrame& frame;
};
}  // namespace

// The game's frame as the run loop gives it to a window: drawn, submitted and swapped
// (Window::Render), the draws joined. /1 leaves the context on the window from frame to
// frame; /0 moves it to another window after each frame and so back at the next. Under a
// display (SDL_VIDEODRIVER=x11) a software GL then gives the window new shared-memory buffers
// at each frame; the off-screen driver shows little of it.
static void BM_GameFrameOnAWindow(benchmark::State& state) {
  if (!HaveGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  GameFrame frame;
  GameWindow window(frame);
  mojo::Window elsewhere("elsewhere", 64, 64, mojo::WindowFlags::Hidden);
  const bool stay = state.range(0) != 0;
  const int moves = mojo::App->ContextMoves();
  for (auto _ : state) {
    window.Render();  // what UpdateWindows does for each window
    if (!stay) elsewhere.MakeCurrent();
    benchmark::DoNotOptimize(window.WindowCanvas().CopyPixmap(0, 0, 1, 1));
  }
  state.counters["moves/frame"] =
      benchmark::Counter(double(mojo::App->ContextMoves() - moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameFrameOnAWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(FixedIterations);

// A page of widgets, each in a viewport of its own: a caption in a filtered font at one
// texel a pixel, then a body of fills, frames and glyphs (some magnified) below it.
static void BM_SubmitViewportPage(benchmark::State& state) {
  GLCase gl(state);
  if (!gl.ready) return;
  mojo::Pixmap fontPixels(512, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 512; ++x)
      fontPixels.SetPixel(x, y, (x * 7 + y * 3) % 5 ? mojo::Color::White : mojo::Color(0, 0, 0, 0));
  auto font = std::make_shared<mojo::Image>(fontPixels, mojo::TextureFlags::Filter);
  auto icons = Sheet(256, mojo::Color::Green);
  auto target = std::make_shared<mojo::Image>(880, 600, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  for (auto _ : state) {
    canvas.ResetCounters();
    canvas.Viewport(mojo::Recti(0, 0, 880, 600));
    canvas.Clear(mojo::Color::Black);
    canvas.DrawRect(0, 0, 880, 600);
    for (int w = 0; w < 24; ++w) {
      const int x = w % 6 * 145 + 5, y = w / 6 * 148 + 5;
      canvas.TextureFilteringEnabled(true);
      canvas.Viewport(mojo::Recti(x, y, x + 120, y + 20));
      canvas.Color(mojo::Color::White);
      for (int c = 0; c < 12; ++c)
        canvas.DrawImageQuad(float(2 + c * 9), 3, float(11 + c * 9), 3, float(11 + c * 9), 17,
                             float(2 + c * 9), 17, font.get(), c * 9, 0, c * 9 + 9, 14);
      canvas.TextureFilteringEnabled(false);
      canvas.Viewport(mojo::Recti(x, y + 20, x + 140, y + 140));
      canvas.Color(mojo::Color(0.2f, 0.2f, 0.3f));
      canvas.DrawRect(2, 2, 136, 116);
      for (int r = 0; r < 6; ++r) {
        canvas.Color(mojo::Color(0.5f, 0.6f, 0.7f));
        canvas.DrawFrame(4, float(4 + r * 19), 132, 18);
        canvas.Color(mojo::Color::White);
        canvas.DrawImageQuad(6, float(5 + r * 19), 22, float(5 + r * 19), 22, float(21 + r * 19), 6,
                             float(21 + r * 19), icons.get(), r * 16, 0, r * 16 + 10, 10);
        canvas.DrawRect(30, float(10 + r * 19), float(10 + r * 15), 6);
      }
    }
    Finish(canvas);
    state.counters["draws"] = canvas.DrawCallCount();
  }
}
BENCHMARK(BM_SubmitViewportPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

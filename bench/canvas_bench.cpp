// Recording a screen of glyph quads into the canvas batch (no GL): the cost of every
// character cell the glyph-sheet font draws. And submitting batches to GL (under SDL's
// offscreen driver, Mesa's software GL here): a widget page where lines, fills and glyphs
// of several sheets alternate, and a game layer of sprites from two sheets, each drawn as
// one GL draw per recorded op (/0) and joined (/1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/pixmap.h"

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

// Flushes and waits for GL to finish (a one-pixel read).
void Finish(mojo::Canvas& canvas) { benchmark::DoNotOptimize(canvas.CopyPixmap(0, 0, 1, 1)); }

}  // namespace

// A grid widget page: per cell a frame of lines, a fill, a glyph of one of four sheets.
static void BM_SubmitWidgetPage(benchmark::State& state) {
  if (!HaveGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  std::vector<std::shared_ptr<mojo::Image>> sheets = {Sheet(128, mojo::Color::Red), Sheet(128, mojo::Color::Green),
                                                      Sheet(256, mojo::Color::Blue), Sheet(64, mojo::Color::White)};
  auto target = std::make_shared<mojo::Image>(880, 600, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  canvas.TextureFilteringEnabled(false);  // as the widgets draw their glyph sheets
  mojo::Canvas::JoinDraws(state.range(0) != 0);
  for (auto _ : state) {
    canvas.Clear(mojo::Color::Black);
    for (int i = 0; i < 400; ++i) {
      const float x = float(i % 40 * 22), y = float(i / 40 * 22);
      canvas.Color(mojo::Color(0.5f, 0.6f, 0.7f));
      canvas.DrawFrame(x, y, 20, 20);
      canvas.Color(mojo::Color(0.2f, 0.2f, 0.3f));
      canvas.DrawRect(x + 2, y + 2, 16, 4);
      canvas.Color(mojo::Color::White);
      canvas.DrawImageQuad(x + 2, y + 6, x + 18, y + 6, x + 18, y + 18, x + 2, y + 18, sheets[size_t(i) % 4].get(),
                           i % 8 * 8, 0, i % 8 * 8 + 8, 8);
    }
    state.counters["draws"] = canvas.BatchDrawCalls();
    Finish(canvas);
  }
  mojo::Canvas::JoinDraws(true);
}
BENCHMARK(BM_SubmitWidgetPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A game layer: a map of 8 x 8 glyphs, then sprites of two sheets in depth order.
static void BM_SubmitGameLayer(benchmark::State& state) {
  if (!HaveGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  auto font = Sheet(128, mojo::Color::White), a = Sheet(256, mojo::Color::Green), b = Sheet(256, mojo::Color::Red);
  auto target = std::make_shared<mojo::Image>(256, 192, mojo::TextureFlags::FilterMipmap);
  mojo::Canvas canvas(target);
  canvas.TextureFilteringEnabled(false);
  mojo::Canvas::JoinDraws(state.range(0) != 0);
  for (auto _ : state) {
    canvas.Clear(mojo::Color::Black);
    for (int i = 0; i < 768; ++i) {
      const float x = float(i % 32 * 8), y = float(i / 32 * 8);
      canvas.DrawImageQuad(x, y, x + 8, y, x + 8, y + 8, x, y + 8, font.get(), i % 16 * 8, 0, i % 16 * 8 + 8, 8);
    }
    for (int i = 0; i < 40; ++i) {
      const float x = float(i * 37 % 224), y = float(i * 23 % 160);
      mojo::Image* s = i % 2 ? a.get() : b.get();
      canvas.DrawImageQuad(x, y, x + 32, y, x + 32, y + 32, x, y + 32, s, 0, 0, 32, 32);
    }
    state.counters["draws"] = canvas.BatchDrawCalls();
    Finish(canvas);
  }
  mojo::Canvas::JoinDraws(true);
}
BENCHMARK(BM_SubmitGameLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

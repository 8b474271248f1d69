// Recording a screen of glyph quads into the canvas batch (no GL): the cost of every
// character cell the glyph-sheet font draws.
#include <benchmark/benchmark.h>

#include "platform/canvas.h"
#include "platform/image.h"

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

BENCHMARK_MAIN();

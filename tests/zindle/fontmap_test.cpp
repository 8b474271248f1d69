// Layered character map: the map file, the cell grids and the render operations on the
// canvas's recorded batch.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "support/batch.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/sparse_file.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/fontmap.h"

using namespace mojo;
using zindle::ArcadeFont;
using zindle::ColorPalette;
using zindle::FontMap;
namespace fs = std::filesystem;

namespace {

using marrow_test::LE16;
using marrow_test::LE32;

using CellFn = std::function<std::pair<int, int>(int layer, int x, int y)>;

// A layer record: sizes, then cells column by column.
std::string Layer(int layer, int w, int h, const CellFn& cell) {
  std::string s = LE32(w - 1) + LE32(h - 1);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      auto [g, c] = cell(layer, x, y);
      s += LE16(int16_t(g)) + LE16(int16_t(c));
    }
  return s;
}

std::string MapFile(const std::vector<std::pair<int, int>>& sizes, const CellFn& cell) {
  std::string s = LE32(-9999) + LE32(int32_t(sizes.size()));
  for (size_t i = 0; i < sizes.size(); ++i) s += Layer(int(i), sizes[i].first, sizes[i].second, cell);
  return s;
}

// Glyph and colour that name their cell, so that misplaced cells show.
std::pair<int, int> Named(int layer, int x, int y) {
  return {(x + y * 3 + layer) & 255, 1 + ((x + layer) % 200)};
}

void ReadQuietly(FontMap& map, const std::string& bytes) {
  MemoryStream s(bytes);
  marrow_test::Printed([&] { map.Read(s, "test"); });
}

std::string WriteMap(const std::string& name, const std::string& bytes) {
  return marrow_test::WriteScratch("fontmap_test", name, bytes);
}

struct MapFixture : ::testing::Test {
  std::shared_ptr<Image> target = std::make_shared<Image>(256, 192, TextureFlags::Dynamic);
  Canvas canvas{target};
  std::shared_ptr<ArcadeFont> font =
      std::make_shared<ArcadeFont>(std::make_shared<Image>(128, 128, TextureFlags::None));
  std::shared_ptr<ColorPalette> palette = std::make_shared<ColorPalette>();
  FontMap map{font, palette};

  MapFixture() {
    for (int i = 0; i < 256; ++i) palette->SetRGBA(i, i, 255 - i, 7, 255);
  }
  // Reads bytes straight into the map.
  bool Read(const std::string& bytes) {
    MemoryStream s(bytes);
    return map.Read(s, "test");
  }
  // Top-left corner and glyph of every quad drawn.
  struct Cell {
    float x, y;
    int glyph;
    uint32_t colour;
  };
  std::vector<Cell> Cells() const {
    std::vector<Cell> out;
    for (const marrow_test::Quad& q : marrow_test::Quads(canvas)) {
      // corner 0 carries the source's top-left; undo the inset to find the cell
      const int col = int((q.s[0] - 0.001f) * 16 + 0.5f), row = int((q.t[0] - 0.001f) * 16 + 0.5f);
      const float x = std::min({q.x[0], q.x[1], q.x[2], q.x[3]});
      const float y = std::min({q.y[0], q.y[1], q.y[2], q.y[3]});
      out.push_back({x, y, row * 16 + col, q.color[0]});
    }
    return out;
  }
};

}  // namespace

TEST_F(MapFixture, CellsLieColumnByColumnInTheFileAndLayerFastestInMemory) {
  ASSERT_TRUE(Read(MapFile({{4, 3}, {2, 5}, {1, 1}}, Named)));
  ASSERT_EQ(map.Layers(), 3);
  EXPECT_EQ(map.Glyphs.size(), 3u * 128 * 128);
  for (int layer = 0; layer < 3; ++layer)
    for (int x = 0; x < map.LayerWidth[layer]; ++x)
      for (int y = 0; y < map.LayerHeight[layer]; ++y) {
        const size_t at = size_t(layer) + size_t(x) * 3 + size_t(y) * 3 * 128;
        ASSERT_EQ(map.Glyphs[at], Named(layer, x, y).first) << layer << " " << x << " " << y;
        ASSERT_EQ(map.Colors[at], Named(layer, x, y).second);
        ASSERT_EQ(map.Glyph(layer, x, y), map.Glyphs[at]);
      }
  EXPECT_EQ(map.LayerWidth[1], 2);
  EXPECT_EQ(map.LayerHeight[1], 5);
  EXPECT_EQ(map.Colors[FontMap::Index(0, 5, 0, 3)], 0);  // beyond the layer: empty
  EXPECT_EQ(map.LoadPosition, 2);
}

TEST_F(MapFixture, FileEdgeCases) {
  // Forty layers: the first 32 are read and held, the count kept.
  std::vector<std::pair<int, int>> forty(40, {2, 2});
  ASSERT_TRUE(Read(MapFile(forty, Named)));
  EXPECT_EQ(map.Layers(), 32);
  EXPECT_EQ(map.FileLayers(), 40);
  EXPECT_EQ(map.Glyphs.size(), 32u * 128 * 128);
  EXPECT_EQ(map.LoadPosition, 39);
  EXPECT_EQ(map.Glyph(31, 1, 1), Named(31, 1, 1).first);

  // A 200 x 10 layer: columns past 127 are dropped and the next record still lines up.
  ASSERT_TRUE(Read(MapFile({{200, 10}, {3, 3}}, Named)));
  EXPECT_EQ(map.LayerWidth[0], 200);
  EXPECT_EQ(map.Glyph(0, 127, 9), Named(0, 127, 9).first);
  EXPECT_EQ(map.Glyph(1, 2, 2), Named(1, 2, 2).first);
  EXPECT_EQ(map.Color(1, 2, 2), Named(1, 2, 2).second);

  // Values clamp to 0..255.
  ASSERT_TRUE(Read(MapFile({{1, 1}}, [](int, int, int) { return std::pair<int, int>{-5, 300}; })));
  EXPECT_EQ(map.Glyph(0, 0, 0), 0);
  EXPECT_EQ(map.Color(0, 0, 0), 255);

  // A second load starts at layer 0 again.
  ASSERT_TRUE(Read(MapFile({{1, 1}, {1, 1}, {1, 1}}, Named)));
  ASSERT_TRUE(Read(MapFile({{1, 1}}, [](int, int, int) { return std::pair<int, int>{9, 9}; })));
  EXPECT_EQ(map.Layers(), 1);
  EXPECT_EQ(map.Glyph(0, 0, 0), 9);

  // Negative sizes read no cells.
  ASSERT_TRUE(Read(LE32(-9999) + LE32(2) + LE32(-1) + LE32(5) + Layer(1, 1, 1, Named)));
  EXPECT_EQ(map.LayerWidth[0], 0);
  EXPECT_EQ(map.Glyph(1, 0, 0), Named(1, 0, 0).first);
}

TEST_F(MapFixture, FilesThatDoNotFitAreRefusedAndTheMapKeepsWhatItHad) {
  const std::string good = MapFile({{2, 2}}, Named);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"wrong magic", LE32(-9998) + good.substr(4)},
      {"no layer count", LE32(-9999)},
      {"no layers", LE32(-9999) + LE32(0)},
      {"negative layer count", LE32(-9999) + LE32(-3)},
      {"a layer no file could hold", LE32(-9999) + LE32(1) + LE32(2147483647) + LE32(2147483647)},
      {"one past the layers read",
       LE32(-9999) + LE32(40) + Layer(0, 1, 1, Named) + LE32(2147483647) + LE32(2147483647)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Read(MapFile({{3, 3}, {3, 3}}, Named)));
    bool read = true;
    const std::string said = marrow_test::Printed([&] { read = Read(c.bytes); });
    EXPECT_FALSE(read);
    EXPECT_FALSE(said.empty());
    EXPECT_EQ(map.Layers(), 2);
    EXPECT_EQ(map.LayerWidth[0], 3);
    EXPECT_EQ(map.Glyph(1, 2, 2), Named(1, 2, 2).first);
  }
}

// A file that ends early loads what it holds: the cells past its end, and the layers whose
// records are missing, load empty, with a line. Layers past 31 are never read.
TEST_F(MapFixture, ShortFilesLoadTheirCellsAsFarAsTheyGo) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> sizes;  // the records written
    int32_t count;                           // the layer count the file gives
    int64_t cut;                             // bytes cut off the end
    int loadPosition;
  } cases[] = {
      {"two 10 x 10 layers, 40 bytes short", {{10, 10}, {10, 10}}, 2, 40, 1},
      {"a glyph without its colour", {{3, 3}}, 1, 2, 0},
      {"more layers than records", {{2, 2}}, 3, 0, 2},
      {"a record cut inside its sizes", {{1, 1}, {0, 0}}, 2, 4, 1},
      {"65 layers, all there", std::vector<std::pair<int, int>>(65, {1, 1}), 65, 0, 64},
      {"a billion layers, one record", {{1, 1}}, 1000000000, 0, 999999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = MapFile(c.sizes, Named);
    bytes.replace(4, 4, LE32(c.count));
    bytes.resize(bytes.size() - size_t(c.cut));
    ASSERT_TRUE(Read(MapFile({{3, 3}, {3, 3}}, Named)));
    bool read = false;
    const std::string said = marrow_test::Printed([&] { read = Read(bytes); });
    ASSERT_TRUE(read) << said;
    const bool cut = c.cut > 0 || int(c.sizes.size()) < std::min(c.count, 32);
    EXPECT_EQ(said.find("is cut short in layer") != std::string::npos, cut) << said;
    EXPECT_EQ(map.Layers(), std::min(c.count, 32));
    EXPECT_EQ(map.LoadPosition, c.loadPosition);
    // Each cell holds what its bytes in the file say, zero past the end.
    int64_t at = 8;
    for (int layer = 0; layer < map.Layers(); ++layer) {
      const bool there = size_t(layer) < c.sizes.size();
      const auto [w, h] = there ? c.sizes[size_t(layer)] : std::pair<int, int>{0, 0};
      at += 8;
      for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y) {
          const int64_t cell = at + int64_t(x * h + y) * 4;
          const bool inside = x < w && y < h;
          const int64_t size = int64_t(bytes.size());
          ASSERT_EQ(map.Glyph(layer, x, y), inside && cell + 2 <= size ? Named(layer, x, y).first : 0)
              << layer << " " << x << " " << y;
          ASSERT_EQ(map.Color(layer, x, y), inside && cell + 4 <= size ? Named(layer, x, y).second : 0)
              << layer << " " << x << " " << y;
        }
      at += int64_t(w) * h * 4;
    }
  }
}

// The writer is the reader's inverse: what Read took in comes out byte for byte.
TEST_F(MapFixture, WriteGivesBackTheFileItWasReadFrom) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"three layers", MapFile({{4, 3}, {2, 5}, {1, 1}}, Named)},
      {"a full 128 x 128 layer", MapFile({{128, 128}, {30, 30}}, Named)},
      {"a negative size", LE32(-9999) + LE32(2) + LE32(-1) + LE32(5) + Layer(1, 1, 1, Named)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Read(c.bytes));
    MemoryStream out;
    ASSERT_TRUE(map.Write(out));
    EXPECT_TRUE(out.Bytes() == c.bytes);
  }

  // A map the grids do not hold whole is not written: the read dropped layers 32..39 of a
  // 40-layer file and columns 128..199 of a 200-wide layer, which a save would lose.
  struct Partial {
    const char* name;
    std::vector<std::pair<int, int>> sizes;
    const char* why;
  } partial[] = {
      {"40 layers", std::vector<std::pair<int, int>>(40, {2, 2}), "layers 32..39 lie past layer 31"},
      {"a 200-wide layer", {{3, 3}, {200, 10}}, "layer 1 is too large to write: 200 x 10 cells"},
      {"a 130-tall layer", {{3, 130}}, "layer 0 is too large to write: 3 x 130 cells"},
  };
  for (const Partial& c : partial) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Read(MapFile(c.sizes, Named)));
    MemoryStream out;
    bool written = true;
    const std::string said = marrow_test::Printed([&] { written = map.Write(out); });
    EXPECT_FALSE(written);
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_EQ(out.Length(), 0);
  }
}

// Only the 32 layers that are read must be whole: a file that counts 40 and holds 32 loads.
TEST_F(MapFixture, LayersPastThoseReadNeedNotBeThere) {
  std::string bytes = LE32(-9999) + LE32(40);
  for (int i = 0; i < 32; ++i) bytes += LE32(-1) + LE32(-1);
  MemoryStream in(bytes);
  bool forty = false;
  marrow_test::Printed([&] { forty = map.Read(in, "forty"); });
  EXPECT_TRUE(forty);
  EXPECT_EQ(map.FileLayers(), 40);
}

TEST_F(MapFixture, WriteRefusesWhatItCannotWriteWhole) {
  MemoryStream out;
  EXPECT_FALSE(map.Write(out));  // nothing loaded
  EXPECT_EQ(out.Length(), 0);

  ASSERT_TRUE(map.NewGrids(8));
  EXPECT_FALSE(map.NewGrids(0));
  EXPECT_FALSE(map.NewGrids(33));
  EXPECT_EQ(map.Layers(), 8);
  map.LayerWidth[2] = 100000;
  map.LayerHeight[2] = 100000;
  bool written = true;
  const std::string tooLarge = marrow_test::Printed([&] { written = map.Write(out); });
  EXPECT_FALSE(written);
  EXPECT_NE(tooLarge.find("too large"), std::string::npos) << tooLarge;
  EXPECT_EQ(out.Length(), 0);

  map.LayerWidth[2] = map.LayerHeight[2] = 16;
  MemoryStream closed;
  closed.Close();
  EXPECT_FALSE(map.Write(closed));
}

TEST_F(MapFixture, SaveThenLoad) {
  ASSERT_TRUE(map.NewGrids(8));
  for (int layer = 0; layer < 8; ++layer) map.LayerWidth[layer] = map.LayerHeight[layer] = 30;
  map.Glyph(5, 3, 4) = 168;
  map.Color(5, 3, 4) = 12;
  const std::string path = WriteMap("saved.zt5map", "");
  ASSERT_TRUE(map.Save(path));
  FontMap back(font, palette);
  testing::internal::CaptureStdout();
  back.Load(path);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(back.Layers(), 8);
  EXPECT_EQ(back.Glyph(5, 3, 4), 168);
  EXPECT_EQ(back.Color(5, 3, 4), 12);
  EXPECT_EQ(back.LayerWidth[7], 30);

  bool saved = true;
  const std::string cant = marrow_test::Printed([&] { saved = map.Save(path + "-no-such-folder/m.zt5map"); });
  EXPECT_FALSE(saved);
  EXPECT_NE(cant.find("Cant save"), std::string::npos) << cant;

  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("fontmap-faults"), "m.zt5map",
                                    [&](const std::string& p) { return map.Save(p); });
  map.LayerWidth[1] = map.LayerHeight[1] = 5000;  // too large to write: the old file stays
  bool savedWhole = true;
  marrow_test::Printed([&] {
    savedWhole = map.Save(path);
    back.Load(path);
  });
  EXPECT_FALSE(savedWhole);
  EXPECT_EQ(back.Glyph(5, 3, 4), 168);
}

// Each cell value and size at the limits the file gives back, saved and loaded, compared
// field by field; just past them, and for a name Load would not take, the save is refused.
TEST_F(MapFixture, SaveTakesOnlyWhatLoadsBackAsItIs) {
  using Set = std::function<void(FontMap&)>;
  auto fresh = [&](const Set& set) {
    auto m = std::make_unique<FontMap>(font, palette);
    m->NewGrids(2);
    for (int i = 0; i < 2; ++i) m->LayerWidth[size_t(i)] = m->LayerHeight[size_t(i)] = 4;
    set(*m);
    return m;
  };
  struct Kept {
    const char* name;
    Set set;
  } kept[] = {
      {"lowest values", [](FontMap& m) { m.Glyph(1, 3, 3) = 0, m.Color(1, 3, 3) = 0; }},
      {"highest values", [](FontMap& m) { m.Glyph(1, 3, 3) = 255, m.Color(1, 3, 3) = 255; }},
      {"one cell", [](FontMap& m) { m.LayerWidth[1] = m.LayerHeight[1] = 1, m.Glyph(1, 0, 0) = 7; }},
      {"the whole grid",
       [](FontMap& m) { m.LayerWidth[1] = m.LayerHeight[1] = 128, m.Color(1, 127, 127) = 9; }},
      {"no cells", [](FontMap& m) { m.LayerWidth[1] = 0, m.LayerHeight[1] = -5; }},
      {"the least size", [](FontMap& m) { m.LayerWidth[1] = INT32_MIN + 1; }},
  };
  const std::string dir = marrow_test::SaveScratchDir("fontmap-limits");
  for (const Kept& c : kept) {
    SCOPED_TRACE(c.name);
    const auto m = fresh(c.set);
    bool saved = false;
    FontMap back(font, palette);
    marrow_test::Printed([&] {
      saved = m->Save(dir + "kept.ZT5MAP");
      back.Load(dir + "kept.ZT5MAP");
    });
    ASSERT_TRUE(saved);
    EXPECT_EQ(back.Layers(), m->Layers());
    EXPECT_TRUE(back.Glyphs == m->Glyphs);
    EXPECT_TRUE(back.Colors == m->Colors);
    EXPECT_EQ(back.LayerWidth, m->LayerWidth);
    EXPECT_EQ(back.LayerHeight, m->LayerHeight);
  }
  struct Refused {
    const char* name;
    std::string file;
    Set set;
    const char* why;
  } refused[] = {
      {"glyph -1", "m.zt5map", [](FontMap& m) { m.Glyph(1, 3, 3) = -1; }, "is outside 0..255"},
      {"glyph 256", "m.zt5map", [](FontMap& m) { m.Glyph(1, 3, 3) = 256; }, "is outside 0..255"},
      {"colour -1", "m.zt5map", [](FontMap& m) { m.Color(0, 0, 0) = -1; }, "is outside 0..255"},
      {"colour 256", "m.zt5map", [](FontMap& m) { m.Color(0, 0, 0) = 256; }, "is outside 0..255"},
      {"past the size", "m.zt5map", [](FontMap& m) { m.Glyph(1, 4, 0) = 1; }, "past the layer's size"},
      {"past layer 31", "m.zt5map",
       [](FontMap& m) {
         ReadQuietly(m, MapFile(std::vector<std::pair<int, int>>(33, {4, 4}), Named));
       },
       "past layer 31"},
      {"an empty layer past 31", "m.zt5map",
       [](FontMap& m) {
         std::vector<std::pair<int, int>> sizes(33, {4, 4});
         sizes[32] = {0, 0};
         ReadQuietly(m, MapFile(sizes, Named));
       },
       "past layer 31"},
      {"past the grid", "m.zt5map", [](FontMap& m) { m.LayerWidth[0] = 130, m.Color(0, 127, 3) = 9; },
       "too large to write"},
      {"a size no record holds", "m.zt5map", [](FontMap& m) { m.LayerHeight[0] = INT32_MIN; },
       "no record holds"},
      {"no extension", "world", [](FontMap&) {}, "ends in .zt5map"},
      {"another extension", "world.map", [](FontMap&) {}, "ends in .zt5map"},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.name);
    const auto m = fresh(c.set);
    marrow_test::ExpectRefusedAndKept(
        dir, c.file, [&](const std::string& p) { return m->Save(p); }, c.why);
  }
}

TEST_F(MapFixture, LoadMessagesAndExtension) {
  const std::string bytes = LE32(-9999) + LE32(4) + Layer(0, 1, 1, Named) + Layer(1, 1, 1, Named) +
                            Layer(2, 1, 1, Named) + Layer(3, 128, 96, Named);
  const std::string path = WriteMap("m.ZT5MAP", bytes);  // capitals pass the extension test
  testing::internal::CaptureStdout();
  map.Load(path);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(map.Layers(), 4);
  EXPECT_NE(out.find("loading...\nlayers to load 4\n"), std::string::npos);
  EXPECT_NE(out.find("layer 3 size is 128 96\n"), std::string::npos);

  FontMap other(font, palette);
  const std::string wrongExt = WriteMap("m.map", bytes);
  testing::internal::CaptureStdout();
  other.Load(wrongExt);
  other.Load("");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "loading...\nloading...\n");
  EXPECT_EQ(other.Layers(), 0);
  testing::internal::CaptureStdout();
  other.Load(path + "-missing.zt5map");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "loading...\nXX " + path + "-missing.zt5map not opened\n");
}

TEST_F(MapFixture, GridHelpers) {
  ASSERT_TRUE(Read(MapFile({{4, 4}, {4, 4}, {4, 4}}, Named)));
  map.Glyph(0, 1, 0) = 48;
  map.Glyph(0, 2, 0) = 52;
  map.Glyph(0, 3, 0) = 50;
  EXPECT_EQ(map.GetIntFrom(0, 1, 0, 3), 42);
  EXPECT_EQ(map.GetIntFrom(0, 1, 0, 0), 0);
  EXPECT_EQ(map.GetIntFrom(0, 1, 0, 7), 0);
  map.Glyph(0, 1, 0) = 20;   // below "0": counts as 0
  map.Glyph(0, 2, 0) = 100;  // above "9": counts as 9
  EXPECT_EQ(map.GetIntFrom(0, 1, 0, 2), 9);
  EXPECT_EQ(map.GetIntFrom(0, 126, 0, 4), 0);  // cells past the grid read as 0
  map.Glyph(0, 0, 0) = 'Y';
  EXPECT_TRUE(map.GetBoolFrom(0, 0, 0, "Y"));
  EXPECT_FALSE(map.GetBoolFrom(0, 0, 0, "YY"));
  EXPECT_FALSE(map.GetBoolFrom(0, 0, 0, ""));

  map.Copy(1, 2);
  EXPECT_EQ(map.Glyph(2, 3, 3), map.Glyph(1, 3, 3));
  EXPECT_EQ(map.Color(2, 3, 3), map.Color(1, 3, 3));
  map.Clear(2);
  EXPECT_EQ(map.Color(2, 3, 3), 0);
  map.Copy(0, 9);  // no such layer: nothing happens
  map.Clear(-1);

  map.SetRenderRes(256, 192);
  EXPECT_EQ(map.CellWidth, 64);
  EXPECT_EQ(map.CellHeight, 48);
  map.SetDivRes(8, 8, 256, 192);
  EXPECT_EQ(map.CellWidth, 8);
  EXPECT_EQ(map.RenderHeight, 192);

  auto font2 = std::make_shared<ArcadeFont>();
  FontMap two(font, font2, palette);
  two.UseFont(2);
  EXPECT_EQ(two.Font(), font2);
  two.UseFont(-4);  // clamped to 1
  EXPECT_EQ(two.Font(), font);
  map.UseFont(2);  // a one-font map keeps its font
  EXPECT_EQ(map.Font(), font);
}

TEST_F(MapFixture, WholeLayerRenderPlacesCellsAndSkipsEmptyOnes) {
  ASSERT_TRUE(Read(MapFile({{3, 2}}, [](int, int x, int y) {
    return std::pair<int, int>{x + 16 * y, x == 1 && y == 0 ? 0 : 10 + x};
  })));
  map.SetDivRes(8, 8, 256, 192);
  map.Render(canvas, 0, 100, 50, 2);
  auto cells = Cells();
  ASSERT_EQ(cells.size(), 5u);  // (1, 0) is empty
  EXPECT_EQ(cells[0].x, 100);
  EXPECT_EQ(cells[0].y, 50);
  EXPECT_EQ(cells[1].x, 116);  // row 0, column 2
  EXPECT_EQ(cells[1].glyph, 2);
  EXPECT_EQ(cells[2].y, 58);  // row 1
  EXPECT_EQ(cells[2].glyph, 16);
  // the palette colour of the cell's index plus the offset (premultiplied by opaque alpha)
  EXPECT_EQ((cells[1].colour >> 16) & 0xFF, uint32_t(12 + 2));

  // A start above the area moves down by whole cells: -20 with 8-pixel cells is -4.
  canvas.DiscardBatch();
  map.RenderPure(canvas, 0, 0, -20, 0);
  EXPECT_EQ(Cells()[0].y, -4);
  canvas.DiscardBatch();
  map.RenderPure2(canvas, 0, 0, -20, 0);  // no adjustment
  EXPECT_EQ(Cells()[0].y, -20);

  // Rows stop once they pass the render height.
  map.SetDivRes(8, 8, 256, 4);
  canvas.DiscardBatch();
  map.Render(canvas, 0, 0, 0, 0);
  EXPECT_EQ(Cells().size(), 2u);  // the first row is always drawn

  map.SetDivRes(8, 8, 256, 192);
  canvas.DiscardBatch();
  map.RenderPureY(canvas, 0, 0, 30, 1, *palette, 0);
  cells = Cells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].y, 30);
  EXPECT_EQ(cells[0].glyph, 16);
  canvas.DiscardBatch();
  map.RenderPureY(canvas, 0, 0, 30, 2, *palette, 0);
  EXPECT_TRUE(Cells().empty());

  canvas.DiscardBatch();
  map.RenderIgnore(canvas, 0, 0, 0, 12);  // 0 < colour < 12
  EXPECT_EQ(Cells().size(), 3u);
  canvas.DiscardBatch();
  map.RenderPureColor(canvas, 0, 0, 0, 0);  // only the empty cell
  ASSERT_EQ(Cells().size(), 1u);
  EXPECT_EQ(Cells()[0].x, 8);
  canvas.DiscardBatch();
  map.RenderAtXY(canvas, 0, 2, 3, 0);
  EXPECT_EQ(Cells()[0].x, 16);
  EXPECT_EQ(Cells()[0].y, 24);

  // No grids for the layer: nothing, and no crash.
  canvas.DiscardBatch();
  map.Render(canvas, 5, 0, 0, 0);
  FontMap empty(font, palette);
  empty.Render(canvas, 0, 0, 0, 0);
  empty.RenderAtXYWH(canvas, 0, 0, 0, 0, 0, 4, 4, 0);
  EXPECT_TRUE(canvas.Vertices().empty());
}

TEST_F(MapFixture, PercentAnimationAndReplacement) {
  ASSERT_TRUE(Read(MapFile({{2, 2}}, [](int, int x, int y) {
    return std::pair<int, int>{10 + x + 2 * y, 5};
  })));
  map.SetDivRes(8, 8, 256, 192);
  struct P {
    float fraction;
    size_t drawn;
  };
  for (P p : {P{0, 0}, P{0.5f, 2}, P{0.51f, 3}, P{1, 4}}) {
    canvas.DiscardBatch();
    map.RenderPercent(canvas, 0, 0, 0, p.fraction);
    EXPECT_EQ(Cells().size(), p.drawn) << p.fraction;
  }
  // glyphs 10..13 shift by the frame within their run; 13 wraps to 10
  canvas.DiscardBatch();
  map.RenderPureAnim(canvas, 0, 0, 0, 10, 13, 1);
  auto cells = Cells();
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0].glyph, 11);  // (0, 0) holds 10
  EXPECT_EQ(cells[3].glyph, 10);  // (1, 1) holds 13
  canvas.DiscardBatch();
  map.RenderPureAnim(canvas, 0, 0, 0, 12, 11, 1);  // an empty run leaves every glyph alone
  EXPECT_EQ(Cells()[0].glyph, 10);

  canvas.DiscardBatch();
  map.RenderReplace2(canvas, 0, 0, 0, 12, 40, 41);
  cells = Cells();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].glyph, 40);
  EXPECT_EQ(cells[1].glyph, 41);
  EXPECT_EQ(cells[1].colour, 0xFFFFFFFFu);  // white over
  canvas.DiscardBatch();
  map.RenderReplace(canvas, 0, 0, 0, 12, 40, 99);
  EXPECT_EQ(Cells()[1].glyph, 12);

  canvas.DiscardBatch();
  map.RenderPalette(canvas, 0, 10, 10, 64.0f, 32.0f);  // the layer fills 64 x 32
  const auto& v = canvas.Vertices();
  ASSERT_FALSE(v.empty());
  EXPECT_FLOAT_EQ(v.back().y - v.front().y, 32.0f);
}

TEST_F(MapFixture, WindowsAndMirroredWindows) {
  ASSERT_TRUE(Read(MapFile({{130, 3}}, [](int, int x, int y) {
    return std::pair<int, int>{(x + y) & 255, x == 1 ? 0 : 3};
  })));
  map.SetDivRes(8, 8, 256, 192);
  map.RenderAtXYWH(canvas, 0, 10, 20, 0, 1, 3, 2, 0);
  auto cells = Cells();
  ASSERT_EQ(cells.size(), 6u);  // colour 0 is drawn in a window too
  EXPECT_EQ(cells[0].glyph, 1);
  EXPECT_EQ(cells[0].x, 10);
  EXPECT_EQ(cells[3].y, 28);

  canvas.DiscardBatch();
  map.RenderRPureAtXYWH(canvas, 0, 10, 20, 0, 0, 3, 1, 0);
  cells = Cells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].x, 26);  // column srcX at the right end
  EXPECT_EQ(cells[2].x, 10);
  EXPECT_EQ(cells[2].glyph, 2);

  canvas.DiscardBatch();
  map.RenderAtXYWH(canvas, 0, 0, 0, 126, 0, 10, 1, 0);  // columns past 127 are skipped
  EXPECT_EQ(Cells().size(), 2u);
  canvas.DiscardBatch();
  map.RenderAtXYWH(canvas, 0, 0, 0, 0, 0, 0, 5, 0);
  EXPECT_TRUE(Cells().empty());

  canvas.DiscardBatch();
  map.RenderPure2AtXYWH(canvas, 0, 0, -20, 0, 0, 2, 1, 16);  // own cell size, no adjustment
  cells = Cells();
  EXPECT_EQ(cells[1].x, 16);
  EXPECT_EQ(cells[0].y, -20);

  // blank forms: a black cell under each glyph, cells whose colour + offset is 0 left out
  canvas.DiscardBatch();
  map.RenderBlankPureAtXYWH(canvas, 0, 0, 0, 0, 0, 3, 1, 0);
  EXPECT_EQ(canvas.Vertices().size(), 2u * 2 * 4);
  canvas.DiscardBatch();
  map.RenderRBlankPureAtXYWH(canvas, 0, 0, 0, 0, 0, 3, 1, -3);
  EXPECT_TRUE(canvas.Vertices().empty());

  canvas.DiscardBatch();
  map.RenderVSlicePureY(canvas, 0, 2, 5, 0, 1, 4, 6, *palette, 0);
  cells = Cells();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].x, 5);
  EXPECT_EQ(cells[1].y, 6);
  canvas.DiscardBatch();
  map.RenderVSlicePureY(canvas, 0, 300, 5, 0, 0, 4, 6, *palette, 0);  // past the grid: nothing
  EXPECT_TRUE(canvas.Vertices().empty());
}

// Sparse files: a map file of gigabytes is read only as far as the map holds (128 x 128 cells
// a layer), whole or a byte short of its layer.
TEST_F(MapFixture, HugeSparseMapFilesAreReadOnlyAsFarAsTheMapHolds) {
  const std::string path = marrow_test::ScratchDir("fontmap_test") + "/huge.zt5map";
  const std::string head = LE32(-9999) + LE32(1) + LE32(65535) + LE32(32767);  // 65536 x 32768 cells
  const int64_t whole = 16 + int64_t(65536) * 32768 * 4;                       // 8 GiB
  ASSERT_TRUE(Read(MapFile({{3, 3}, {3, 3}}, Named)));
  for (const int64_t size : {whole - 1, whole}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(Read(MapFile({{3, 3}, {3, 3}}, Named)));
    ASSERT_TRUE(marrow_test::MakeSparseFile(path, size, head));
    int64_t read = 0;
    const std::string said =
        marrow_test::Printed([&] { read = marrow_test::BytesRead([&] { map.Load(path); }); });
    EXPECT_LT(read, 128 * 65536 * 4 + (1 << 16));  // the rows the map holds, not the 8 GiB
    EXPECT_EQ(said.find("cut short") != std::string::npos, size < whole) << said;
    EXPECT_EQ(map.Layers(), 1);
    EXPECT_EQ(map.LayerWidth[0], 65536);
    EXPECT_EQ(map.Glyph(0, 127, 127), 0);
  }
}

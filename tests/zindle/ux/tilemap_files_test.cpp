// The tile map's model and map files: a map in the shape of the game's world round-trips
// byte for byte and reads back through the toolkit's reader at the same layer indices;
// loads at other layers, clamped sizes, the buffers, and files that must be refused.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/stream.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "tilemap_support.h"
#include "zindle/colorpalette.h"
#include "zindle/fontmap.h"
#include "zindle/ux/tilemap.h"

namespace {

using marrow_test::LE32;
using tilemap_test::GameShaped;
using tilemap_test::Layer;
using tilemap_test::MapBytes;
using tilemap_test::Record;
using zindle::UXTileMap;

struct TileMapFiles : ::testing::Test {
  UXTileMap map{nullptr, std::make_shared<zindle::ColorPalette>()};
  int loaded = 0;
  void SetUp() override {
    map.Loaded = [this] { ++loaded; };
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    return marrow_test::WriteScratch("tilemap", name, bytes);
  }
  bool Load(const std::string& path) {
    bool ok = false;
    marrow_test::Printed([&] { ok = map.Load(path); });
    return ok;
  }
  bool Save(const std::string& path) {
    bool ok = false;
    marrow_test::Printed([&] { ok = map.Save(path); });
    return ok;
  }
};

TEST_F(TileMapFiles, GameShapedMapRoundTripsAtItsIndices) {
  const auto layers = GameShaped();
  const std::string bytes = MapBytes(layers);
  const std::string in = Write("world.zt5map", bytes),
                    out = marrow_test::ScratchDir("tilemap") + "/saved.zt5map";
  ASSERT_TRUE(Load(in));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(map.CurrentLayer, 7);
  EXPECT_EQ(map.MapPath, in);
  ASSERT_TRUE(Save(out));
  EXPECT_EQ(marrow_test::ReadScratch(out), bytes);

  // The toolkit's reader, as the game uses it, finds every layer at its index.
  zindle::FontMap game(nullptr, nullptr);
  auto s = mojo::Stream::Open(out, "r");
  ASSERT_TRUE(s);
  bool read = false;
  marrow_test::Printed([&] { read = game.Read(*s, out); });
  ASSERT_TRUE(read);
  ASSERT_EQ(game.Layers(), 8);
  for (int l = 0; l < 8; ++l) {
    EXPECT_EQ(game.LayerWidth[size_t(l)], layers[size_t(l)].w);
    for (int x = 0; x < layers[size_t(l)].w; ++x)
      for (int y = 0; y < layers[size_t(l)].h; ++y) {
        const auto [g, c] = layers[size_t(l)].cell(x, y);
        ASSERT_EQ(game.Glyph(l, x, y), g) << l << " " << x << " " << y;
        ASSERT_EQ(game.Color(l, x, y), c) << l << " " << x << " " << y;
      }
  }
}

TEST_F(TileMapFiles, SaveKeepsLayerIndicesAndCountsColourOnlyCells) {
  marrow_test::Printed([&] { map.Reset(); });
  map.Colour(2, 1, 1) = 3;  // glyph 0: still content
  map.Colour(5, 0, 0) = 1;
  map.Char(5, 0, 0) = 7;
  const std::string path = marrow_test::ScratchDir("tilemap") + "/two.zt5map";
  ASSERT_TRUE(Save(path));
  const std::string saved = marrow_test::ReadScratch(path);
  EXPECT_EQ(saved.substr(4, 4), LE32(6));  // layers 0..5, the unused ones as empty records
  marrow_test::Printed([&] { map.Reset(); });
  ASSERT_TRUE(Load(path));
  EXPECT_EQ(map.Colour(2, 1, 1), 3);
  EXPECT_EQ(map.Char(5, 0, 0), 7);
  EXPECT_EQ(map.CurrentLayer, 5);
  EXPECT_TRUE(Save(""));  // to MapPath, the file just loaded
  EXPECT_EQ(marrow_test::ReadScratch(path), saved);
}

TEST_F(TileMapFiles, LoadAboveLayerZeroFillsOnlyWhatItReaches) {
  marrow_test::Printed([&] { map.Reset(); });
  map.Colour(0, 0, 0) = 4;
  auto one = [](int, int) { return std::pair{1, 1}; };
  const std::string path = Write("three.zt5map", MapBytes({{4, 4, one}, {5, 5, one}, {6, 6, one}}));
  map.Layer(30);
  ASSERT_TRUE(Load(path));
  EXPECT_EQ(map.CurrentLayer, 31);
  EXPECT_EQ(map.GetXRes(30), 4);
  EXPECT_EQ(map.GetXRes(31), 5);
  EXPECT_EQ(map.Colour(0, 0, 0), 4) << "a load further up leaves the lower layers";
  EXPECT_TRUE(map.LayerVisible[30] && map.LayerVisible[31]);
  // Back at layer 0 the map is replaced, with no merging.
  map.Layer(0);
  map.Colour(0, 10, 10) = 2;
  ASSERT_TRUE(Load(path));
  EXPECT_EQ(map.Colour(0, 10, 10), 0);
  EXPECT_FALSE(map.LayerVisible[30]);
  EXPECT_EQ(map.CurrentLayer, 2);
}

TEST_F(TileMapFiles, RecordSizesAreClampedToTheGrid) {
  const std::string path = Write("wide.zt5map", MapBytes({{200, 2, [](int x, int) {
                                                             return std::pair{1, x < 150 ? 1 : 0};
                                                           }}}));
  ASSERT_TRUE(Load(path));
  EXPECT_EQ(map.XRes(), 128);
  EXPECT_EQ(map.Colour(0, 127, 1), 1);
  // Setters keep 4..127; offsets stay within the grid.
  map.XRes(200);
  EXPECT_EQ(map.XRes(), 127);
  map.XRes(1);
  EXPECT_EQ(map.XRes(), 4);
  map.OffsetX(-5);
  map.OffsetX(300);
  EXPECT_EQ(map.OffsetX(), 0);
}

TEST_F(TileMapFiles, BuffersAndBinLayer) {
  marrow_test::Printed([&] { map.Reset(); });
  map.Colour(0, 3, 3) = 5;
  marrow_test::Printed([&] { map.Paste(); });  // nothing copied yet: no change
  map.Undo();                                  // no snapshot yet: no change
  EXPECT_EQ(map.Colour(0, 3, 3), 5);
  map.SetUndo();
  map.Colour(0, 3, 3) = 6;
  map.Undo();
  map.Undo();
  EXPECT_EQ(map.Colour(0, 3, 3), 5);

  map.Layer(3);
  map.SetXYRes(10, 12);
  map.Colour(3, 0, 0) = 1;
  map.Layer(2);
  map.SetXYRes(50, 60);
  map.BinLayer(2);
  EXPECT_EQ(map.GetXRes(2), 10) << "the sizes move with the layers";
  EXPECT_EQ(map.GetYRes(2), 12);
  EXPECT_EQ(map.Colour(2, 0, 0), 1);
  EXPECT_EQ(map.GetXRes(31), 32);
  EXPECT_EQ(map.GetYRes(31), 28);
  map.BinLayer(-1);
  map.BinLayer(32);
  EXPECT_EQ(map.Colour(2, 0, 0), 1);
}

// Each field of the file at the limits its setter takes and just past them (where the
// setter keeps it within them): saved and loaded, it comes back as the map held it.
TEST_F(TileMapFiles, WhatTheSettersTakeLoadsBackAsItIs) {
  struct Case {
    const char* name;
    int xres, yres, value, colRef;
    int width, height, glyph, colour;  // as the setters keep them
  } cases[] = {
      {"lowest", 4, 4, 0, 0, 4, 4, 0, 0},
      {"highest", 127, 127, 255, 255, 127, 127, 255, 255},
      {"below", 3, 3, -1, -1, 4, 4, 0, 0},
      {"above", 128, 128, 256, 256, 127, 127, 255, 255},
  };
  const std::string path = marrow_test::ScratchDir("tilemap") + "/limits.ZT5MAP";  // any case
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marrow_test::Printed([&] { map.Reset(); });
    map.SetXYRes(c.xres, c.yres);
    map.Value(c.value);
    map.ColRef(c.colRef);
    map.Tool(UXTileMap::TOOL_PENCIL);
    map.Interact(c.width - 1, c.height - 1);  // the layer's last cell
    ASSERT_EQ(map.XRes(), c.width);
    ASSERT_EQ(map.YRes(), c.height);
    ASSERT_EQ(map.ColRef(), c.colour);
    ASSERT_EQ(map.Char(0, c.width - 1, c.height - 1), c.glyph);
    ASSERT_TRUE(Save(path));
    UXTileMap back(nullptr, nullptr);
    bool loaded = false;
    marrow_test::Printed([&] { loaded = back.Load(path); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(back.XRes(), map.XRes());
    EXPECT_EQ(back.YRes(), map.YRes());
    EXPECT_TRUE(back.CharGrid[0] == map.CharGrid[0]);
    EXPECT_TRUE(back.ColorGrid[0] == map.ColorGrid[0]);
  }
}

// What the file would not give back, and a name Load would not take, are refused before
// anything is written.
TEST_F(TileMapFiles, SaveRefusesWhatWouldNotLoadBack) {
  struct Case {
    const char* name;
    std::string file;
    std::function<void(UXTileMap&)> set;
    const char* why;
  } cases[] = {
      {"no extension", "level1", [](UXTileMap&) {}, "ends in .zt5map"},
      {"another extension", "level1.map", [](UXTileMap&) {}, "ends in .zt5map"},
      {"width 0", "m.zt5map", [](UXTileMap& m) { m.LayerXRes[0] = 0; }, "outside 1..128"},
      {"height 129", "m.zt5map", [](UXTileMap& m) { m.LayerYRes[0] = 129; }, "outside 1..128"},
      {"glyph 256", "m.zt5map", [](UXTileMap& m) { m.Char(0, 31, 27) = 256; }, "outside 0..255"},
      {"colour -1", "m.zt5map", [](UXTileMap& m) { m.Colour(0, 0, 0) = -1; }, "outside 0..255"},
      {"on a later layer", "m.zt5map", [](UXTileMap& m) { m.Colour(3, 1, 1) = 300; }, "layer 3 cell 1 1"},
  };
  const std::string dir = marrow_test::SaveScratchDir("tilemap-refused");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marrow_test::Printed([&] { map.Reset(); });
    map.SetXYRes(32, 28);
    c.set(map);
    marrow_test::ExpectRefusedAndKept(
        dir, c.file, [&](const std::string& p) { return map.Save(p); }, c.why);
  }
  // A value the layer does not show is not written, so it does not stop the save.
  marrow_test::Printed([&] { map.Reset(); });
  map.SetXYRes(32, 28);
  map.Char(0, 100, 100) = 999;
  EXPECT_TRUE(Save(dir + "hidden.zt5map"));
}

// A file that ends early loads what it holds, the rest empty, with a line; a count past the
// 32 layers loads those 32.
TEST_F(TileMapFiles, ShortFilesAndLongCountsLoadWhatTheyHold) {
  auto named = [](int x, int y) { return std::pair{x + 10 * y + 1, 1 + (x + y) % 7}; };
  const std::string two = MapBytes({{10, 10, named}, {10, 10, named}});
  ASSERT_EQ(two.size(), 824u);
  std::vector<Layer> many(65, {2, 2, named});
  struct Case {
    const char* name;
    std::string bytes;
    int layers;  // layers read
    int cells;   // cells with their colour, over all layers read
    bool cut;
  } cases[] = {
      {"two 10 x 10 layers, 40 bytes short", two.substr(0, 784), 2, 190, true},
      {"65 layers", MapBytes(many), 32, 32 * 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map.Layer(0);
    marrow_test::Printed([&] { map.Reset(); });
    map.Colour(3, 50, 50) = 9;  // a load at layer 0 starts a new map
    loaded = 0;
    const std::string path = Write("short.zt5map", c.bytes);
    bool ok = false;
    const std::string said = marrow_test::Printed([&] { ok = map.Load(path); });
    ASSERT_TRUE(ok) << said;
    EXPECT_EQ(said.find("is cut short in layer 1") != std::string::npos, c.cut) << said;
    EXPECT_EQ(map.MapPath, path);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(map.CurrentLayer, c.layers - 1);
    int cells = 0;
    for (int layer = 0; layer < UXTileMap::LAYERS; ++layer)
      for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y) {
          if (map.Colour(layer, x, y) == 0) continue;
          ++cells;
          ASSERT_LT(layer, c.layers);
          ASSERT_EQ(map.Char(layer, x, y), named(x, y).first) << layer << " " << x << " " << y;
          ASSERT_EQ(map.Colour(layer, x, y), named(x, y).second) << layer << " " << x << " " << y;
        }
    EXPECT_EQ(cells, c.cells);
  }
}

// A load further up takes the layers from the current one to 31 whatever the count says,
// as a load at layer 0 takes the first 32; the layers below stay as they were.
TEST_F(TileMapFiles, LongCountsAboveLayerZeroLoadUpToTheLastLayer) {
  auto named = [](int x, int y) { return std::pair{x + 10 * y + 1, 2}; };
  struct Case {
    const char* name;
    int start;
    int32_t count;
    int records;
  } cases[] = {
      {"count 2^31 - 1 from layer 5", 5, INT_MAX, 27},
      {"count 2^31 - 1 from layer 31", 31, INT_MAX, 1},
      {"65 layers from layer 9", 9, 65, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map.Layer(0);
    marrow_test::Printed([&] { map.Reset(); });
    map.Colour(c.start - 1, 0, 0) = 4;
    map.Layer(c.start);
    std::string bytes = LE32(-9999) + LE32(c.count);
    for (int i = 0; i < c.records; ++i) bytes += Record({2, 3, named});
    const std::string path = Write("long.zt5map", bytes);
    ASSERT_TRUE(Load(path));
    ASSERT_EQ(map.CurrentLayer, UXTileMap::LAYERS - 1);
    EXPECT_EQ(map.MapPath, path);
    EXPECT_EQ(map.Colour(c.start - 1, 0, 0), 4) << "the layer below is left as it was";
    EXPECT_EQ(map.Char(c.start - 1, 1, 2), 0);
    for (int layer = c.start; layer < UXTileMap::LAYERS; ++layer) {
      EXPECT_EQ(map.GetXRes(layer), 2) << layer;
      EXPECT_EQ(map.GetYRes(layer), 3) << layer;
      EXPECT_EQ(map.Char(layer, 1, 2), named(1, 2).first) << layer;
    }
  }
}

TEST_F(TileMapFiles, BadFilesAreRefusedWithNothingChanged) {
  const auto one = [](int, int) { return std::pair{1, 1}; };
  const std::string good = MapBytes({{4, 4, one}});
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"huge", LE32(-9999) + LE32(1) + LE32(INT_MAX) + LE32(INT_MAX) + LE32(0)},
      {"negative", LE32(-9999) + LE32(-3) + Record({4, 4, one})},
      {"none", LE32(-9999) + LE32(0)},
      {"id", LE32(1234) + LE32(1) + Record({4, 4, one})},
      {"header", LE32(-9999)},
  };
  const std::string first = Write("first.zt5map", MapBytes({{8, 8, [](int, int) {
                                                               return std::pair{2, 3};
                                                             }}}));
  ASSERT_TRUE(Load(first));
  loaded = 0;
  for (const Case& c : cases) {
    const std::string path = Write(std::string(c.name) + ".zt5map", c.bytes);
    EXPECT_FALSE(Load(path)) << c.name;
    EXPECT_EQ(map.MapPath, first) << c.name;
    EXPECT_EQ(map.Colour(0, 7, 7), 3) << c.name;
    EXPECT_EQ(map.XRes(), 8) << c.name;
    EXPECT_EQ(map.CurrentLayer, 0) << c.name;
  }
  EXPECT_FALSE(Load(Write("wrong.txt", good)));
  EXPECT_FALSE(Load(marrow_test::ScratchDir("tilemap") + "/missing.zt5map"));
  EXPECT_EQ(loaded, 0);
}

}  // namespace

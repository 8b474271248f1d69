// Tile-map drawing on the recorded batch: cell sizes, which cells draw and in what order,
// the staggered columns, the selection bars, the masks beyond the layer, and cells under a
// pixel that must neither loop nor divide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "support/batch.h"
#include "support/printed.h"
#include "support/sdl_queue.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/tilemap.h"

namespace {

using marrow_test::Fills;
using marrow_test::PackedColor;
using marrow_test::UiStage;
using mojo::Color;
using zindle::UXTileMap;

struct TileMapDraw : UiStage, ::testing::Test {
  std::shared_ptr<zindle::ColorPalette> palette = std::make_shared<zindle::ColorPalette>();
  std::shared_ptr<zindle::ArcadeFont> font = std::make_shared<zindle::ArcadeFont>(
      std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
  std::shared_ptr<UXTileMap> map;
  void Make(int w, int h) {
    map = Put(std::make_shared<UXTileMap>(font, palette), 0, 0, w, h);
    marrow_test::Printed([&] { map->Reset(); });
  }
  void Render() {
    canvas.DiscardBatch();
    map->OnRender(canvas);
  }
};

TEST_F(TileMapDraw, CellSizes) {
  Make(256, 224);
  Render();
  EXPECT_FLOAT_EQ(map->CellWidth, 8);
  map->Scale(2);
  Render();
  EXPECT_FLOAT_EQ(map->CellWidth, 16);
  Make(256, 100);
  map->SquareCells(true);
  Render();
  EXPECT_FLOAT_EQ(map->CellWidth, 100.0f / 28);
  EXPECT_FLOAT_EQ(map->CellHeight, 100.0f / 28);
}

TEST_F(TileMapDraw, VisibleCellsInLayerOrderAndStaggered) {
  Make(256, 224);
  map->GridLines = false;
  map->Colour(0, 1, 1) = 2, map->Char(0, 1, 1) = 5;
  map->Colour(1, 1, 1) = 3;
  map->Char(0, 2, 2) = 9;    // colour 0: not drawn
  map->Colour(2, 3, 3) = 4;  // a hidden layer
  map->LayerVisible[1] = true;
  Render();
  auto glyphs = Fills(canvas, true);
  ASSERT_EQ(glyphs.size(), 3u);  // two cells, then the cursor's preview
  EXPECT_EQ(glyphs[0].color, PackedColor(palette->GetRGBA(2)));
  EXPECT_EQ(glyphs[1].color, PackedColor(palette->GetRGBA(3))) << "the higher layer over the lower";
  EXPECT_FLOAT_EQ(glyphs[1].x, 8);
  EXPECT_FLOAT_EQ(glyphs[1].y, 8);
  EXPECT_FLOAT_EQ(glyphs[1].w, 8);
  map->OffsetCells(true);
  Render();
  EXPECT_FLOAT_EQ(Fills(canvas, true)[0].y, 12) << "odd columns half a cell lower";
}

TEST_F(TileMapDraw, SelectionBarsAndMasks) {
  Make(100, 100);
  map->SetXYRes(10, 10);
  map->SelectX0 = map->SelectY0 = 2;
  map->SelectX1 = 4, map->SelectY1 = 3;
  map->SelectWidth = 3, map->SelectHeight = 2;
  Render();
  std::vector<marrow_test::QuadRect> bars;
  for (const auto& f : Fills(canvas))
    if (f.color == PackedColor(Color::Yellow, 0.3f)) bars.push_back(f);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(std::vector<float>({bars[0].x, bars[0].y, bars[0].w, bars[0].h}),
            (std::vector<float>{20, 20, 30, 4}));
  EXPECT_EQ(std::vector<float>({bars[3].x, bars[3].y, bars[3].w, bars[3].h}),
            (std::vector<float>{46, 20, 4, 20}));

  Make(400, 100);
  map->SetXYRes(20, 10);
  map->Scale(0.5f);
  Render();
  EXPECT_FLOAT_EQ(map->CellWidth, 10);
  bool masked = false;
  for (const auto& f : Fills(canvas))
    masked |= f.color == PackedColor(Color::PicoBlack) && f.x == 200 && f.w == 200 && f.h == 100;
  EXPECT_TRUE(masked);
}

// While a selection made from its bottom-right corner is dragged, the block drawn at half
// alpha is the selection's own cells, where the release will stamp them.
TEST_F(TileMapDraw, TheMovePreviewShowsWhatTheStampWrites) {
  Make(100, 100);
  map->SetXYRes(10, 10);  // 10-pixel cells
  map->GridLines = false;
  for (int c = 1; c <= 7; ++c) palette->SetRGBA(c, Color(float(c) / 8, 1 - float(c) / 8, 0.5f));
  for (int x = 3; x <= 4; ++x)
    for (int y = 2; y <= 3; ++y) map->Colour(0, x, y) = int16_t(1 + (x - 3) + 2 * (y - 2));
  map->Colour(0, 5, 4) = 7;  // beside the selection, past its anchor
  marrow_test::SdlQueue in(window);
  map->Tool(UXTileMap::TOOL_SELECT);
  in.Move(45, 35);  // cell (4, 3)
  in.Press(45, 35);
  in.Move(35, 25);  // to (3, 2)
  in.Release(35, 25);
  in.Turn();
  map->Tool(UXTileMap::TOOL_MOVE);
  in.Move(35, 25);
  in.Press(35, 25);
  in.Move(65, 55);  // three right, three down, held
  in.Turn();
  Render();
  std::vector<std::tuple<float, float, uint32_t>> preview, want;
  for (const auto& f : Fills(canvas, true))
    for (int c = 1; c <= 7; ++c)
      if (f.color == PackedColor(palette->GetRGBA(c), 0.5f)) preview.emplace_back(f.x, f.y, f.color);
  for (int x = 3; x <= 4; ++x)
    for (int y = 2; y <= 3; ++y)
      want.emplace_back(float(10 * (x + 3)), float(10 * (y + 3)),
                        PackedColor(palette->GetRGBA(map->Colour(0, x, y)), 0.5f));
  std::sort(preview.begin(), preview.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(preview, want);
  in.Release(65, 55);
  in.Turn();
}

TEST_F(TileMapDraw, CellsUnderAPixelNeitherLoopNorDivide) {
  Make(100, 100);
  map->Colour(0, 0, 0) = 1;
  for (float scale : {0.0f, -1.0f, std::nanf("")}) {
    map->Scale(scale);
    map->SelectX0 = map->SelectY0 = 0, map->SelectX1 = map->SelectY1 = 1;
    map->SelectWidth = map->SelectHeight = 2;
    map->MouseHeld = true;  // with the moved-block preview
    Render();
    EXPECT_TRUE(Fills(canvas, true).size() <= 1u) << scale;  // at most the cursor's preview
    Move(*map, 50, 50);
    EXPECT_EQ(map->HoverX, 0) << scale;
  }
  map->Scale(1);
  map->SetXYRes(127, 4);  // 100 px over 127 columns
  Render();
  Move(*map, 50, 50);
  EXPECT_EQ(map->HoverX, 0);
}

// Huge scales: every loop ends at once, and what the grid, masks, selection and cursor
// draw stays at finite places near the widget.
TEST_F(TileMapDraw, HugeScalesDrawInBoundedTime) {
  Make(100, 80);
  map->Colour(0, 0, 0) = 1;
  map->GridLines = true;
  map->SelectX0 = map->SelectY0 = 0, map->SelectX1 = map->SelectY1 = 3;
  map->SelectWidth = map->SelectHeight = 4;
  map->MoveX = map->MoveY = 2;
  map->MouseHeld = true;
  map->HoverX = 3, map->HoverY = 2;
  const struct {
    float scale;
    bool offsetCells, layerCells;
    int offsetX;
  } cases[] = {
      {1e9f, false, false, 0},
      {1e9f, true, false, 1},
      {1e9f, true, true, 1},
      {3e38f, false, true, 0},
      {std::numeric_limits<float>::infinity(), true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + (c.offsetCells ? " staggered" : "") +
                 (c.layerCells ? " double" : ""));
    map->Scale(c.scale);
    map->offsetCells = c.offsetCells;
    map->layerCells = c.layerCells;
    map->offsetX = c.offsetX;
    Render();
    EXPECT_LT(canvas.Vertices().size(), 400u);
    for (const auto& v : canvas.Vertices()) {
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
      EXPECT_LE(std::abs(v.x), 1e8f);
      EXPECT_LE(std::abs(v.y), 1e8f);
    }
    Move(*map, 50, 40);
    EXPECT_EQ(map->HoverX, 0);
  }
}

}  // namespace

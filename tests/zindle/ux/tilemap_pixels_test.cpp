// The tile map through the real canvas: a two-layer map drawn with a glyph sheet made here,
// read back as pixels; and the map-editor page (tile map, layer list, tool buttons) taking
// scripted edits, saving, reloading and drawing itself into a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/canvas.h"
#include "platform/filesystem.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/app.h"
#include "support/pixels.h"
#include "support/printed.h"
#include "support/scratch.h"
#include "support/ui_stage.h"
#include "tilemap_support.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/button.h"
#include "zindle/ux/eyelistbin.h"
#include "zindle/ux/tilemap.h"

namespace {

using marrow_test::UiStage;
using mojo::Color;
using zindle::UXTileMap;

// A 128 x 128 sheet of 8 x 8 glyphs: glyph 1 solid, glyph 2 its left half, and from 3 on
// a pattern of the glyph's bits so that a drawn map shows its codes.
std::shared_ptr<zindle::ArcadeFont> MakeSheet() {
  mojo::Pixmap pm(128, 128);
  for (int g = 1; g < 256; ++g)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool on = g == 1   ? true
                        : g == 2 ? x < 4
                                 : ((g >> ((x / 2 + y / 2 * 4) % 8)) & 1) != 0 && x % 2 == y % 2;
        if (on)
          pm.SetPixel((g % 16) * 8 + x, (g / 16) * 8 + y, uint8_t(255), uint8_t(255), uint8_t(255),
                      uint8_t(255));
      }
  const std::string path = marrow_test::ScratchDir("tilemap_pixels") + "/sheet.png";
  if (!pm.Save(path)) return nullptr;
  auto image = mojo::Image::Load(path, nullptr, mojo::TextureFlags::None);
  return image ? std::make_shared<zindle::ArcadeFont>(image) : nullptr;
}

std::shared_ptr<zindle::ColorPalette> MakePalette() {
  auto p = std::make_shared<zindle::ColorPalette>();
  const Color colours[] = {Color(0, 0, 0, 0), Color(1, 0, 0), Color(0, 1, 0), Color(0.3f, 0.5f, 1),
                           Color(1, 0.8f, 0.2f)};
  for (int i = 0; i < 5; ++i) p->SetRGBA(i, colours[i]);
  return p;
}

TEST(TileMapPixels, HigherLayerOverLowerInPaletteColours) {
  if (!marrow_test::HasGL()) GTEST_SKIP() << "no GL context";
  auto font = MakeSheet();
  ASSERT_TRUE(font);
  UiStage stage;
  auto map = stage.Put(std::make_shared<UXTileMap>(font, MakePalette()), 0, 0, 64, 32);
  marrow_test::Printed([&] { map->Reset(); });
  map->SetXYRes(8, 4);  // 8-px cells
  map->GridLines = false;
  map->HoverX = 7, map->HoverY = 3;  // the cursor out of the way
  map->LayerVisible[1] = true;
  map->Char(0, 0, 0) = 1, map->Colour(0, 0, 0) = 1;  // red block
  map->Char(1, 0, 0) = 2, map->Colour(1, 0, 0) = 2;  // green left half over it
  map->Char(0, 2, 1) = 1, map->Colour(0, 2, 1) = 2;
  map->Char(0, 4, 1) = 1;  // colour 0: empty

  auto target = std::make_shared<mojo::Image>(64, 32, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  canvas.TextureFilteringEnabled(false);
  canvas.Clear(Color(0, 0, 0, 1));
  map->OnRender(canvas);
  auto pm = canvas.CopyPixmap(0, 0, 64, 32);
  ASSERT_TRUE(pm);
  pm->Save(marrow_test::ScratchDir("tilemap_pixels") + "/layers.png");
  using marrow_test::RGBA;
  EXPECT_EQ(RGBA(*pm, 1, 1), 0x00FF00FFu);  // the higher layer's glyph
  EXPECT_EQ(RGBA(*pm, 6, 6), 0xFF0000FFu);  // the lower one shows through its clear half
  EXPECT_EQ(RGBA(*pm, 20, 12), 0x00FF00FFu);
  EXPECT_EQ(RGBA(*pm, 36, 12), 0x000000FFu);
  EXPECT_EQ(RGBA(*pm, 12, 4), 0x000000FFu);
}

// The map-editor page: the map's 30 x 30 layers in 7-px cells, the layer list beside it and
// three tool buttons below.
struct EditorPage : UiStage {
  std::shared_ptr<zindle::ArcadeFont> font = MakeSheet();
  std::shared_ptr<UXTileMap> map = Put(std::make_shared<UXTileMap>(font, MakePalette()), 0, 0, 210, 210);
  std::shared_ptr<zindle::UXEyeListView> layers =
      Put(std::make_shared<zindle::UXEyeListView>(map), 214, 0, 186, 210);
  std::shared_ptr<zindle::UXButton> pencil = Tool("PENCIL", UXTileMap::TOOL_PENCIL, 0);
  std::shared_ptr<zindle::UXButton> select = Tool("SELECT", UXTileMap::TOOL_SELECT, 1);
  std::shared_ptr<zindle::UXButton> move = Tool("MOVE", UXTileMap::TOOL_MOVE, 2);

  std::shared_ptr<zindle::UXButton> Tool(const std::string& caption, uint8_t tool, int slot) {
    auto b = Put(std::make_shared<zindle::UXButton>(caption), 4 + 80 * slot, 214, 76, 28);
    b->Clicked = [this, tool] { map->Tool(tool); };
    return b;
  }
  void Load(const std::string& path) {
    bool answer = false;
    marrow_test::Printed([&] { answer = map->Load(path); });
    ASSERT_TRUE(answer);
    marrow_test::Printed([&] { layers->Reset(); });
    for (int i = 1; i <= map->CurrentLayer; ++i) layers->AddLayer("");
    Draw();  // the cell size the mouse divides by
  }
  void Draw() {
    canvas.DiscardBatch();
    page->OnRender(canvas);
  }
  void ClickControl(zindle::UXControl& c) {
    const int x = c.ControlX() + 10, y = c.ControlY() + 10;
    Move(c, x, y);
    Press(c, x, y);
    Release(c, x, y);
  }
  // Drags over map cells, in page pixels of 7-px cells.
  void DragCells(int x0, int y0, int x1, int y1) {
    auto px = [](int cell) { return 2 + 7 * cell + 3; };
    Move(*map, px(x0), px(y0));
    Press(*map, px(x0), px(y0));
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int k = 1; k <= steps; ++k)
      Move(*map, px(x0 + (x1 - x0) * k / steps), px(y0 + (y1 - y0) * k / steps));
    Release(*map, px(x1), px(y1));
  }
};

TEST(TileMapEditorPage, ScriptedEditsSaveAndReload) {
  EditorPage ed;
  ASSERT_TRUE(ed.font || !marrow_test::HasGL());
  const std::string dir = marrow_test::ScratchDir("tilemap_pixels");
  ed.Load(marrow_test::WriteScratch("tilemap_pixels", "world.zt5map",
                                    tilemap_test::MapBytes(tilemap_test::GameShaped())));
  EXPECT_EQ(ed.layers->Count(), 7);
  // The owner keeps the map's visibility in step with the eyes: hide layers 1..6 by their
  // eye buttons (the clicked row is the list's selection while EyeToggled runs).
  ed.layers->EyeToggled = [&ed] {
    const int row = ed.layers->EyeList->ItemSelected();
    ed.map->LayerVisible[size_t(row)] = ed.layers->GetEye(row);
  };
  for (int row = 1; row <= 6; ++row) {
    ed.Move(*ed.layers, 224, 32 * row + 16);
    ed.Press(*ed.layers, 224, 32 * row + 16);
    ed.Release(*ed.layers, 224, 32 * row + 16);
    ed.Draw();
  }
  EXPECT_FALSE(ed.map->LayerVisible[6]);
  EXPECT_TRUE(ed.map->LayerVisible[0]);
  EXPECT_EQ(ed.layers->EyeList->ItemSelected(), 0) << "eye clicks keep the picked row";
  ed.map->LayerVisible[7] = false;

  ed.map->Layer(0);
  ed.ClickControl(*ed.pencil);
  ed.map->Value(1);
  ed.map->ColRef(4);
  ed.DragCells(1, 1, 6, 1);  // a line of solid glyphs
  for (int x = 1; x <= 6; ++x) EXPECT_EQ(ed.map->Colour(0, x, 1), 4) << x;
  ed.ClickControl(*ed.select);
  EXPECT_EQ(ed.map->Tool(), UXTileMap::TOOL_SELECT);
  ed.DragCells(1, 1, 3, 2);
  ed.ClickControl(*ed.move);
  ed.DragCells(2, 1, 2, 10);  // the block nine rows down; the original stays
  EXPECT_EQ(ed.map->Colour(0, 1, 10), 4);
  EXPECT_EQ(ed.map->Colour(0, 1, 1), 4);

  const std::string saved = dir + "/edited.zt5map";
  bool answer = false;
  marrow_test::Printed([&] { answer = ed.map->Save(saved); });
  ASSERT_TRUE(answer);
  UXTileMap again(nullptr, nullptr);
  bool answer2 = false;
  marrow_test::Printed([&] { answer2 = again.Load(saved); });
  ASSERT_TRUE(answer2);
  for (int l = 0; l < 8; ++l) {
    ASSERT_EQ(again.GetXRes(l), ed.map->GetXRes(l));
    for (int x = 0; x < ed.map->GetXRes(l); ++x)
      for (int y = 0; y < ed.map->GetYRes(l); ++y) {
        ASSERT_EQ(again.Char(l, x, y), ed.map->Char(l, x, y));
        ASSERT_EQ(again.Colour(l, x, y), ed.map->Colour(l, x, y));
      }
  }

  if (!marrow_test::HasGL()) return;
  ed.canvas.TextureFilteringEnabled(false);
  ed.canvas.DiscardBatch();
  ed.canvas.Viewport(mojo::Recti(0, 0, 400, 300));
  ed.canvas.Clear(Color(0.1f, 0.1f, 0.12f, 1));
  ed.page->OnRender(ed.canvas);
  auto pm = ed.canvas.CopyPixmap(0, 0, 400, 250);
  ASSERT_TRUE(pm);
  EXPECT_TRUE(pm->Save(dir + "/editor_page.png"));
  using marrow_test::RGBA;
  EXPECT_EQ(RGBA(*pm, 7 * 1 + 3, 7 * 10 + 3) >> 8, 0xFFCC33u) << "the moved solid glyph in colour 4";
}

TEST(TileMapEditorPage, GameMapLoadsAndSavesToTheSameBytes) {
  const std::string path = mojo::AssetsDir() + "map.zt5map";
  const std::string bytes = marrow_test::ReadScratch(path);
  if (bytes.empty()) GTEST_SKIP() << "no built game map";
  UXTileMap map(nullptr, nullptr);
  bool answer = false;
  marrow_test::Printed([&] { answer = map.Load("asset::map.zt5map"); });
  ASSERT_TRUE(answer);
  const std::string out = marrow_test::ScratchDir("tilemap_pixels") + "/game_map.zt5map";
  bool answer2 = false;
  marrow_test::Printed([&] { answer2 = map.Save(out); });
  ASSERT_TRUE(answer2);
  EXPECT_EQ(marrow_test::ReadScratch(out), bytes);
}

}  // namespace

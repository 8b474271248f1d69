// Tile-map editing: the pencil and brush blocks (masked by a selection, kept to the glyph
// sheet), selecting and moving, typing with the text tool, undo, and the keys.
#include <gtest/gtest.h>

#include "platform/app.h"
#include "support/printed.h"
#include "support/scratch.h"
#include "support/ui_stage.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/tilemap.h"

namespace {

using mojo::EventType;
using marrow_test::UiStage;
using zindle::UXTileMap;

// A tile map with 10-pixel cells (324 x 284 over 32 x 28) and layer 0 shown.
struct TileMapEdit : UiStage, ::testing::Test {
  std::shared_ptr<UXTileMap> map =
      Put(std::make_shared<UXTileMap>(nullptr, std::make_shared<zindle::ColorPalette>()), 0, 0, 324, 284);
  int selections = 0, picks = 0;
  void SetUp() override {
    marrow_test::Printed([&] { map->Reset(); });
    map->SelectionMade = [this] { ++selections; };
    map->ColorPicked = [this] { ++picks; };
    map->ColRef(3);
  }
  // Widget cells, in page pixels.
  void Hover(int cx, int cy) { Move(*map, 7 + 10 * cx, 7 + 10 * cy); }
  void PressAt(int cx, int cy, int button = mojo::MouseButton::Left) {
    Hover(cx, cy);
    Press(*map, 7 + 10 * cx, 7 + 10 * cy, button);
  }
  void ReleaseAt(int cx, int cy) {
    Hover(cx, cy);
    Release(*map, 7 + 10 * cx, 7 + 10 * cy);
  }
  // A press at one widget cell, a move to another and the release there.
  void Drag(int fromX, int fromY, int toX, int toY) {
    PressAt(fromX, fromY);
    Hover(toX, toY);
    ReleaseAt(toX, toY);
  }
  // The current tool with a w x h block from glyph `value`, at map cell (x, y).
  void Stamp(int value, int w, int h, int x, int y) {
    map->Value(value);
    map->SetCharRes(w, h);
    map->Interact(x, y);
  }
  int G(int x, int y) const { return map->Char(0, x, y); }
  int C(int x, int y) const { return map->Colour(0, x, y); }
};

TEST_F(TileMapEdit, PencilAndBrushBlocks) {
  map->Tool(UXTileMap::TOOL_PENCIL);
  Stamp(32, 1, 1, 10, 5);
  EXPECT_EQ(G(10, 5), 32);
  EXPECT_EQ(G(11, 5), 33);
  EXPECT_EQ(G(10, 6), 48);
  EXPECT_EQ(G(11, 6), 49);
  EXPECT_EQ(C(11, 6), 3);
  EXPECT_EQ(C(12, 5), 0);

  // A selection masks the block; the codes keep their place in it.
  map->SelectX0 = map->SelectY0 = 4;
  map->SelectX1 = map->SelectY1 = 5;
  map->SelectWidth = map->SelectHeight = 2;
  Stamp(0, 3, 3, 3, 3);
  EXPECT_EQ(G(4, 4), 17);
  EXPECT_EQ(G(5, 4), 18);
  EXPECT_EQ(G(4, 5), 33);
  EXPECT_EQ(G(5, 5), 34);
  EXPECT_EQ(C(3, 3), 0);
  EXPECT_EQ(C(6, 6), 0);
  map->SelectOff();

  // The brush recolours only cells that have a colour.
  map->Tool(UXTileMap::TOOL_BRUSH);
  map->ColRef(7);
  map->SetCharRes(2, 0);
  map->Interact(10, 5);
  EXPECT_EQ(C(10, 5), 7);
  EXPECT_EQ(G(10, 5), 32);
  EXPECT_EQ(C(12, 5), 0) << "an empty cell stays empty";

  // A block from glyph 250 stops at the sheet's last glyph.
  map->Tool(UXTileMap::TOOL_PENCIL);
  Stamp(250, 9, 1, 20, 20);
  EXPECT_EQ(G(25, 20), 255);
  EXPECT_EQ(C(26, 20), 0);
  EXPECT_EQ(C(20, 21), 0);

  // The dropper takes the colour; on a hidden layer no tool acts.
  map->Tool(UXTileMap::TOOL_DROPPER);
  map->Interact(10, 5);
  EXPECT_EQ(map->ColRef(), 7);
  EXPECT_EQ(picks, 1);
  map->LayerVisible[0] = false;
  map->Interact(4, 4);
  EXPECT_EQ(picks, 1);
}

TEST_F(TileMapEdit, SelectThenMoveLeavesACopy) {
  map->Tool(UXTileMap::TOOL_SELECT);
  PressAt(2, 2);
  ReleaseAt(2, 2);
  EXPECT_FALSE(map->IsSelected()) << "a single cell is no selection";
  EXPECT_EQ(selections, 1);

  map->Colour(0, 2, 2) = 1, map->Char(0, 2, 2) = 65;
  map->Colour(0, 3, 3) = 2, map->Char(0, 3, 3) = 66;
  Drag(2, 2, 3, 3);
  EXPECT_EQ(map->SelectWidth, 2);
  EXPECT_EQ(map->SelectHeight, 2);

  map->Tool(UXTileMap::TOOL_MOVE);
  PressAt(2, 2);
  Hover(5, 2);
  EXPECT_EQ(map->MoveX, 3);
  ReleaseAt(5, 2);
  EXPECT_EQ(map->SelectX0, 5);
  EXPECT_EQ(map->MovedX, 3);
  EXPECT_EQ(G(5, 2), 65);
  EXPECT_EQ(G(6, 3), 66);
  EXPECT_EQ(G(2, 2), 65) << "the old place keeps its cells";
}

TEST_F(TileMapEdit, MoveNearTheGridEdgeReadsOnlyTheStore) {
  map->LayerXRes[0] = 128;   // as a load of a full-width layer leaves it
  map->Colour(0, 0, 0) = 5;  // what lies in memory after the store's last column
  map->OffsetX(119);
  map->Colour(0, 127, 0) = 1, map->Char(0, 127, 0) = 9;
  // A selection from column 127 to 135, as a caller may set it: the store ends at 127.
  map->Store();
  map->SelectAnchorX = map->SelectX0 = 127, map->SelectX1 = 135;
  map->SelectAnchorY = map->SelectY0 = map->SelectY1 = 0;
  map->SelectWidth = 9, map->SelectHeight = 1;
  map->Scale(4);  // 10-pixel columns (324 / 128 x 4) over the 128-column layer
  map->Tool(UXTileMap::TOOL_MOVE);
  PressAt(8, 0);
  Hover(0, 0);
  map->OnRender(canvas);  // the preview of the moved block, past the store's edge
  ReleaseAt(0, 0);        // eight cells left: columns 128..135 of the store land on 120..127
  EXPECT_EQ(map->Char(0, 119, 0), 9);
  for (int x = 120; x < 128; ++x) EXPECT_EQ(map->Colour(0, x, 0), x == 127 ? 1 : 0) << x;
}

TEST_F(TileMapEdit, TypingWithTheTextTool) {
  map->Tool(UXTileMap::TOOL_TEXT);
  map->LayerXRes[0] = 128;
  map->Scale(4);  // 10-pixel columns over the 128-column layer
  map->OffsetX(100);
  map->ColRef(0);
  PressAt(26, 0);  // map cell (126, 0)
  Key(*map, EventType::KeyChar, 0, 0, "A");
  EXPECT_EQ(map->TextX, 126) << "no colour: nothing typed, the cursor stays";
  map->ColRef(2);
  for (const char* ch : {"A", "B", "C"}) Key(*map, EventType::KeyChar, 0, 0, ch);
  EXPECT_EQ(map->Char(0, 126, 0), 65);
  EXPECT_EQ(map->Char(0, 127, 0), 66);
  EXPECT_EQ(map->Colour(0, 127, 0), 2);
  EXPECT_EQ(map->TextX, 129);
}

// With the layer scrolled, every tool stops at the layer's edge (the mask beyond it is no
// layer): all that is painted is saved, and a save and load gives the same cells back.
TEST_F(TileMapEdit, ToolsActOnlyInsideTheLayer) {
  map->OffsetX(10);
  map->OffsetY(5);  // layer 32 x 28: widget cells 0..21 x 0..22 show it, the rest is masked
  map->Tool(UXTileMap::TOOL_PENCIL);
  map->Value(1);
  map->SetCharRes(2, 2);
  PressAt(30, 25);  // under the mask: the layer's last cell, (31, 27)
  ReleaseAt(30, 25);
  EXPECT_EQ(map->HoverX, 21);
  EXPECT_EQ(map->HoverY, 22);
  EXPECT_EQ(C(31, 27), 3);
  EXPECT_EQ(G(31, 27), 1);
  map->SetCharRes(0, 0);
  Drag(15, 0, 30, 0);  // a drag over the mask beyond the layer's edge
  EXPECT_EQ(C(31, 5), 3);

  map->Colour(0, 28, 25) = 4;  // the cell the move stamps onto the layer's last one
  map->Tool(UXTileMap::TOOL_SELECT);
  Drag(18, 20, 30, 26);  // from map cell (28, 25)
  EXPECT_EQ(map->SelectX1, 31);
  EXPECT_EQ(map->SelectY1, 27);
  map->Tool(UXTileMap::TOOL_MOVE);
  Drag(18, 20, 21, 22);  // three right and two down: only (31, 27) of the stamp is in the layer
  EXPECT_EQ(map->MovedX, 3);

  map->Tool(UXTileMap::TOOL_BRUSH);
  map->SetCharRes(4, 0);
  map->ColRef(6);
  map->Interact(20, 22);  // map cells 30..34 of row 27
  EXPECT_EQ(C(31, 27), 6);

  map->Tool(UXTileMap::TOOL_TEXT);
  PressAt(20, 0);  // map cell (30, 5)
  for (const char* ch : {"A", "B", "C"}) Key(*map, EventType::KeyChar, 0, 0, ch);
  EXPECT_EQ(G(30, 5), 65);
  EXPECT_EQ(G(31, 5), 66);
  EXPECT_EQ(map->TextX, 33) << "the cursor goes on; the third character is dropped";

  map->Tool(UXTileMap::TOOL_DROPPER);
  map->Interact(25, 0);  // map cell (35, 5), past the layer
  EXPECT_EQ(picks, 0);

  // Scrolled wholly past the layer, a press changes nothing.
  const auto before = map->ColorGrid[0];
  map->OffsetX(40);
  map->Tool(UXTileMap::TOOL_PENCIL);
  PressAt(0, 0);
  ReleaseAt(0, 0);
  EXPECT_TRUE(map->ColorGrid[0] == before);

  for (int x = 0; x < UXTileMap::GRID; ++x)
    for (int y = 0; y < UXTileMap::GRID; ++y)
      if (x >= 32 || y >= 28) {
        ASSERT_EQ(C(x, y), 0) << x << " " << y;
      }
  const std::string path = marrow_test::ScratchDir("tilemap-edit") + "/edge.zt5map";
  UXTileMap back(nullptr, nullptr);
  bool saved = false, loaded = false;
  marrow_test::Printed([&] {
    saved = map->Save(path);
    loaded = back.Load(path);
  });
  ASSERT_TRUE(saved && loaded);
  EXPECT_TRUE(back.CharGrid[0] == map->CharGrid[0]);
  EXPECT_TRUE(back.ColorGrid[0] == map->ColorGrid[0]);
}

TEST_F(TileMapEdit, UndoRestoresTheLayerOfTheLastPress) {
  map->LayerVisible[2] = map->LayerVisible[3] = true;
  map->Layer(2);
  map->Tool(UXTileMap::TOOL_PENCIL);
  PressAt(1, 1);
  ReleaseAt(1, 1);
  EXPECT_EQ(map->Colour(2, 1, 1), 3);
  map->Layer(3);
  mojo::AppInstance::ResetRenderRequests();
  Key(*map, EventType::KeyDown, 'z', mojo::Modifier::LeftGui);
  EXPECT_EQ(map->Colour(2, 1, 1), 3);
  EXPECT_EQ(mojo::AppInstance::RenderRequests(), 1);
  map->Layer(2);
  Key(*map, EventType::KeyDown, 'z', mojo::Modifier::LeftControl);
  EXPECT_EQ(map->Colour(2, 1, 1), 0);
}

TEST_F(TileMapEdit, RightButtonPaintsOnceAndKeysPrint) {
  map->Tool(UXTileMap::TOOL_PENCIL);
  PressAt(1, 1, mojo::MouseButton::Right);
  Hover(4, 4);
  EXPECT_EQ(C(1, 1), 3);
  EXPECT_EQ(C(4, 4), 0) << "the left button is not held: no drag";
  const int both = mojo::Modifier::LeftShift | mojo::Modifier::LeftAlt;
  EXPECT_EQ(marrow_test::Printed([&] { Key(*map, EventType::KeyDown, mojo::Key::Enter, both); }),
            "Alt + Shift + Enter Down\n");
  EXPECT_EQ(marrow_test::Printed([&] { Key(*map, EventType::KeyUp, mojo::Key::Enter, both); }),
            "Alt + Shift + Enter Up\n");
}

TEST(TileMapNew, IgnoresThePencilUntilReset) {
  UXTileMap map(nullptr, nullptr);
  map.Interact(0, 0);
  EXPECT_EQ(map.Colour(0, 0, 0), 0);
  EXPECT_EQ(map.designText, "ArcadeGrid");
  EXPECT_EQ(map.TextX, -1);
}

}  // namespace

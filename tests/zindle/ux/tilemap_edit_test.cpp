// Tile-map editing: the pencil and brush blocks (masked by a selection, kept to the glyph
// sheet), selecting and moving, typing with the text tool, undo, and the keys.
#include <gtest/gtest.h>

#include <functional>

#include "platform/app.h"
#include "support/printed.h"
#include "support/scratch.h"
#include "support/sdl_queue.h"
#include "support/ui_stage.h"
#include "tilemap_support.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/button.h"
#include "zindle/ux/eyelistbin.h"
#include "zindle/ux/tilemap.h"

namespace {

using marrow_test::UiStage;
using mojo::EventType;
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

// Layer 0 of a map as the tests expect it: the whole 128 x 128 grid, [x][y].
struct Cells {
  UXTileMap::Plane g{}, c{};
  static Cells Of(const UXTileMap& m, int layer) {
    return {m.CharGrid[size_t(layer)], m.ColorGrid[size_t(layer)]};
  }
  bool operator==(const Cells&) const = default;
  // The block x0..x1, y0..y1 of `from` written shifted by (dx, dy), empty cells included.
  void Stamp(const Cells& from, int x0, int y0, int x1, int y1, int dx, int dy) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) {
        g[size_t(x + dx)][size_t(y + dy)] = from.g[size_t(x)][size_t(y)];
        c[size_t(x + dx)][size_t(y + dy)] = from.c[size_t(x)][size_t(y)];
      }
  }
};

// A selection dragged from any corner moves whole: the frame's cells land in the new frame
// (a second move stamps the same block again) and nothing else changes. Each drag in one
// turn of the loop.
TEST_F(TileMapEdit, ASelectionFromAnyCornerMovesWhole) {
  const struct {
    const char* name;
    int fromX, fromY, toX, toY;  // widget cells of the select drag over cells 3..5 x 2..4
  } corners[] = {{"top left", 3, 2, 5, 4},
                 {"top right", 5, 2, 3, 4},
                 {"bottom left", 3, 4, 5, 2},
                 {"bottom right", 5, 4, 3, 2}};
  for (const auto& k : corners) {
    SCOPED_TRACE(k.name);
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < 14; ++y) {
        map->Char(0, x, y) = int16_t(1 + x + 16 * y);
        map->Colour(0, x, y) = int16_t((x + y) % 3);  // every third cell empty
      }
    const Cells before = Cells::Of(*map, 0);
    marrow_test::SdlQueue in(window);
    const auto px = [](int cell) { return 10 * cell + 5; };
    const auto drag = [&](int x0, int y0, int x1, int y1) {
      in.Move(px(x0), px(y0));
      in.Press(px(x0), px(y0));
      in.Move(px(x1), px(y1));
      in.Release(px(x1), px(y1));
      in.Turn();
    };
    map->Tool(UXTileMap::TOOL_SELECT);
    drag(k.fromX, k.fromY, k.toX, k.toY);
    ASSERT_EQ(map->SelectWidth, 3);
    map->Tool(UXTileMap::TOOL_MOVE);
    drag(4, 3, 10, 8);  // six right, five down
    in.Move(px(10), px(8));
    in.Press(px(10), px(8));
    in.Move(px(12), px(8));  // two more: the same block again, at 11..13 x 7..9
    in.Release(px(12), px(8));
    in.Turn();
    Cells expect = before;
    expect.Stamp(before, 3, 2, 5, 4, 6, 5);
    expect.Stamp(before, 3, 2, 5, 4, 8, 5);
    EXPECT_TRUE(Cells::Of(*map, 0) == expect);
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 12; ++y) {
        ASSERT_EQ(map->Colour(0, x, y), expect.c[size_t(x)][size_t(y)]) << x << " " << y;
        ASSERT_EQ(map->Char(0, x, y), expect.g[size_t(x)][size_t(y)]) << x << " " << y;
      }
    map->Clear();
    map->SelectOff();
  }
}

// Ctrl+Z never brings back a layer of the map that was there before a load, a reset or a
// bin: the layer shown stays as that left it.
TEST_F(TileMapEdit, UndoStopsAtALoadAResetAndABin) {
  const std::string file = marrow_test::WriteScratch(
      "tilemap-edit", "other.zt5map", tilemap_test::MapBytes({{32, 28, [](int x, int y) {
                                                                 return std::pair{x + y, (x * y) % 3};
                                                               }}}));
  const struct {
    const char* name;
    std::function<void(UXTileMap&)> act;
  } acts[] = {
      {"load", [&](UXTileMap& m) { ASSERT_TRUE(m.Load(file)); }},
      {"reset", [](UXTileMap& m) { m.Reset(); }},
      {"bin", [](UXTileMap& m) { m.BinLayer(0); }},
  };
  for (const auto& a : acts) {
    SCOPED_TRACE(a.name);
    marrow_test::Printed([&] { map->Reset(); });
    map->Colour(1, 2, 2) = 1;  // what a bin of layer 0 brings down, shown
    map->LayerVisible[1] = true;
    map->Tool(UXTileMap::TOOL_PENCIL);
    PressAt(1, 1);  // the snapshot: layer 0 before this stroke
    ReleaseAt(1, 1);
    ASSERT_EQ(C(1, 1), 3);
    marrow_test::Printed([&] { a.act(*map); });
    const Cells after = Cells::Of(*map, 0);
    Hover(5, 5);
    Key(*map, EventType::KeyDown, 'z', mojo::Modifier::LeftControl);
    EXPECT_TRUE(Cells::Of(*map, 0) == after);
    PressAt(1, 1);  // a stroke after it is undone as before
    ReleaseAt(1, 1);
    Key(*map, EventType::KeyDown, 'z', mojo::Modifier::LeftControl);
    EXPECT_TRUE(Cells::Of(*map, 0) == after);
  }
}

// A press edits the cell drawn under the pointer: odd staggered columns sit half a cell
// lower, and the cells start at the widget's corner, not inside its border.
TEST_F(TileMapEdit, APressEditsTheCellDrawnUnderIt) {
  const struct {
    bool staggered;
    int offsetX, x, y;  // page pixels of 10-pixel cells
    int cellX, cellY;   // the map cell drawn there
  } presses[] = {
      {true, 0, 15, 33, 1, 2},  // the lower part of odd column 1's row-2 glyph (25..34)
      {true, 0, 15, 24, 1, 1},  // the bottom of its row-1 glyph
      {true, 0, 25, 33, 2, 3},  // an even column is not shifted
      {true, 1, 5, 33, 1, 2},   // scrolled by one: widget column 0 is odd map column 1
      {true, 1, 15, 33, 2, 3}, {false, 0, 11, 5, 1, 0},  // pixel 11 is column 1's, border or not
      {false, 0, 5, 11, 0, 1},
  };
  map->Tool(UXTileMap::TOOL_PENCIL);
  for (const auto& p : presses) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    map->Clear();
    map->OffsetCells(p.staggered);
    map->OffsetX(p.offsetX);
    Move(*map, p.x, p.y);
    Press(*map, p.x, p.y);
    Release(*map, p.x, p.y);
    EXPECT_EQ(C(p.cellX, p.cellY), 3);
    int painted = 0;
    for (int x = 0; x < 32; ++x)
      for (int y = 0; y < 28; ++y) painted += C(x, y) != 0;
    EXPECT_EQ(painted, 1);
  }
}

// A session at a hand's pace, through the run loop: tools picked by their buttons, a
// stroke, selections made from each corner and moved, an undo, another map loaded and an
// undo after it, a layer picked by key and painted, a bin, clicks below the rows, then a
// save loaded into a fresh editor. Run with a frame after every event and with every
// event between the program's own steps in one turn: both end with the same cells.
struct EditorSession {
  explicit EditorSession(bool frameEach) : perEvent(frameEach) {
    map->ColRef(3);
    map->Value(65);
    layers->LayerSelected = [this] { map->Layer(layers->EyeList->SelectedRow); };
    const std::pair<std::shared_ptr<zindle::UXButton>*, uint8_t> tools[] = {
        {&pencil, UXTileMap::TOOL_PENCIL}, {&select, UXTileMap::TOOL_SELECT}, {&move, UXTileMap::TOOL_MOVE}};
    int slot = 0;
    for (auto [button, tool] : tools) {
      *button = s.Put(std::make_shared<zindle::UXButton>("T"), 80 * slot++, 290, 70, 30);
      (*button)->Clicked = [this, t = tool] { map->Tool(t); };
    }
    s.app.KeyView(nullptr);  // the first press makes the page the key view
  }
  ~EditorSession() { s.app.KeyView(nullptr); }
  void Each() {
    if (perEvent) in.Turn();
  }
  void Move(int x, int y) { in.Move(x, y), Each(); }
  void Press(int x, int y) { in.Press(x, y), Each(); }
  void Release(int x, int y) { in.Release(x, y), Each(); }
  void Click(int x, int y) { Move(x, y), Press(x, y), Release(x, y); }
  void Button(const zindle::UXButton& b) { Click(b.ControlX() + 20, b.ControlY() + 15); }
  void Tap(int key, int mods = 0) { in.KeyDown(key, mods), Each(), in.KeyUp(key, mods), Each(); }
  static int Px(int cell) { return 10 * cell + 5; }
  void DragCells(int x0, int y0, int x1, int y1) {
    Move(Px(x0), Px(y0));
    Press(Px(x0), Px(y0));
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int k = 1; k <= steps; ++k) Move(Px(x0 + (x1 - x0) * k / steps), Px(y0 + (y1 - y0) * k / steps));
    Release(Px(x1), Px(y1));
  }
  // The program's own step: the loop catches up first.
  void Program(const std::function<void()>& step) {
    in.Turn();
    marrow_test::Printed(step);
  }
  void LoadMap(const std::string& path) {
    Program([&] {
      ASSERT_TRUE(map->Load(path));
      layers->Reset();
      for (int i = 1; i <= map->CurrentLayer; ++i) layers->AddLayer("");
      map->Layer(0);
    });
  }

  bool perEvent;
  UiStage s{500, 330};
  std::shared_ptr<UXTileMap> map =
      s.Put(std::make_shared<UXTileMap>(nullptr, std::make_shared<zindle::ColorPalette>()), 0, 0, 324, 284);
  std::shared_ptr<zindle::UXEyeListView> layers =
      s.Put(std::make_shared<zindle::UXEyeListView>(map), 330, 0, 170, 284);
  std::shared_ptr<zindle::UXButton> pencil, select, move;
  marrow_test::SdlQueue in{s.window};
};

TEST(TileMapSession, EditsMovesUndoLoadBinAndKeysEndTheSameAtAnyPace) {
  auto busy = [](int seed) {
    return [seed](int x, int y) {
      return std::pair{(x * 5 + y * 3 + seed) % 250 + 1, (x + 2 * y + seed) % 4};
    };
  };
  const auto maps = [&](int seed) {
    return tilemap_test::MapBytes({{32, 28, busy(seed)}, {32, 28, busy(seed + 1)}, {32, 28, busy(seed + 2)}});
  };
  const std::string first = marrow_test::WriteScratch("tilemap-session", "first.zt5map", maps(0));
  const std::string second = marrow_test::WriteScratch("tilemap-session", "second.zt5map", maps(7));
  UXTileMap reference(nullptr, nullptr);
  marrow_test::Printed([&] { ASSERT_TRUE(reference.Load(second)); });

  for (bool perEvent : {true, false}) {
    SCOPED_TRACE(perEvent ? "a frame after every event" : "one turn between the program's steps");
    EditorSession ed(perEvent);
    ed.LoadMap(first);
    Cells model = Cells::Of(*ed.map, 0);

    ed.Button(*ed.pencil);
    ed.DragCells(1, 1, 4, 1);
    for (int x = 1; x <= 4; ++x) model.g[size_t(x)][1] = 65, model.c[size_t(x)][1] = 3;
    // Select from each corner, then move the block.
    const struct {
      int fromX, fromY, toX, toY, x0, y0, x1, y1, dx, dy;
    } moves[] = {
        {3, 4, 1, 2, 1, 2, 3, 4, 6, 0},        // from the bottom right
        {14, 1, 12, 3, 12, 1, 14, 3, 0, 6},    // from the top right
        {20, 6, 22, 4, 20, 4, 22, 6, -3, 10},  // from the bottom left
        {25, 10, 27, 12, 25, 10, 27, 12, -2, 5},
    };
    Cells beforeLast;
    for (const auto& m : moves) {
      ed.Button(*ed.select);
      ed.DragCells(m.fromX, m.fromY, m.toX, m.toY);
      const Cells snapshot = model;
      ed.Button(*ed.move);
      beforeLast = model;
      ed.DragCells(m.x0 + 1, m.y0 + 1, m.x0 + 1 + m.dx, m.y0 + 1 + m.dy);
      model.Stamp(snapshot, m.x0, m.y0, m.x1, m.y1, m.dx, m.dy);
    }
    ed.Move(EditorSession::Px(20), EditorSession::Px(20));
    ed.Tap('z', mojo::Modifier::LeftControl);  // the last move's stamp goes
    ed.Program([&] { EXPECT_TRUE(Cells::Of(*ed.map, 0) == beforeLast); });

    ed.LoadMap(second);
    ed.Move(EditorSession::Px(20), EditorSession::Px(20));
    ed.Tap('z', mojo::Modifier::LeftControl);  // nothing of the first map comes back
    ed.Click(430, 16);                         // pick row 0 ...
    ed.Tap(mojo::Key::Down);                   // ... and row 1 by key
    ed.Button(*ed.pencil);
    ed.Click(EditorSession::Px(5), EditorSession::Px(5));  // on layer 1
    ed.Click(490, 80);                                     // bin row 2
    ed.Click(490, 80);                                     // where it was: below the rows
    ed.Click(335, 80);
    ed.Click(430, 80);
    ed.Move(430, 48);
    ed.Tap(mojo::Key::Up);
    ed.Tap(mojo::Key::Down);
    ed.Click(EditorSession::Px(6), EditorSession::Px(6));

    const std::string saved = marrow_test::ScratchDir("tilemap-session") + "/saved.zt5map";
    UXTileMap fresh(nullptr, nullptr);
    ed.Program([&] {
      ASSERT_TRUE(ed.map->Save(saved));
      ASSERT_TRUE(fresh.Load(saved));
    });
    EXPECT_EQ(ed.layers->Count(), 1);
    EXPECT_EQ(ed.s.app.KeyView(), ed.s.page.get());
    Cells layer1 = Cells::Of(reference, 1);
    for (int c : {5, 6}) layer1.g[size_t(c)][size_t(c)] = 65, layer1.c[size_t(c)][size_t(c)] = 3;
    EXPECT_TRUE(Cells::Of(*ed.map, 0) == Cells::Of(reference, 0));
    EXPECT_TRUE(Cells::Of(*ed.map, 1) == layer1);
    EXPECT_TRUE(Cells::Of(*ed.map, 2) == Cells{});
    EXPECT_EQ(fresh.CurrentLayer, 1) << "two layers saved";
    for (int l = 0; l < 2; ++l) {
      ASSERT_EQ(fresh.GetXRes(l), 32);
      ASSERT_EQ(fresh.GetYRes(l), 28);
      EXPECT_TRUE(Cells::Of(fresh, l) == Cells::Of(*ed.map, l)) << "layer " << l;
    }
  }
}

TEST(TileMapNew, IgnoresThePencilUntilReset) {
  UXTileMap map(nullptr, nullptr);
  map.Interact(0, 0);
  EXPECT_EQ(map.Colour(0, 0, 0), 0);
  EXPECT_EQ(map.designText, "ArcadeGrid");
  EXPECT_EQ(map.TextX, -1);
}

}  // namespace

// The layer list: its rows, eye, up/down and bin clicks through the scroller, and binning
// with a tile map bound.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/printed.h"
#include "support/sdl_queue.h"
#include "support/ui_stage.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/eyelistbin.h"
#include "zindle/ux/tilemap.h"

namespace {

using marrow_test::UiStage;
using mojo::Color;
using zindle::UXEyeList;
using zindle::UXEyeListView;
using zindle::UXTileMap;

TEST(EyeList, RowsAndNames) {
  UXEyeList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Names[0], "Layer");
  EXPECT_TRUE(list.GetEye(0));
  EXPECT_EQ(list.Colors[size_t(list.LayerColors[0])], Color::PicoBlack);
  EXPECT_EQ(list.ItemHeight(), 32);
  list.AddLayer("Walls");
  list.AddLayer("");
  EXPECT_EQ(list.Names[1], "Walls");
  EXPECT_EQ(list.Names[2], "Layer");
  for (int i = 0; i < 40; ++i) list.AddLayer("x");
  EXPECT_EQ(list.Count(), 31) << "32 rows at most";
  list.SetColor(25, Color(0.5f, 0.5f, 0.5f, 0.2f));
  EXPECT_EQ(list.Colors[19], Color(0.5f, 0.5f, 0.5f, 1));
  list.SetEye(40, true);
  EXPECT_FALSE(list.GetEye(40));
  UXEyeListView view;
  view.AddLayer("");
  EXPECT_EQ(view.Current(), 1);
  EXPECT_EQ(view.Count(), 1);
}

// Three rows, 300 wide and 32 high, with up/down buttons.
struct EyeListClicks : UiStage, ::testing::Test {
  std::shared_ptr<zindle::ColorPalette> palette = std::make_shared<zindle::ColorPalette>();
  std::shared_ptr<UXTileMap> mapHeld = std::make_shared<UXTileMap>(nullptr, palette);
  UXTileMap& map = *mapHeld;
  std::shared_ptr<UXEyeListView> view = Put(std::make_shared<UXEyeListView>(mapHeld), 0, 0, 300, 200);
  std::string log;
  void SetUp() override {
    view->AddLayer("");
    view->AddLayer("");
    view->ShowUpDown(true);
    view->LayerSelected = [this] { log += "S"; };
    view->EyeToggled = [this] { log += "E"; };
    view->LayerMovedUp = [this] { log += "U"; };
    view->LayerMovedDown = [this] { log += "D"; };
    view->LayerBinned = [this] { log += "B"; };
    Render();
  }
  void Render() {
    canvas.DiscardBatch();
    view->OnRender(canvas);
  }
  void Click(int x, int row) {
    Move(*view, x, 32 * row + 16);
    Press(*view, x, 32 * row + 16);
    Release(*view, x, 32 * row + 16);
    Render();
  }
  UXEyeList& list() { return *view->EyeList; }
};

TEST_F(EyeListClicks, EyeClickKeepsThePickedRow) {
  Click(150, 1);
  EXPECT_EQ(log, "S");
  EXPECT_EQ(list().SelectedRow, 1);
  Click(10, 2);
  EXPECT_EQ(log, "SE");
  EXPECT_FALSE(list().GetEye(2));
  EXPECT_EQ(list().ItemSelected(), 1);
  EXPECT_EQ(view->ItemSelected(), 1) << "the keys go on from the picked row";
}

TEST_F(EyeListClicks, UpAndDownSwapExceptAtTheEnds) {
  list().Names[1] = "Mid";
  Click(260, 1);  // down
  EXPECT_EQ(log, "DS");
  EXPECT_EQ(list().Names[2], "Mid");
  Click(260, 2);  // down on the last row: only picks
  Click(220, 0);  // up on row 0: only picks
  EXPECT_EQ(log, "DSSS");
  Click(220, 2);  // up
  EXPECT_EQ(list().Names[1], "Mid");
  EXPECT_EQ(log, "DSSSUS");
}

TEST_F(EyeListClicks, BinningTheLastRowsKeepsMapAndSelectionInStep) {
  map.Layer(1);
  map.SetXYRes(40, 41);
  map.Layer(2);
  map.SetXYRes(50, 51);
  map.Colour(2, 0, 0) = 7;
  Click(290, 0);  // the bin of row 0 only picks
  EXPECT_EQ(log, "S");
  EXPECT_EQ(list().Count(), 2);
  Click(150, 1);
  Click(290, 1);  // bin row 1 of three
  EXPECT_EQ(log, "SSB");
  EXPECT_EQ(list().Count(), 1);
  EXPECT_EQ(map.GetXRes(1), 50) << "map layer 2 moved down with its size";
  EXPECT_EQ(map.Colour(1, 0, 0), 7);
  EXPECT_EQ(list().ItemSelected(), 1);
  EXPECT_EQ(map.CurrentLayer, 1);
  EXPECT_EQ(view->ItemSelected(), 1);
  list().BinLayer(1);
  list().BinLayer(0);  // one row left: nothing
  EXPECT_EQ(list().Count(), 0);
  EXPECT_EQ(list().ItemSelected(), 0);
}

// After a bin, the place the last row had is blank: a press there, on its eye, its bin or
// its name, does nothing, and the second press of a double click on a bin removes nothing
// more. All in one turn of the loop, with no frame after the bin.
TEST_F(EyeListClicks, ABinLeavesNoRowBelowTheRows) {
  view->AddLayer("");  // rows 0..3
  Render();
  marrow_test::SdlQueue in(window);
  in.Click(150, 16);   // pick row 0
  in.Click(290, 80);   // bin row 2
  in.Click(290, 80);   // the double click's second press: row 3 lies there now
  in.Click(290, 112);  // the bin where row 3 was
  in.Click(10, 112);   // its eye
  in.Click(150, 112);  // its name
  in.Turn();
  EXPECT_EQ(log, "SB");
  EXPECT_EQ(list().Count(), 2);
  EXPECT_TRUE(list().GetEye(2));
  EXPECT_EQ(list().SelectedRow, 0);
  EXPECT_EQ(list().ItemSelected(), 0);
  EXPECT_EQ(list().RowsBottom, 96);

  mojo::ScopedManualClock clock(int64_t(10'000) * 1'000'000);  // hours on
  in.Click(290, 48);                                           // a while later, row 1's bin
  in.Turn();
  clock->AdvanceMillis(UXEyeList::DOUBLE_CLICK_MS);
  in.Click(290, 48);  // and the new row 1's, a double click's time after
  in.Turn();
  EXPECT_EQ(log, "SBBB");
  EXPECT_EQ(list().Count(), 0);
  EXPECT_EQ(map.CurrentLayer, 0);
}

// Up and Down pick the row they reach as a click does, from the picked row; binning a row
// above the picked one keeps that layer picked, the map's current layer with it.
TEST_F(EyeListClicks, KeysPickRowsAsClicksDo) {
  view->AddLayer("");  // rows 0..3
  int mapLayer = -1;
  view->LayerSelected = [&] {
    log += "S";
    mapLayer = list().SelectedRow;
    map.Layer(mapLayer);
  };
  marrow_test::SdlQueue in(window);
  in.Click(150, 48);  // pick row 1
  in.Tap(mojo::Key::Down);
  in.Tap(mojo::Key::Down);
  in.Turn();
  EXPECT_EQ(log, "SSS");
  EXPECT_EQ(list().SelectedRow, 3);
  EXPECT_EQ(mapLayer, 3);
  in.Tap(mojo::Key::Up);
  in.Click(290, 48);  // bin row 1: the picked layer moves up to row 1
  in.Tap(mojo::Key::Up);
  in.Turn();
  EXPECT_EQ(log, "SSSSBS");
  EXPECT_EQ(list().SelectedRow, 0);
  EXPECT_EQ(map.CurrentLayer, 0);
  EXPECT_EQ(view->ItemSelected(), 0);
}

// The list shares the map it shows: a program that replaces the map (or takes it off its
// page) leaves the list drawing a map that is still there, until it is given the new one.
TEST(EyeListMap, AReplacedMapOutlivesTheListsUse) {
  UiStage s;
  auto palette = std::make_shared<zindle::ColorPalette>();
  auto map = s.Put(std::make_shared<UXTileMap>(nullptr, palette), 0, 0, 200, 200);
  auto view = s.Put(std::make_shared<UXEyeListView>(map), 210, 0, 180, 200);
  map->Colour(0, 0, 0) = 3;
  std::weak_ptr<UXTileMap> old = map;
  s.page->RemoveControl(map);
  map = std::make_shared<UXTileMap>(nullptr, palette);  // the program's new map
  s.page->OnRender(s.canvas);                           // the list still draws the old one
  EXPECT_FALSE(old.expired());
  view->EyeList->TileMap = map;
  EXPECT_TRUE(old.expired()) << "nothing else holds it";
  s.canvas.DiscardBatch();
  s.page->OnRender(s.canvas);
  s.canvas.DiscardBatch();
}

TEST_F(EyeListClicks, ThumbnailsShowTheLayerColours) {
  map.Colour(0, 0, 0) = 2;
  Render();
  bool found = false;
  mojo::Canvas probe(1, 1);
  probe.Color(palette->GetRGBA(2));
  for (const auto& v : canvas.Vertices()) found |= v.color == probe.PackedColor() && v.x == 35 && v.y == 0;
  EXPECT_TRUE(found);
}

}  // namespace

// The vertical scroller on a page: geometry of the drawn frame, wheel, track and thumb,
// row presses, keys, drops, the footer button and removal. Events go through the
// application's dispatch; the scroller is drawn into a canvas whose batch is thrown away.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "support/batch.h"
#include "support/ui_stage.h"
#include "zindle/core/farpixels.h"
#include "zindle/ux/list.h"
#include "zindle/ux/scrolllist.h"

namespace {

using zindle::UXList;
using zindle::UXVerticalScroller;
namespace Key = mojo::Key;
using mojo::Modifier;

// Records the hooks the scroller calls.
struct Rec : UXList {
  std::vector<std::string> calls;
  int footer = 0, removes = 0;
  void Log(const std::string& s) { calls.push_back(s); }
  void Remove() override { ++removes; }
  void OnRenderSelectedItem(mojo::Canvas&, int i, int y, int w) override {
    Log("sel " + std::to_string(i) + " " + std::to_string(y) + " " + std::to_string(w));
  }
  void OnRenderItem(mojo::Canvas&, int i, int y, int w) override {
    Log("item " + std::to_string(i) + " " + std::to_string(y) + " " + std::to_string(w));
  }
  void OnRenderNone(mojo::Canvas&, int w) override { Log("none " + std::to_string(w)); }
  void OnRenderFooter(mojo::Canvas&, int y, int w) override {
    Log("footer " + std::to_string(y) + " " + std::to_string(w));
  }
  void OnRenderHeader(mojo::Canvas&, int w) override { Log("header " + std::to_string(w)); }
  void OnRenderInsertAt(mojo::Canvas&, int y, int) override { Log("insert " + std::to_string(y)); }
  void OnPreMouseClicked(int) override { Log("pre"); }
  void OnMouseClicked(int, int) override { Log("click2"); }
  void OnMouseClicked(int) override { Log("click1"); }
  int FooterHeight() override { return footer; }
};

// A scroller of `rows` rows at (X, Y) on the stage, drawn once.
struct Scroll : ::testing::Test {
  static constexpr int X = 20, Y = 30;
  marrow_test::UiStage s;
  std::shared_ptr<Rec> list = std::make_shared<Rec>();
  std::shared_ptr<UXVerticalScroller> sc = std::make_shared<UXVerticalScroller>();
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(256, 256, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
  int clicks = 0, footerClicks = 0;
  std::vector<int> drops;

  void Make(int rows, int w = 200, int h = 100) {
    list->Count(rows - 1);
    sc->List(list);
    sc->Clicked = [this] { ++clicks; };
    sc->FooterClicked = [this] { ++footerClicks; };
    list->ItemDropped = [this](int row) { drops.push_back(row); };
    s.Put(sc, X, Y, w, h);
    Draw();
  }
  void Draw() {
    list->calls.clear();
    sc->OnRender(canvas);
    canvas.DiscardBatch();
  }
  // Scroller-local points.
  void Move(int x, int y) { s.ui.Move(X + x, Y + y); }
  void Press(int x, int y) { s.ui.Press(X + x, Y + y); }
  void Release(int x, int y) { s.ui.Release(X + x, Y + y); }
  void Key(int key, int mods = 0) {
    mojo::KeyEvent e(mojo::EventType::KeyDown, sc.get(), key, mods);
    sc->OnKeyEvent(e);
    EXPECT_FALSE(e.Eaten());
  }
};

TEST_F(Scroll, TenRowsInAHundredPixels) {
  Make(10);
  EXPECT_EQ(sc->ScrollRange, 100);  // 20 + 10 x 18 = 200 of content
  EXPECT_FLOAT_EQ(sc->ThumbRatio, 0.5f);
  EXPECT_EQ(sc->ThumbHeight, 50);
  EXPECT_EQ(sc->PageStep, 100);
  EXPECT_EQ(sc->RowWidth, 182);
  EXPECT_EQ(list->ListWidth, 182);
  EXPECT_EQ(sc->ScrollY, 0);  // never -1, so nothing is drawn a pixel low
  ASSERT_EQ(list->calls.size(), 11u);
  EXPECT_EQ(list->calls[0], "sel 0 20 182");  // the stored selection 0
  EXPECT_EQ(list->calls[9], "item 9 182 182");
  EXPECT_EQ(list->calls[10], "header 182");  // last, over rows scrolled under it

  Move(100, 50);
  s.ui.Wheel(0, -1);
  EXPECT_EQ(sc->ScrollY, 4);
  Draw();
  EXPECT_EQ(sc->ThumbTop, 3);
  EXPECT_EQ(list->calls[0], "sel 0 16 182");
  sc->ScrollY = 98;
  s.ui.Wheel(0, -1);
  EXPECT_EQ(sc->ScrollY, 100);
  s.ui.Wheel(0, 30);
  EXPECT_EQ(sc->ScrollY, 0);
}

TEST_F(Scroll, TrackAndThumb) {
  Make(10);
  Move(190, 90);
  Press(190, 90);  // below the thumb (1..51)
  Release(190, 90);
  EXPECT_EQ(sc->ScrollY, 100);
  Draw();
  Press(190, 10);  // above it now
  Release(190, 10);
  EXPECT_EQ(sc->ScrollY, 0);
  Draw();
  EXPECT_EQ(clicks, 0);  // the track selects nothing

  Press(190, 20);
  EXPECT_TRUE(sc->ThumbDrag);
  Move(190, 30);
  EXPECT_EQ(sc->ScrollY, 20);  // a thumb pixel is two content pixels
  Release(190, 30);
  EXPECT_FALSE(sc->ThumbDrag);
}

// The page keeps the press with the scroller, so the drag follows the pointer past its edges
// and the release ends it wherever it comes.
TEST_F(Scroll, ThumbDragFollowsThePointerAnywhereAndAnyReleaseEndsIt) {
  Make(10);
  Press(190, 20);
  ASSERT_TRUE(sc->ThumbDrag);
  Move(190, 100 + 80);  // 80 past the bottom
  EXPECT_EQ(sc->ScrollY, sc->ScrollRange);
  EXPECT_FALSE(sc->Hover);
  Move(-100, -25);  // past the top-left
  EXPECT_EQ(sc->ScrollY, 0);
  Move(190, 40);
  EXPECT_EQ(sc->ScrollY, 40);
  s.Release(*sc, 350, 250);  // on the empty page
  EXPECT_FALSE(sc->ThumbDrag);
  EXPECT_FALSE(sc->MouseHeld);
  s.Move(*sc, X + 190, Y + 90);  // a plain move drags nothing
  EXPECT_EQ(sc->ScrollY, 40);

  // A row dragged off the scroller and let go there is no drop.
  Draw();
  Press(50, 30);
  Move(50, 80);
  Move(50, 150);
  Release(50, 150);
  EXPECT_TRUE(drops.empty());
  EXPECT_FALSE(sc->MouseHeld);
}

// Settings the setters take at the ends of the int range: nothing wraps (the sanitizer run
// traps any overflow).
TEST_F(Scroll, SettingsAtTheEndsOfTheIntRange) {
  Make(10);
  list->footer = INT_MAX - 5;
  list->HeaderHeight(INT_MAX - 5);
  Draw();
  EXPECT_EQ(list->FooterBottom, INT_MAX);
  list->Count(-1);
  Draw();
  EXPECT_EQ(list->FooterBottom, INT_MAX);
  list->HeaderHeight(20);
  list->footer = 0;
  list->Count(9);

  for (int width : {INT_MIN, INT_MAX}) {
    SCOPED_TRACE(width);
    sc->ScrollWidth(width);
    Draw();
    Move(190, 90);
    Press(190, 90);
    Release(190, 90);
  }
  EXPECT_EQ(sc->scrollWidth, int(zindle::FAR_PIXELS));
  sc->ScrollWidth(18);
  Draw();

  Move(100, 50);
  s.ui.Wheel(0, -(1 << 30));
  EXPECT_EQ(sc->ScrollY, sc->ScrollRange);
  s.ui.Wheel(0, INT_MAX);
  EXPECT_EQ(sc->ScrollY, 0);

  // The base rows' frames with a row taller than 2^30.
  auto plain = std::make_shared<UXList>();
  plain->Count(3);
  plain->ItemHeight((1 << 30) + 5);
  sc->List(plain);
  for (int64_t y : {int64_t(0), int64_t(1) << 31}) {
    sc->ScrollY = y;
    canvas.DiscardBatch();
    sc->OnRender(canvas);
    EXPECT_GT(marrow_test::Primitives(canvas, 2), 0);
  }
  canvas.DiscardBatch();
}

TEST_F(Scroll, PressSelectsTheRowUnderThePointer) {
  Make(10);
  sc->ScrollY = 4;
  Draw();
  list->calls.clear();
  Move(50, 60);
  Press(50, 60);
  Release(50, 60);
  EXPECT_EQ(sc->ItemSelected(), 2);  // (4 + 60 - 20) / 18
  EXPECT_EQ(list->itemSelected, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list->calls, (std::vector<std::string>{"pre", "click2", "click1"}));
  Press(50, 10);  // in the header
  Release(50, 10);
  EXPECT_EQ(sc->ItemSelected(), 2);
  EXPECT_EQ(clicks, 1);
}

// Below the last row there is no row: a press there picks nothing and fires nothing, with
// or without a footer under the rows (a press on the footer is the footer's).
TEST_F(Scroll, APressBelowTheLastRowPicksNothing) {
  Make(3, 200, 150);  // rows end at 20 + 3 x 18 = 74
  for (const int footer : {0, 10}) {
    SCOPED_TRACE(footer);
    list->footer = footer;
    list->ItemSelected(1);
    sc->ItemSelected(1);
    Draw();
    list->calls.clear();
    clicks = 0;
    const int below = 74 + footer + 5;
    Move(50, below);
    Press(50, below);
    Release(50, below);
    EXPECT_EQ(list->ItemSelected(), 1);
    EXPECT_EQ(sc->ItemSelected(), 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(list->calls.empty());
    Press(50, 73);  // the last row's bottom pixel
    Release(50, 73);
    EXPECT_EQ(list->ItemSelected(), 2);
    EXPECT_EQ(clicks, 1);
  }
}

// The arrow keys scroll the least that shows the selected row whole.
TEST_F(Scroll, TheArrowKeysKeepTheSelectionInView) {
  Make(10);  // 80 pixels of rows under the header, 18 each
  sc->ItemSelected(3);
  const struct {
    int key, scrollBefore, row, scroll;
  } rows[] = {{Key::Down, 0, 4, 10}, {Key::Down, 10, 5, 28}, {Key::Up, 100, 4, 72}, {Key::Up, 50, 3, 50}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    sc->ScrollY = r.scrollBefore;
    Key(r.key);
    EXPECT_EQ(sc->ItemSelected(), r.row);
    EXPECT_EQ(sc->ScrollY, r.scroll);
  }
}

TEST_F(Scroll, FittingAndEmptyLists) {
  Make(3);
  EXPECT_EQ(sc->ScrollRange, 0);
  EXPECT_EQ(sc->RowWidth, 200);
  EXPECT_EQ(list->calls[0], "sel 0 20 200");
  Move(50, 50);
  s.ui.Wheel(0, -3);
  EXPECT_EQ(sc->ScrollY, 0);

  list->Clear();
  list->footer = 10;
  Draw();
  // Only the message and the footer, which starts under the header's height.
  EXPECT_EQ(list->calls, (std::vector<std::string>{"none 182", "footer 20 182"}));
  EXPECT_EQ(list->FooterBottom, 30);
}

TEST_F(Scroll, UpAndDownMoveTheSelection) {
  Make(10);
  Key(Key::Down);
  EXPECT_EQ(sc->ItemSelected(), 0);  // from -1
  sc->itemSelected = -1;
  Key(Key::Up);
  EXPECT_EQ(sc->ItemSelected(), 0);
  EXPECT_EQ(clicks, 2);
  sc->ItemSelected(9);
  Key(Key::Down);
  EXPECT_EQ(sc->ItemSelected(), 9);
  // Command jumps, with either Cmd or Control, and scrolls along.
  for (int mods : {Modifier::LeftGui, Modifier::RightControl}) {
    SCOPED_TRACE(mods);
    sc->ItemSelected(3);
    sc->ScrollY = 0;
    Key(Key::Down, mods);
    EXPECT_EQ(sc->ItemSelected(), 9);
    EXPECT_EQ(list->itemSelected, 9);
    EXPECT_EQ(sc->ScrollY, 100);
    Key(Key::Up, mods);
    EXPECT_EQ(sc->ItemSelected(), 0);
    EXPECT_EQ(sc->ScrollY, 0);
  }
  Key(Key::Right);
  EXPECT_EQ(clicks, 7);  // other keys are ignored
}

TEST_F(Scroll, DragOntoAnotherRowDropsThere) {
  Make(10, 200, 300);  // everything fits
  Move(50, 20 + 2 * 18 + 5);
  Press(50, 20 + 2 * 18 + 5);
  Move(50, 20 + 5 * 18 + 5);
  EXPECT_EQ(sc->InsertAt, 5);
  Draw();
  EXPECT_EQ(list->calls[6], "insert 110");  // right after row 5
  Release(50, 20 + 5 * 18 + 5);
  EXPECT_EQ(drops, (std::vector<int>{5}));
  EXPECT_EQ(sc->InsertAt, -1);

  Press(50, 20 + 2 * 18 + 5);
  Move(50, 20 + 2 * 18 + 9);  // still on the selected row
  Release(50, 20 + 2 * 18 + 9);
  EXPECT_EQ(drops.size(), 1u);
}

TEST_F(Scroll, FooterIsAButtonWhileReordering) {
  list->footer = 18;
  Make(3);  // footer at 20 + 54 = 74 .. 92
  EXPECT_EQ(list->FooterTop, 74);
  EXPECT_EQ(list->calls[3], "footer 74 200");
  Move(50, 80);
  EXPECT_EQ(list->ItemOver(), 0);
  Press(50, 80);
  EXPECT_EQ(list->ItemOver(), 1);
  EXPECT_EQ(list->itemSelected, -1);  // the footer is no row: its press selects none
  Release(50, 80);
  EXPECT_EQ(footerClicks, 1);
  EXPECT_EQ(list->ItemOver(), 0);
  Move(50, 40);
  EXPECT_EQ(list->ItemOver(), -1);

  sc->CanReorder(false);
  Move(50, 80);
  Press(50, 80);
  Release(50, 80);
  EXPECT_EQ(footerClicks, 1);
}

TEST_F(Scroll, RemoveItem) {
  Make(1);
  sc->RemoveItem();
  EXPECT_EQ(list->Count(), -1);
  EXPECT_EQ(list->removes, 0);
  sc->RemoveItem();  // nothing left to remove
  EXPECT_EQ(list->removes, 0);
  list->Count(2);
  sc->RemoveItem();
  EXPECT_EQ(list->removes, 1);
}

TEST_F(Scroll, LongListThumbStaysDraggable) {
  Make(300, 200, 50);
  const int range = 20 + 300 * 18 - 50;
  EXPECT_EQ(sc->ScrollRange, range);
  EXPECT_EQ(sc->ThumbHeight, UXVerticalScroller::MIN_THUMB);
  Press(190, 5);
  Move(190, 5 + 20);  // half of the 40-pixel travel
  EXPECT_NEAR(sc->ScrollY, range / 2, range / 40);
  Move(190, 49);
  EXPECT_EQ(sc->ScrollY, range);
  Release(190, 49);
  Draw();
  EXPECT_EQ(sc->ThumbBottom, 51);  // at the bottom of the track, as a fitting thumb ends
}

// Long lists keep every row: the count reads back, the bottom row is drawn and picked, and a
// render draws only the rows that meet the clip, however long the list.
TEST_F(Scroll, LongListsDrawOnlyTheRowsInView) {
  Make(10);
  canvas.Viewport(mojo::Recti(X, Y, X + 200, Y + 100));  // the page clips to the scroller
  auto plain = std::make_shared<UXList>();
  for (int rows : {99999, 1000000}) {
    SCOPED_TRACE(rows);
    const int last = rows - 1;
    list->Count(last);
    ASSERT_EQ(list->Count(), last);
    Draw();
    EXPECT_EQ(sc->ScrollRange, 20 + int64_t(rows) * 18 - 100);
    EXPECT_LE(list->calls.size(), 10u) << "rows drawn in a 100-pixel view";

    Key(Key::Down, Modifier::LeftGui);  // to the bottom
    Draw();
    EXPECT_LE(list->calls.size(), 10u);
    EXPECT_NE(std::find(list->calls.begin(), list->calls.end(), "sel " + std::to_string(last) + " 82 182"),
              list->calls.end());
    list->ItemSelected(0);
    sc->ItemSelected(0);
    Move(50, 90);
    Press(50, 90);
    Release(50, 90);
    EXPECT_EQ(sc->ItemSelected(), last);
    EXPECT_EQ(list->ItemSelected(), last);

    // The base rows on the batch: four lines of frame each, for the rows in view only.
    sc->List(plain);
    plain->Count(last);
    for (int64_t y : {int64_t(0), sc->ScrollRange / 2, sc->ScrollRange}) {
      sc->ScrollY = y;
      canvas.DiscardBatch();
      sc->OnRender(canvas);
      EXPECT_GT(marrow_test::Primitives(canvas, 2), 0);
      // At most 7 rows meet 100 pixels, a row of slack either side, and row 0, the selection.
      EXPECT_LE(marrow_test::Primitives(canvas, 2), 4 * (7 + 2 + 1));
    }
    canvas.DiscardBatch();
    sc->List(list);
  }
}

// A turned or mirrored canvas clips to the same pixels: the rows drawn are those in view,
// every one of them (a pixel of its band lands inside the clip), and a few more at most.
TEST_F(Scroll, TurnedOrMirroredCanvasDrawsOnlyTheRowsInView) {
  constexpr float kPi = 3.14159265358979f;
  Make(10);
  auto plain = std::make_shared<UXList>();
  plain->Count(999999);
  list->Count(999999);
  // The rows the recording list was asked to draw, and those with a pixel in the clip.
  auto drawn = [&] {
    std::vector<int> rows;
    for (const std::string& call : list->calls) {
      int i = 0;
      if (std::sscanf(call.c_str(), "item %d", &i) == 1 || std::sscanf(call.c_str(), "sel %d", &i) == 1)
        rows.push_back(i);
    }
    return rows;
  };
  auto inView = [&] {
    std::vector<int> rows;
    const mojo::Recti clip = canvas.Clip();
    const int ih = list->ItemHeight();
    const int64_t top = list->HeaderHeight() - sc->ScrollY;
    const int64_t around = (sc->ScrollY - list->HeaderHeight()) / ih;
    for (int64_t i = std::max<int64_t>(0, around - 30); i <= around + 30; ++i) {
      bool seen = false;
      for (int y = 0; y < ih && !seen; ++y)
        for (int x = 0; x < sc->RowWidth && !seen; ++x) {
          const mojo::Vec2f p = canvas.TransformPoint(float(x) + 0.5f, float(top + i * ih + y) + 0.5f);
          seen = p.x >= float(clip.minX) && p.x < float(clip.maxX) && p.y >= float(clip.minY) &&
                 p.y < float(clip.maxY);
        }
      if (seen) rows.push_back(int(i));
    }
    return rows;
  };
  const struct Row {
    const char* name;
    std::function<void(mojo::Canvas&)> set;
  } rows[] = {
      {"upside down", [](mojo::Canvas& c) { c.Translate(0, 100), c.Scale(1, -1); }},
      {"mirrored", [](mojo::Canvas& c) { c.Translate(200, 0), c.Scale(-1, 1); }},
      {"half a turn", [](mojo::Canvas& c) { c.Translate(200, 100), c.Rotate(kPi); }},
      {"a slight turn", [](mojo::Canvas& c) { c.Rotate(0.1f); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    canvas.Viewport(mojo::Recti(X, Y, X + 200, Y + 100));
    canvas.ClearMatrix();
    r.set(canvas);
    sc->List(plain);
    sc->ScrollY = 500000;
    sc->OnRender(canvas);
    EXPECT_GT(marrow_test::Primitives(canvas, 2), 0);
    // Some 8 rows meet the view turned a little, a row of slack either side, and row 0.
    EXPECT_LE(marrow_test::Primitives(canvas, 2), 4 * (8 + 2 + 1));
    canvas.DiscardBatch();

    sc->List(list);
    sc->ScrollY = 500000;
    list->calls.clear();
    sc->OnRender(canvas);
    canvas.DiscardBatch();
    const std::vector<int> asked = drawn(), needed = inView();
    EXPECT_GE(needed.size(), 7u);
    for (int i : needed) EXPECT_NE(std::find(asked.begin(), asked.end(), i), asked.end()) << "row " << i;
    EXPECT_LE(asked.size(), 8u + 2 + 1);
  }
  canvas.ClearMatrix();
}

TEST(ScrollNoList, EveryOperationDoesNothing) {
  marrow_test::UiStage s;
  auto sc = std::make_shared<UXVerticalScroller>();
  s.Put(sc, 0, 0, 100, 100);
  auto target = std::make_shared<mojo::Image>(64, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
  sc->OnRender(canvas);
  EXPECT_TRUE(canvas.Vertices().empty());
  s.ui.Click(50, 50);
  s.ui.Wheel(0, 1);
  mojo::KeyEvent e(mojo::EventType::KeyDown, sc.get(), Key::Down, 0);
  sc->OnKeyEvent(e);
  sc->ItemSelected(3);
  sc->RemoveItem();
  EXPECT_EQ(sc->ItemSelected(), -1);
}

}  // namespace

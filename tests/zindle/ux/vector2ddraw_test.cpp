// The shape editor driven through the application's events on a test stage, its grid and
// drags on the recorded batch; the preview and grid backdrop; and a shape page rendered under
// GL and saved as vector_shapes.png.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/pixmap.h"
#include "support/batch.h"
#include "support/pixels.h"
#include "support/printed.h"
#include "support/scratch.h"
#include "support/sdl_queue.h"
#include "support/ui_stage.h"
#include "zindle/ux/scrolllist.h"
#include "zindle/ux/vector2ddraw.h"
#include "zindle/ux/vector2dlist.h"
#include "zindle/ux/vector2dview.h"
#include "zindle/zn1entity.h"

namespace {

using mojo::Color;
using zindle::UXVector2dDraw;
using zindle::VectorStatus;

// An editor filling a 400 x 300 stage, zoomed to 100 pixels a unit; every event is followed
// by a render onto a batch canvas, as the run loop would do.
struct Vector2dEditorTest : ::testing::Test {
  Vector2dEditorTest() {
    s.Put(editor, 0, 0, 400, 300);
    s.page->MakeKeyView();
    s.ui.Move(5, 5);  // keys go to the control under the pointer
    editor->Reset();
  }
  void Render() {
    canvas.DiscardBatch();
    editor->OnRender(canvas);
  }
  void Move(int x, int y) { s.ui.Move(x, y), Render(); }
  void Press(int x, int y) { s.ui.Press(x, y), Render(); }
  void Release(int x, int y) { s.ui.Release(x, y), Render(); }
  void Drag(int x0, int y0, int x1, int y1) {
    Move(x0, y0);
    Press(x0, y0);
    Move(x1, y1);
    Release(x1, y1);
  }
  void Click(int x, int y) {
    Move(x, y);
    Press(x, y);
    Release(x, y);
  }
  // Vertical lines of the batch at x.
  int ColumnsAt(float x) {
    int n = 0;
    auto a = marrow_test::Corners(canvas, 2, 0), b = marrow_test::Corners(canvas, 2, 1);
    for (size_t i = 0; i < a.size(); ++i) n += a[i].x == x && b[i].x == x && a[i].y == 0 && b[i].y == 300;
    return n;
  }

  marrow_test::UiStage s{400, 300};
  std::shared_ptr<UXVector2dDraw> editor = std::make_shared<UXVector2dDraw>();
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(400, 300, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
};

TEST_F(Vector2dEditorTest, MappingGridAndCursor) {
  EXPECT_EQ(editor->Status, VectorStatus::Select);
  EXPECT_FLOAT_EQ(editor->ScreenX(1.0f), 300);
  EXPECT_FLOAT_EQ(editor->ScreenY(-0.5f), 100);
  Move(235, 171);
  EXPECT_FLOAT_EQ(editor->CursorX, 0.3f);
  EXPECT_FLOAT_EQ(editor->CursorY, 0.2f);
  EXPECT_EQ(editor->SnapX, 230);
  EXPECT_EQ(editor->SnapY, 170);
  // The lines at 1.0 are drawn twice, the centre line once with the axis over it.
  EXPECT_EQ(ColumnsAt(100), 2);
  EXPECT_EQ(ColumnsAt(300), 2);
  EXPECT_EQ(ColumnsAt(290), 1);
  // On the centre line the left sweep wins.
  Move(200, 150);
  EXPECT_FLOAT_EQ(editor->CursorX, -0.1f);
  // The wheel: one notch up zooms out by 0.01, and the zoom stays within 0..1.
  int zoomed = 0;
  editor->ZoomChanged = [&] { ++zoomed; };
  s.ui.Wheel(0, 1);
  EXPECT_FLOAT_EQ(editor->Zoom(), 0.09f);
  s.ui.Wheel(0, -500);
  EXPECT_FLOAT_EQ(editor->Zoom(), 1.0f);
  s.ui.Wheel(0, 500);
  EXPECT_FLOAT_EQ(editor->Zoom(), 0.0f);
  EXPECT_EQ(zoomed, 3);
  EXPECT_FLOAT_EQ(editor->Step(), 3.0f);
}

// A far pan and a page of the largest size draw the lines in sight and no more: the sweeps
// end, the lines lie on the canvas, and the pointer's cell is still found.
TEST_F(Vector2dEditorTest, FarPansAndHugePagesDrawOnlyTheLinesInSight) {
  Move(200, 150);
  const struct {
    const char* what;
    int panX, panY, page;  // page 0: the stage's 400 x 300
    float zoom;
  } cases[] = {
      {"no pan", 0, 0, 0, 0.1f},
      {"far right", 100000000, 0, 0, 0.1f},
      {"far left", -100000000, 0, 0, 0.1f},
      {"far down", 0, 100000000, 0, 0.1f},
      {"largest pan", 2147483647, -2147483647 - 1, 0, 0.0f},
      {"largest page", 0, 0, 1 << 24, 0.0f},
      {"largest page panned", -(1 << 23), 1 << 22, 1 << 24, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.page) {
      editor->PageWidth = editor->ControlWidth = editor->PageHeight = editor->ControlHeight = c.page;
      editor->HalfWidth = editor->HalfHeight = c.page / 2;
    }
    editor->Zoom(c.zoom);
    editor->PanX = c.panX, editor->PanY = c.panY;
    Render();
    // Columns run the page's height, rows its width; the step is at least 3 pixels.
    const float step = editor->Step();
    const float tall = float(editor->ControlHeight), wide = float(editor->ControlWidth);
    const float axis = float(double(c.panX) + editor->HalfWidth);  // drawn wherever it lies
    int columns = 0, rows = 0;
    auto a = marrow_test::Corners(canvas, 2, 0), b = marrow_test::Corners(canvas, 2, 1);
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].x == b[i].x && a[i].y == 0 && b[i].y == tall && a[i].x != axis) {
        ++columns;
        EXPECT_GE(a[i].x, -1.0f);
        EXPECT_LE(a[i].x, 401.0f);
      } else if (a[i].y == b[i].y && a[i].x == 0 && b[i].x == wide) {
        ++rows;
      }
    }
    EXPECT_LE(columns, int(400 / step) + 12);
    EXPECT_LE(rows, int(300 / step) + 12);
    EXPECT_GE(columns, 2);  // the snapped line and the grid under it at least
    // The pointer's cell: a grid line at most a step left of it.
    EXPECT_LE(float(editor->SnapX), 200.0f);
    EXPECT_GE(float(editor->SnapX), 200.0f - step - 1);
  }
}

TEST_F(Vector2dEditorTest, ClicksAddPointsAndDragsPan) {
  editor->SetDraw();
  Move(235, 171);
  Press(235, 171);
  Release(236, 172);  // within 2 pixels: a click
  ASSERT_EQ(editor->PointCount, 1);
  EXPECT_EQ(editor->Count, 2);
  EXPECT_FLOAT_EQ(editor->Points[0], 0.3f);
  EXPECT_FLOAT_EQ(editor->Points[1], 0.2f);
  EXPECT_EQ(editor->Status, VectorStatus::Drawing);

  // Two pixels away is a drag: it pans and adds nothing.
  Press(235, 171);
  Move(237, 171);
  Release(237, 171);
  EXPECT_EQ(editor->PointCount, 1);
  EXPECT_EQ(editor->PanX, 2);
  EXPECT_EQ(editor->PanY, 0);
  EXPECT_FALSE(editor->MovingPage);

  // The arrays hold 30 points; the 31st click adds nothing.
  for (int i = 1; i < 35; ++i) Click(20 + 10 * i, 100 + (i % 3) * 10);
  EXPECT_EQ(editor->PointCount, 30);
  EXPECT_EQ(editor->Count, 60);
}

TEST_F(Vector2dEditorTest, SelectDragsToggleClearOrPan) {
  const std::vector<float> three = {0, 0, 0.5f, 0, 1, 0};
  editor->Transfer(three, 6, false);
  EXPECT_EQ(editor->Status, VectorStatus::Drawing);
  editor->SetSelect();
  Drag(185, 135, 265, 165);  // from (-0.2, -0.2) to (0.6, 0.1)
  EXPECT_TRUE(editor->PointSelected[0]);
  EXPECT_TRUE(editor->PointSelected[1]);
  EXPECT_FALSE(editor->PointSelected[2]);
  Drag(185, 135, 225, 165);  // toggles point 0 off again
  EXPECT_FALSE(editor->PointSelected[0]);
  EXPECT_TRUE(editor->PointSelected[1]);
  Drag(45, 45, 75, 75);  // nothing inside: every selection cleared
  EXPECT_FALSE(editor->PointSelected[1]);

  // With Space held the drag pans and selects nothing.
  s.ui.KeyDown(mojo::Key::Space);
  EXPECT_TRUE(editor->GrabPage);
  Drag(185, 135, 265, 165);
  EXPECT_EQ(editor->PanX, 80);
  EXPECT_EQ(editor->PanY, 30);
  EXPECT_FALSE(editor->PointSelected[0]);
  s.ui.KeyUp(mojo::Key::Space);
  EXPECT_FALSE(editor->GrabPage);
  Render();  // the panning drag left nothing for a later render to select
  EXPECT_FALSE(editor->PointSelected[0] || editor->PointSelected[1] || editor->PointSelected[2]);
}

// Space held grabs the page only while the page has the keys: the page or the window losing
// them ends the grab, and the next drag selects again.
TEST_F(Vector2dEditorTest, TheGrabEndsWithTheKeys) {
  marrow_test::SdlQueue q(s.window);
  const std::vector<float> three = {0, 0, 0.5f, 0, 1, 0};
  const struct {
    const char* how;
    std::function<void()> lose;
  } ways[] = {
      {"the page is no longer the key view", [&] { s.app.KeyView(nullptr); }},
      {"the window loses the keyboard", [&] { q.FocusLost(), s.app.Step(0); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    editor->Transfer(three, 6, false);
    editor->SetSelect();
    s.page->MakeKeyView();
    Move(205, 155);
    s.ui.KeyDown(mojo::Key::Space);
    ASSERT_TRUE(editor->GrabPage);
    w.lose();
    Drag(185, 135, 265, 165);
    EXPECT_FALSE(editor->GrabPage);
    EXPECT_EQ(editor->PanX, 0);
    EXPECT_TRUE(editor->PointSelected[0] && editor->PointSelected[1]);
    mojo::Keyboard.Reset();
  }
}

TEST_F(Vector2dEditorTest, MoveDragShiftsTheSelectedPoints) {
  const std::vector<float> two = {0, 0, 0.5f, 0.5f};
  editor->Transfer(two, 4, false);
  editor->PointSelected[1] = true;
  editor->SetMove();
  Drag(205, 155, 227, 136);  // (0, 0) to (0.2, -0.2)
  EXPECT_FLOAT_EQ(editor->Points[0], 0);
  EXPECT_NEAR(editor->Points[2], 0.7f, 1e-6);
  EXPECT_NEAR(editor->Points[3], 0.3f, 1e-6);
  EXPECT_FALSE(editor->MouseHeld);
}

TEST_F(Vector2dEditorTest, PointOperationsAndKeys) {
  std::vector<float> five;
  for (int i = 0; i < 5; ++i) five.insert(five.end(), {float(i), -float(i)});
  editor->Transfer(five, 10, true);
  editor->PointSelected[2] = editor->PointSelected[3] = true;
  s.ui.Tap(mojo::Key::Delete);
  ASSERT_EQ(editor->PointCount, 3);
  EXPECT_EQ(editor->Count, 6);
  EXPECT_EQ(std::vector<float>(editor->Points.begin(), editor->Points.begin() + 6),
            (std::vector<float>{0, 0, 1, -1, 4, -4}));
  EXPECT_FALSE(editor->PointSelected[0] || editor->PointSelected[1] || editor->PointSelected[2]);

  s.ui.Tap('a', mojo::Modifier::LeftControl);
  EXPECT_TRUE(editor->PointSelected[0] && editor->PointSelected[1] && editor->PointSelected[2]);
  editor->SelectAll();
  EXPECT_FALSE(editor->PointSelected[0] || editor->PointSelected[1] || editor->PointSelected[2]);

  s.ui.Tap('z', mojo::Modifier::LeftControl);
  EXPECT_EQ(editor->PointCount, 2);
  for (int i = 0; i < 4; ++i) editor->Undo();
  EXPECT_EQ(editor->PointCount, 0);
  EXPECT_EQ(editor->Count, 0);

  s.ui.Tap(mojo::Key::Escape);
  EXPECT_EQ(editor->Status, VectorStatus::Draw);
  int fresh = 0;
  editor->NewShape = [&] { ++fresh; };
  editor->Transfer(five, 10, false);
  editor->SetNew();
  EXPECT_EQ(fresh, 1);
  EXPECT_EQ(editor->PointCount, 0);
  EXPECT_EQ(editor->Status, VectorStatus::Drawing);
}

TEST_F(Vector2dEditorTest, TransferTakesAnEvenCountWithinTheArrays) {
  std::vector<float> many(80, 0.5f);
  editor->Transfer(many, 59, false);
  EXPECT_EQ(editor->Count, 58);
  EXPECT_EQ(editor->PointCount, 29);
  editor->Transfer(many, 80, true);
  EXPECT_EQ(editor->Count, 60);
  EXPECT_EQ(editor->PointCount, 30);
  EXPECT_TRUE(editor->Filled());
  editor->Transfer(many, 1, false);  // too few: nothing changes
  EXPECT_EQ(editor->Count, 60);
  // The 30th point is the last: a click after a 59-value transfer fills the arrays exactly.
  editor->Transfer(many, 59, false);
  Click(205, 155);
  Click(205, 155);
  EXPECT_EQ(editor->PointCount, 30);
  EXPECT_FLOAT_EQ(editor->Points[58], 0);
}

TEST_F(Vector2dEditorTest, GuidesOfTheBoundList) {
  auto shared = std::make_shared<zindle::UXVector2dList>();
  zindle::UXVector2dList& list = *shared;
  const std::vector<float> line = {-1, -1, 1, -1};
  const std::vector<float> vee = {-1, 0, 0, 1, 1, 0};
  list.Add(line, 4, false);
  list.Add(vee, 6, false);  // row 0 now, the line row 1
  list.ShownShape = -1;
  editor->ShapeList = shared;
  Render();
  const int plain = marrow_test::Primitives(canvas, 2);
  list.Flags[1] = true;
  list.ShownShape = 0;
  Render();
  EXPECT_EQ(marrow_test::Primitives(canvas, 2), plain + 3);
}

struct Vector2dViewTest : ::testing::Test {
  marrow_test::UiStage s{400, 300};
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(400, 300, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
};

TEST_F(Vector2dViewTest, GridLinesLeaveTheLastCell) {
  auto grid = std::make_shared<zindle::UXVector2dGrid>();
  s.Put(grid, 0, 0, 200, 130);
  grid->OnRender(canvas);
  auto a = marrow_test::Corners(canvas, 2, 0);
  std::vector<float> xs, ys;
  for (auto& v : a) (v.y == 0 ? xs : ys).push_back(v.y == 0 ? v.x : v.y);
  EXPECT_EQ(xs, (std::vector<float>{66, 132}));
  EXPECT_EQ(ys, (std::vector<float>{65}));
  canvas.DiscardBatch();
  // Under one cell: the fill and no lines.
  grid->SetPixelLayout(0, 0, 59, 40);
  s.Layout();
  grid->OnRender(canvas);
  EXPECT_EQ(marrow_test::Primitives(canvas, 2), 0);
  EXPECT_EQ(marrow_test::Primitives(canvas, 4), 1);
}

TEST_F(Vector2dViewTest, PreviewDrawsAtFullAlphaWhileEnabled) {
  s.page->PageAlpha(0.5f);
  const std::vector<float> pts = {-1, -1, 1, 1};
  auto view = std::make_shared<zindle::UXVector2dView>();
  view->Transfer(pts, 1, false);
  EXPECT_EQ(view->Shape, nullptr);
  view->Transfer(pts, 4, false);
  s.Put(view, 0, 0, 200, 100);
  view->OnRender(canvas);
  const auto lines = marrow_test::Corners(canvas, 2, 0);
  ASSERT_EQ(lines.size(), 3u);  // the cross and the shape
  EXPECT_EQ(lines[0].color, marrow_test::PackedColor(Color::UILeaf));
  EXPECT_FLOAT_EQ(lines[2].x, 50);  // one unit is half the height
  EXPECT_FLOAT_EQ(lines[2].y, 0);
  canvas.DiscardBatch();
  view->Enabled(false);
  view->OnRender(canvas);
  EXPECT_EQ(marrow_test::Corners(canvas, 2, 0)[0].color, marrow_test::PackedColor(Color::UILeaf, 0.15f));
}

// A strip of 32 white icons of 32 x 32: a flag as icon 10 and a right-pointing chevron as 12.
std::shared_ptr<mojo::Image> IconStrip() {
  mojo::Pixmap pm(32 * 32, 32);
  for (int y = 4; y < 28; ++y) {
    pm.SetPixel(10 * 32 + 8, y, Color::White);  // the pole
    pm.SetPixel(10 * 32 + 9, y, Color::White);
    for (int x = 10; x < 10 + (y < 16 ? y - 4 : 0); ++x) pm.SetPixel(10 * 32 + x, y, Color::White);
    const int d = y < 16 ? y - 4 : 27 - y;  // the chevron's two arms
    for (int w = 0; w < 3; ++w) pm.SetPixel(12 * 32 + 8 + d + w, y, Color::White);
  }
  return std::make_shared<mojo::Image>(pm, 0);
}

// The shape page: grid backdrop, the editor over it with a bound list's guide, the list in
// a scroller whose footer takes the drawn shape, and a preview; then an entity made from the
// list saved and loaded again.
TEST(ShapePagePixels, EditorListPreviewAndEntity) {
  ASSERT_TRUE(marrow_test::HasGL());
  marrow_test::UiStage s(640, 400);
  s.page->PageColor(Color::DarkGrey);
  auto list = std::make_shared<zindle::UXVector2dList>(IconStrip());
  const std::vector<float> star = {0,    -1,    0.3f, -0.3f, 1,    -0.3f, 0.4f,  0.1f,  0.6f,  0.8f, 0,
                                   0.4f, -0.6f, 0.8f, -0.4f, 0.1f, -1,    -0.3f, -0.3f, -0.3f, 0,    -1};
  const std::vector<float> arrow = {-1, 0, 1, 0, 0.5f, -0.5f, 1, 0, 0.5f, 0.5f};
  const std::vector<float> box = {-0.8f, -0.8f, 0.8f, -0.8f, 0.8f, 0.8f, -0.8f, 0.8f, -0.8f, -0.8f};
  list->Add(box, 10, false);
  list->Add(arrow, 10, false);
  list->Add(star, int(star.size()), true);
  list->Flags[2] = true;
  auto scroller = std::make_shared<zindle::UXVerticalScroller>();
  scroller->List(list);
  auto backdrop = std::make_shared<zindle::UXVector2dGrid>();
  auto editor = std::make_shared<UXVector2dDraw>();
  editor->ShapeList = list;
  auto preview = std::make_shared<zindle::UXVector2dView>(*list->Shape(0));
  s.Put(backdrop, 0, 0, 640, 400);
  s.Put(editor, 20, 20, 340, 360);
  s.Put(scroller, 376, 20, 248, 240);
  s.Put(preview, 376, 280, 248, 100);
  editor->Reset();
  editor->Zoom(0.2f);
  editor->SetDraw();
  // Draw a house with the mouse: five clicks on the grid.
  for (auto [x, y] : {std::pair{-6, 3}, {-6, -3}, {0, -8}, {6, -3}, {6, 3}}) {
    const int px = 20 + 170 + x * 20 + 3, py = 20 + 180 + y * 20 + 3;
    s.ui.Move(px, py);
    ASSERT_TRUE(marrow_test::RenderOffscreen(640, 400, [&](mojo::Canvas& c) { s.view.OnRender(c); }));
    s.ui.Press(px, py);
    s.ui.Release(px, py);
  }
  ASSERT_EQ(editor->PointCount, 5);
  // The footer button takes the drawn shape into the library, as its last row.
  scroller->FooterClicked = [&] {
    list->Add(editor->Points, editor->Count, editor->Filled());
    preview->Transfer(editor->Points, editor->Count, editor->Filled());
  };
  s.ui.Move(500, 20 + 3 * 40 + 20);
  s.ui.Press(500, 20 + 3 * 40 + 20);  // the press on the footer selects no row
  s.ui.Move(501, 20 + 3 * 40 + 21);
  s.ui.Release(501, 20 + 3 * 40 + 21);
  ASSERT_EQ(list->Count(), 3);
  ASSERT_EQ(list->Shape(3)->Count, 10);
  EXPECT_EQ(list->ItemSelected(), 3);
  s.ui.Move(20 + 170 + 7 * 20 + 3, 20 + 180 + 5 * 20 + 3);

  // The library through its file, and an entity from the reloaded slot beside the preview.
  const std::string path = marrow_test::ScratchDir("zindle_ux") + "/shapes.shp";
  ASSERT_TRUE(list->Save(path));
  zindle::UXVector2dList loaded;
  ASSERT_TRUE(loaded.Load(path));
  zindle::Vector2dZn1Entity entity(loaded, 3);
  auto pm = marrow_test::RenderOffscreen(640, 400, [&](mojo::Canvas& c) {
    s.view.OnRender(c);
    c.Viewport(mojo::Recti(0, 0, 640, 400));
    c.Color(Color::Yellow);
    entity.DrawLines(c, 592, 330, 0.4f, 24, 24);
    c.Color(Color::Red);
    entity.RenderBounds(c, 592, 330);
  });
  ASSERT_TRUE(pm);
  pm->Save(marrow_test::ScratchDir("zindle_ux") + "/vector_shapes.png");

  const Color pb = Color::PicoBlue;
  const uint32_t pico = uint32_t(pb.r * 255 + 0.5f) << 24 | uint32_t(pb.g * 255 + 0.5f) << 16 |
                        uint32_t(pb.b * 255 + 0.5f) << 8 | 0xFF;
  EXPECT_TRUE(marrow_test::Near(marrow_test::RGBA(*pm, 25, 25), pico, 6))
      << std::hex << marrow_test::RGBA(*pm, 25, 25);
  // A point square of the house (red, 7 x 7) around its first point.
  const int hx = 20 + int(editor->ScreenX(editor->Points[0])),
            hy = 20 + int(editor->ScreenY(editor->Points[1]));
  EXPECT_TRUE(marrow_test::Near(marrow_test::RGBA(*pm, hx + 2, hy + 2), 0xFF0000FF, 40))
      << std::hex << marrow_test::RGBA(*pm, hx + 2, hy + 2);
  // The selected row (the new shape) in its row colour.
  EXPECT_TRUE(marrow_test::Near(marrow_test::RGBA(*pm, 376 + 85, 20 + 3 * 40 + 3), 0x1A4D99FF, 3))
      << std::hex << marrow_test::RGBA(*pm, 376 + 85, 20 + 3 * 40 + 3);
}

}  // namespace

// --- a shapes session through the real loop --------------------------------------------

namespace {

// The shape page a person uses: the editor (zoom 0.1, centre at page (190, 150)) and the
// library in a scroller whose footer takes the drawn shape as a new last row. Input goes
// into SDL's queue; `bursts` turns the loop once per burst, as a fast hand gives it,
// otherwise once per event.
struct ShapeSession {
  explicit ShapeSession(bool bursts) : bursts(bursts) {
    s.Put(editor, 20, 20, 340, 260);
    s.Put(scroller, 376, 20, 200, 260);
    scroller->List(list);
    editor->ShapeList = list;
    editor->Reset();
    editor->SetDraw();
    scroller->FooterClicked = [this] {
      list->Add(editor->Points, editor->Count, editor->Filled());
      editor->SetNew();
    };
    s.page->MakeKeyView();
    Turn();
  }
  void Turn() {
    s.app.RequestRender();
    s.app.Step(0);
  }
  void Paced() {
    if (!bursts) Turn();
  }
  // The grid point (k, m) tenths of a unit from the centre, in page pixels.
  static int X(int k) { return 20 + 175 + 10 * k; }
  static int Y(int m) { return 20 + 135 + 10 * m; }
  void Click(int x, int y) {
    q.Move(x, y), Paced();
    q.Press(x, y), Paced();
    q.Release(x, y), Paced();
  }
  // A drag from grid point (k0, m0) to (k1, m1).
  void Drag(int k0, int m0, int k1, int m1) {
    q.Move(X(k0), Y(m0)), Paced();
    q.Press(X(k0), Y(m0)), Paced();
    q.Move(X(k1), Y(m1)), Paced();
    q.Release(X(k1), Y(m1)), Turn();
  }
  void Shape(std::initializer_list<std::pair<int, int>> points) {
    for (auto [k, m] : points) Click(X(k), Y(m));
    Turn();
  }
  void Footer() {
    Click(376 + 100, 20 + (list->Count() + 1) * 40 + 20);
    Turn();
  }
  void Row(int row) {
    Click(376 + 100, 20 + row * 40 + 20);
    Turn();
  }
  // Every row's points, in tenths.
  static std::vector<std::vector<int>> Rows(const zindle::UXVector2dList& l) {
    std::vector<std::vector<int>> rows;
    for (int i = 0; i <= l.Count(); ++i) {
      std::vector<int> r;
      if (const zindle::Vector2d* v = l.Shape(i))
        for (int j = 0; j < v->Count; ++j) r.push_back(int(std::lround((*v->Points)[size_t(j)] * 10)));
      rows.push_back(r);
    }
    return rows;
  }

  bool bursts;
  marrow_test::UiStage s{600, 300};
  std::shared_ptr<UXVector2dDraw> editor = std::make_shared<UXVector2dDraw>();
  std::shared_ptr<zindle::UXVerticalScroller> scroller = std::make_shared<zindle::UXVerticalScroller>();
  std::shared_ptr<zindle::UXVector2dList> list = std::make_shared<zindle::UXVector2dList>();
  marrow_test::SdlQueue q{s.window};
};

}  // namespace

TEST(ShapeSessionTest, AddRemoveAddFooterDragSaveLoad) {
  const std::vector<std::vector<int>> want = {
      {0, 0, 3, 3},          // B
      {-2, 1, 2, 1, 0, -3},  // C
      {1, 1, 2, 2},          // D
      {2, 1, 6, 1, 6, 5},    // E, moved by (0.2, 0.1) in one quick drag
  };
  std::string saved[2];
  for (bool bursts : {false, true}) {
    SCOPED_TRACE(bursts ? "every burst in one loop turn" : "a frame after every event");
    ShapeSession t(bursts);
    t.Shape({{-5, -5}, {5, -5}, {5, 5}});  // A
    t.Footer();
    t.Shape({{0, 0}, {3, 3}});  // B
    t.Footer();
    t.Row(0);                             // A picked
    t.scroller->RemoveItem();             // and taken out: no row selected now
    t.Shape({{-2, 1}, {2, 1}, {0, -3}});  // C goes last, not over B
    t.Footer();
    t.Shape({{1, 1}, {2, 2}});  // D
    t.Footer();
    t.Shape({{0, 0}, {4, 0}, {4, 4}});  // E
    t.q.Move(ShapeSession::X(1), ShapeSession::Y(1));
    t.q.KeyDown('a', mojo::Modifier::LeftControl), t.Paced();
    t.q.KeyUp('a', mojo::Modifier::LeftControl), t.Turn();
    t.editor->SetMove();
    // One quick drag: the press and the first move may share a loop turn.
    t.q.Press(ShapeSession::X(1), ShapeSession::Y(1)), t.Paced();
    t.q.Move(ShapeSession::X(2), ShapeSession::Y(1) + 4), t.Paced();
    t.q.Move(ShapeSession::X(3), ShapeSession::Y(2)), t.Paced();
    t.q.Release(ShapeSession::X(3), ShapeSession::Y(2)), t.Turn();
    t.Footer();
    EXPECT_EQ(ShapeSession::Rows(*t.list), want);
    EXPECT_EQ(t.list->ItemSelected(), 3);  // the footer's new row

    const std::string path =
        marrow_test::ScratchDir("zindle_ux") + (bursts ? "/session_b.shp" : "/session_f.shp");
    ASSERT_TRUE(t.list->Save(path));
    saved[bursts] = marrow_test::ReadScratch(path);
    // Into a fresh editor page: the library reads back row for row.
    ShapeSession fresh(bursts);
    bool loaded = false;
    marrow_test::Printed([&] { loaded = fresh.list->Load(path); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ShapeSession::Rows(*fresh.list), want);
    fresh.Row(3);
    fresh.editor->Transfer(*fresh.list->Shape(3)->Points, fresh.list->Shape(3)->Count, false);
    fresh.Turn();
    EXPECT_EQ(
        std::vector<float>(fresh.editor->Points.begin(), fresh.editor->Points.begin() + fresh.editor->Count),
        *fresh.list->Shape(3)->Points);
  }
  EXPECT_EQ(saved[0], saved[1]);
}

// Points moved four times sum their steps in single precision and end a hair either side of
// their lines; a rectangle with an edge on a point's line still takes it, from either side.
TEST(ShapeSessionTest, MovedPointsAreTakenByARectangleOnTheirLine) {
  // Drags, in grid points, from (k, m) to (k, m): (+2, -4) in all.
  const int drags[][4] = {{11, 2, -4, 2}, {-2, 5, -4, -11}, {-15, 7, 2, 7}, {2, -10, 4, 2}};
  const int cols[] = {2, 4, 6}, rows[] = {-9, -7, -5};  // where the points end
  for (bool bursts : {false, true}) {
    SCOPED_TRACE(bursts ? "every burst in one loop turn" : "a frame after every event");
    ShapeSession t(bursts);
    for (int m : rows)
      for (int k : cols) t.Click(ShapeSession::X(k - 2), ShapeSession::Y(m + 4));
    t.Turn();
    ASSERT_EQ(t.editor->PointCount, 9);
    t.q.Move(ShapeSession::X(0), ShapeSession::Y(0));
    t.q.KeyDown('a', mojo::Modifier::LeftControl), t.Paced();
    t.q.KeyUp('a', mojo::Modifier::LeftControl), t.Turn();
    t.editor->SetMove();
    for (const auto& d : drags) t.Drag(d[0], d[1], d[2], d[3]);
    for (int i = 0; i < 9; ++i) {
      ASSERT_EQ(std::lround(t.editor->Points[size_t(i) * 2] * 10), cols[i % 3]) << i;
      ASSERT_EQ(std::lround(t.editor->Points[size_t(i) * 2 + 1] * 10), rows[i / 3]) << i;
    }
    t.editor->SetSelect();
    // Each line of points, each axis, from each side; the far edges beyond every point.
    for (bool across : {true, false})
      for (int i = 0; i < 3; ++i)
        for (bool after : {true, false}) {
          const int line = across ? cols[i] : rows[i];
          SCOPED_TRACE(std::string(across ? "column " : "row ") + std::to_string(line) +
                       (after ? " and after" : " and before"));
          t.Click(ShapeSession::X(-14), ShapeSession::Y(10));  // on nothing: the selection cleared
          const int from = after ? line : (across ? -15 : -12), to = after ? (across ? 14 : 11) : line;
          if (across) t.Drag(from, -12, to, 11);
          else t.Drag(-15, from, 14, to);
          for (int p = 0; p < 9; ++p) {
            const int at = across ? p % 3 : p / 3;
            EXPECT_EQ(t.editor->PointSelected[size_t(p)], after ? at >= i : at <= i) << "point " << p;
          }
        }
  }
}

// The editor shares the library it shows guides of: a program that loads a new library into
// a new list and forgets the editor leaves it drawing the old one, whole, until it is handed
// the new one; then the old one goes.
TEST(ShapeSessionTest, AReplacedLibraryStaysWholeWhileTheEditorShowsIt) {
  ShapeSession t(true);
  t.Shape({{-5, -5}, {5, -5}, {5, 5}});
  t.Footer();
  t.list->Flags[0] = true;
  std::weak_ptr<zindle::UXVector2dList> old = t.list;
  t.list = std::make_shared<zindle::UXVector2dList>();
  t.scroller->List(t.list);
  t.Turn();  // the guides of the old library, still alive
  EXPECT_FALSE(old.expired());
  t.editor->ShapeList = t.list;
  EXPECT_TRUE(old.expired());
  t.Turn();
}

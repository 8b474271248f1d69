// The paint pad through the real canvas: stamps, picks, profiles and sheets read back as
// pixels under GL.
#include <gtest/gtest.h>

#include <memory>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/pixmap.h"
#include "support/app.h"
#include "support/pixels.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/sdl_queue.h"
#include "support/ui_stage.h"
#include "zindle/ux/colorlumo.h"
#include "zindle/ux/paintpad.h"

using marrow_test::RGBA;
using mojo::Color;
using zindle::UXPaintPad;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFFu, RED = 0xFF0000FFu, BLUE = 0x0000FFFFu;

std::string Scratch(const std::string& name) { return marrow_test::ScratchDir("paintpad_test") + "/" + name; }

// A pad whose painting is 100 x 80 inside a border of 2, drawn once so that it exists.
struct PaintPad : marrow_test::UiStage, ::testing::Test {
  void SetUp() override {
    if (!marrow_test::HasGL()) GTEST_SKIP() << "no GL context";
    pad = Put(std::make_shared<UXPaintPad>(), 0, 0, 104, 84);
    pad->OnRender(canvas);
    ASSERT_TRUE(pad->PadCanvas);
  }
  void TearDown() override { mojo::Keyboard.Reset(); }
  std::shared_ptr<mojo::Pixmap> Painting() {
    return pad->PadCanvas->CopyPixmap(0, 0, pad->PadWidth, pad->PadHeight);
  }
  // Fills a rectangle of the painting straight through its canvas.
  void Fill(const Color& c, float x, float y, float w, float h) {
    pad->PadCanvas->Color(c);
    pad->PadCanvas->Alpha(1);
    pad->PadCanvas->DrawRect(x, y, w, h);
    pad->PadCanvas->Flush();
  }
  std::shared_ptr<UXPaintPad> pad;
};

// A brush sheet of 16 solid white 4 x 4 icons.
std::shared_ptr<mojo::Image> SolidBrush() {
  mojo::Pixmap pm(64, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 64; ++x) pm.SetPixel(x, y, Color::White);
  return std::make_shared<mojo::Image>(pm, mojo::TextureFlags::None);
}

}  // namespace

TEST(PaintPadBrush, SizeIsAFractionOf64Pixels) {
  UXPaintPad p;
  const struct {
    float f;
    int px;
  } cases[] = {{0.01f, 2}, {0.5f, 32}, {2.0f, 64}, {-1.0f, 2}};
  for (const auto& c : cases) {
    p.BrushSize(c.f);
    EXPECT_EQ(p.brushSize, c.px) << c.f;
  }
  p.BrushSize(0.5f);
  EXPECT_EQ(p.BrushSize(), 0.5f);
  EXPECT_EQ(p.designText, "PaintPad");
  // Nothing to paint or pick before the first render.
  p.Interact(1, 1, 0);
  p.PickColors(true);
  EXPECT_FALSE(p.Snapshot);
  EXPECT_EQ(marrow_test::Printed([&] { p.ProfileColors(); }), "profileColor\n");
  EXPECT_EQ(p.ProfileCount, 0);
}

TEST_F(PaintPad, StampLandsUnderThePointer) {
  pad->Brush(SolidBrush());
  pad->BrushNumber(2);
  pad->BrushColor(Color::Red);
  int released = 0;
  pad->Released = [&] { ++released; };
  Press(*pad, 52, 42);  // (50, 40) of the painting
  Release(*pad, 52, 42);
  EXPECT_EQ(released, 1);
  auto pm = Painting();
  ASSERT_TRUE(pm);
  EXPECT_TRUE(pm->Save(Scratch("stamp.png")));
  // exactly (42, 32)-(58, 48)
  EXPECT_EQ(RGBA(*pm, 42, 32), RED);
  EXPECT_EQ(RGBA(*pm, 57, 47), RED);
  EXPECT_EQ(RGBA(*pm, 41, 40), WHITE);
  EXPECT_EQ(RGBA(*pm, 58, 40), WHITE);
  EXPECT_EQ(RGBA(*pm, 50, 31), WHITE);
  EXPECT_EQ(RGBA(*pm, 50, 48), WHITE);

  // A drag adds a stamp at every move; a turned brush (number 5) stays within b of the centre.
  pad->BrushNumber(5);
  pad->BrushColor(Color::Blue);
  Press(*pad, 22, 62);
  Move(*pad, 82, 62);
  Release(*pad, 82, 62);
  pm = Painting();
  EXPECT_EQ(RGBA(*pm, 20, 60), BLUE);
  EXPECT_EQ(RGBA(*pm, 80, 60), BLUE);
  EXPECT_EQ(RGBA(*pm, 50, 60), WHITE);
  EXPECT_EQ(RGBA(*pm, 20, 70), WHITE);  // farther than 8 from the centre

  // Resizing starts a cleared painting.
  pad->SetPixelLayout(0, 0, 124, 84);
  page->OnRecalcLayout(0, 0, 400, 300);
  pad->OnRender(canvas);
  EXPECT_EQ(pad->PadWidth, 120);
  EXPECT_EQ(RGBA(*Painting(), 50, 40), WHITE);
}

// A release outside reaches no widget; the next event over the pad finds the button up, so
// moving back in paints nothing.
TEST_F(PaintPad, MovingBackAfterAReleaseOutsidePaintsNothing) {
  pad->Brush(SolidBrush());
  pad->BrushNumber(2);
  pad->BrushColor(Color::Red);
  Press(*pad, 22, 22);
  ui.Move(300, 250);
  ui.Release(300, 250);
  Move(*pad, 52, 42);
  EXPECT_FALSE(pad->MouseHeld);
  auto pm = Painting();
  ASSERT_TRUE(pm);
  EXPECT_EQ(RGBA(*pm, 20, 20), RED);
  EXPECT_EQ(RGBA(*pm, 50, 40), WHITE);
}

TEST_F(PaintPad, AltPicksInsteadOfPainting) {
  Fill(Color::Red, 40, 30, 20, 20);
  int picked = 0;
  pad->ColorPicked = [&] { ++picked; };
  mojo::Keyboard.SetKeyDown(mojo::Key::LeftAlt, true);
  Press(*pad, 47, 37);  // (45, 35) of the painting
  Release(*pad, 47, 37);
  mojo::Keyboard.SetKeyDown(mojo::Key::LeftAlt, false);
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(pad->PickedColor(), Color::Red);
  EXPECT_EQ(pad->BrushColor(), Color::Red);
  EXPECT_EQ(pad->ClearColor(), Color::Red);
  EXPECT_EQ(RGBA(*Painting(), 37, 37), WHITE);  // no stamp

  // In pick mode the colour under the pointer is followed; picks outside are ignored.
  pad->PickColors(true);
  Move(*pad, 12, 12);
  EXPECT_EQ(pad->HoverColor, Color::White);
  Move(*pad, 52, 42);
  EXPECT_EQ(pad->HoverColor, Color::Red);
  pad->Picking(100, 0);
  pad->Picking(-1, 5);
  EXPECT_EQ(picked, 1);
  pad->PickColors(false);
  EXPECT_FALSE(pad->Snapshot);
}

// A session by hand through the run loop: a red dab, an Alt-pick of it, the dab painted
// blue in a stroke that picks with Alt in mid-stroke and paints on with what it picked;
// then pick mode, a picture opened over the painting, and a hover and a press on it. Each
// pick reads the painting as it is at that moment, never a copy taken before.
TEST_F(PaintPad, PicksReadThePaintingAsItIsNow) {
  pad->Brush(SolidBrush());
  pad->BrushNumber(2);
  pad->BrushColor(Color::Red);
  marrow_test::SdlQueue in(window);
  in.Click(52, 42);  // a red dab around (50, 40) of the painting
  in.KeyDown(mojo::Key::LeftAlt);
  in.Click(52, 42);
  in.KeyUp(mojo::Key::LeftAlt);
  in.Turn();
  EXPECT_EQ(pad->PickedColor(), Color::Red);

  pad->BrushColor(Color::Blue);
  in.Press(52, 42);  // the dab painted blue
  in.KeyDown(mojo::Key::LeftAlt);
  in.Move(53, 42);  // a pick in mid-stroke: the blue now there
  in.KeyUp(mojo::Key::LeftAlt);
  in.Move(82, 42);  // and on, painting with it
  in.Release(82, 42);
  in.Turn();
  EXPECT_EQ(pad->PickedColor(), Color::Blue);
  auto pm = Painting();
  ASSERT_TRUE(pm);
  EXPECT_EQ(RGBA(*pm, 50, 40), BLUE);
  EXPECT_EQ(RGBA(*pm, 80, 40), BLUE);

  mojo::Pixmap green(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) green.SetPixel(x, y, Color(0, 1, 0));
  ASSERT_TRUE(green.Save(Scratch("green.png")));
  pad->PickColors(true);
  pad->OpenImage(Scratch("green.png"));
  in.Move(52, 42);
  in.Turn();
  EXPECT_EQ(pad->HoverColor, Color(0, 1, 0));
  in.Click(30, 20);
  in.Turn();
  EXPECT_EQ(pad->PickedColor(), Color(0, 1, 0));
  pad->PickColors(false);
}

TEST_F(PaintPad, ProfileRanksColourClusters) {
  std::string out = marrow_test::Printed([&] { pad->ProfileColors(); });
  EXPECT_EQ(out, "profileColor\nok\n= profile count 1\n");
  EXPECT_EQ(pad->ProfileCount, 1);
  EXPECT_EQ(pad->GetProfileColor(1), Color::White);
  EXPECT_FALSE(pad->Snapshot);

  // Red on the larger left part, blue on the right, and a near-red that joins red.
  Fill(Color::Red, 0, 0, 60, 80);
  Fill(Color::Blue, 60, 0, 40, 80);
  Fill(Color(1.0f - 0.05f, 0.05f, 0.05f), 20, 20, 10, 10);
  marrow_test::Printed([&] { pad->ProfileColors(); });
  EXPECT_EQ(pad->ProfileCount, 2);
  EXPECT_EQ(pad->GetProfileColor(1), Color::Red);
  EXPECT_EQ(pad->GetProfileColor(2), Color::Blue);

  // Edges: a flat row turns black and opaque but for its first pixel.
  Fill(Color::Blue, 0, 0, 100, 80);
  pad->PickColors(true);
  std::shared_ptr<mojo::Pixmap> edges;
  marrow_test::Printed([&] { edges = pad->EdgeDetect(); });
  ASSERT_TRUE(edges);
  EXPECT_EQ(RGBA(*edges, 0, 5), BLUE);
  EXPECT_EQ(RGBA(*edges, 1, 5), 0x000000FFu);
  EXPECT_EQ(RGBA(*edges, 99, 79), 0x000000FFu);
  EXPECT_EQ(RGBA(*Painting(), 50, 40), BLUE);  // the painting itself is untouched
}

// 640 x 400: swatch radius 8.8, columns at 581 .. 637, rows 33 apart from y = 18.
TEST_F(PaintPad, SheetsShowEveryTag) {
  zindle::ColorTags tags;
  tags.AddTag(255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0);
  tags.AddTag(0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0);
  tags.AddTag(255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255);
  pad->Picture = SolidBrush();  // any picture: white over the left part
  const std::string path = Scratch("sheet.png");
  ASSERT_TRUE(pad->SaveImageLumo(path, nullptr, tags, 640, 400));
  EXPECT_FALSE(pad->Sheet);
  auto pm = mojo::Pixmap::Load(path);
  ASSERT_TRUE(pm);
  EXPECT_EQ(RGBA(*pm, 581, 18), RED);
  EXPECT_EQ(RGBA(*pm, 637, 51), 0xFFFF00FFu);
  EXPECT_EQ(RGBA(*pm, 581, 84), 0xFF00FFFFu);  // the last tag's row
  EXPECT_EQ(RGBA(*pm, 637, 84), 0x00FFFFFFu);
  EXPECT_EQ(RGBA(*pm, 581, 117), marrow_test::RGBA(*pm, 5, 5));  // no fourth row: background
  EXPECT_EQ(RGBA(*pm, 100, 100), WHITE);

  // An empty store still shows tag 0's row.
  zindle::ColorTags empty;
  empty.SetShade(0, 0, 255, 0, 0);
  empty.SetShade(1, 0, 0, 0, 255);
  ASSERT_TRUE(pad->SaveImageLumo(Scratch("empty.png"), nullptr, empty, 640, 400));
  pm = mojo::Pixmap::Load(Scratch("empty.png"));
  ASSERT_TRUE(pm);
  EXPECT_EQ(RGBA(*pm, 581, 18), RED);
  EXPECT_NE(RGBA(*pm, 581, 51), BLUE);

  // One tag in a column, shade 0 at the bottom.
  ASSERT_TRUE(pad->SaveImageTag(Scratch("tag.png"), nullptr, tags, 2, 400, 300));
  pm = mojo::Pixmap::Load(Scratch("tag.png"));
  ASSERT_TRUE(pm);
  // R = 280 / 4.307 / 2 = 32.5: the column at x 357, shades from y 257 up to 42
  EXPECT_EQ(RGBA(*pm, 357, 257), 0xFF00FFFFu);
  EXPECT_EQ(RGBA(*pm, 357, 42), 0x00FFFFFFu);
}

TEST_F(PaintPad, SheetsAreSavedWholeOrNotAtAll) {
  zindle::ColorTags tags;
  tags.AddTag(255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0);
  pad->Picture = SolidBrush();
  const std::string dir = marrow_test::SaveScratchDir("paintpad-faults");
  marrow_test::ExpectWholeOrNothing(
      dir, "lumo.png", [&](const std::string& p) { return pad->SaveImageLumo(p, nullptr, tags, 160, 100); });
  marrow_test::ExpectWholeOrNothing(
      dir, "tag.png", [&](const std::string& p) { return pad->SaveImageTag(p, nullptr, tags, 0, 100, 80); });
}

// Sizes past the largest texture, and empty or negative ones: a sheet is refused with a
// message saying why and nothing thrown; a pad paints on as much of its inner area as a
// texture holds and says so.
TEST_F(PaintPad, SizesPastTheLargestTextureAreRefusedOrKeptWithAMessage) {
  zindle::ColorTags tags;
  tags.AddTag(255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0);
  const int side = mojo::TextureMaxSide(), most = 2147483647, least = -most - 1;
  const char* big = "is beyond the largest picture; not saved";
  const char* none = "has no pixels; not saved";
  const struct {
    int w, h;
    const char* refusal;  // null: saved
  } sheets[] = {{640, 400, nullptr}, {side + 1, 100, big}, {20000, 100, big}, {most, 400, big},
                {400, most, big},    {most, most, big},    {9000, 9000, big}, {0, 400, none},
                {400, 0, none},      {-1, 400, none},      {400, -30, none},  {least, least, none},
                {most, 0, none}};
  for (const auto& c : sheets) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    bool lumo = false, tag = false;
    const std::string out = marrow_test::Printed([&] {
      EXPECT_NO_THROW(lumo = pad->SaveImageLumo(Scratch("big.png"), nullptr, tags, c.w, c.h));
      EXPECT_NO_THROW(tag = pad->SaveImageTag(Scratch("big.png"), nullptr, tags, 0, c.w, c.h));
    });
    EXPECT_EQ(lumo, !c.refusal);
    EXPECT_EQ(tag, !c.refusal);
    if (c.refusal) {
      const std::string line =
          "PaintPad: a sheet of " + std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.refusal + "\n";
      EXPECT_EQ(out, line + line) << "one line from each saver";
    } else {
      EXPECT_EQ(out, "");
    }
  }

  const struct {
    int w, h;  // the pad's size, a border of 2 about the painting
    int padW, padH;
  } pads[] = {{104, 84, 100, 80}, {1000000, 44, side, 40}, {20000, 44, side, 40}, {44, 1000000, 40, side}};
  for (const auto& c : pads) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto p = Put(std::make_shared<UXPaintPad>(), 0, 0, c.w, c.h);
    const std::string out = marrow_test::Printed([&] { EXPECT_NO_THROW(p->OnRender(canvas)); });
    EXPECT_EQ(p->PadWidth, c.padW);
    EXPECT_EQ(p->PadHeight, c.padH);
    EXPECT_EQ(out.find("is kept to") != std::string::npos, c.padW != c.w - 4 || c.padH != c.h - 4) << out;
    ASSERT_TRUE(p->PadCanvas);
    auto painted = p->PadCanvas->CopyPixmap(0, 0, 40, 40);  // cleared white, as a pad starts
    ASSERT_TRUE(painted);
    EXPECT_EQ(RGBA(*painted, 39, 39), WHITE);
    page->RemoveControl(p);
  }
}

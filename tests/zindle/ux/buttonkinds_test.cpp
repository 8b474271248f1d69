// The button kinds: each one's drawing as a table of what it draws by state (rectangles,
// lines, glyphs with their colours and alphas), and the few behaviours of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/pixmap.h"
#include "support/batch.h"
#include "support/fonts.h"
#include "support/pixels.h"
#include "support/scratch.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/ux/bitmapfontbutton.h"
#include "zindle/ux/bitmapfontcheckbutton.h"
#include "zindle/ux/checkbutton.h"
#include "zindle/ux/colorbutton.h"
#include "zindle/ux/imagebutton.h"
#include "zindle/ux/imagecheckbutton.h"
#include "zindle/ux/imageiconbutton.h"
#include "zindle/ux/imageiconcheckbutton.h"
#include "zindle/ux/imageiconduobutton.h"
#include "zindle/ux/togglebutton.h"

namespace {

using marrow_test::PackedColor;
using mojo::Color;
using mojo::EventType;

// One recorded primitive: a fill, a textured quad (glyph or picture) or a line.
struct Shape {
  char kind;         // 'f' fill, 't' textured, 'l' line
  float x, y, w, h;  // lines: start and end points
  uint32_t color;
  float s = 0, t = 0;  // first corner's texture coordinates
};

std::vector<Shape> Shapes(const mojo::Canvas& canvas) {
  std::vector<Shape> out;
  const auto& v = canvas.Vertices();
  for (const mojo::DrawOp& op : canvas.DrawOps()) {
    for (int p = 0; p < op.count; ++p) {
      const mojo::Vertex2f* q = &v[size_t(op.firstVertex + p * op.primSize)];
      if (op.primSize == 4)
        out.push_back({op.material ? 't' : 'f', q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y, q[0].color,
                       q[0].s, q[0].t});
      else if (op.primSize == 2) out.push_back({'l', q[0].x, q[0].y, q[1].x, q[1].y, q[0].color});
    }
  }
  return out;
}

std::vector<Shape> Only(const std::vector<Shape>& all, char kind) {
  std::vector<Shape> out;
  for (const Shape& s : all)
    if (s.kind == kind) out.push_back(s);
  return out;
}

void ExpectRect(const Shape& s, float x, float y, float w, float h, uint32_t color, const char* what) {
  EXPECT_FLOAT_EQ(s.x, x) << what;
  EXPECT_FLOAT_EQ(s.y, y) << what;
  EXPECT_FLOAT_EQ(s.w, w) << what;
  EXPECT_FLOAT_EQ(s.h, h) << what;
  EXPECT_EQ(s.color, color) << what;
}

// The test font's glyph blocks start a pixel after the pen.
constexpr float kBearing = 1;

struct Kinds : marrow_test::UiStage, ::testing::Test {
  // Places the widget and pins its frame rectangle, so the tables read in frame terms.
  template <typename T>
  std::shared_ptr<T> Put(std::shared_ptr<T> w, int fx, int fy, int fw, int fh) {
    UiStage::Put(w, 0, 0, fw + 2 * fx, fh + 2 * fy);
    w->TextFont(marrow_test::FixedFont(12));
    w->FrameX = fx, w->FrameY = fy, w->FrameWidth = fw, w->FrameHeight = fh;
    return w;
  }
  std::vector<Shape> Draw(zindle::UXControl& w) {
    canvas.DiscardBatch();
    w.OnRender(canvas);
    return Shapes(canvas);
  }
};

TEST_F(Kinds, ToggleSwitchByState) {
  // Frame (10, 5, 200, 30), T = 80: box from 150 to 210, knob side 20.
  auto t = Put(std::make_shared<zindle::UXToggleButton>("AB"), 10, 5, 200, 30);
  int clicks = 0;
  t->Clicked = [&] { ++clicks; };
  EXPECT_EQ(t->ToggleWidth(), 80);
  EXPECT_EQ(t->designText, "ToggleButton");
  EXPECT_EQ(zindle::UXToggleButton().text, "TOGGLEBUTTON");
  const uint32_t text = PackedColor(Color::LightGrey), half = PackedColor(Color::LightGrey, 0.5f);

  auto s = Draw(*t);
  auto fills = Only(s, 'f'), glyphs = Only(s, 't'), lines = Only(s, 'l');
  ASSERT_EQ(fills.size(), 1u);
  ExpectRect(fills[0], 150, 10, 20, 20, text, "off knob at the box's left");
  ASSERT_EQ(glyphs.size(), 5u);  // "AB", "Off"
  EXPECT_FLOAT_EQ(glyphs[0].x, kBearing + 10 + (80 - 16) / 2) << "caption centred in an 80-px box";
  EXPECT_FLOAT_EQ(glyphs[4].x - kBearing + 8, 10 + 120) << "\"Off\" right-aligned 20 px before the box";
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_FLOAT_EQ(lines[0].x, 150);
  EXPECT_FLOAT_EQ(lines[0].w, 209);
  EXPECT_EQ(lines[0].color, half);

  Press(*t, 20, 20);
  Release(*t, 20, 20);
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(t->selected);
  s = Draw(*t);
  fills = Only(s, 'f');
  ASSERT_EQ(fills.size(), 2u);
  ExpectRect(fills[0], 190, 10, 20, 20, text, "on knob at the box's right");
  ExpectRect(fills[1], 154, 14, 36, 12, PackedColor(Color::DarkGrey), "track up to the knob");
  EXPECT_EQ(Only(s, 't').size(), 4u);  // "AB", "On"

  Key(*t, EventType::KeyDown, mojo::Key::Enter);
  Key(*t, EventType::KeyUp, mojo::Key::Enter);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(t->selected) << "Return clicks without toggling";

  t->Hover = true;
  EXPECT_EQ(Only(Draw(*t), 'l')[0].color, PackedColor(Color::UIBlue, 0.5f));

  page->pageAlpha = 0.5f;
  t->Enabled(false);
  s = Draw(*t);
  for (const Shape& sh : s) {
    const float alpha = (sh.color >> 24) / 255.0f;
    EXPECT_NEAR(alpha, sh.kind == 'l' ? 0.5f * 0.3f * 0.5f : 0.5f * 0.3f, 0.01f) << sh.kind;
  }
}

// Tall toggles: the knob is as high as the box (frame height - 10) while that fits in the
// box's width, covering the box's bottom line; beyond, it keeps the box's width, centred.
// The track is drawn only while there is room left of the knob.
TEST_F(Kinds, ToggleKnobFitsTheBox) {
  struct Case {
    int frameH, toggleW;
    float knob;
  } cases[] = {{30, 80, 20}, {40, 80, 30}, {41, 80, 31}, {50, 80, 40},  {65, 80, 55},
               {66, 80, 56}, {70, 80, 60}, {71, 80, 60}, {120, 80, 60}, {60, 200, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frame height " + std::to_string(c.frameH) + ", toggle width " + std::to_string(c.toggleW));
    auto t = Put(std::make_shared<zindle::UXToggleButton>("AB"), 10, 5, 300, c.frameH);
    t->ToggleWidth(c.toggleW);
    const float boxX = 310 - c.toggleW + 20, boxW = c.toggleW - 20, boxH = c.frameH - 10;
    const float knobY = 10 + std::floor((boxH - c.knob) / 2);
    const auto off = Only(Draw(*t), 'f');
    t->selected = true;
    const auto on = Only(Draw(*t), 'f');
    const bool track = boxW - c.knob - 4 > 0;
    ASSERT_EQ(off.size(), 1u);
    ASSERT_EQ(on.size(), track ? 2u : 1u);
    ExpectRect(off[0], boxX, knobY, c.knob, c.knob, PackedColor(Color::LightGrey), "off knob");
    ExpectRect(on[0], 310 - c.knob, knobY, c.knob, c.knob, PackedColor(Color::LightGrey), "on knob");
    if (c.knob == boxH) {
      EXPECT_FLOAT_EQ(knobY + c.knob, 10 + boxH) << "the knob covers the box's bottom line";
    }
    if (track)
      ExpectRect(on[1], boxX + 4, knobY + 4, boxW - c.knob - 4, c.knob - 8, PackedColor(Color::DarkGrey),
                 "track");
  }
}

// Short toggles, laid out and clicked through the page: nothing is drawn with a negative
// size. The box keeps its two outlines while both are at least a pixel across, then the
// outer one alone; the knob shows while it has a side, the track while it has room.
TEST_F(Kinds, ShortTogglesDrawOnlyWhatFits) {
  for (int height : {30, 24, 23, 20, 18, 17, 16, 14, 12, 8, 4, 1, 0}) {
    SCOPED_TRACE("height " + std::to_string(height));
    auto t = UiStage::Put(std::make_shared<zindle::UXToggleButton>("AB"), 0, 10, 200, height);
    t->TextFont(marrow_test::FixedFont(12));
    const int boxW = t->ToggleWidth() - 20, boxH = t->FrameHeight - 10;
    const int knob = std::max(0, std::min(boxW, boxH));
    for (bool on : {false, true}) {
      SCOPED_TRACE(on ? "on" : "off");
      if (on && height >= 2) {
        Press(*t, 100, 10 + height / 2);
        Release(*t, 100, 10 + height / 2);
      } else if (on) {
        t->selected = true;  // too thin to aim at
      }
      ASSERT_EQ(t->selected, on);
      canvas.DiscardBatch();
      view.OnRender(canvas);
      const auto shapes = Shapes(canvas);
      const auto fills = Only(shapes, 'f'), lines = Only(shapes, 'l');
      for (const Shape& f : fills) {
        EXPECT_GE(f.w, 0) << f.x << ", " << f.y;
        EXPECT_GE(f.h, 0) << f.x << ", " << f.y;
      }
      // Each outline runs right along its top, then down its right side.
      ASSERT_EQ(lines.size() % 4, 0u);
      for (size_t i = 0; i < lines.size(); i += 4) {
        EXPECT_GE(lines[i].w, lines[i].x) << "outline " << i / 4;
        EXPECT_GE(lines[i + 1].h, lines[i + 1].y) << "outline " << i / 4;
      }
      const size_t outlines = boxW >= 3 && boxH >= 3 ? 2 : boxW >= 1 && boxH >= 1 ? 1 : 0;
      EXPECT_EQ(lines.size(), 4 * outlines);
      const bool track = on && boxW - knob - 4 > 0 && knob - 8 > 0;
      EXPECT_EQ(fills.size(), size_t(knob > 0) + size_t(track));
    }
    page->RemoveControl(t);
  }
}

// Read back: a 50-px frame's knob covers the switch box's bottom line in both states.
TEST_F(Kinds, ToggleKnobCoversTheBoxLine) {
  auto t = Put(std::make_shared<zindle::UXToggleButton>("AB"), 10, 5, 300, 50);
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    t->selected = on;
    auto pm = marrow_test::RenderOffscreen(320, 60, [&](mojo::Canvas& c) { t->OnRender(c); });
    ASSERT_TRUE(pm);
    const int knobX = on ? 310 - 40 : 250, boxBottom = 10 + 40 - 1;
    for (int y : {boxBottom - 1, boxBottom}) {
      EXPECT_EQ(marrow_test::RGBA(*pm, knobX + 20, y), marrow_test::OpaqueRGBA(Color::LightGrey)) << y;
    }
    EXPECT_EQ(marrow_test::RGBA(*pm, knobX + 20, boxBottom + 1), marrow_test::OpaqueRGBA(Color::Black));
  }
}

TEST_F(Kinds, CheckButtonOverlayOnlyWhenEnabled) {
  auto c = Put(std::make_shared<zindle::UXCheckButton>("OK"), 3, 3, 94, 34);
  EXPECT_EQ(c->designText, "CheckButton");
  EXPECT_EQ(zindle::UXCheckButton().text, "CHECKBUTTON");
  c->selected = true;
  // Inner rectangle (2, 2, 96, 36): face, tint, four 3-px bars, glyphs.
  auto fills = Only(Draw(*c), 'f');
  ASSERT_EQ(fills.size(), 6u);
  ExpectRect(fills[0], 2, 2, 96, 36, PackedColor(Color::DarkGrey), "face");
  ExpectRect(fills[1], 2, 2, 96, 36, PackedColor(Color::UIBlue, 0.2f), "checked tint");
  ExpectRect(fills[2], 2, 2, 96, 3, PackedColor(Color::UIBlue), "top bar");
  ExpectRect(fills[5], 95, 5, 3, 30, PackedColor(Color::UIBlue), "right bar");

  c->Enabled(false);
  auto s = Draw(*c);
  fills = Only(s, 'f');
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, PackedColor(Color::DarkGrey, 0.3f));
  EXPECT_EQ(Only(s, 't')[0].color, PackedColor(Color::LightGrey, 0.2f));
}

TEST_F(Kinds, ColorButtonSwatchFillCrossAndSquares) {
  auto c = Put(std::make_shared<zindle::UXColorButton>(), 4, 4, 92, 20);
  EXPECT_EQ(c->text, "COLOR");
  EXPECT_EQ(c->designText, "Color Button");
  EXPECT_EQ(c->FrameInset(), 20);
  EXPECT_EQ(c->ButtonColor(), Color::White);
  // Inner rectangle (2, 2, 96, 24); swatch (4, 4, 20, 20); caption from 2 * 4 + 20.
  auto s = Draw(*c);
  auto fills = Only(s, 'f');
  ASSERT_EQ(fills.size(), 2u);
  ExpectRect(fills[0], 2, 2, 96, 24, PackedColor(Color::DarkGrey), "face");
  ExpectRect(fills[1], 4, 4, 20, 20, PackedColor(Color::White), "white swatch");
  EXPECT_FLOAT_EQ(Only(s, 't')[0].x, kBearing + 28 + (68 - 5 * 8) / 2);

  c->Fill(true);
  c->Hover = true;
  fills = Only(Draw(*c), 'f');
  ASSERT_EQ(fills.size(), 3u);
  ExpectRect(fills[2], 2, 2, 96, 24, PackedColor(Color::White, 0.5f), "the fill covers the highlight");

  c->Fill(false);
  c->Hover = false;
  c->None(true);
  c->Checkered(true);
  s = Draw(*c);
  // Swatch, then the red cross (to the width and height as coordinates), then the squares.
  ASSERT_GE(s.size(), 6u);
  EXPECT_EQ(s[2].kind, 'l');
  EXPECT_EQ(s[2].color, PackedColor(Color::Red));
  EXPECT_FLOAT_EQ(s[2].w, 20);
  EXPECT_FLOAT_EQ(s[3].y, 20);
  ExpectRect(s[4], 4, 4, 10, 10, PackedColor(Color::Grey), "first square");
  ExpectRect(s[5], 14, 14, 10, 10, PackedColor(Color::Grey), "second square");

  c->Enabled(false);
  s = Draw(*c);
  fills = Only(s, 'f');
  ASSERT_EQ(fills.size(), 2u) << "flags ignored when disabled";
  EXPECT_EQ(fills[1].color, PackedColor(Color::White, 0.3f));
  EXPECT_EQ(Only(s, 't')[0].color, PackedColor(Color::LightGrey, 0.2f));
}

// A w x h picture saved as PNG in the scratch folder; its path.
std::string SavePicture(const std::string& name, int w, int h) {
  mojo::Pixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel(x, y, Color::White);
  const std::string path = marrow_test::ScratchDir("buttonkinds") + "/" + name;
  EXPECT_TRUE(p.Save(path));
  return path;
}

TEST_F(Kinds, ImageButtonPictureLoadsByPathOnly) {
  const std::string path = SavePicture("pic.png", 4, 4);
  zindle::UXImageButton named(path);
  EXPECT_EQ(named.text, path) << "a string constructor sets the caption, not a picture";
  EXPECT_EQ(named.image, nullptr);
  EXPECT_EQ(named.designText, "Image Button");
  EXPECT_EQ(named.DesignColor(), Color::UIPink);
  EXPECT_EQ(named.FrameInset(), 20);
  EXPECT_EQ(zindle::UXImageButton().text, "IMAGE");
  EXPECT_EQ(zindle::UXImageCheckButton().text, "IMAGECHECK");
  named.ImagePath(path);
  ASSERT_NE(named.image, nullptr);
  EXPECT_EQ(named.imagePath, path);
  named.ImagePath(path + ".missing");
  EXPECT_EQ(named.image, nullptr) << "a failed load removes the picture";
  EXPECT_EQ(named.imagePath, path) << "and keeps the last good path";
}

TEST_F(Kinds, ImageButtonPicturePlacementTable) {
  auto pic = std::make_shared<mojo::Image>(4, 4, mojo::TextureFlags::Dynamic);
  auto b = Put(std::make_shared<zindle::UXImageButton>(pic), 5, 5, 100, 20);
  b->text = "AB";
  struct Case {
    int align;
    bool fit;
    float px, pw;    // picture x and width (height is 20 but for fit)
    float captionX;  // first glyph x: caption box centred
  } cases[] = {
      {zindle::ALIGN_LEFT, false, 5, 20, 25 + (80 - 16) / 2},
      {zindle::ALIGN_CENTERED, false, 45, 20, 5 + (100 - 16) / 2},
      {zindle::ALIGN_RIGHT, false, 85, 20, 5 + (80 - 16) / 2},
      {zindle::ALIGN_RIGHT, true, 5, 100, 5 + (100 - 16) / 2},
  };
  for (const Case& c : cases) {
    b->ImageAlign(c.align);
    b->Fit(c.fit);
    auto t = Only(Draw(*b), 't');
    ASSERT_EQ(t.size(), 3u) << c.align;
    ExpectRect(t[0], c.px, 5, c.pw, 20, PackedColor(Color::White), "picture");
    EXPECT_FLOAT_EQ(t[1].x, kBearing + c.captionX) << c.align << " " << c.fit;
  }
  b->ImageAlign(zindle::ALIGN_LEFT);
  b->Fit(false);
  b->BGAlpha(0.5f);
  b->ButtonColor(Color::Red);
  auto t = Only(Draw(*b), 't');
  EXPECT_EQ(t[0].color, PackedColor(Color::Red, 0.5f)) << "tinted, at the background alpha";
  EXPECT_EQ(t[1].color, PackedColor(Color::LightGrey)) << "the caption returns to the page alpha";
  b->Enabled(false);
  EXPECT_EQ(Only(Draw(*b), 't')[0].color, PackedColor(Color::Red, 0.3f))
      << "no background alpha when disabled";

  auto c = Put(std::make_shared<zindle::UXImageCheckButton>(pic), 5, 5, 100, 20);
  c->BGAlpha(0.5f);
  c->selected = true;
  auto s = Draw(*c);
  auto fills = Only(s, 'f');
  ASSERT_EQ(fills.size(), 6u);  // face, tint, four bars
  EXPECT_EQ(fills[1].color, PackedColor(Color::UIBlue, 0.2f));
  EXPECT_EQ(Only(s, 't')[0].color, PackedColor(Color::White)) << "never the background alpha";
}

TEST_F(Kinds, IconButtonsCountPlaceAndFit) {
  auto sheet = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  auto b = Put(std::make_shared<zindle::UXImageIconButton>(2, sheet), 4, 4, 36, 26);
  EXPECT_EQ(b->sheet.iconCount, 4);
  EXPECT_EQ(b->designText, "ImageIcon Button");
  EXPECT_EQ(b->DesignColor(), Color::UIPurple);
  auto t = Only(Draw(*b), 't');
  ASSERT_EQ(t.size(), 1u);
  ExpectRect(t[0], 4, 6, 16, 16, PackedColor(Color::White), "icon 2 at natural size");
  EXPECT_FALSE(canvas.DrawOps().back().filter) << "icons sample nearest";

  // Inner 40 x 30 (control 44 x 34): m = 25 enabled, the smaller side 30 disabled.
  b->Fit(true);
  t = Only(Draw(*b), 't');
  ASSERT_EQ(t.size(), 1u);
  ExpectRect(t[0], 4 + 7.5f, 4 + 2.5f, 22, 22, PackedColor(Color::White), "fitted, enabled");
  b->Enabled(false);
  t = Only(Draw(*b), 't');
  ExpectRect(t[0], 9, 4, 27, 27, PackedColor(Color::White, 0.3f), "fitted, disabled");

  auto c = Put(std::make_shared<zindle::UXImageIconCheckButton>("AB", 1, sheet), 4, 4, 36, 26);
  c->selected = true;
  c->Enabled(false);
  auto s = Draw(*c);
  EXPECT_EQ(Only(s, 'f').size(), 1u) << "no checked overlay when disabled";
  for (const Shape& sh : Only(s, 't')) {
    EXPECT_EQ(sh.color >> 24, PackedColor(Color::White, 0.3f) >> 24);
  }
  c->Enabled(true);
  EXPECT_EQ(Only(Draw(*c), 'f').size(), 6u);

  // No usable sheet: a discarded (0 x 0) image, or a count of 0 with a sheet set later.
  auto empty = std::make_shared<mojo::Image>(0, 0, mojo::TextureFlags::Dynamic);
  zindle::UXImageIconButton none(0, empty);
  EXPECT_EQ(none.sheet.iconCount, 0);
  auto n = Put(std::make_shared<zindle::UXImageIconButton>("X"), 4, 4, 36, 26);
  n->Icon(sheet);
  EXPECT_EQ(Only(Draw(*n), 't').size(), 1u) << "only the caption";
  EXPECT_EQ(zindle::UXImageIconButton().text, "ICON");
  EXPECT_EQ(zindle::UXImageIconCheckButton().text, "ICONCHECK");
}

TEST_F(Kinds, DuoButtonFiresTheSideLastMovedOver) {
  auto sheet = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  auto d = Put(std::make_shared<zindle::UXImageIconDuoButton>("", "", 0, 1, sheet), 4, 4, 92, 12);
  d->Division(0.25f);
  std::string fired;
  d->LeftClicked = [&] { fired += 'L'; };
  d->RightClicked = [&] { fired += 'R'; };
  int clicks = 0;
  d->Clicked = [&] { ++clicks; };
  Press(*d, 50, 10);
  Release(*d, 50, 10);
  EXPECT_EQ(fired, "L") << "no move yet: the left side";
  Move(*d, 25, 10);
  Press(*d, 90, 10);
  Release(*d, 90, 10);
  Move(*d, 26, 10);
  Release(*d, 26, 10);  // the press was elsewhere
  EXPECT_EQ(fired, "LLR");
  EXPECT_TRUE(d->selected) << "three releases toggle three times";
  EXPECT_EQ(clicks, 0);
  Move(*d, 300, 10);
  EXPECT_FALSE(d->Hover);
  EXPECT_TRUE(d->OverRight) << "kept outside";

  // Inner (2, 2, 96, 16): hw = 47, right half from 51; icons 16 square, centred when
  // uncaptioned (d = 15.5), at the half's edge when captioned.
  d->Hover = true;
  auto s = Draw(*d);
  auto fills = Only(s, 'f');
  ASSERT_EQ(fills.size(), 3u);
  ExpectRect(fills[2], 51, 2, 47, 16, PackedColor(Color::UIBlue, 0.5f), "the right half lit");
  auto t = Only(s, 't');
  ASSERT_EQ(t.size(), 2u);
  EXPECT_FLOAT_EQ(t[0].x, 2 + 15.5f);
  EXPECT_FLOAT_EQ(t[1].x, 51 + 15.5f);
  d->text = "L";
  t = Only(Draw(*d), 't');
  EXPECT_FLOAT_EQ(t[0].x, 2);
  EXPECT_FLOAT_EQ(t[1].x, 51 + 15.5f);

  zindle::UXImageIconDuoButton bare;
  EXPECT_EQ(bare.text, "IMAGE");
  EXPECT_EQ(bare.iconCount, 0);
  zindle::UXImageIconDuoButton sheetless("a", "b", 0, 1, nullptr);
  EXPECT_EQ(sheetless.iconCount, 0);
}

// A sheet of height 0 (an image after Discard): a button made with it has no icons, and
// one whose sheet is discarded after it counted its icons draws none, plain or fitted.
TEST_F(Kinds, ZeroHeightSheetDrawsNoIcon) {
  auto discarded = [] {
    auto sheet = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
    sheet->Discard();
    return sheet;
  };
  auto later = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  std::vector<std::shared_ptr<zindle::UXImageButton>> buttons = {
      std::make_shared<zindle::UXImageIconButton>(1, discarded()),
      std::make_shared<zindle::UXImageIconCheckButton>(1, discarded()),
      std::make_shared<zindle::UXImageIconDuoButton>("", "", 0, 1, discarded()),
      std::make_shared<zindle::UXImageIconButton>(1, later),
      std::make_shared<zindle::UXImageIconCheckButton>(1, later),
      std::make_shared<zindle::UXImageIconDuoButton>("", "", 0, 1, later),
  };
  later->Discard();
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto b = Put(buttons[i], 4, 4, 36, 26);
    b->text.clear();
    for (bool fit : {false, true}) {
      b->Fit(fit);
      EXPECT_TRUE(Only(Draw(*b), 't').empty()) << "button " << i << " fit " << fit;
    }
  }
}

// A 128 x 128 glyph sheet: 8-px cells, glyph n at column n % 16, row n / 16.
std::shared_ptr<zindle::ArcadeFont> GlyphSheet() {
  return std::make_shared<zindle::ArcadeFont>(
      std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
}

TEST_F(Kinds, GlyphButtonByState) {
  auto font = GlyphSheet();
  // Frame (4, 4, 92, 22), inner (2, 2, 96, 26): glyph side 21 at FX + (96 - 26 + 5) / 2.
  auto g = Put(std::make_shared<zindle::UXBitmapFontButton>(font, 65, 1, 1), 4, 4, 92, 22);
  EXPECT_EQ(g->text, "");
  EXPECT_EQ(g->TextColor(), Color::White);
  g->BGColor(Color::Red);
  auto s = Draw(*g);
  auto fills = Only(s, 'f'), glyphs = Only(s, 't');
  ASSERT_EQ(fills.size(), 1u);
  ExpectRect(fills[0], 2, 2, 96, 26, PackedColor(Color::Red), "background");
  ASSERT_EQ(glyphs.size(), 1u);
  ExpectRect(glyphs[0], 4 + 37.5f, 6, 21, 21, PackedColor(Color::White), "glyph 65");
  EXPECT_NEAR(glyphs[0].s, 1 / 16.0f, 0.01f);
  EXPECT_NEAR(glyphs[0].t, 4 / 16.0f, 0.01f);
  EXPECT_FALSE(canvas.DrawOps().back().filter);

  // Pressed: select fill at full alpha, glyph and aligned caption 2 px lower.
  g->text = "A";
  const auto up = Only(Draw(*g), 't');
  g->MouseHeld = true;
  const auto down = Only(Draw(*g), 't');
  ASSERT_EQ(up.size(), 2u);
  ASSERT_EQ(down.size(), 2u);
  EXPECT_FLOAT_EQ(down[0].y - up[0].y, 2);
  EXPECT_FLOAT_EQ(down[1].y - up[1].y, 2);
  EXPECT_EQ(Only(Draw(*g), 'f')[1].color, PackedColor(Color::UIBlue));
  g->MouseHeld = false;

  // Return down then a render: no highlight, and the key flag is gone.
  Focus(*g);
  Key(*g, EventType::KeyDown, mojo::Key::Enter);
  EXPECT_EQ(Only(Draw(*g), 'f').size(), 1u);
  EXPECT_FALSE(g->KeyPressed);

  // With Fit and a caption font the caption is drawn twice: centred glyphs, aligned text.
  g->Fit(true);
  g->CaptionFont = font;
  EXPECT_EQ(Only(Draw(*g), 't').size(), 1u + 1u + 1u);
}

TEST_F(Kinds, GlyphBlockStatesTable) {
  auto font = GlyphSheet();
  auto g = Put(std::make_shared<zindle::UXBitmapFontButton>(font, "AB", font, 0, 2, 2), 4, 4, 92, 22);
  g->OverNumber(4);
  g->DownNumber(6);
  struct Case {
    bool hover, held;
    int over, down;
    int glyph;  // the block's top-left glyph
    int fills;  // highlight or press fills under it
    float fillAlpha;
  } cases[] = {
      {false, false, 4, 6, 0, 0, 0},    {true, false, 4, 6, 4, 0, 0},  {true, true, 4, 6, 6, 0, 0},
      {true, false, -1, 6, 0, 1, 0.5f}, {false, true, 4, -1, 0, 1, 1}, {true, true, 4, -1, 4, 1, 1},
  };
  for (const Case& c : cases) {
    g->Hover = c.hover, g->MouseHeld = c.held;
    g->OverNumber(c.over);
    g->DownNumber(c.down);
    const auto s = Draw(*g);
    const auto fills = Only(s, 'f'), glyphs = Only(s, 't');
    ASSERT_EQ(fills.size(), size_t(c.fills)) << c.hover << c.held << c.over << c.down;
    if (c.fills) {
      EXPECT_EQ(fills[0].color, PackedColor(Color::UIBlue, c.fillAlpha));
    }
    ASSERT_EQ(glyphs.size(), 3u) << "the block, then the caption once";
    ExpectRect(glyphs[0], 6.5f, 6.5f, 91, 21, PackedColor(Color::DarkGrey), "block");
    EXPECT_NEAR(glyphs[0].s, (c.glyph % 16) / 16.0f, 0.01f) << c.glyph;
    EXPECT_EQ(glyphs[1].color, PackedColor(Color::White));
  }
}

TEST_F(Kinds, GlyphCheckButtonDimsWhenUnchecked) {
  auto c = Put(std::make_shared<zindle::UXBitmapFontCheckButton>(65, GlyphSheet()), 4, 4, 92, 22);
  EXPECT_EQ(c->designText, "ImageIcon CheckButton");
  EXPECT_EQ(zindle::UXBitmapFontCheckButton().text, "FONTCHECK");
  auto t = Only(Draw(*c), 't');
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].color, PackedColor(Color::White * 0.8f));
  c->selected = true;
  auto s = Draw(*c);
  EXPECT_EQ(Only(s, 'f').size(), 6u);
  EXPECT_EQ(Only(s, 't')[0].color, PackedColor(Color::White));
}

}  // namespace

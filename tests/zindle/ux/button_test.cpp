// The push button: highlight strengths and the caption alpha that follows them, the
// background and face rules, and activation by the mouse and by Return.
#include <gtest/gtest.h>

#include <functional>

#include "platform/image.h"
#include "platform/keyboard.h"
#include "support/batch.h"
#include "support/fonts.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/ux/bitmapfontbutton.h"
#include "zindle/ux/bitmapfontcheckbutton.h"
#include "zindle/ux/button.h"
#include "zindle/ux/checkbutton.h"
#include "zindle/ux/colorbutton.h"
#include "zindle/ux/imagebutton.h"
#include "zindle/ux/imagecheckbutton.h"
#include "zindle/ux/imageiconbutton.h"
#include "zindle/ux/imageiconcheckbutton.h"
#include "zindle/ux/imageiconduobutton.h"
#include "zindle/ux/togglebutton.h"

namespace {

using marrow_test::UiStage;
using mojo::Color;
using mojo::EventType;
using zindle::UXButton;

struct ButtonBatch : UiStage, ::testing::Test {
  std::shared_ptr<UXButton> b;
  int clicks = 0;
  void SetUp() override {
    b = Put(std::make_shared<UXButton>("OK"), 10, 10, 100, 40);
    b->TextFont(marrow_test::FixedFont(12));
    b->Clicked = [this] { ++clicks; };
  }
  const std::vector<mojo::Vertex2f>& Draw() {
    canvas.DiscardBatch();
    b->OnRender(canvas);
    return canvas.Vertices();
  }
};

TEST_F(ButtonBatch, DefaultsAndCaptionPlacement) {
  EXPECT_EQ(b->text, "OK");
  EXPECT_EQ(b->designText, "Button");
  EXPECT_EQ(b->TextColor(), Color::LightGrey);
  EXPECT_EQ(b->FGColor(), Color::DarkGrey);
  EXPECT_EQ(b->SelectColor(), Color::UIBlue);
  EXPECT_EQ(UXButton().text, "BUTTON");
  UXButton left("Go", zindle::ALIGN_CENTERLEFT);
  EXPECT_EQ(left.TextAlign(), zindle::ALIGN_CENTERLEFT);
  // Inner 96 x 36, frame inset 1.8 -> frame (3, 3, 93, 33); the caption box runs to the
  // frame's bottom edge, 36, so a 12-px caption sits at y = 3 + (36 - 12) / 2.
  const auto& v = Draw();
  ASSERT_EQ(v.size(), 4u + 8u);  // face, two glyphs
  EXPECT_FLOAT_EQ(v[0].x, 2);    // the face fills the inner rectangle
  EXPECT_EQ(v[0].color, marrow_test::PackedColor(Color::DarkGrey));
  EXPECT_EQ(v[4].color, marrow_test::PackedColor(Color::LightGrey));
}

TEST_F(ButtonBatch, HighlightStrengths) {
  struct Case {
    bool hover, held, key;
    int highlight;  // 0 none, 1 half, 2 full
  } cases[] = {
      {true, false, false, 1},
      {true, true, false, 2},
      {false, false, true, 2},
      {false, true, false, 0},  // right after a press: held but not hovered
  };
  for (const Case& c : cases) {
    b->Hover = c.hover, b->MouseHeld = c.held, b->KeyPressed = c.key;
    const auto& v = Draw();
    if (c.highlight == 0) {
      EXPECT_EQ(v.size(), 12u);
      continue;
    }
    ASSERT_EQ(v.size(), 16u);
    const float a = c.highlight == 1 ? 0.5f : 1.0f;
    EXPECT_EQ(v[4].color, marrow_test::PackedColor(Color::UIBlue, a));
    EXPECT_EQ(v[8].color, marrow_test::PackedColor(Color::LightGrey, a))
        << "the caption follows the highlight's alpha";
  }
  // A press through the mouse leaves Hover clear: no highlight until the pointer moves.
  b->Hover = b->MouseHeld = b->KeyPressed = false;
  Press(*b, 20, 20);
  EXPECT_EQ(Draw().size(), 12u);
}

TEST_F(ButtonBatch, DisabledDrawsFaintAndNeverHighlights) {
  page->pageAlpha = 0.5f;
  b->Enabled(false);
  b->Hover = b->KeyPressed = true;
  const auto& v = Draw();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].color, marrow_test::PackedColor(Color::DarkGrey, 0.5f * 0.3f));
  EXPECT_EQ(v[4].color, marrow_test::PackedColor(Color::LightGrey, 0.5f * 0.2f));
}

TEST_F(ButtonBatch, BackgroundImageTintAndPlace) {
  auto image = std::make_shared<mojo::Image>(8, 8, mojo::TextureFlags::Dynamic);
  b->BGImage(image);
  b->FGColor(Color::None);
  auto v = Draw();
  ASSERT_EQ(v.size(), 4u + 8u);  // image, caption: no face
  EXPECT_EQ(v[0].color, marrow_test::PackedColor(Color::White));
  EXPECT_FLOAT_EQ(v[0].x, 0);  // the control's corner
  EXPECT_NE(canvas.DrawOps()[0].material, nullptr);
  b->BGColor(Color::Red);
  v = Draw();
  EXPECT_EQ(v[0].color, marrow_test::PackedColor(Color::Red));
  EXPECT_FLOAT_EQ(v[0].x, 2);  // offset by the border, still control-sized
  EXPECT_FLOAT_EQ(v[2].x, 102);
}

TEST_F(ButtonBatch, ActivationByMouseAndReturn) {
  Press(*b, 20, 20);
  Release(*b, 20, 20);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b->selected);
  Key(*b, EventType::KeyDown, mojo::Key::Enter);
  EXPECT_TRUE(b->KeyPressed);
  Key(*b, EventType::KeyUp, mojo::Key::Enter);
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(b->KeyPressed);
  EXPECT_TRUE(b->selected) << "Return never toggles Selected";
  // A Return that was pressed elsewhere (it moved the focus here) does not click on release.
  Key(*b, EventType::KeyUp, mojo::Key::Enter);
  Key(*b, EventType::KeyDown, mojo::Key::Space);
  Key(*b, EventType::KeyUp, mojo::Key::Space);
  EXPECT_EQ(clicks, 2);
}

// Return through the real dispatch, with the frame the key-down asked for rendered before
// the key-up, as the run loop does: every kind clicks once and keeps Selected.
TEST(ButtonReturn, ClicksEveryKind) {
  using Make = std::function<std::shared_ptr<zindle::UXButton>()>;
  auto glyphs = std::make_shared<zindle::ArcadeFont>(
      std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
  auto sheet = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  const struct {
    const char* kind;
    Make make;
  } kinds[] = {
      {"push", [] { return std::make_shared<UXButton>("OK"); }},
      {"toggle", [] { return std::make_shared<zindle::UXToggleButton>("T"); }},
      {"check", [] { return std::make_shared<zindle::UXCheckButton>("C"); }},
      {"colour", [] { return std::make_shared<zindle::UXColorButton>("C"); }},
      {"image", [] { return std::make_shared<zindle::UXImageButton>("I"); }},
      {"image check", [] { return std::make_shared<zindle::UXImageCheckButton>("I"); }},
      {"icon", [=] { return std::make_shared<zindle::UXImageIconButton>(1, sheet); }},
      {"icon check", [=] { return std::make_shared<zindle::UXImageIconCheckButton>(1, sheet); }},
      {"icon duo", [=] { return std::make_shared<zindle::UXImageIconDuoButton>("L", "R", 0, 1, sheet); }},
      {"glyph", [=] { return std::make_shared<zindle::UXBitmapFontButton>(glyphs, 65, 1, 1); }},
      {"glyph block", [=] { return std::make_shared<zindle::UXBitmapFontButton>(glyphs, 0, 2, 2); }},
      {"glyph check", [=] { return std::make_shared<zindle::UXBitmapFontCheckButton>(65, glyphs); }},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    marrow_test::UiStage s;
    auto b = k.make();
    int clicks = 0;
    b->Clicked = [&] { ++clicks; };
    s.Put(b, 10, 10, 100, 30);
    s.page->MakeKeyView();
    b->ForceFocus();
    s.ui.KeyDown(mojo::Key::Enter);
    s.app.UpdateWindows();
    s.ui.KeyUp(mojo::Key::Enter);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->selected);
    EXPECT_FALSE(b->KeyPressed);
  }
}

}  // namespace

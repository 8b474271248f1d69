// The vertical faders: value mapping from keys, mouse and wheel with their callbacks, the
// centred kinds' translation and centre stops, the light colour, and what each draws.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/batch.h"
#include "support/ui_stage.h"
#include "support/ui_stage_paced.h"
#include "zindle/core/farpixels.h"
#include "zindle/core/pageview.h"
#include "zindle/ux/horizontal.h"
#include "zindle/ux/imagevertical.h"
#include "zindle/ux/imageverticalc.h"
#include "zindle/ux/verticalc.h"
#include "zindle/ux/verticallight.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::QuadRect;
using mojo::Color;
using mojo::EventType;
namespace K = mojo::Key;
using mojo::Modifier;

struct Sliders : marrow_test::UiStage, ::testing::Test {
  std::vector<QuadRect> Draw(zindle::UXControl& w, bool textured = false) {
    canvas.DiscardBatch();
    w.OnRender(canvas);
    return marrow_test::Fills(canvas, textured);
  }
};

TEST_F(Sliders, ValueSettersByKind) {
  zindle::UXVertical plain;
  auto centred = std::make_shared<zindle::UXVerticalC>();
  EXPECT_EQ(plain.Value(), 1);
  EXPECT_EQ(centred->Value(), 0);
  EXPECT_EQ(centred->value, 0.5f);
  EXPECT_EQ(centred->FGColor(), Color::PicoBlack);
  EXPECT_EQ(plain.ThumbColor(), Color::UIBlue);
  int fired = 0;
  plain.ValueChanged = centred->ValueChanged = [&] { ++fired; };
  plain.Value(0.25f);
  EXPECT_EQ(fired, 1);
  plain.Value(3);
  EXPECT_EQ(plain.value, 1) << "the plain setter clamps";
  centred->Value(0.25f);
  EXPECT_EQ(fired, 2) << "the centred setter fires nothing";
  centred->Value(2);
  EXPECT_EQ(centred->value, 1.5f) << "stored unclamped";
  Put(centred, 10, 10, 40, 124);
  Focus(*centred);
  Key(*centred, EventType::KeyDown, K::Up);
  EXPECT_EQ(centred->value, 1) << "the next change clamps";
  EXPECT_EQ(zindle::UXImageVertical().centerHole, 5);
  EXPECT_EQ(zindle::UXImageVerticalC().Value(), 0);
  EXPECT_EQ(zindle::UXVerticalLight().designText, "Vertical Light");
}

TEST_F(Sliders, ArrowKeys) {
  struct Case {
    bool centred;
    float from;
    int key, mods;
    float to;
  };
  const Case cases[] = {
      {false, 0.5f, K::Up, Modifier::LeftShift, 0.6f},
      {false, 0.995f, K::Up, 0, 1},
      {false, 0.5f, K::Left, 0, 0.49f},
      {false, 0.5f, K::Right, Modifier::RightShift, 0.6f},
      {false, 0.7f, K::Down, Modifier::LeftGui, 0},
      {false, 0.2f, K::Up, Modifier::LeftControl, 1},
      {true, 0.3f, K::Up, Modifier::LeftGui, 0.5f},
      {true, 0.5f, K::Up, Modifier::RightGui, 1},
      {true, 0.7f, K::Down, Modifier::Control, 0.5f},
      {true, 0.5f, K::Left, Modifier::Control, 0},
      {true, 0.5f, K::Up, 0, 0.51f},
  };
  for (const Case& c : cases) {
    std::shared_ptr<zindle::UXVertical> s(c.centred ? new zindle::UXVerticalC : new zindle::UXVertical);
    Put(s, 10, 10, 40, 124);
    Focus(*s);
    s->value = c.from;
    int fired = 0;
    s->ValueChanged = [&] { ++fired; };
    Key(*s, EventType::KeyDown, c.key, c.mods);
    EXPECT_NEAR(s->value, c.to, 1e-6) << c.centred << " " << c.from << " key " << c.key;
    EXPECT_EQ(fired, 1);
    Key(*s, EventType::KeyRepeat, c.key, c.mods);
    Key(*s, EventType::KeyDown, 'a');
    EXPECT_EQ(fired, 1) << "repeats and other keys do nothing";
    page->RemoveControl(s);
  }

  // The light follows the user's changes: FGColor 0.5 grey at position 1 gives white.
  auto light = std::make_shared<zindle::UXVerticalLight>();
  light->FGColor(Color(0.5f, 0.5f, 0.5f));
  light->value = 1;
  EXPECT_EQ(light->LightColor(), Color::PicoBlack) << "not before a change";
  Put(light, 10, 10, 40, 124);
  Focus(*light);
  Key(*light, EventType::KeyDown, K::Up);
  EXPECT_EQ(light->LightColor(), Color(1, 1, 1));
  light->Value(-1);
  light->LightColor(Color(0.9f, 0.5f, 0.1f, 0.5f));
  const Color dark = light->LightColor();
  EXPECT_NEAR(dark.r, 0.05f, 1e-6) << "0.85 darker";
  EXPECT_EQ(dark.g, 0);
  EXPECT_EQ(dark.a, 1) << "alpha kept";
}

TEST_F(Sliders, MouseAndWheel) {
  // 40 x 124 at (10, 10): inner height 120, track 100; level = 120 - (y - 10) - 10.
  auto s = Put(std::make_shared<zindle::UXVertical>(), 10, 10, 40, 124);
  EXPECT_EQ(s->Travel, 100);
  std::string log;
  s->Pressed = [&] { log += 'p'; };
  s->ValueChanged = [&] { log += 'v'; };
  s->Released = [&] { log += 'r'; };
  Press(*s, 20, 70);
  EXPECT_FLOAT_EQ(s->value, 0.5f);
  Move(*s, 20, 20);
  EXPECT_FLOAT_EQ(s->value, 1);
  Move(*s, 20, 200);
  EXPECT_FLOAT_EQ(s->value, 0) << "clamped below the track";
  Move(*s, 300, 10);  // far off to the side, still dragging
  EXPECT_FLOAT_EQ(s->value, 1);
  Release(*s, 300, 200);  // a release anywhere ends the press
  EXPECT_FALSE(s->MouseHeld);
  Move(*s, 20, 70);
  EXPECT_FLOAT_EQ(s->value, 1) << "no longer held";
  EXPECT_EQ(log, "pvvvvr");

  log.clear();
  s->value = 0.5f;
  Mouse(*s, EventType::MouseWheel, 20, 70, 0, {0, 1});
  EXPECT_NEAR(s->value, 0.489f, 1e-6);
  EXPECT_EQ(log, "vr");

  // A control exactly as tall as its thumb has no track to map onto.
  auto flat = Put(std::make_shared<zindle::UXVertical>(), 100, 10, 40, 24);
  flat->value = 0.3f;
  Move(*flat, 110, 20);  // off the slider first, or it takes the press as its leave
  Press(*flat, 110, 20);
  Move(*flat, 110, 12);
  EXPECT_FLOAT_EQ(flat->value, 0.3f);
  Release(*flat, 110, 12);

  s->isActive = false;
  Press(*s, 20, 20);
  EXPECT_NEAR(s->value, 0.489f, 1e-6) << "an inactive slider ignores the mouse";
}

// Sizes at the ends of what the shared setters take, on both faders: the widths saturate, a
// thumb size stays within 0..FAR_PIXELS, and layout, mouse and drawing work on them without
// wrapping (the sanitizer run traps any overflow).
TEST_F(Sliders, ExtremeSettings) {
  auto horizontal = std::make_shared<zindle::UXHorizontal>();
  horizontal->LightToCenter(true);
  const struct {
    std::shared_ptr<zindle::UXSliderBase> slider;
    int w, h;
  } kinds[] = {{std::make_shared<zindle::UXVertical>(), 40, 124}, {horizontal, 124, 40}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.slider->designText);
    zindle::UXSliderBase& s = *Put(k.slider, 10, 10, k.w, k.h);
    s.CenterHole(INT_MAX);
    s.CenterLight(INT_MAX);
    EXPECT_EQ(s.HoleWidth, INT_MAX);
    EXPECT_EQ(s.LightWidth, INT_MAX);
    Draw(s);
    s.CenterHole(INT_MIN);
    s.CenterLight(INT_MIN);
    EXPECT_EQ(s.HoleWidth, INT_MIN);
    EXPECT_EQ(s.LightWidth, INT_MIN);
    s.CenterHole(4);
    s.CenterLight(3);
    const struct {
      float set;
      int kept;
    } thumbs[] = {{-INFINITY, 0},
                  {-2.2e9f, 0},
                  {-1, 0},
                  {NAN, 0},
                  {33.7f, 33},
                  {INFINITY, int(zindle::FAR_PIXELS)},
                  {5e9f, int(zindle::FAR_PIXELS)}};
    for (const auto& t : thumbs) {
      SCOPED_TRACE(t.set);
      s.ThumbSize(t.set);
      EXPECT_EQ(s.thumbSize, t.kept);
      Layout();
      EXPECT_EQ(s.Travel, 120 - t.kept);
      const int x = 10 + k.w / 2, y = 10 + k.h / 2;
      Move(s, x, y);
      Press(s, x, y);
      Release(s, x, y);
      Draw(s);
    }
    page->RemoveControl(k.slider);
  }
}

TEST_F(Sliders, Drawing) {
  // 40 x 124: inner (2, 2, 36, 120); the frame inset 0.05 of 36 gives the frame (3, 3, 32, 116).
  auto s = Put(std::make_shared<zindle::UXVertical>(), 0, 0, 40, 124);
  s->value = 0.5f;
  auto f = Draw(*s);
  // Groove and light (the thumb's outline is lines).
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].color, PackedColor(Color::PicoBlack));
  EXPECT_EQ(f[0].x, 3 + (32 - 8) / 2);
  EXPECT_EQ(f[0].y, 3 + 8);
  EXPECT_EQ(f[0].h, 116 - 16);
  EXPECT_EQ(f[1].color, PackedColor(Color::UIBlue));
  EXPECT_EQ(f[1].y, 122 - 10 - 50) << "the light from the thumb's centre";
  EXPECT_EQ(f[1].h, 50);
  s->Hover = true;
  f = Draw(*s);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[2].y, 122 - 20 - 50) << "hovered: a filled thumb at T";
  EXPECT_EQ(f[2].h, 20);
  s->CenterLight(0);
  s->CenterHole(0);
  EXPECT_EQ(Draw(*s).size(), 1u) << "no light, no groove";

  // The centred light runs from the thumb's centre to the middle line, upwards below it.
  auto c = Put(std::make_shared<zindle::UXVerticalC>(), 0, 0, 40, 124);
  c->value = 0.2f;
  f = Draw(*c);
  const QuadRect light = f.back();
  EXPECT_EQ(light.color, PackedColor(Color::UIBlue));
  EXPECT_EQ(light.y, 122 - 10 - 20);
  EXPECT_EQ(light.h, (120 - 2) / 2 - (122 - 10 - 20));

  // A picture thumb sets the thumb's height; a null one keeps it.
  mojo::Pixmap pm(12, 16);
  auto thumb = std::make_shared<mojo::Image>(pm);
  auto p = Put(std::make_shared<zindle::UXImageVertical>(), 0, 0, 40, 124);
  p->ThumbImage(thumb);
  EXPECT_EQ(p->thumbSize, 16);
  p->ThumbImage(nullptr);
  EXPECT_EQ(p->thumbSize, 16);
  EXPECT_FALSE(p->ThumbImage());
  p->ThumbImage(thumb);
  p->value = 0;
  auto t = Draw(*p, true);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].y, 122 - 16);
  EXPECT_EQ(t[0].h, 16);
  EXPECT_EQ(t[0].color, PackedColor(Color::White));

  // The light slider always fills its frame (White when FGColor is unset).
  auto l = Put(std::make_shared<zindle::UXVerticalLight>(), 0, 0, 40, 124);
  l->FGColor(Color::None);
  f = Draw(*l);
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f[0].color, PackedColor(Color::White));
  EXPECT_EQ(f[0].w, 32);
}

// The frame rectangle by kind: what fills it, and in which colour the track picture is.
TEST_F(Sliders, BackgroundByKind) {
  mojo::Pixmap pm(4, 4);
  auto track = std::make_shared<mojo::Image>(pm);
  const uint32_t white = PackedColor(Color::White), red = PackedColor(Color::Red);
  struct Case {
    const char* kind;
    std::function<std::shared_ptr<zindle::UXVertical>()> make;
    Color fg;
    std::vector<std::pair<char, uint32_t>> frame;  // 'f' fill, 't' picture, in order
  };
  const Case cases[] = {
      {"plain, no colour",
       [] { return std::make_shared<zindle::UXVertical>(); },
       Color::None,
       {{'t', white}}},
      {"plain",
       [] { return std::make_shared<zindle::UXVertical>(); },
       Color::Red,
       {{'f', red}, {'t', white}}},
      {"picture", [] { return std::make_shared<zindle::UXImageVertical>(); }, Color::Red, {{'t', red}}},
      {"picture, no colour",
       [] { return std::make_shared<zindle::UXImageVerticalC>(); },
       Color::None,
       {{'t', white}}},
      {"light, no colour",
       [] { return std::make_shared<zindle::UXVerticalLight>(); },
       Color::None,
       {{'f', white}, {'t', white}}},
  };
  for (const Case& c : cases) {
    auto s = Put(c.make(), 0, 0, 40, 124);
    s->FGImage(track);
    s->FGColor(c.fg);
    s->CenterHole(0);
    s->CenterLight(0);
    canvas.DiscardBatch();
    s->OnRender(canvas);
    std::vector<std::pair<char, uint32_t>> got;
    for (const auto& q : marrow_test::Quads(canvas))
      if (q.x[0] == s->FrameX && q.y[0] == s->FrameY && q.x[2] - q.x[0] == s->FrameWidth)
        got.push_back({q.textured ? 't' : 'f', q.color[0]});
    EXPECT_EQ(got, c.frame) << c.kind;
  }
}

// A control that runs the program's code on a key.
struct KeyHook : zindle::UXControl {
  std::function<void()> onKey;
  void OnKeyEvent(mojo::KeyEvent& e) override {
    if (e.Type() == EventType::KeyDown && onKey) onKey();
  }
};

// A slider dragged, then taken out of reach by a key (a tab that shows another page in place
// of its own, or its page's program hiding it, removing it, removing its page): it follows
// no more of the drag, and hears the release once, which ends its press and leaves its
// thumb out; a later click elsewhere is none of its business.
TEST(SliderOutOfReach, HearsTheReleaseOnceHoweverItWentAway) {
  using zindle::UXPageView;
  using Away =
      std::function<void(marrow_test::UiStage&, const std::shared_ptr<UXPageView>&,
                         const std::shared_ptr<UXPageView>&, const std::shared_ptr<zindle::UXVertical>&)>;
  const struct {
    const char* how;
    Away away;
  } ways[] = {
      {"its page switched for another",
       [](auto&, auto& mixer, auto& other, auto&) {
         mixer->Visible(false);
         other->Visible(true);
       }},
      {"hidden", [](auto&, auto&, auto&, auto& w) { w->Visible(false); }},
      {"taken off its page", [](auto&, auto& mixer, auto&, auto& w) { mixer->RemoveControl(w); }},
      {"its page taken off the view", [](auto& s, auto& mixer, auto&, auto&) { s.view.RemovePage(mixer); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    marrow_test::AtBothPaces([&](bool framed) {
      marrow_test::UiStage s;
      auto mixer = std::make_shared<UXPageView>("Mixer"), other = std::make_shared<UXPageView>("Other");
      s.view.AddUIPage(mixer, true);
      s.view.AddUIPage(other, false);
      s.view.InitLayout();
      auto w = std::make_shared<zindle::UXVertical>();
      auto tab = std::make_shared<KeyHook>();
      w->SetPixelLayout(20, 20, 30, 200);
      tab->SetPixelLayout(300, 0, 100, 20);
      tab->TextControl(true);
      mixer->AddControl(w);
      mixer->AddControl(tab);
      mixer->LayoutControls();
      int pressed = 0, changed = 0, released = 0;
      w->Pressed = [&] { ++pressed; };
      w->ValueChanged = [&] { ++changed; };
      w->Released = [&] { ++released; };
      tab->onKey = [&] { way.away(s, mixer, other, w); };
      mixer->Focus(tab.get());
      mixer->MakeKeyView();
      marrow_test::Paced in(s, framed);
      in.Move(35, 200);
      in.Press(35, 200);
      in.Move(35, 150);
      in.Tap(K::F1);
      in.Move(35, 60);
      in.Release(35, 60);
      in.Done();
      EXPECT_EQ(pressed, 1);
      EXPECT_EQ(changed, 2) << "the press and the move before the key";
      EXPECT_FLOAT_EQ(w->Value(), 56.0f / 176.0f);  // the pointer 56 above the thumb's lowest centre
      EXPECT_EQ(released, 1);
      EXPECT_FALSE(w->MouseHeld);
      EXPECT_FALSE(w->Hover);
      in.Click(200, 250);
      in.Done();
      EXPECT_EQ(released, 1);
      EXPECT_EQ(changed, 2);
    });
  }
}

}  // namespace

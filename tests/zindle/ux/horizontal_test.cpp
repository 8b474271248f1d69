// The horizontal fader: its integer range, keys, mouse and wheel, and the light bar from the
// left end or from the middle.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/batch.h"
#include "support/ui_stage.h"
#include "zindle/ux/horizontal.h"

namespace {

using marrow_test::PackedColor;
using mojo::Color;
using mojo::EventType;
namespace K = mojo::Key;
using mojo::Modifier;

struct Horizontal : marrow_test::UiStage, ::testing::Test {};

TEST_F(Horizontal, RangeMapping) {
  zindle::UXHorizontal h;
  EXPECT_EQ(h.Value(), 0);
  EXPECT_EQ(h.Range(), 0);
  EXPECT_EQ(h.designText, "Horizontal");
  h.SetRange(10, 20);
  EXPECT_EQ(h.Value(), 1);
  EXPECT_EQ(h.Range(), 20);
  const struct {
    int n;
    float value;
  } cases[] = {{15, 0.5f}, {25, 1}, {5, 0}, {12, 0.2f}};
  for (const auto& c : cases) {
    h.Range(c.n);
    EXPECT_NEAR(h.Value(), c.value, 1e-6) << c.n;
  }
  h.SetRange(0, 100);
  h.Value(0.999f);
  EXPECT_EQ(h.Range(), 99) << "truncated";
  h.SetRange(20, 10);
  h.Range(12);
  EXPECT_NEAR(h.Value(), 0.8f, 1e-6) << "a reversed range maps the other way";

  // An empty range: every number is value 0, read back as its one number.
  h.SetRange(5, 5);
  EXPECT_EQ(h.Range(), 5);
  h.Range(7);
  EXPECT_EQ(h.Value(), 0);
  EXPECT_EQ(h.Range(), 5);
}

// Ranges out to the ints' ends, either way round, and spans set by hand: no signed overflow
// (the sanitizer build traps it), and the ends read back as set.
TEST_F(Horizontal, RangesToTheIntsEnds) {
  const struct {
    int min, max, n;
    float value;
    int read;
  } cases[] = {
      {INT_MIN, INT_MAX, 0, 0.5f, 0},
      {INT_MIN, INT_MAX, INT_MIN, 0, INT_MIN},
      {INT_MIN, INT_MAX, INT_MAX, 1, INT_MAX},
      {INT_MAX, INT_MIN, INT_MIN, 1, INT_MIN},
      {INT_MAX, INT_MIN, 0, 0.5f, -1},  // the middle, -0.5, in float steps
      {INT_MAX - 1, INT_MAX, INT_MIN, 0, INT_MAX - 1},
      {INT_MIN, INT_MIN + 1, INT_MAX, 1, INT_MIN + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.n);
    zindle::UXHorizontal h;
    h.SetRange(c.min, c.max);
    EXPECT_EQ(h.Range(), c.max);
    h.Range(c.n);
    EXPECT_NEAR(h.Value(), c.value, 1e-6);
    EXPECT_EQ(h.Range(), c.read);
  }
  zindle::UXHorizontal h;
  h.RangeMin = INT_MAX;
  h.RangeSpan = INT64_MAX;
  h.Range(0);
  EXPECT_EQ(h.Value(), 0);
  h.Value(1);
  EXPECT_EQ(h.Range(), INT_MAX);
}

TEST_F(Horizontal, KeysMouseAndWheel) {
  const struct {
    float from;
    int key, mods;
    float to;
  } keys[] = {{0.95f, K::Right, Modifier::LeftShift, 1},
              {0.5f, K::Left, Modifier::LeftGui, 0},
              {0.5f, K::Up, Modifier::RightControl, 1},
              {0.5f, K::Down, 0, 0.49f},
              {0.5f, K::Up, Modifier::RightShift, 0.6f}};
  for (const auto& c : keys) {
    auto h = Put(std::make_shared<zindle::UXHorizontal>(), 10, 10, 124, 30);
    Focus(*h);
    h->Value(c.from);
    int fired = 0;
    h->ValueChanged = [&] { ++fired; };
    Key(*h, EventType::KeyDown, c.key, c.mods);
    Key(*h, EventType::KeyUp, c.key, c.mods);
    EXPECT_NEAR(h->Value(), c.to, 1e-6) << c.from << " key " << c.key;
    EXPECT_EQ(fired, 1);
    page->RemoveControl(h);
  }

  // 124 x 30 at (10, 10): inner width 120, track 100; level = 120 - (x - 10) - 10.
  auto h = Put(std::make_shared<zindle::UXHorizontal>(), 10, 10, 124, 30);
  EXPECT_EQ(h->Travel, 100);
  int fired = 0;
  h->ValueChanged = [&] { ++fired; };
  Press(*h, 70, 20);
  EXPECT_NEAR(h->Value(), 0.5f, 1e-6);
  Move(*h, 110, 20);
  EXPECT_NEAR(h->Value(), 0.9f, 1e-6);
  Move(*h, 300, 200);  // off the slider, still dragging
  EXPECT_NEAR(h->Value(), 1, 1e-6);
  Move(*h, 110, 20);
  Release(*h, 350, 250);  // a release anywhere ends the press
  EXPECT_FALSE(h->MouseHeld);
  Move(*h, 30, 20);
  EXPECT_NEAR(h->Value(), 0.9f, 1e-6) << "no longer held";
  EXPECT_EQ(fired, 4);
  h->Value(0.5f);
  Mouse(*h, EventType::MouseWheel, 30, 20, 0, {0, 1});
  EXPECT_NEAR(h->Value(), 0.491f, 1e-6);

  // No wider than the thumb: the value stays.
  auto narrow = Put(std::make_shared<zindle::UXHorizontal>(), 200, 10, 24, 30);
  narrow->Value(0.3f);
  Press(*narrow, 205, 20);
  EXPECT_NEAR(narrow->Value(), 0.3f, 1e-6);
  Release(*narrow, 205, 20);
}

TEST_F(Horizontal, LightBar) {
  // 124 x 30: inner (2, 2, 120, 26), InnerRight 122; t = thumb's left edge.
  auto h = Put(std::make_shared<zindle::UXHorizontal>(), 0, 0, 124, 30);
  h->CenterHole(0);
  const auto light = [&] {
    canvas.DiscardBatch();
    h->OnRender(canvas);
    auto f = marrow_test::Fills(canvas);
    return f.empty() ? marrow_test::QuadRect{} : f.back();
  };
  h->Value(0.25f);
  auto l = light();
  EXPECT_EQ(l.color, PackedColor(Color::UIBlue));
  EXPECT_EQ(l.x, 2 + 10);
  EXPECT_EQ(l.w, 102 - 75) << "t pixels long";
  EXPECT_EQ(l.h, 6);

  // From the middle (62): to the thumb's centre, nothing at the middle, leftwards left of it.
  h->LightToCenter(true);
  const struct { float value, width; } cases[] = {{0.75f, 87 - 62}, {0.5f, 0}, {0.25f, 37 - 62}};
  for (const auto& c : cases) {
    h->Value(c.value);
    l = light();
    if (c.width == 0) {
      EXPECT_EQ(l.w, 0) << c.value;
      continue;
    }
    EXPECT_EQ(l.x, 62) << c.value;
    EXPECT_EQ(l.w, c.width) << c.value;
  }
  h->CenterLight(0);
  h->Hover = true;
  canvas.DiscardBatch();
  h->OnRender(canvas);
  auto f = marrow_test::Fills(canvas);
  ASSERT_EQ(f.size(), 1u) << "only the filled thumb";
  EXPECT_EQ(f[0].x, 122 - 20 - 100 * 0.75f);
  EXPECT_EQ(f[0].w, 20);

  // A picture given to the slider is its track, over the frame rectangle.
  mojo::Pixmap pm(4, 4);
  zindle::UXHorizontal pictured(std::make_shared<mojo::Image>(pm));
  pictured.FrameX = 3, pictured.FrameY = 4, pictured.FrameWidth = 50, pictured.FrameHeight = 9;
  canvas.DiscardBatch();
  pictured.OnRender(canvas);
  auto t = marrow_test::Fills(canvas, true);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].x, 3);
  EXPECT_EQ(t[0].w, 50);
  EXPECT_EQ(t[0].h, 9);
}

}  // namespace

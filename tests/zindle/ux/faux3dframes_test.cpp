// The faux-3-D viewers over sprite-stack sheets the test writes: stack geometry, shadow
// and shading, the slice limit, frame stepping by keys, playback and presses, the drag
// that turns the stack, and sheets with nothing loaded or a single slice; playback through
// the run loop on a page nothing else redraws.
#include "zindle/ux/faux3dframes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "support/batch.h"
#include "support/fonts.h"
#include "support/sdl_queue.h"
#include "support/slice_sheet.h"
#include "support/ui_stage.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::Quads;
using marrow_test::SliceSheet;
using mojo::Color;
using namespace zindle;

// The centre of a quad.
mojo::Vec2f Centre(const marrow_test::Quad& q) {
  return {(q.x[0] + q.x[1] + q.x[2] + q.x[3]) / 4, (q.y[0] + q.y[1] + q.y[2] + q.y[3]) / 4};
}

// The quads drawn from the sheet's picture, in drawing order.
std::vector<marrow_test::Quad> SheetQuads(const mojo::Canvas& c, const mojo::ImageSlice& sheet) {
  std::vector<marrow_test::Quad> out;
  const auto all = Quads(c);
  size_t n = 0;
  for (const auto& op : c.DrawOps()) {
    if (op.primSize != 4) continue;
    for (int i = 0; i < op.count; ++i, ++n)
      if (op.material == sheet.SheetImage->Material()) out.push_back(all[n]);
  }
  return out;
}

struct Faux3d : ::testing::Test {
  marrow_test::UiStage p;
  void Render(UXControl& c) {
    p.canvas.DiscardBatch();
    c.OnRender(p.canvas);
  }
};

TEST_F(Faux3d, SingleStackGeometryShadowAndShading) {
  auto v = std::make_shared<UXFaux3dFrame>(SliceSheet(8, 4));
  v->TextFont(marrow_test::FixedFont(12));
  p.Put(v, 0, 0, 300, 200);
  Render(*v);
  EXPECT_FLOAT_EQ(v->Core.Scale, 10);
  EXPECT_FLOAT_EQ(v->Core.DepthStep, -7.5f);
  const auto quads = SheetQuads(p.canvas, *v->Slice);
  ASSERT_EQ(quads.size(), 8u + 8 * 4);  // the shadow, then four copies a slice
  const auto c0 = Centre(quads[0]);
  EXPECT_NEAR(c0.x, 150, 1e-3);
  EXPECT_NEAR(c0.y, 160, 1e-3);
  EXPECT_NEAR(Centre(quads[1]).x, 150 - 5.625f, 1e-3);  // diagonal shadow offset
  EXPECT_NEAR(Centre(quads[1]).y, 160 - 5.625f, 1e-3);
  EXPECT_EQ(quads[0].color[0], PackedColor(Color::Black, 0.5f));
  EXPECT_EQ(quads[7].color[0], PackedColor(Color::Black, 0.15f));
  EXPECT_NEAR(Centre(quads[8]).y, 160, 1e-3);
  EXPECT_NEAR(Centre(quads[9]).y, 160 - 7.5f / 4, 1e-3);
  EXPECT_NEAR(Centre(quads[12]).y, 160 - 7.5f, 1e-3);  // the next slice one step up
  EXPECT_EQ(quads[8].color[0], PackedColor({0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(quads.back().color[0], PackedColor(Color::White));
  EXPECT_FALSE(p.canvas.DrawOps().back().filter);
  EXPECT_TRUE(p.canvas.TextureFilteringEnabled());  // given back afterwards
}

TEST_F(Faux3d, SliceLimitAndEmptySheets) {
  auto v = std::make_shared<UXFaux3dFrame>(SliceSheet(8, 4));
  p.Put(v, 0, 0, 300, 200);
  v->ShowMaxSlice(100);
  EXPECT_EQ(v->showMaxSlice, 7);
  v->ShowMaxSlice(-3);
  EXPECT_EQ(v->showMaxSlice, 0);
  Render(*v);
  EXPECT_EQ(SheetQuads(p.canvas, *v->Slice).size(), 8u + 4);  // the whole shadow, the bottom slice
  EXPECT_EQ(v->MaxSlices(), 8);

  auto empty = std::make_shared<UXFaux3dFrame>(std::make_shared<mojo::ImageSlice>());
  empty->TextFont(marrow_test::FixedFont(12));
  p.Put(empty, 0, 0, 300, 200);
  Render(*empty);
  EXPECT_EQ(marrow_test::Fills(p.canvas).size(), 3u);         // floor line and two bands
  EXPECT_EQ(marrow_test::Fills(p.canvas, true).size(), 41u);  // only the hint
  auto strip = std::make_shared<UXFaux3dFrames>(std::make_shared<mojo::ImageSlice>());
  p.Put(strip, 0, 0, 300, 200);
  Render(*strip);
  EXPECT_TRUE(p.canvas.Vertices().empty());
  p.Press(*p.page, 250, 50);  // no frames: the bounds cross and the upper one wins
  EXPECT_EQ(strip->currentFrame, -1);
  Render(*strip);
  EXPECT_TRUE(p.canvas.Vertices().empty());
}

TEST_F(Faux3d, OneSliceStackIsWhite) {
  auto v = std::make_shared<UXFaux3dFrame>(SliceSheet(1, 1));
  p.Put(v, 0, 0, 300, 200);
  Render(*v);
  const auto quads = SheetQuads(p.canvas, *v->Slice);
  ASSERT_EQ(quads.size(), 1u + 4);
  for (size_t i = 1; i < quads.size(); ++i) EXPECT_EQ(quads[i].color[0], PackedColor(Color::White));
}

TEST_F(Faux3d, KeysAndPlaybackWrap) {
  auto v = std::make_shared<UXFaux3dFrame>(SliceSheet(2, 4));
  auto strip = std::make_shared<UXFaux3dFrames>(v->Slice);
  int clicks = 0;
  v->Clicked = strip->Clicked = [&] { ++clicks; };
  for (const std::shared_ptr<UXControl>& c :
       {std::shared_ptr<UXControl>(v), std::shared_ptr<UXControl>(strip)}) {
    auto frame = [&] { return c == v ? v->currentFrame : strip->currentFrame; };
    p.Put(c, 0, 0, 300, 200);
    p.Focus(*c);
    p.Key(*c, mojo::EventType::KeyDown, mojo::Key::Left);
    EXPECT_EQ(frame(), 3);
    p.Key(*c, mojo::EventType::KeyDown, mojo::Key::Right);
    EXPECT_EQ(frame(), 0);
    p.Key(*c, mojo::EventType::KeyUp, mojo::Key::Right);  // key-down only
    p.Key(*c, mojo::EventType::KeyDown, mojo::Key::Space);
    EXPECT_EQ(frame(), 0);
    p.page->RemoveControl(c);
  }
  EXPECT_EQ(clicks, 4);

  mojo::ScopedManualClock clock;
  clock->AdvanceMillis(1);
  p.Put(v, 0, 0, 300, 200);
  v->CurrentFrame(3);
  v->Playing(true);
  Render(*v);  // due at once: wraps to 0
  EXPECT_EQ(v->currentFrame, 0);
  Render(*v);
  EXPECT_EQ(v->currentFrame, 0);  // waiting for the delay
  clock->AdvanceMillis(301);
  Render(*v);
  EXPECT_EQ(v->currentFrame, 1);
  EXPECT_EQ(clicks, 6);
}

// Playback goes on past the int millisecond count's end (24.8 days up) and its wrap (49.7
// days): each frame delay gives one step, before and after.
TEST_F(Faux3d, PlaybackGoesOnPastTheIntMillisecondCount) {
  auto v = std::make_shared<UXFaux3dFrame>(SliceSheet(2, 4));
  p.Put(v, 0, 0, 300, 200);
  for (const int64_t startMs : {int64_t(INT_MAX) - 500, (int64_t(1) << 32) - 500}) {
    SCOPED_TRACE(startMs);
    mojo::ScopedManualClock clock(startMs * 1000);
    v->NextFrameTime = 0;
    v->CurrentFrame(0);
    v->Playing(true);
    Render(*v);  // due at once
    ASSERT_EQ(v->currentFrame, 1);
    for (int step = 2; step <= 6; ++step) {
      clock->AdvanceMillis(v->FrameDelay);
      Render(*v);
      EXPECT_EQ(v->currentFrame, (step - 1) % 4) << "waits for the delay";
      clock->AdvanceMillis(1);
      Render(*v);
      EXPECT_EQ(v->currentFrame, step % 4);
    }
    v->Playing(false);
  }
}

// The run loop on a test clock, turned until `ms` have passed: each turn sleeps to the next
// timer or to the end, as the loop sleeps when nothing is asked of it.
void RunFor(mojo::AppInstance& app, int64_t ms) {
  const int64_t end = mojo::Microsecs() + ms * 1000;
  while (mojo::Microsecs() < end) app.Step(end - mojo::Microsecs());
}

// Playing on a page nothing else redraws: the viewer wakes the loop for every frame, with
// or without an author's Clicked that asks for a render, with the user's keys between the
// frames a frame each or all in one turn. Stopped, or unseen, it leaves the loop asleep;
// shown again it plays on.
TEST(Faux3dPlayback, WakesTheLoopForEachFrameOnlyWhilePlaying) {
  for (const bool clickedRenders : {false, true}) {
    for (const bool framed : {true, false}) {
      SCOPED_TRACE(std::string(clickedRenders ? "Clicked asks for a render" : "Clicked draws nothing") +
                   (framed ? ", a frame after each key" : ", the keys in one turn"));
      marrow_test::UiStage s;
      mojo::ScopedManualClock clock(1000 * 1000);
      auto v = s.Put(std::make_shared<UXFaux3dFrame>(SliceSheet(2, 4)), 0, 0, 300, 200);
      int clicks = 0;
      v->Clicked = [&clicks, clickedRenders, view = v.get()] {
        ++clicks;
        if (clickedRenders) view->RequestRender();
      };
      s.page->MakeKeyView();
      s.Focus(*v);
      marrow_test::SdlQueue q(s.window);
      RunFor(s.app, 100);  // the page as it first shows, then nothing to do
      const size_t timers = mojo::TimerQueue::Get().Count();

      v->Playing(true);
      RunFor(s.app, 1000);  // frames at 0, 301, 602 and 903 ms: due once the time is past
      EXPECT_EQ(clicks, 4);
      for (int i = 0; i < 3; ++i) {
        q.Tap(mojo::Key::Right);
        if (framed) q.Turn();
      }
      q.Turn();
      EXPECT_EQ(clicks, 7);
      RunFor(s.app, 2000);  // six more by 3 s
      EXPECT_EQ(clicks, 13);
      EXPECT_EQ(v->currentFrame, 13 % 4);

      v->Playing(false);
      EXPECT_EQ(mojo::TimerQueue::Get().Count(), timers);
      int renders = s.app.RenderCount();
      RunFor(s.app, 3000);
      EXPECT_EQ(clicks, 13);
      EXPECT_EQ(s.app.RenderCount(), renders) << "stopped, nothing wakes the loop";

      v->Visible(false);
      v->Playing(true);
      RunFor(s.app, 3000);
      EXPECT_EQ(clicks, 13);
      EXPECT_EQ(s.app.RenderCount(), renders) << "unseen, it asks for no frame";
      EXPECT_EQ(mojo::TimerQueue::Get().Count(), timers);

      v->Visible(true);
      s.app.RequestRender();  // shown as a tab switch shows it, with a frame
      RunFor(s.app, 1000);
      EXPECT_EQ(clicks, 17);
      v->Playing(false);
      EXPECT_EQ(marrow_test::SdlQueue::Waiting(), 0);
    }
  }
}

TEST_F(Faux3d, StripPressHoverAndTurn) {
  auto strip = std::make_shared<UXFaux3dFrames>(SliceSheet(2, 4));
  strip->TextFont(marrow_test::FixedFont(12));
  p.Put(strip, 0, 0, 400, 150);
  int clicks = 0;
  strip->Clicked = [&] { ++clicks; };
  p.Press(*p.page, 250, 50);
  EXPECT_EQ(strip->currentFrame, 2);
  EXPECT_EQ(clicks, 1);
  p.Release(*p.page, 250, 50);
  p.Press(*p.page, 399, 50);
  EXPECT_EQ(strip->currentFrame, 3);
  p.Release(*p.page, 399, 50);
  p.Move(*p.page, 130, 10);
  EXPECT_EQ(strip->HoverFrame, 1);
  EXPECT_TRUE(strip->Hover);

  const int angle = strip->Core.Angle;
  Render(*strip);
  EXPECT_EQ(strip->Core.Angle, angle + 1);
  EXPECT_FLOAT_EQ(strip->Core.Scale, 5);
  // Per frame a shadow and three copies of each slice.
  EXPECT_EQ(SheetQuads(p.canvas, *strip->Slice).size(), 4u * (2 + 2 * 3));
  const auto fills = marrow_test::Fills(p.canvas);
  EXPECT_EQ(fills[0].color, PackedColor(Color::DarkGrey));         // frame 0's label box
  EXPECT_EQ(fills[1].color, PackedColor(Color::UIBlue, 0.5f));     // hovered frame 1
  EXPECT_EQ(fills[3].color, PackedColor(Color::DarkGrey, 0.25f));  // behind the current frame 3
  EXPECT_FLOAT_EQ(fills[3].x, 50 + 360 - 48);
}

TEST_F(Faux3d, DragTurnsAndTurningBackResetsTheAnchor) {
  auto v = std::make_shared<UXFaux3dFrame>(SliceSheet(2, 1));
  p.Put(v, 0, 0, 300, 200);
  const int start = v->Core.Angle;
  p.Press(*p.page, 50, 100);
  EXPECT_EQ(v->AnchorX, 50);
  p.Move(*p.page, 150, 100);  // 100 px right: clamped to 80, -4 degrees
  EXPECT_EQ(v->Core.Angle, start - 4);
  p.Move(*p.page, 151, 100);
  EXPECT_EQ(v->Core.Angle, start - 8);
  p.Move(*p.page, 140, 100);  // back left past the last position: new anchor, no turn
  EXPECT_EQ(v->AnchorX, 140);
  EXPECT_EQ(v->Core.Angle, start - 8);
  p.Move(*p.page, 120, 100);  // 20 px left of it: +1 degree
  EXPECT_EQ(v->Core.Angle, start - 7);
  p.Release(*p.page, 120, 100);
  p.Move(*p.page, 200, 100);  // not held: no turn
  EXPECT_EQ(v->Core.Angle, start - 7);

  // Held, the drag follows the pointer off the viewer; a release out there ends it.
  p.Press(*p.page, 250, 100);
  p.Move(*p.page, 380, 100);  // past the right edge: 130 px, clamped to 80
  EXPECT_FALSE(v->Hover);
  EXPECT_EQ(v->Core.Angle, start - 11);
  p.Move(*p.page, 390, 280);  // below and right of it
  EXPECT_EQ(v->Core.Angle, start - 15);
  p.Move(*p.page, 360, 280);  // turned back out there: a new anchor
  EXPECT_EQ(v->AnchorX, 360);
  EXPECT_EQ(v->Core.Angle, start - 15);
  p.Release(*p.page, 360, 280);
  EXPECT_FALSE(v->MouseHeld);
  p.Move(*p.page, 100, 100);
  EXPECT_EQ(v->Core.Angle, start - 15);

  Render(*v);
  p.Mouse(*p.page, mojo::EventType::MouseWheel, 200, 100, 0, {0, 2});
  EXPECT_FLOAT_EQ(v->Core.Scale, 8);  // 10 less 2
  Render(*v);
  EXPECT_FLOAT_EQ(v->Core.Scale, 10);  // the render sets it again
}

}  // namespace

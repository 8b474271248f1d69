// What a frame costs GL: every room of the real world, drawn on the play screen with the
// real sheets, is at most six draws, as the canvases plan them and as GL counts them (the
// layers are composed at their size in two, the room layer and the sprite layer's shader, and
// the window draws the composed picture scaled in one).
#include <gtest/gtest.h>

#include "harness_support.h"
#include "platform/gl_canvas.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::HarnessOptions;

TEST(DrawCalls, EveryRoomOfThePlayScreenIsAtMostSixDraws) {
  GameHarness h{[] {
    HarnessOptions o;
    o.name = "drawcalls";
    o.realAssets = true;
    o.useSynth = false;
    return o;
  }()};
  MyWindow& w = h.Game();
  ASSERT_TRUE(w.Ready());
  ASSERT_TRUE(marrow_test::HasGL());
  w.GameInit(true);
  w.SetPage(PAGE_GAME);
  h.Tick(3);
  mojo::Canvas* canvases[] = {&h.W().WindowCanvas(), w.MainCanvas.get(), w.SpriteCanvas.get(),
                              w.ComposedCanvas.get()};
  int most = 0;
  const int rooms = marrow_test::ForEachRoom(w, [&](int x, int y) {
    w.Game.Progress.TimeLeft = 30000;
    for (mojo::Canvas* c : canvases) c->ResetCounters();
    const uint64_t before = mojo::GLDrawCalls();
    h.Render();
    int planned = 0;
    for (mojo::Canvas* c : canvases) planned += c->DrawCallCount();
    ASSERT_EQ(mojo::GLDrawCalls() - before, uint64_t(planned)) << x << "," << y;
    EXPECT_LE(planned, 6) << "room " << x << "," << y;
    most = std::max(most, planned);
  });
  EXPECT_GT(rooms, 100);
  EXPECT_GE(most, 3);  // the layers, the sprites and the window's copy were drawn at all
}

// Frame composition in real pixels: the screen rectangle inside the border, the sprite
// layer's colour-0 key, the two looks, and the border's flash and stripes.
#include <gtest/gtest.h>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::RGBA;

namespace {

constexpr uint32_t BLACK = 0x000000ff, RED = 0xcc0000ff, BRIGHT_RED = 0xff0000ff, GREEN = 0x00cc00ff,
                   WHITE = 0xffffffff, YELLOW = 0xcccc00ff;

// A harness on a page that draws nothing, so the test paints the layers itself.
struct Composition : ::testing::Test {
  GameHarness h{marrow_test::Named("composition")};
  MyWindow& w = h.Game();

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    w.Flow.CurrentPage = PAGE_HEADER;
    w.Game.Progress.BorderColor = 0;
    w.Game.Progress.Health = w.Game.Progress.LastHealth = 1000;
    h.W().capture = true;
  }
  // The main layer in palette colour `main`; the sprite layer black with a white 16 x 16 square at (0, 0).
  void Paint(int main) {
    w.MainCanvas->Color(w.Palette->GetRGBA(main));
    w.MainCanvas->DrawRect(0, 0, 256, 192);
    w.SpriteCanvas->Clear(mojo::Color(0, 0, 0, 1));
    w.SpriteCanvas->Color(mojo::Color(1, 1, 1, 1));
    w.SpriteCanvas->DrawRect(0, 0, 16, 16);
  }
  const mojo::Pixmap& Frame() {
    h.Render();
    EXPECT_TRUE(h.W().frame);
    static mojo::Pixmap empty(1, 1);
    return h.W().frame ? *h.W().frame : empty;
  }
};

}  // namespace

// At 856 x 640 the screen is the 696 x 560 rectangle at (80, 40); colour 0 on the sprite layer
// lets the main layer through.
TEST_F(Composition, ScreenRectangleAndColourZeroKey) {
  Paint(2);
  const mojo::Pixmap& pm = Frame();
  ASSERT_EQ(pm.Width(), 856);
  ASSERT_EQ(pm.Height(), 640);
  h.SaveFrame("composition");
  // Sprite square: 16 x 16 virtual pixels scale to 43.5 x 46.7 window pixels.
  EXPECT_EQ(RGBA(pm, 80, 40), WHITE);
  EXPECT_EQ(RGBA(pm, 80 + 42, 40 + 45), WHITE);
  EXPECT_EQ(RGBA(pm, 80 + 45, 40 + 10), RED);
  EXPECT_EQ(RGBA(pm, 400, 300), RED);
  EXPECT_EQ(RGBA(pm, 80 + 695, 40 + 559), RED);
  // No border: the clear colour around the screen.
  EXPECT_EQ(RGBA(pm, 79, 300), BLACK);
  EXPECT_EQ(RGBA(pm, 80 + 696, 300), BLACK);
  EXPECT_EQ(RGBA(pm, 400, 39), BLACK);
  EXPECT_EQ(RGBA(pm, 400, 40 + 560), BLACK);
  EXPECT_EQ(w.Flow.LastWidth, 856);
  EXPECT_EQ(w.Flow.LastHeight, 640);
}

// The 48K look draws the sprite layer's shape in the room's colour; the NEXT look as it is.
TEST_F(Composition, FortyEightKLookTintsTheSpriteLayer) {
  w.Flow.Gfx48K = true;
  w.Game.Room.RoomColor = 6;
  Paint(4);
  const mojo::Pixmap& pm = Frame();
  EXPECT_EQ(RGBA(pm, 90, 50), YELLOW);
  EXPECT_EQ(RGBA(pm, 400, 300), GREEN);
}

// A change of health flashes the border in colour 2 at once; without stripes it is one steady
// colour and dies out by the random rule.
TEST_F(Composition, HealthChangeFlashesTheBorder) {
  w.Game.Progress.BorderStripes = false;
  Paint(4);
  w.Game.Progress.Health = 990;
  h.Random().Push({0.5});  // 50 >= 2 * 5: the flash stays on
  const mojo::Pixmap& pm = Frame();
  EXPECT_EQ(RGBA(pm, 10, 10), RED);
  EXPECT_EQ(RGBA(pm, 845, 630), RED);
  EXPECT_EQ(RGBA(pm, 400, 300), GREEN);
  EXPECT_EQ(w.Game.Progress.BorderColor, 2);
  EXPECT_EQ(w.Game.Progress.LastHealth, 990);

  h.Random().Push({0.05});  // 5 < 10: this frame is the last with a border
  EXPECT_EQ(RGBA(Frame(), 10, 10), RED);
  EXPECT_EQ(w.Game.Progress.BorderColor, 0);
  EXPECT_EQ(RGBA(Frame(), 10, 10), BLACK);
}

// With stripes the border flickers between the colour and its bright twin, crossed by three
// black bars 50 pixels high at random heights.
TEST_F(Composition, LoadingStripes) {
  w.Game.Progress.BorderStripes = true;
  w.Game.Progress.BorderColor = 2;
  Paint(4);
  // bright?, three bar heights (fractions of the height), then the end draw.
  h.Random().Push({0.2, 100.0 / 640, 300.0 / 640, 500.0 / 640, 0.99});
  const mojo::Pixmap& pm = Frame();
  h.SaveFrame("stripes");
  EXPECT_EQ(RGBA(pm, 10, 10), BRIGHT_RED);
  EXPECT_EQ(RGBA(pm, 10, 120), BLACK);
  EXPECT_EQ(RGBA(pm, 10, 149), BLACK);
  EXPECT_EQ(RGBA(pm, 10, 151), BRIGHT_RED);
  EXPECT_EQ(RGBA(pm, 10, 520), BLACK);
  EXPECT_EQ(RGBA(pm, 400, 320), GREEN);  // the screen is drawn over the bars
  h.Random().Push({0.7, 0, 0, 0, 0.99});
  EXPECT_EQ(RGBA(Frame(), 10, 300), RED);
}

// Where the main layer is clear the window beneath shows through the screen rectangle, bars
// and all, pixel for pixel in the window's rows; the sprites are still drawn over it.
TEST_F(Composition, TheWindowShowsThroughWhereTheMainLayerIsClear) {
  w.Game.Progress.BorderStripes = true;
  w.Game.Progress.BorderColor = 2;
  Paint(4);
  w.MainCanvas->Clear(mojo::Color(0, 0, 0, 0));  // clear, but the right half
  w.MainCanvas->Color(w.Palette->GetRGBA(4));
  w.MainCanvas->DrawRect(128, 0, 128, 192);
  h.Random().Push({0.2, 100.0 / 640, 300.0 / 640, 500.0 / 640, 0.99});
  const mojo::Pixmap& pm = Frame();
  h.SaveFrame("showthrough");
  EXPECT_EQ(RGBA(pm, 90, 45), WHITE);  // a sprite over the border colour
  EXPECT_EQ(RGBA(pm, 200, 299), BRIGHT_RED);
  EXPECT_EQ(RGBA(pm, 200, 300), BLACK);  // a bar's first row, mid-texel
  EXPECT_EQ(RGBA(pm, 200, 349), BLACK);
  EXPECT_EQ(RGBA(pm, 200, 350), BRIGHT_RED);
  EXPECT_EQ(RGBA(pm, 600, 320), GREEN);
}

// The menu and the key setup as they are drawn: the menu's lines by state, its cursor bar and
// the slide-in, the QUIT spot, the key names of the key setup, and a redefinition that reaches
// the settings file.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "harness_support.h"
#include "layers_support.h"
#include "marrowfest/menutable.h"
#include "platform/filesystem.h"
#include "zindle/ux/ini.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::MainLayer;
using marrow_test::Named;
using marrow_test::ReadLine;
using marrow_test::Red;

namespace {

constexpr int MENU_ROWS[5] = {104, 120, 136, 152, 168};
constexpr int SETUP_ROWS[5] = {40, 56, 72, 88, 112};

// The menu's first frame (the logo and the plate are still out of sight) with no cursor bar.
std::vector<std::string> MenuLines(MyWindow& w, const std::vector<std::string>& expected) {
  w.SetPage(PAGE_MENU);
  w.Flow.MenuCursor = 5;
  w.DrawMenu();
  auto pm = MainLayer(w);
  std::vector<std::string> lines;
  for (size_t i = 0; i < 5; ++i)
    lines.push_back(pm ? ReadLine(*pm, 40, MENU_ROWS[i], 0.8f, 32, expected[i]) : "?");
  return lines;
}

}  // namespace

TEST(Menu, LinesByState) {
  struct Case {
    bool synth, gfx48, canContinue;
    int soundMode;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {true,
       false,
       false,
       2,
       {"1 GFX: SPECTRUM NEXT", "2 SOUND: SPECTRUM NEXT", "3 KEYBOARD SETUP", "", "0 START GAME"}},
      {true,
       true,
       true,
       0,
       {"1 GFX: SPECTRUM 48K", "2 SOUND: SPECTRUM 48K", "3 KEYBOARD SETUP", "4 CONTINUE", "0 START GAME"}},
      {true,
       false,
       true,
       1,
       {"1 GFX: SPECTRUM NEXT", "2 SOUND: SPECTRUM 128K", "3 KEYBOARD SETUP", "4 CONTINUE", "0 START GAME"}},
      {false, false, false, 2, {"1 GFX: SPECTRUM NEXT", "", "3 KEYBOARD SETUP", "", "0 START GAME"}},
  };
  for (const Case& c : cases) {
    GameHarness h(Named("menu", c.synth));
    MyWindow& w = h.Game();
    auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
    ASSERT_TRUE(w.Ready());
    w.Flow.Gfx48K = c.gfx48;
    w.Flow.CanContinue = c.canContinue;
    w.Flow.SoundMode = c.soundMode;
    EXPECT_EQ(MenuLines(w, c.lines), c.lines) << c.synth << c.gfx48 << c.canContinue << c.soundMode;
  }
}

// The bar lies under the cursor's line, in colour 2 for ten ticks, then in the colour the logo's
// last block left (11 at tick 10); the logo and the plate slide in over 100 frames.
TEST(Menu, CursorBarAndSlideIn) {
  GameHarness h(Named("menubar"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  w.Flow.SoundMode = 0;       // the sound line ends before the probe at x = 212
  w.SetPage(PAGE_MENU);
  for (int cursor = 0; cursor < 5; ++cursor) {
    w.Flow.MenuCursor = cursor;
    w.Flow.PageTicks = 0;
    w.DrawMenu();
    auto pm = MainLayer(w);
    ASSERT_TRUE(pm);
    for (int row = 0; row < 5; ++row)
      EXPECT_EQ(marrow_test::RGBA(*pm, 212, MENU_ROWS[row] + 4), row == cursor ? 0xcc0000ffu : 0x000000ffu)
          << cursor << " " << row;
  }
  w.Flow.PageTicks = 10;
  w.DrawMenu();
  auto pm = MainLayer(w);
  EXPECT_EQ(marrow_test::RGBA(*pm, 212, MENU_ROWS[4] + 4), 0xff00ffffu);

  w.SetPage(PAGE_MENU);
  for (int i = 0; i < 99; ++i) w.DrawMenu();
  EXPECT_EQ(w.Flow.MenuSlide, -1);
  w.DrawMenu();
  w.DrawMenu();
  EXPECT_EQ(w.Flow.MenuSlide, 0);
}

// Only in fullscreen: a black spot on the sprite layer and "QUIT" in white on the main layer,
// with the highlight glyph while the pointer is over it.
TEST(Menu, QuitSpotInFullscreen) {
  GameHarness h(Named("menuquit"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  w.SetPage(PAGE_MENU);
  w.DrawMenu();
  auto pm = MainLayer(w);
  EXPECT_NE(ReadLine(*pm, 12, 0, 1.0f, 4), "QUIT");
  w.Keys.InFullscreen = true;
  w.DrawMenu();
  pm = MainLayer(w);
  EXPECT_EQ(ReadLine(*pm, 12, 0, 1.0f, 4), "QUIT");
  EXPECT_EQ(Red(*pm, 4, 4), 29);
  EXPECT_EQ(Red(*marrow_test::SpriteLayer(w), 20, 4), 0);
}

// Every line names its key in upper case after its prefix; a code without a name shows the
// prefix alone.
TEST(KeySetup, NamesEveryKey) {
  GameHarness h(Named("keynames"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  w.SetPage(PAGE_CONTROLS);
  struct Case {
    int up, left, right, down, fire;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {210, 208, 207, 209, 32, {"1 %: UP", "2 $: LEFT", "3 ^: RIGHT", "4 &: DOWN", "5 FIRE: SPACE"}},
      {119, 97, 100, 115, 13, {"1 %: W", "2 $: A", "3 ^: D", "4 &: S", "5 FIRE: RET"}},
      {400, 1, 5, 27, 122, {"1 %: ", "2 $: ", "3 ^: ", "4 &: ESC", "5 FIRE: Z"}},
  };
  for (const Case& c : cases) {
    w.Keys.KeyUp = c.up, w.Keys.KeyLeft = c.left, w.Keys.KeyRight = c.right, w.Keys.KeyDown = c.down;
    w.Keys.KeyFire = c.fire;
    w.DrawControls();
    auto pm = MainLayer(w);
    ASSERT_TRUE(pm);
    std::vector<std::string> lines;
    for (int y : SETUP_ROWS) lines.push_back(ReadLine(*pm, 56, y, 1.0f));
    EXPECT_EQ(lines, c.lines) << c.up;
  }
  for (auto [x, y, text] :
       {std::tuple{73, 0, "KEYBOARD SETUP"}, std::tuple{56, 128, "  BACK: ESCAPE"},
        std::tuple{40, 148, "PRESS NUMBER, THEN KEY"}, std::tuple{48, 184, "ESCAPE TO GO TO MENU"}})
    EXPECT_EQ(ReadLine(*MainLayer(w), x, y, 0.8f, 32, text), text);
}

// The bar marks the slot waiting for a key; five keys after 1 redefine up, left, right, down
// and fire; Escape leaves with the slot still waiting; the bindings reach the settings file.
TEST(KeySetup, RedefinitionReachesTheSettingsFile) {
  GameHarness h(Named("redefine"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  w.SetPage(PAGE_MENU);
  h.Press('3');
  h.Press('3');
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_CONTROLS);
  h.Press('1');
  EXPECT_EQ(w.Input.RedefineSlot, 0);
  w.Flow.PageTicks = 0;
  w.DrawControls();
  auto pm = MainLayer(w);
  for (int slot = 0; slot < 5; ++slot)
    EXPECT_EQ(marrow_test::RGBA(*pm, 212, SETUP_ROWS[slot] + 4), slot == 0 ? 0xcc0000ffu : 0x000000ffu)
        << slot;

  for (int key : {int('w'), int('a'), int('d'), int('s'), 13}) h.Press(key);
  EXPECT_EQ(w.Input.RedefineSlot, -1);
  EXPECT_EQ(w.Keys.KeyUp, 'w');
  EXPECT_EQ(w.Keys.KeyLeft, 'a');
  EXPECT_EQ(w.Keys.KeyRight, 'd');
  EXPECT_EQ(w.Keys.KeyDown, 's');
  EXPECT_EQ(w.Keys.KeyFire, 13);

  h.Press('5');
  h.Press('4');  // a digit is a key like any other once a slot waits
  EXPECT_EQ(w.Keys.KeyFire, '4');
  h.Press('4');  // no slot waits: 4 picks the down slot
  EXPECT_EQ(w.Input.RedefineSlot, 3);
  h.Press(27);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  w.SetPage(PAGE_CONTROLS);
  EXPECT_EQ(w.Input.RedefineSlot, 3);  // still waiting
  h.Press(27);

  w.OnClose(&w);
  zindle::UXIni ini(mojo::DataDir() + "Marrowfest");
  ASSERT_TRUE(ini.Load());
  EXPECT_EQ(ini.GetInt("Keys", "Up", 0), 'w');
  EXPECT_EQ(ini.GetInt("Keys", "Left", 0), 'a');
  EXPECT_EQ(ini.GetInt("Keys", "Right", 0), 'd');
  EXPECT_EQ(ini.GetInt("Keys", "Down", 0), 's');
  EXPECT_EQ(ini.GetInt("Keys", "Fire1", 0), '4');
}

// Wherever the pointer picks a menu item or a key-setup slot, the bar then drawn lies under
// the pointer, and every line is picked from the rows of its text: the pointer's rows and the
// drawing read the same line. Every item can be chosen here (a synthesizer, a game to continue).
TEST(Menu, ThePointerPicksTheLineItsBarIsDrawnUnder) {
  GameHarness h(Named("menupointer"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  ASSERT_TRUE(w.Ready() && w.UseSynth());
  w.Flow.CanContinue = true;
  w.Flow.SoundMode = 0;  // the sound line ends before the probe at x = 212
  struct Case {
    int page;
    int* picked;
    size_t lines;
  };
  for (const Case& c : {Case{PAGE_MENU, &w.Flow.MenuCursor, MENU_ITEMS.size()},
                        Case{PAGE_CONTROLS, &w.Input.RedefineSlot, KEY_LINES.size()}}) {
    SCOPED_TRACE(c.page);
    w.SetPage(c.page);
    std::vector<int> rows(c.lines, 0);
    for (int sy = 0; sy < 192; ++sy) {
      *c.picked = -1;
      w.mouseX = 80 + (100 * (w.Width() - 160) + 255) / 256;
      w.mouseY = 40 + (sy * (w.Height() - 80) + 191) / 192;
      w.OnMouseMove();
      ASSERT_EQ(w.Input.MouseScreenY, sy);
      const int line = *c.picked;
      if (line < 0) continue;
      ASSERT_LT(size_t(line), c.lines) << sy;
      ++rows[size_t(line)];
      w.Flow.PageTicks = 0;  // the bar in colour 2
      if (c.page == PAGE_MENU) w.DrawMenu();
      else w.DrawControls();
      EXPECT_EQ(marrow_test::RGBA(*MainLayer(w), 212, sy), 0xcc0000ffu) << "row " << sy << ", line " << line;
    }
    for (size_t line = 0; line < c.lines; ++line) EXPECT_EQ(rows[line], 7) << "line " << line;
  }
}

// The tape-loading intro and the title: each stage by tick (border, tape tone, what the screen
// shows), the border stripes, the title picture's reveal in display-file order and then in
// colour, the hand-over to the menu, and the logo word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "harness_support.h"
#include "layers_support.h"
#include "platform/timer.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::MainLayer;
using marrow_test::Red;
using marrow_test::SynthOf;

namespace {

constexpr int KEEP = -1;
constexpr int NOTE_BEFORE = 1;  // set before each frame, so a stage that leaves the note shows it

struct Intro : ::testing::Test {
  GameHarness h{marrow_test::Named("intro")};
  MyWindow& w = h.Game();
  // The tests call the game's methods themselves, as its main thread: they hold its lock.
  audio::SynthLock hold = w.HoldSynth();
  mojo::Canvas& window = w.WindowCanvas();

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    ASSERT_TRUE(SynthOf(w));
    ASSERT_EQ(w.Flow.CurrentPage, PAGE_INTRO1);
  }
  void TearDown() override { window.DiscardBatch(); }

  uint32_t Packed(int colour) {
    mojo::Canvas& c = *w.SpriteCanvas;
    const mojo::Color old = c.Color();
    w.Ink(c, colour);
    const uint32_t p = c.PackedColor();
    c.Color(old);
    return p;
  }
  // The quads recorded on the window canvas: top, bottom and colour of each.
  struct Quad {
    float top, bottom;
    uint32_t colour;
  };
  std::vector<Quad> WindowQuads() {
    std::vector<Quad> quads;
    const auto& v = window.Vertices();
    for (const mojo::DrawOp& op : window.DrawOps()) {
      if (op.primSize != 4) continue;
      for (int q = 0; q < op.count; ++q) {
        const size_t i = size_t(op.firstVertex + 4 * q);
        float top = v[i].y, bottom = v[i].y;
        for (size_t k = 1; k < 4; ++k) top = std::min(top, v[i + k].y), bottom = std::max(bottom, v[i + k].y);
        quads.push_back({top, bottom, v[i].color});
      }
    }
    return quads;
  }
};

}  // namespace

// Each stage of the loading by PageTicks: the border it sets, the note it gives voice 0 and
// three points of the main layer (the fixture pictures are 8-pixel checkers of black and white,
// the loader stretched four times; colour 7 reads 204).
TEST_F(Intro, StagesOfTheLoadingByTick) {
  struct Case {
    int t;
    int border;                  // KEEP: the stage leaves BorderColor alone
    int note;                    // KEEP: no note set
    int at8_8, at40_8, at12_12;  // red at (8, 8), (40, 8), (12, 12); KEEP not checked
  };
  const Case cases[] = {
      {0, 7, KEEP, 0, 255, KEEP},        // the loader picture
      {79, 7, KEEP, 0, 255, KEEP},       // still the loader
      {80, 7, KEEP, 204, 204, 204},      // a plain screen
      {120, 5, 68, KEEP, KEEP, 255},     // the loading text over the plain screen
      {150, KEEP, 83, KEEP, KEEP, 255},  // pilot tone, stripes in the border
      {190, KEEP, 88, KEEP, KEEP, 255}, {215, 7, KEEP, 204, 204, 204},  // silence
      {240, 5, 68, 204, 204, 204},
  };
  for (const Case& c : cases) {
    w.Flow.PageTicks = c.t;
    w.Game.Progress.BorderColor = 3;
    w.Game.Progress.BorderStripes = true;
    SynthOf(w)->TorvoSetNote(0, NOTE_BEFORE);
    w.DrawIntro1(window);
    EXPECT_EQ(w.Game.Progress.BorderColor, c.border == KEEP ? 3 : c.border) << c.t;
    EXPECT_EQ(w.Game.Progress.BorderStripes, c.t >= 80) << c.t;  // only the first stage clears it
    EXPECT_EQ(SynthOf(w)->TorvoGetNote(0), c.note == KEEP ? NOTE_BEFORE : c.note) << c.t;
    auto pm = MainLayer(w);
    ASSERT_TRUE(pm);
    const int probes[3][3] = {{8, 8, c.at8_8}, {40, 8, c.at40_8}, {12, 12, c.at12_12}};
    for (const auto& p : probes) {
      if (p[2] != KEEP) {
        EXPECT_EQ(Red(*pm, p[0], p[1]), p[2]) << c.t << " at " << p[0] << "," << p[1];
      }
    }
    EXPECT_EQ(WindowQuads().empty(), c.t < 150 || (c.t >= 215 && c.t < 270)) << c.t;
    window.DiscardBatch();
  }
  EXPECT_EQ(w.Flow.TitleTicks, 0);  // the title has not begun
  w.Flow.PageTicks = 270;
  w.DrawIntro1(window);
  EXPECT_EQ(w.Flow.TitleTicks, 1);
}

// The stripes, on scripted draws: the window filled in the background colour, then bars from
// the top (or up to 15 pixels below it) to past the bottom edge.
TEST_F(Intro, PilotAndDataStripes) {
  h.Random().Push({0.9, 0.5, 0.5, 0.0, 0.0});  // start at 0; bar 20, gap 5; bar 18, gap 2
  w.DrawPilotStripes(window, 5, 2);
  std::vector<Quad> q = WindowQuads();
  ASSERT_GE(q.size(), 3u);
  EXPECT_EQ(q[0].colour, Packed(5));
  EXPECT_EQ(q[0].top, 0);
  EXPECT_EQ(q[0].bottom, 640);
  EXPECT_EQ(q[1].colour, Packed(2));
  EXPECT_EQ(q[1].top, 0);
  EXPECT_EQ(q[1].bottom, 20);
  EXPECT_EQ(q[2].top, 35);  // 0 + 2 x 20 - 5
  EXPECT_EQ(q[2].bottom, 53);
  for (size_t i = 1; i < q.size(); ++i) {
    EXPECT_GE(q[i].bottom - q[i].top, 18) << i;
    EXPECT_LE(q[i].bottom - q[i].top, 21) << i;
  }
  EXPECT_LE(q.back().top, 640);
  EXPECT_GT(q.back().top + 2 * (q.back().bottom - q.back().top), 640 - 8);
  window.DiscardBatch();

  // Start 12 down; m = 6; first bar 16; then a = 3, b = 5: the next bar of 12 at 12 + 5 + 12.
  h.Random().Push({0.1, 0.75, 0.5, 0.5, 0.25, 0.75});
  w.DrawDataStripes(window, 6, 1);
  q = WindowQuads();
  ASSERT_GE(q.size(), 3u);
  EXPECT_EQ(q[0].colour, Packed(6));
  EXPECT_EQ(q[1].colour, Packed(1));
  EXPECT_EQ(q[1].top, 12);
  EXPECT_EQ(q[1].bottom, 28);
  EXPECT_EQ(q[2].top, 29);
  EXPECT_EQ(q[2].bottom, 41);
  for (size_t i = 1; i < q.size(); ++i) {
    EXPECT_GE(q[i].bottom - q[i].top, 8) << i;  // 2 x 4 .. (m - 1) x 4
    EXPECT_LE(q[i].bottom - q[i].top, 32) << i;
  }
}

// The title arrives as black ink where the picture is bright, one pixel row per step in the
// display file's order (rows 0, 8, ..., 56, then 1), then in colour one character row a step.
TEST_F(Intro, TitleRevealInDisplayFileOrderThenColour) {
  w.Flow.TitleTicks = 200;  // the plain colour-7 screen before the reveal
  w.DrawTitleScreen(window);
  w.Flow.TitleTicks = 264;
  while (w.Flow.TitleTicks <= 264 + 13) w.DrawTitleScreen(window);  // o = 0 .. 8
  auto pm = MainLayer(w);
  ASSERT_TRUE(pm);
  // The fixture title is white where (x / 8 + y / 8) is odd.
  struct Probe {
    int x, y, red;
  };
  const Probe inked[] = {
      {8, 0, 0},    {0, 0, 204},  // row 0: ink on the bright square, the dark one untouched
      {0, 8, 0},    {8, 8, 204},  // row 8
      {8, 56, 204}, {0, 56, 0},   // row 56, the last of the first pass
      {8, 1, 0},                  // o = 8 is row 1
      {8, 2, 204},  {0, 9, 204},  // rows 2 and 9 are not reached yet
      {8, 64, 204},               // nor the second third
  };
  for (const Probe& p : inked) EXPECT_EQ(Red(*pm, p.x, p.y), p.red) << p.x << "," << p.y;

  w.Flow.TitleTicks = 264 + 96;  // o = 64: the first row of the second third
  w.DrawTitleScreen(window);
  pm = MainLayer(w);
  EXPECT_EQ(Red(*pm, 8, 64), 0);
  EXPECT_EQ(Red(*pm, 8, 65), 204);

  SynthOf(w)->TorvoSetNote(0, NOTE_BEFORE);
  w.Flow.TitleTicks = 552;  // o = 192: the first character row in the picture's colours
  w.DrawTitleScreen(window);
  EXPECT_EQ(SynthOf(w)->TorvoGetNote(0), 60);
  pm = MainLayer(w);
  EXPECT_EQ(Red(*pm, 8, 0), 255);
  EXPECT_EQ(Red(*pm, 0, 7), 0);
  EXPECT_EQ(Red(*pm, 8, 8), 204);  // the next character row still waits
  EXPECT_EQ(w.Flow.TitleTicks, 553);
}

// After the picture the window steps through colours 0 to 3, 25 frames each; frame 950 opens
// the menu with its tune.
TEST_F(Intro, TitleFadesAndOpensTheMenuAtFrame950) {
  const struct { int T, colour; } fills[] = {{850, 0}, {874, 0}, {875, 1}, {900, 2}, {949, 3}};
  for (const auto& f : fills) {
    w.Flow.TitleTicks = f.T;
    w.DrawTitleScreen(window);
    const std::vector<Quad> q = WindowQuads();
    ASSERT_EQ(q.size(), 1u) << f.T;
    EXPECT_EQ(q[0].colour, Packed(f.colour)) << f.T;
    EXPECT_EQ(w.Flow.CurrentPage, PAGE_INTRO1) << f.T;
    window.DiscardBatch();
  }
  w.Flow.TitleTicks = 950;
  w.DrawTitleScreen(window);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  EXPECT_TRUE(SynthOf(w)->Playing);
  EXPECT_EQ(SynthOf(w)->CurrentSection, 0);
  EXPECT_EQ(w.Flow.TitleTicks, 951);
}

TEST_F(Intro, EscapeLeavesTheLoadingForTheMenu) {
  h.Tick(100);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_INTRO1);
  h.Press(13);  // Return is no key of the intro
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_INTRO1);
  h.Press(27);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  EXPECT_EQ(w.Flow.MenuSlide, -100);
}

// Escape from any stage leaves voice 0 as the whole intro does at its hand-over to the menu:
// the tape's noise cleared (else every tune's track 0 hisses), the note of the title, released.
TEST_F(Intro, EscapeLeavesVoiceZeroAsTheWholeIntroDoes) {
  struct Left {
    int noise, note;
  };
  auto state = [&] { return Left{SynthOf(w)->GetTorvoNoise(0), SynthOf(w)->TorvoGetNote(0)}; };
  w.Flow.PageTicks = 270;
  w.Flow.TitleTicks = 949;
  w.DrawIntro1(window);
  w.DrawIntro1(window);  // frame 950: the menu
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  const Left whole = state();
  EXPECT_EQ(whole.noise, 0);

  const struct {
    int pageTicks, titleTicks;
  } stops[] = {{100, 0}, {200, 0}, {270, 70}, {270, 300}, {270, 560}};  // hiss at 200 and later
  for (const auto& at : stops) {
    SCOPED_TRACE(at.pageTicks + at.titleTicks);
    w.Flow.CurrentPage = PAGE_INTRO1;
    w.Flow.PageTicks = at.pageTicks;
    w.Flow.TitleTicks = at.titleTicks;
    SynthOf(w)->SetTorvoNoise(0, 0);
    w.DrawIntro1(window);
    EXPECT_EQ(SynthOf(w)->GetTorvoNoise(0) > 0, at.pageTicks >= 200);
    h.Press(27);
    ASSERT_EQ(w.Flow.CurrentPage, PAGE_MENU);
    EXPECT_EQ(state().noise, whole.noise);
    EXPECT_EQ(state().note, whole.note);
    EXPECT_FLOAT_EQ(SynthOf(w)->GetTorvoNoiseVal(0), 0.0f);  // what the menu tune's track 0 plays with
    window.DiscardBatch();
  }
}

// The reveal's tone lasts as long as the stage at any frame rate: at 36 drawn frames a second
// the stage's 586 frames take 16 s, longer than the game's held beep lasts at the title's
// note, and every frame of it sounds. The frames are the page routine on the recorded
// batches, the audio the clocked output as the clock moves a frame's time.
TEST(IntroTone, TheRevealSoundsToItsEndAtThirtySixFramesASecond) {
  marrow_test::HarnessOptions o = marrow_test::Named("revealtone");
  o.realAssets = true;
  GameHarness h(o);
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test draws the page itself, as the main thread does
  ASSERT_TRUE(w.Ready());
  ASSERT_TRUE(SynthOf(w));
  ASSERT_TRUE(w.SoundSlot(0));
  mojo::Canvas& window = h.W().WindowCanvas();
  constexpr int FRAME_SAMPLES = 44100 / 36;
  auto frame = [&] {
    h.Clock().Advance(1000000 / 36);
    while (mojo::TimerQueue::Get().FireDue() > 0) {}
    w.DrawIntro1(window);
    for (mojo::Canvas* c : {&window, w.MainCanvas.get(), w.SpriteCanvas.get()}) c->DiscardBatch();
    int peak = 0;
    for (int16_t v : SynthOf(w)->ClockedTail(FRAME_SAMPLES)) peak = std::max(peak, std::abs(int(v)));
    return peak;
  };
  w.Flow.PageTicks = 270;
  w.Flow.TitleTicks = 190;  // shortly before the tone starts
  int drawn = 0, silent = 0;
  while (w.Flow.TitleTicks < 850 && drawn < 2000) {
    const int peak = frame();
    ++drawn;
    if (w.Flow.TitleTicks > 265) silent += peak < 1000;
  }
  EXPECT_EQ(w.Flow.TitleTicks, 850);
  EXPECT_EQ(silent, 0) << "of " << drawn << " frames";
  // The stage's end releases it.
  int peak = 0;
  for (int i = 0; i < 10; ++i) peak = frame();
  EXPECT_LT(peak, 1000);
}

// The logo word at tick 0: the sines give y, the cosines y + 8; colours 6, 13, 12 and 3.
TEST_F(Intro, LogoWordAtTickZero) {
  mojo::Canvas& c = *w.MainCanvas;
  c.DiscardBatch();
  w.Flow.PageTicks = 0;
  w.DrawJuboText(c, 10, 20);
  const struct {
    float x, y, w, h;
    int colour;
  } want[] = {{62, 20, 48, 48, 6}, {110, 20, 16, 48, 13}, {130, 28, 48, 48, 12}, {170, 28, 48, 48, 3}};
  const auto& v = c.Vertices();
  ASSERT_EQ(v.size(), 16u);
  for (size_t b = 0; b < 4; ++b) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t k = 0; k < 4; ++k) {
      const mojo::Vertex2f& p = v[4 * b + k];
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    EXPECT_FLOAT_EQ(x0, want[b].x) << b;
    EXPECT_FLOAT_EQ(y0, want[b].y) << b;
    EXPECT_FLOAT_EQ(x1 - x0, want[b].w) << b;
    EXPECT_FLOAT_EQ(y1 - y0, want[b].h) << b;
    EXPECT_EQ(v[4 * b].color, Packed(want[b].colour)) << b;
  }
  c.DiscardBatch();
}

// The sound draws its hiss and noise from a generator of its own: the loading, which hisses
// from PageTicks 200 on, makes the same random draws with the synthesizer on as without it,
// tick by tick (the test's own draw after each tick, and the count the game made).
TEST(IntroDraws, TheGameDrawsTheSameNumbersWithSoundAsWithout) {
  struct Draws {
    std::vector<double> next;
    std::vector<size_t> made;
    bool sounded = false;
  };
  auto play = [](bool sound) {
    GameHarness h(marrow_test::Named(sound ? "draws-sound" : "draws-quiet", sound));
    Draws d;
    for (int tick = 0; tick < 320; ++tick) {
      h.Tick();
      d.made.push_back(h.Random().Used());
      d.next.push_back(mojo::Rnd());
      if (sound) d.sounded |= SynthOf(h.Game())->GetTorvoNoiseVal(0) > 0;
    }
    EXPECT_EQ(h.Game().Flow.CurrentPage, PAGE_INTRO1);
    return d;
  };
  const Draws quiet = play(false), sound = play(true);
  EXPECT_TRUE(sound.sounded);
  EXPECT_EQ(sound.made, quiet.made);
  EXPECT_EQ(sound.next, quiet.next);
}

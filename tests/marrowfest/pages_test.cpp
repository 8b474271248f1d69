// Page flow and music cues: the page table, the page graph's changes that this layer decides,
// the song section each page starts, the track mutes and the intro tune's hand-over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "duzozarer/sampledata/sampledata.h"
#include "harness_support.h"
#include "marrowfest/pagetable.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::HarnessOptions;
using marrow_test::Named;
using marrow_test::SynthOf;

TEST(PageTable, EveryIdHasItsRowAndOnlyEnteredPagesDraw) {
  const auto table = PageTable();
  ASSERT_EQ(table.size(), size_t(PAGE_COUNT) + 1);
  for (int id = 1; id <= PAGE_COUNT; ++id) {
    const PageRow& row = PageInfo(id);
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(&row, &table[size_t(id)]);
    EXPECT_EQ(row.routines[0] != nullptr, row.entered) << row.name;
  }
  EXPECT_STREQ(table[PAGE_CONTINUE].name, "PAGE_CONTINUE");
  EXPECT_EQ(PageInfo(0).routines[0], nullptr);
  EXPECT_EQ(PageInfo(99).id, 0);  // outside the table: the empty row
}

// Each entry: the section it starts (and that it plays), or no section playing. Every page of
// the table is entered; one not named here leaves the menu's tune playing, so a new page that
// starts or stops a tune fails here until it is named.
TEST(PageFlow, MusicCueOfEachPage) {
  GameHarness h(Named("cues"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  ASSERT_TRUE(SynthOf(w));
  struct Case {
    int page;
    int section;  // -1: nothing plays after the entry
  };
  const Case cases[] = {
      {PAGE_MENU, 0},     {PAGE_INFO, 1},      {PAGE_INTRO2, 2},    {PAGE_PINATA, 3},
      {PAGE_GOTRUNE, 4},  {PAGE_GAMEOVER3, 4}, {PAGE_GAMEOVER1, 5}, {PAGE_GAMEOVER2, 5},
      {PAGE_INTRO3, -1},  {PAGE_CONTINUE, -1}, {PAGE_FALLING, -1},  {PAGE_FALLING2, -1},
      {PAGE_CONTROLS, 0}, {PAGE_GAMEOVER, 0},  {PAGE_GAMEOVER4, 0}, {PAGE_GAME, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(PageInfo(c.page).id, c.page) << "case for a page outside the table";
  for (const PageRow& row : PageTable().subspan(1)) {
    int section = 0;
    for (const Case& c : cases)
      if (c.page == row.id) section = c.section;
    w.SetPage(PAGE_MENU);  // a tune is playing before each entry
    SynthOf(w)->CurrentSection = 0;
    w.SetPage(row.id);
    if (section < 0) {
      EXPECT_FALSE(SynthOf(w)->Playing) << row.name;
    } else {
      EXPECT_TRUE(SynthOf(w)->Playing) << row.name;
      EXPECT_EQ(SynthOf(w)->CurrentSection, section) << row.name;
      EXPECT_EQ(SynthOf(w)->SongBPM(), 62) << row.name;
    }
  }
  // The game page stops the tune, except the pinata's, which plays on into the game.
  w.SetPage(PAGE_INFO);
  w.SetPage(PAGE_GAME);
  EXPECT_FALSE(SynthOf(w)->Playing);
  w.SetPage(PAGE_PINATA);
  w.SetPage(PAGE_GAME);
  EXPECT_TRUE(SynthOf(w)->Playing);
  EXPECT_EQ(SynthOf(w)->CurrentSection, 3);
}

// The entry actions besides the cue.
TEST(PageFlow, EntryActions) {
  GameHarness h(Named("entries"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  ProgressState& p = w.Game.Progress;

  w.Flow.MenuCursor = 3;
  w.SetPage(PAGE_MENU);
  EXPECT_EQ(w.Flow.MenuCursor, 0);
  EXPECT_EQ(w.Flow.MenuSlide, -100);

  // Continue: fresh time and health, shown as the game page without its entry actions.
  w.Flow.CanContinue = false;
  p.TimeLeft = 5;
  p.Health = 3;
  p.BorderColor = 4;
  testing::internal::CaptureStdout();
  w.SetPage(PAGE_CONTINUE);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("setpage 38\n"), std::string::npos);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAME);
  EXPECT_FALSE(w.Flow.CanContinue);
  EXPECT_FLOAT_EQ(p.TimeLeft, 30710.0f);
  EXPECT_EQ(p.Health, 1000);
  EXPECT_EQ(p.LastHealth, 1000);
  EXPECT_EQ(p.BorderColor, 0);
  EXPECT_EQ(p.FallDepth, -1);
  EXPECT_EQ(p.PinataTicks, 0);  // the continue reset follows SetPage's own
  w.SetPage(PAGE_GAME);
  EXPECT_TRUE(w.Flow.CanContinue);

  // The rune's resting place on the altar by RuneTaken; another value keeps the last one.
  const int places[5][2] = {{60, 93}, {116, 110}, {156, 85}, {136, 65}, {75, 65}};
  for (int r = 0; r < 5; ++r) {
    p.RuneTaken = r;
    w.SetPage(PAGE_GOTRUNE2);
    EXPECT_EQ(p.RuneDrop, 130);
    EXPECT_EQ(p.RuneAltarX, places[r][0]);
    EXPECT_EQ(p.RuneAltarY, places[r][1]);
  }
  p.RuneTaken = 7;
  w.SetPage(PAGE_GOTRUNE2);
  EXPECT_EQ(p.RuneAltarX, 75);

  // A fall starts the fall sound on voice 0 with note 70.
  p.FallDepth = 50;
  w.SetPage(PAGE_FALLING);
  EXPECT_EQ(p.FallDepth, 0);
  EXPECT_EQ(SynthOf(w)->TorvoGetNote(0), 70);

  // The pinata room counts as a spent one from now on.
  w.Game.Room.MapX = 3;
  w.Game.Room.MapY = 9;
  w.SetPage(PAGE_PINATA);
  EXPECT_EQ(w.Game.MapCode(LAYER_WORLD, 3, 9), 167);

  w.Flow.PageTicks = 77;
  p.PinataTicks = 20;
  w.SetPage(PAGE_HEADER);  // never entered: no entry actions, the counters still reset
  EXPECT_EQ(w.Flow.PageTicks, 0);
  EXPECT_EQ(p.PinataTicks, -1);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_HEADER);
}

TEST(PageFlow, SoundModeSetsTheTrackMutes) {
  GameHarness h(Named("mutes"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  // Per mode: track 1, tracks 2 to 5, tracks 8 to 15; tracks 0, 6 and 7 stay as they are.
  const int want[4][3] = {{0, 1, 1}, {0, 0, 1}, {1, 1, 0}, {1, 0, 0}};
  for (int mode = 0; mode < 4; ++mode) {
    w.Flow.SoundMode = mode;
    w.SetMutes();
    for (int pattern : {0, 5}) {
      EXPECT_EQ(SynthOf(w)->GetTrackMute(pattern, 1), want[mode][0]) << mode;  // mode 3 keeps mode 2's
      for (int t = 2; t <= 5; ++t)
        EXPECT_EQ(SynthOf(w)->GetTrackMute(pattern, t), want[mode][1]) << mode << t;
      for (int t = 8; t <= 15; ++t)
        EXPECT_EQ(SynthOf(w)->GetTrackMute(pattern, t), want[mode][2]) << mode << t;
      for (int t : {0, 6, 7}) EXPECT_EQ(SynthOf(w)->GetTrackMute(pattern, t), 0) << mode << t;
    }
  }
}

// Changes of page that the flow itself decides, driven by ticks and frames.
TEST(PageFlow, PageGraphTimedChanges) {
  struct Case {
    int from;
    void (*prepare)(MyWindow&);
    int ticks;  // at most
    int to;
  };
  const Case cases[] = {
      {PAGE_INTRO1, [](MyWindow& w) { w.Flow.PageTicks = 270, w.Flow.TitleTicks = 940; }, 20, PAGE_MENU},
      {PAGE_FADEOUT, nullptr, 16 * 8 + 2, PAGE_INFO},
      {PAGE_INFO, nullptr, 1302, PAGE_INTRO3},
      {PAGE_GAMEOVER1, nullptr, 351, PAGE_GAMEOVER},
      {PAGE_GAMEOVER2, nullptr, 351, PAGE_GAMEOVER},
  };
  for (const Case& c : cases) {
    GameHarness h(Named("graph"));
    MyWindow& w = h.Game();
    auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
    w.SetPage(c.from);
    if (c.prepare) c.prepare(w);
    EXPECT_TRUE(h.TickUntilPage(c.to, c.ticks)) << PageInfo(c.from).name << " stays " << w.Flow.CurrentPage;
  }
}

// The fade: the routine list of a page stops once a routine has changed the page.
TEST(PageFlow, FadeoutHandsOverToTheStoryFromInsideTheFrame) {
  GameHarness h(Named("fade"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  w.SetPage(PAGE_FADEOUT);
  h.Tick(127);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_FADEOUT);
  h.Tick();
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_INFO);
  EXPECT_EQ(w.Flow.PageTicks, 0);
  EXPECT_EQ(SynthOf(w)->CurrentSection, 1);
}

// The intro tune hands over to play at its section's first step, also where no sound device
// opens (the song then keeps time by the clock); without a synthesizer, or with a section 2
// that cannot play, the page ends by itself after a tune's length.
TEST(PageFlow, IntroTuneHandsOverToTheGame) {
  struct Case {
    const char* name;
    bool useSynth, playable, noDevice;
  };
  for (const Case& c : {Case{"song", true, true, false}, Case{"no synth", false, true, false},
                        Case{"unplayable", true, false, false}, Case{"no sound device", true, true, true}}) {
    HarnessOptions o = Named("intro2");
    o.useSynth = c.useSynth;
    o.fixture.section2Playable = c.playable;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string oldDriver = driver ? driver : "";
    if (c.noDevice) {
      setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
      o.synthOutput = audio::SynthOutput::Device;
    }
    testing::internal::CaptureStdout();
    GameHarness h(o);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (c.noDevice) {
      driver ? setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
      EXPECT_NE(printed.find("error = -1"), std::string::npos) << printed;
      ASSERT_TRUE(SynthOf(h.Game()));
      EXPECT_EQ(SynthOf(h.Game())->Output(), audio::SynthOutput::Clocked);
    }
    MyWindow& w = h.Game();
    auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
    ASSERT_TRUE(w.Ready()) << c.name;
    EXPECT_FALSE(w.Flow.CanContinue);
    w.SetPage(PAGE_INTRO2);
    EXPECT_EQ(w.Flow.Intro2EndTicks >= 0, !(c.useSynth && c.playable)) << c.name;
    EXPECT_TRUE(h.TickUntilPage(PAGE_GAME, 60 * 12)) << c.name;
    EXPECT_EQ(w.Game.Progress.EventCode, 2) << c.name;
    EXPECT_TRUE(w.Flow.CanContinue) << c.name;
    if (SynthOf(w)) {
      EXPECT_FALSE(SynthOf(w)->Playing) << c.name;
    }
  }
}

TEST(PageFlow, SectionStepsOfOtherSectionsArePrinted) {
  GameHarness h(Named("sections"));
  MyWindow& w = h.Game();
  auto hold = w.HoldSynth();  // the test calls the game's methods itself, as its main thread
  w.SetPage(PAGE_MENU);
  testing::internal::CaptureStdout();
  w.OnSectionStep();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("new section:0\n"), std::string::npos);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
}

// The sound slots are the synthesizer's state: the game reads them through SynthOn(), so a
// read outside the synthesizer's lock fails its assert in debug builds.
TEST(PageFlow, SoundSlotsAreReadUnderTheSynthesizersLock) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HarnessOptions o = Named("soundslot");
  o.realAssets = true;  // the fixture set holds no samples
  GameHarness h(o);
  MyWindow& w = h.Game();
  {
    auto hold = w.HoldSynth();
    ASSERT_TRUE(SynthOf(w));
    ASSERT_TRUE(audio::sound[0] && audio::sound[0]->Data);
    for (int slot = 0; slot < 16; ++slot) {
      const auto& s = audio::sound[size_t(slot)];
      EXPECT_EQ(w.SoundSlot(slot), s ? s->Data : nullptr) << slot;
    }
    EXPECT_EQ(w.SoundSlot(-1), nullptr);
    EXPECT_EQ(w.SoundSlot(16), nullptr);
  }
  EXPECT_DEBUG_DEATH(w.SoundSlot(0), "LockHeld");
}

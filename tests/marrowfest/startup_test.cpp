// Start-up and the game window: what a missing asset does, the sound-less road, the tick, the
// window events and the remembered window size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "harness_support.h"
#include "platform/filesystem.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "support/scoped_env.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::HarnessOptions;
using marrow_test::Named;
using marrow_test::SynthOf;

TEST(Startup, BuildsTheGameAndShowsTheFirstIntroPage) {
  testing::internal::CaptureStdout();
  GameHarness h(Named("startup"));
  const std::string out = testing::internal::GetCapturedStdout();
  MyWindow& w = h.Game();
  ASSERT_TRUE(w.Ready()) << out;
  EXPECT_EQ(w.Title(), "Marrowfest V1.03");
  EXPECT_EQ(w.WindowWidth(), 856);
  EXPECT_EQ(w.WindowHeight(), 640);
  EXPECT_NE(out.find("setpage 2\n"), std::string::npos);
  EXPECT_NE(out.find("load ini:" + mojo::DataDir() + "Marrowfest"), std::string::npos);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_INTRO1);
  ASSERT_TRUE(SynthOf(w));
  EXPECT_TRUE(SynthOf(w)->OnSectionStep);
  EXPECT_EQ(w.Keys.KeyFire, 32);  // no settings file: fire is the space bar
  EXPECT_EQ(w.Game.Sprites.HeroSlot, 0);

  // The tick: ticks and elapsed time since the window was made, a frame per tick.
  const int64_t start = w.Flow.StartMs;
  const int framesBefore = h.W().frames;
  h.Tick(60);
  EXPECT_EQ(w.Flow.PageTicks, 60);
  EXPECT_NEAR(double(w.Flow.ElapsedMs), double(mojo::Millisecs() - start), 1.0);
  EXPECT_NEAR(double(w.Flow.ElapsedMs), 1000.0, 20.0);
  EXPECT_EQ(h.W().frames - framesBefore, 60);
}

// Every required file that is missing stops the start with its name; the window is not ready
// and has no timer running.
TEST(Startup, MissingRequiredAssetIsNamed) {
  for (const char* file : {"title.png", "loadtext.png", "spectrum8x8_font.png", "finish16x16_font.png",
                           "spectrum48.zt5palette", "map.zt5map"}) {
    HarnessOptions o = Named("missing");
    o.fixture.omit = {file};
    testing::internal::CaptureStdout();
    GameHarness h(o);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(h.Game().Ready()) << file;
    EXPECT_NE(out.find("cannot start: missing or unreadable asset " + std::string(file)), std::string::npos)
        << out;
    EXPECT_FALSE(h.Game().UpdateTimer) << file;
    h.Tick(2);  // an unready window draws nothing and does not crash
  }
}

TEST(Startup, MissingShadersAreReportedAndTheGameRuns) {
  HarnessOptions o = Named("noshader");
  o.fixture.shaders = false;
  testing::internal::CaptureStdout();
  GameHarness h(o);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(h.Game().Ready());
  EXPECT_NE(out.find("shader2 error"), std::string::npos);
  EXPECT_NE(out.find("shader3 error"), std::string::npos);
  h.Tick(3);
}

// A missing sound set or song, or the switch off: no synthesizer, every sound step skipped.
TEST(Startup, WithoutSoundTheGameRunsSilent) {
  struct Case {
    const char* name;
    bool useSynth, soundSet, song;
    const char* says;
  };
  const Case cases[] = {
      {"switch off", false, true, true, nullptr},
      {"no sound set", true, false, true, "no sound: sounds3.in could not be loaded"},
      {"no song", true, true, false, "no sound: tunes2.rs could not be loaded"},
  };
  for (const Case& c : cases) {
    HarnessOptions o = Named("silent");
    o.useSynth = c.useSynth;
    o.fixture.soundSet = c.soundSet;
    o.fixture.song = c.song;
    testing::internal::CaptureStdout();
    GameHarness h(o);
    const std::string out = testing::internal::GetCapturedStdout();
    MyWindow& w = h.Game();
    ASSERT_TRUE(w.Ready()) << c.name;
    EXPECT_FALSE(SynthOf(w)) << c.name;
    EXPECT_FALSE(w.UseSynth()) << c.name;
    if (c.says) {
      EXPECT_NE(out.find(c.says), std::string::npos) << c.name << out;
    }
    EXPECT_EQ(out.find("Audio Open"), std::string::npos) << c.name;
    for (int page : {PAGE_MENU, PAGE_INFO, PAGE_FALLING, PAGE_GAMEOVER1, PAGE_PINATA, PAGE_GAME})
      w.SetPage(page);
    h.Tick(2);
  }
}

TEST(Startup, KeyTimerMovesTheKeyOnlyInTheKeyRoom) {
  GameHarness h(Named("keytimer"));
  MyWindow& w = h.Game();
  w.Flow.CurrentPage = PAGE_GAME;
  ProgressState& p = w.Game.Progress;
  // Exactly 35 decays; above 35 it waits for a room of kind 184, then moves by Int(Rnd(5)).
  p.KeyTimer = 35;
  w.OnUpdate60();
  EXPECT_FLOAT_EQ(p.KeyTimer, 34.8f);
  p.KeyTimer = 36;
  w.Game.Room.RoomKind = 100;
  w.OnUpdate60();
  EXPECT_FLOAT_EQ(p.KeyTimer, 36);
  w.Game.Room.RoomKind = 184;
  h.Random().Push({0.7});  // Int(3.5) = 3: room (14, 15)
  w.OnUpdate60();
  EXPECT_FLOAT_EQ(p.KeyTimer, -1);
  EXPECT_EQ(p.KeyRoomX, 14);
  EXPECT_EQ(p.KeyRoomY, 15);
  w.OnUpdate60();
  EXPECT_FLOAT_EQ(p.KeyTimer, -1);
}

// The remembered windowed frame follows the window both ways, never below the minimum size;
// a fullscreen frame only marks fullscreen.
TEST(Startup, OnWindowSizeRemembersTheWindowedFrame) {
  GameHarness h(Named("windowsize"));
  MyWindow& w = h.Game();
  struct Case {
    mojo::Recti frame;
    bool fullscreen;
    int x, y, width, height;
  };
  const int dw = w.DesktopWidth(), dh = w.DesktopHeight();
  const Case cases[] = {
      {{60, 70, 60 + 1000, 70 + 700}, false, 60, 70, 1000, 700},  // larger: followed
      {{0, 0, dw, dh}, true, 60, 70, 1000, 700},                  // fullscreen: kept
      {{10, 20, 10 + 900, 20 + 650}, false, 10, 20, 900, 650},    // back and smaller
      {{5, 6, 5 + 400, 6 + 300}, false, 5, 6, 856, 640},          // below the minimum
  };
  for (const Case& c : cases) {
    w.Frame(c.frame);
    w.OnWindowSize(&w);
    EXPECT_EQ(w.Keys.InFullscreen, c.fullscreen);
    EXPECT_EQ(w.Keys.WindowedX, c.x);
    EXPECT_EQ(w.Keys.WindowedY, c.y);
    EXPECT_EQ(w.Keys.WindowedWidth, c.width);
    EXPECT_EQ(w.Keys.WindowedHeight, c.height);
  }
}

// Closing the window, and SIGINT, SIGTERM or SIGHUP (which arrive as a close), save the
// settings and quit with the audio output's line (the harness's clocked output: no device).
TEST(Startup, CloseAndSignalsSaveTheSettingsAndQuit) {
  for (int how : {0, SIGINT, SIGTERM, SIGHUP}) {
    GameHarness h(Named("close"));
    MyWindow& w = h.Game();
    h.Tick(30);
    const std::string ini = mojo::DataDir() + "Marrowfest.ini";
    EXPECT_FALSE(std::filesystem::exists(ini));
    testing::internal::CaptureStdout();
    if (how == 0) {
      marrow_test::TestApp().DispatchWindow(&w, mojo::EventType::WindowClose);
    } else {
      std::raise(how);
      marrow_test::TestApp().Step(0);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(marrow_test::TestApp().Terminated()) << how;
    EXPECT_NE(out.find("audio output: silent, no sound device\n"), std::string::npos) << how << out;
    ASSERT_TRUE(std::filesystem::exists(ini)) << how;
    const std::string text = mojo::LoadString(ini);
    for (const char* section : {"[Version]", "[DesktopWindow]", "[Window]", "[Keys]"})
      EXPECT_NE(text.find(section), std::string::npos) << section;
    EXPECT_NE(text.find("Current=V1.03"), std::string::npos);
    EXPECT_NE(text.find("Fire1=32"), std::string::npos);
  }
}

// Where no display can be opened and no video driver was chosen, the game ends with its
// message rather than run unseen; a chosen driver (the tests' off-screen one) runs it.
TEST(StartupDeathTest, WithoutADisplayTheGameDoesNotStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(2, 1);  // what it prints, where the death test reads
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
        mojo::Timer ran(1000.0, [] { std::_Exit(9); });  // the loop turned: the game runs unseen
        std::exit(my2dApp::Main());
      },
      testing::ExitedWithCode(1), "cannot start: no display found");
}

// The exit line counts drawn frames, 60 Hz ticks and the longest gap between two frames on
// the platform clock. Frames of 50 ms still tick 60 times a second; a long stall does not
// replay its ticks.
TEST(Startup, ExitLineReportsTheFramesTicksAndSlowestFrame) {
  GameHarness h(marrow_test::Named("pace", false));
  MyWindow& w = h.Game();
  h.Tick(10);
  auto turn = [&](int64_t micros) {
    h.Clock().Advance(micros);
    marrow_test::TestApp().Step(0);
  };
  const int64_t ticks0 = w.Stats.Ticks(), frames0 = w.Stats.Frames();
  for (int i = 0; i < 60; ++i) turn(50000);
  EXPECT_NEAR(w.Stats.Ticks() - ticks0, 180, 1);  // 3 s
  EXPECT_EQ(w.Stats.Frames() - frames0, 60);
  turn(120000);
  EXPECT_EQ(w.Stats.SlowestMicros(), 120000);
  const int64_t ticks1 = w.Stats.Ticks();
  turn(10000000);
  EXPECT_EQ(w.Stats.Ticks() - ticks1, 15);  // a quarter second's worth
  EXPECT_EQ(w.Stats.Frames(), h.W().frames);

  testing::internal::CaptureStdout();
  marrow_test::TestApp().DispatchWindow(&w, mojo::EventType::WindowClose);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string line = "frames: " + mojo::Str(w.Stats.Frames()) +
                           ", ticks: " + mojo::Str(w.Stats.Ticks()) + ", slowest frame: 10000 ms\n";
  EXPECT_NE(out.find("audio output: none\n" + line), std::string::npos) << out;
}

// Underruns are buffers a device asked for and got silence: where no device opened, the
// clocked output's silences during a stall are no underruns to anyone, and the line says
// the output was silent.
TEST(Startup, TheExitLineCountsUnderrunsOnlyOfADevice) {
  {
    HarnessOptions o = Named("no device");
    o.synthOutput = audio::SynthOutput::Device;
    testing::internal::CaptureStdout();
    std::optional<GameHarness> h;
    {
      marrow_test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
      h.emplace(o);
    }
    testing::internal::GetCapturedStdout();
    MyWindow& w = h->Game();
    ASSERT_TRUE(SynthOf(w));
    ASSERT_EQ(SynthOf(w)->Output(), audio::SynthOutput::Clocked);
    h->Tick(30);
    h->Clock().Advance(1000000);  // a stall: the clocked output plays on without data
    marrow_test::TestApp().Step(0);
    EXPECT_GT(SynthOf(w)->Underruns(), 0u);
    testing::internal::CaptureStdout();
    marrow_test::TestApp().DispatchWindow(&w, mojo::EventType::WindowClose);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("audio output: silent, no sound device\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("underruns"), std::string::npos) << out;
  }
  // A device that opened (SDL's dummy driver) reports the buffers it played as silence.
  marrow_test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  testing::internal::CaptureStdout();
  audio::Synth device(0, audio::SynthOutput::Device);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(device.Output(), audio::SynthOutput::Device);
  device.Ring.Underruns = 5;  // no data has flowed, so the callback counts none of its own
  EXPECT_EQ(AudioExitLine(&device), "audio underruns: 5");
  audio::Synth offline(0, audio::SynthOutput::None);
  EXPECT_EQ(AudioExitLine(&offline), "audio output: none");
  EXPECT_EQ(AudioExitLine(nullptr), "audio output: none");
}

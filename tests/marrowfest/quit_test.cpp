// Quitting while the music plays, as the program does it: the loop returns, the window goes
// with the synthesizer and its producer thread, then exit tears the statics down; and losing
// the display, which ends the process from where the X library found it gone. Each case runs
// in a child process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "duzozarer/synth/synth.h"
#include "marrowfest/mywindow.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "support/app.h"
#include "support/desktop.h"
#include "support/scratch.h"

namespace {

// The real game on the system clock and the audio device (SDL's dummy driver in tests),
// quit by a signal once the producer mixes. A timer held by a static, like a focused text
// field's caret held by a static page, leaves the queue only when exit destroys it.
void PlayAndQuitBySignal() {
  const std::string home = marrow_test::ScratchDir("quit") + "/";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  mojo::AppInstance& app = marrow_test::TestApp();
  static std::unique_ptr<mojo::Timer> caret = std::make_unique<mojo::Timer>(4.0, [] {});
  bool mixed = false;
  {
    my2dApp::MyWindow window;
    if (!window.Ready() || !window.UseSynth()) std::exit(2);
    mojo::Timer quit(20.0, [&] {
      const audio::Synth* synth = window.Engine();
      if (mixed || !synth->ProducerRunning() || synth->Ring.Queued() == 0) return;
      mixed = true;
      std::raise(SIGTERM);
    });
    app.Run();
  }
  if (!mixed || mojo::ClockClient::Count() != 0) std::exit(3);
}

// The real game on an X display and the audio device, its X server stopped once the producer
// mixes: the game ends from inside the X library's fatal path, in order, its settings saved.
[[noreturn]] void PlayAndLoseTheDisplay() {
  dup2(2, 1);  // what it prints, where the death test reads
  pid_t server = 0;
  const std::string display = marrow_test::StartXServer(server);
  if (display.empty()) std::exit(2);
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const std::string home = marrow_test::ScratchDir("lostdisplay") + "/";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  mojo::AppInstance& app = marrow_test::TestApp();
  my2dApp::MyWindow window;
  if (!window.Ready() || !window.UseSynth()) std::exit(3);
  bool stopped = false;
  mojo::Timer stop(20.0, [&] {
    const audio::Synth* synth = window.Engine();
    if (stopped || !synth->ProducerRunning() || synth->Ring.Queued() == 0) return;
    stopped = true;
    kill(server, SIGTERM);
  });
  app.Run();
  std::exit(4);  // the loop ran on without its display
}

}  // namespace

TEST(QuitDeathTest, ALostDisplayEndsTheGameInOrder) {
  if (!marrow_test::OnPath("Xvfb")) GTEST_SKIP() << "needs Xvfb";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path home = marrow_test::ScratchDir("lostdisplay");
  std::filesystem::remove_all(home / "Library");
  EXPECT_EXIT(PlayAndLoseTheDisplay(), testing::ExitedWithCode(mojo::AppInstance::DISPLAY_LOST_STATUS),
              "AppInstance: the display :[0-9]+ was lost, ending\n$");
  EXPECT_TRUE(std::filesystem::exists(home / "Library/Preferences/Marrowfest.ini"));
}

TEST(QuitDeathTest, QuittingDuringMusicUnwindsBeforeExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        PlayAndQuitBySignal();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// The rule the unwinding keeps is checked where it would be broken: exit while a producer
// mixes aborts.
TEST(QuitDeathTest, ExitWhileTheProducerMixesAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static audio::Synth synth(2, audio::SynthOutput::Device);
        // The audio timer starts the producer; it runs once it has mixed, however long a
        // loaded machine takes (without a producer the timer fills the ring itself).
        while (synth.Ring.Queued() == 0) {
          mojo::Sleep(0.001);
          mojo::TimerQueue::Get().FireDue();
        }
        if (!synth.ProducerRunning() || synth.Ring.Queued() == 0) std::exit(2);  // nothing checked: fails
        std::exit(0);
      },
      testing::KilledBySignal(SIGABRT), "");
}

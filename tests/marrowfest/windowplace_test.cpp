// The window's place across starts under a window manager that frames windows (openbox on
// an Xvfb of the test's own): the place saved at close is the one the window comes back to,
// closed by the window manager or by a signal, after a move by the window manager too. The
// game runs in a child process, on the X display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "marrowfest/mywindow.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "support/app.h"
#include "support/desktop.h"
#include "support/scratch.h"

namespace {

// Set in the parent for the child, which runs the test body again: the display to use.
constexpr const char* DESKTOP_ENV = "MARROW_TEST_WM_DISPLAY";

[[noreturn]] void Fail(int code, const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(code);
}

// xdotool on the game's window, found by its title.
bool OnGameWindow(const std::string& command) {
  const std::string line =
      "xdotool search --sync --onlyvisible --name '^Marrowfest V' " + command + " >/dev/null";
  return std::system(line.c_str()) == 0;
}

// Turns the loop until fn says so; the child's alarm ends a wait that never does.
void TurnUntil(const std::function<bool()>& fn) {
  mojo::AppInstance& app = marrow_test::TestApp();
  while (!fn()) app.Step(10000);
}

// A few turns, for the window manager's answers to what the last step asked.
void Settle() {
  for (int i = 0; i < 30; ++i) marrow_test::TestApp().Step(10000);
}

struct Close {
  const char* how;
  int signal;      // 0: the window manager's close (Alt+F4)
  bool moveFirst;  // the window manager moves the window before the close
};

[[noreturn]] void StartMoveCloseAndStartAgain(const std::string& display) {
  alarm(600);  // never hangs: a wait that never ends kills the child
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const std::string home = marrow_test::ScratchDir("wmplace") + "/";
  std::filesystem::create_directories(home + "Library/Preferences");
  setenv("HOME", home.c_str(), 1);
  const std::string ini = mojo::DataDir() + "Marrowfest.ini";
  std::ofstream(ini) << "[Version]\rCurrent=V1.03\r[Window]\rX=300\rY=50\rWidth=856\rHeight=640\r";
  mojo::AppInstance& app = marrow_test::TestApp();

  const Close closes[] = {
      {"window manager", 0, false}, {"SIGINT", SIGINT, false},   {"SIGHUP", SIGHUP, true},
      {"window manager", 0, false}, {"SIGTERM", SIGTERM, false},
  };
  mojo::Vec2i want(300, 50);
  for (const Close& c : closes) {
    my2dApp::GameOptions options;
    options.useSynth = false;
    {
      my2dApp::MyWindow window(options);
      if (!window.Ready()) Fail(2, "the game did not start");
      Settle();
      const mojo::Vec2i at = window.WindowXY();
      if (at != want)
        Fail(3, std::string("before the ") + c.how + " close the window is at " + std::to_string(at.x) +
                    ", " + std::to_string(at.y) + ", left at " + std::to_string(want.x) + ", " +
                    std::to_string(want.y));
      if (c.moveFirst) {
        if (!OnGameWindow("windowmove 200 120")) Fail(4, "xdotool windowmove failed");
        TurnUntil([&] { return window.WindowXY() != at; });
        Settle();
        want = window.WindowXY();
      }
      if (c.signal) {
        std::raise(c.signal);
      } else if (!OnGameWindow("windowactivate --sync key --clearmodifiers alt+F4")) {
        Fail(5, "xdotool key failed");
      }
      TurnUntil([&] { return app.Terminated(); });
    }
    app.Resume();
  }
  std::exit(0);
}

}  // namespace

TEST(WindowPlaceDeathTest, TheWindowComesBackWhereItWasLeft) {
  std::string display;
  std::unique_ptr<marrow_test::Desktop> desktop;
  if (const char* given = std::getenv(DESKTOP_ENV)) {
    display = given;  // the child: the parent's desktop
  } else {
    if (!marrow_test::OnPath("xdotool")) GTEST_SKIP() << "needs xdotool";
    desktop = std::make_unique<marrow_test::Desktop>(true);
    if (!desktop->Ok()) GTEST_SKIP() << "needs a desktop with a window manager: " << desktop->Why();
    display = desktop->Display();
    setenv(DESKTOP_ENV, display.c_str(), 1);
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartMoveCloseAndStartAgain(display), testing::ExitedWithCode(0), "");
  unsetenv(DESKTOP_ENV);
}

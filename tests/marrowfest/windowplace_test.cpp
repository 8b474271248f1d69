// The window's place across starts under a window manager that frames windows (openbox on
// an Xvfb of the test's own): the place saved at close is the one the window comes back to,
// closed by the window manager or by a signal, after a move by the window manager too. The
// game runs in a child process, on the X display.
#include <gtest/gtest.h>
#include <sys/prctl.h>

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

// Turns the loop until fn says so.
void TurnUntil(const std::function<bool()>& fn) {
  mojo::AppInstance& app = marrow_test::TestApp();
  while (!fn()) app.Step(10000);
}

// A few turns, for the window manager's answers to what the last step asked.
void Settle() {
  for (int i = 0; i < 30; ++i) marrow_test::TestApp().Step(10000);
}

// The child on the parent's desktop, with a home of its own whose settings place the window
// at 300, 50; the settings file's path. No clock bounds it (a machine that gives the child
// little time makes it slow, not wrong): a wait that never ends is the test's timeout's, and
// the child goes with the test that waits for it.
std::string EnterDesktop(const std::string& display, const std::string& group) {
  const pid_t test = getppid();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != test) std::exit(1);  // the test ended before the line above
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const std::string home = marrow_test::ScratchDir(group) + "/";
  std::filesystem::create_directories(home + "Library/Preferences");
  setenv("HOME", home.c_str(), 1);
  const std::string ini = mojo::DataDir() + "Marrowfest.ini";
  std::ofstream(ini) << "[Version]\rCurrent=V1.03\r[Window]\rX=300\rY=50\rWidth=856\rHeight=640\r";
  return ini;
}

struct Close {
  const char* how;
  int signal;      // 0: the window manager's close (Alt+F4)
  bool moveFirst;  // the window manager moves the window before the close
};

[[noreturn]] void StartMoveCloseAndStartAgain(const std::string& display) {
  EnterDesktop(display, "wmplace");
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

// A click on the menu's fullscreen spot, as a player gives it: the pointer moves there first.
bool ClickFullscreenSpot(const my2dApp::MyWindow& window) {
  const int x = 80 + (window.Width() - 160) * 226 / 256, y = 40 + (window.Height() - 80) * 4 / 192;
  return OnGameWindow("mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

std::string SavedSettings() {
  std::string text;
  std::getline(std::ifstream(mojo::DataDir() + "Marrowfest.ini"), text, '\0');
  return text;
}

// Dragged, then fullscreen and back by the menu's spot and by the window manager's key: the
// window comes back where it was dragged, each time at the first click; another client
// destroying it while fullscreen ends the game in order, saved; the next start puts it
// there again. A place saved on a larger display comes back on this one.
[[noreturn]] void DragFullscreenAndCloseFromOutside(const std::string& display) {
  const std::string ini = EnterDesktop(display, "wmfullscreen");
  mojo::AppInstance& app = marrow_test::TestApp();
  my2dApp::GameOptions options;
  options.useSynth = false;
  mojo::Vec2i want;
  {
    my2dApp::MyWindow window(options);
    if (!window.Ready()) Fail(2, "the game did not start");
    window.SetPage(my2dApp::PAGE_MENU);
    Settle();
    const mojo::Vec2i start = window.WindowXY();
    if (!OnGameWindow("windowmove %1 150 100")) Fail(4, "xdotool windowmove failed");
    TurnUntil([&] { return window.WindowXY() != start; });
    Settle();
    want = window.WindowXY();
    auto spot = [&] { return ClickFullscreenSpot(window); };
    auto key = [] { return OnGameWindow("windowactivate --sync key --clearmodifiers super+F11"); };
    struct Way {
      const char* name;
      std::function<bool()> in, out;
    };
    const Way ways[] = {{"the menu's spot", spot, spot},
                        {"the window manager's key, out by the spot", key, spot},
                        {"the menu's spot, out by the window manager's key", spot, key}};
    for (const Way& way : ways) {
      if (!way.in()) Fail(5, std::string("xdotool failed for ") + way.name);
      TurnUntil([&] { return window.IsFullscreen(); });
      Settle();
      if (!way.out()) Fail(5, std::string("xdotool failed for ") + way.name);
      TurnUntil([&] { return !window.IsFullscreen(); });
      Settle();
      if (window.WindowXY() != want || window.Keys.WindowedX != want.x || window.Keys.WindowedY != want.y ||
          window.Keys.InFullscreen || window.Fullscreen())
        Fail(6, std::string("after fullscreen by ") + way.name + " the window is at " +
                    std::to_string(window.WindowX()) + ", " + std::to_string(window.WindowY()) +
                    ", dragged to " + std::to_string(want.x) + ", " + std::to_string(want.y));
    }
    if (!ClickFullscreenSpot(window)) Fail(5, "xdotool click failed");
    TurnUntil([&] { return window.IsFullscreen(); });
    Settle();
    if (!OnGameWindow("windowclose %1")) Fail(7, "xdotool windowclose failed");
    TurnUntil([&] { return app.Terminated(); });
  }
  const std::string saved = SavedSettings();
  const std::string place =
      "[DesktopWindow]\rX=" + std::to_string(want.x) + "\rY=" + std::to_string(want.y) + "\r";
  if (saved.find(place) == std::string::npos || saved.find("Fullscreen=TRUE") == std::string::npos)
    Fail(8, "closed from outside while fullscreen, the game saved: " + saved);
  app.Resume();
  {
    my2dApp::MyWindow window(options);
    Settle();
    if (window.WindowXY() != want) Fail(9, "the next start puts the window elsewhere");
    std::raise(SIGTERM);
    TurnUntil([&] { return app.Terminated(); });
  }
  app.Resume();
  // Saved on 1920 x 1080: near its bottom right corner (mostly off both axes here), and where
  // only x is mostly off, y half on: each comes back whole on this display.
  struct Saved {
    int x, y, width, height;
  };
  for (const Saved& f : {Saved{1000, 700, 900, 700}, Saved{610, 293, 856, 640}}) {
    const std::string frame = "X=" + std::to_string(f.x) + "\rY=" + std::to_string(f.y) +
                              "\rWidth=" + std::to_string(f.width) + "\rHeight=" + std::to_string(f.height) +
                              "\r";
    std::ofstream(ini) << "[Version]\rCurrent=V1.03\r[DesktopWindow]\r" + frame + "[Window]\r" + frame;
    my2dApp::MyWindow window(options);
    Settle();
    const mojo::Window::Borders b = window.FrameBorders();
    const int right = window.WindowX() + window.WindowWidth() + b.right;
    const int bottom = window.WindowY() + window.WindowHeight() + b.bottom;
    const int top = window.WindowY() - b.top;
    if (window.WindowWidth() != f.width || window.WindowHeight() != f.height ||
        right > window.DesktopWidth() || top < 0 || bottom > window.DesktopHeight())
      Fail(10, "saved on a larger display, the window comes back at " + std::to_string(window.WindowX()) +
                   ", " + std::to_string(window.WindowY()) + " (" + std::to_string(window.WindowWidth()) +
                   " x " + std::to_string(window.WindowHeight()) + ")");
    if (!OnGameWindow("windowactivate --sync %1 key --clearmodifiers alt+F4")) Fail(5, "xdotool key failed");
    TurnUntil([&] { return app.Terminated(); });
    app.Resume();
  }
  std::exit(0);
}

// Runs play in a child on the tests' desktop (Xvfb and openbox; the child finds the parent's
// display in DESKTOP_ENV), skipped with the reason when there is none; it exits with 0.
void OnDesktop(void (*play)(const std::string& display)) {
  std::unique_ptr<marrow_test::Desktop> desktop;
  std::string display;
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
  EXPECT_EXIT(play(display), testing::ExitedWithCode(0), "");
  unsetenv(DESKTOP_ENV);
}

}  // namespace

TEST(WindowPlaceDeathTest, DragsAndFullscreenKeepThePlaceAndACloseFromOutsideSaves) {
  OnDesktop(DragFullscreenAndCloseFromOutside);
}

TEST(WindowPlaceDeathTest, TheWindowComesBackWhereItWasLeft) { OnDesktop(StartMoveCloseAndStartAgain); }

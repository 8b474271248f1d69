// The run loop on a manual clock, event dispatch to views, input state and the window
// additions, with synthetic events.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "gfx_support.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/inputqueue.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "platform/view.h"
#include "platform/window.h"
#include "support/printed.h"

using namespace mojo;

namespace {

struct Loop : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(HasGL()); }
};

// Records the argument-less hooks the default dispatcher calls.
struct HookView : View {
  std::vector<std::string> calls;
  float wheelX = 99, wheelY = 99;
  void OnMouseDown() override { calls.push_back("down"); }
  void OnMouseUp() override { calls.push_back("up"); }
  void OnMouseMove() override { calls.push_back("move"); }
  void OnMouseEnter() override { calls.push_back("enter"); }
  void OnMouseLeave() override { calls.push_back("leave"); }
  void OnMouseWheel(float x, float y) override {
    calls.push_back("wheel");
    wheelX = x;
    wheelY = y;
  }
  std::vector<int> keys;
  bool shiftSeenHeld = false;
  void OnKeyEvent(KeyEvent& e) override {
    keys.push_back(e.Key());
    shiftSeenHeld = Keyboard.KeyDown(Key::LeftShift);
  }
};

// Counts its closes; terminates on them, as the default window does, unless told not to.
struct ClosingWindow : Window {
  explicit ClosingWindow(const char* title) : Window(title, 64, 64, WindowFlags::Hidden) {}
  int closes = 0;
  bool terminates = true;
  void OnWindowEvent(WindowEvent& e) override {
    if (e.Type() == EventType::WindowClose) ++closes;
    if (terminates) Window::OnWindowEvent(e);
  }
};

struct RenderCounter : Window {
  using Window::Window;
  int renders = 0;
  void OnRender(Canvas&) override { ++renders; }
};

// Turns the loop until SDL holds nothing more: what a test's devices and windows queued is
// taken before the next test counts its own turns.
void TakeWaiting(AppInstance& app) {
  for (int turns = 0; InputQueue::Waiting() > 0 && turns < 100; ++turns) app.Step(0);
}

}  // namespace

TEST_F(Loop, StartHooksRunOnceBeforeTheFirstEvent) {
  // The count is the hook's own: held by whoever outlives the other, the test or the hook.
  auto runs = std::make_shared<int>(0);
  AppInstance::AddStartHook([runs] { ++*runs; });
  ScopedManualClock clock;
  TestApp().Step(0);
  TestApp().Step(0);
  EXPECT_EQ(*runs, 1);
  EXPECT_EQ(runs.use_count(), 1) << "a hook that has run is kept";
}

TEST_F(Loop, TimersFireInOrderAndCatchUpWithoutBusyTurns) {
  ScopedManualClock clock(1000000);
  std::vector<int> order;
  Timer slow(60, [&] { order.push_back(60); });
  Timer fast(200, [&] { order.push_back(200); });
  AppInstance& app = TestApp();
  TakeWaiting(app);
  int waitsBefore = app.WaitCount();
  int turns = 0;
  while (clock->Micros() < 2000000 && turns < 10000) {
    app.Step(-1);
    ++turns;
  }
  int n60 = int(std::count(order.begin(), order.end(), 60));
  int n200 = int(std::count(order.begin(), order.end(), 200));
  EXPECT_NEAR(n60, 60, 1);
  EXPECT_NEAR(n200, 200, 1);
  // Every turn waited for a deadline and fired something: no idle spinning.
  EXPECT_LE(turns, n60 + n200 + 1);
  EXPECT_EQ(app.WaitCount() - waitsBefore, turns);
  // Late: one turn runs every missed period of both, without waiting.
  order.clear();
  clock->Advance(50000);  // 10 periods of the 200 Hz timer, 3 of the 60 Hz one
  int64_t t = clock->Micros();
  app.Step(0);
  EXPECT_EQ(clock->Micros(), t);
  EXPECT_EQ(std::count(order.begin(), order.end(), 200), 10);
  EXPECT_EQ(std::count(order.begin(), order.end(), 60), 3);
  app.Step(0);
  EXPECT_EQ(order.size(), 13u);
}

// A window that goes takes with it what SDL still queued about it (its showing, a focus
// change): none of it reaches the window that stays, and nothing is left waiting.
TEST_F(Loop, AWindowThatGoesTakesItsQueuedEventsWithIt) {
  ScopedManualClock clock;
  AppInstance& app = TestApp();
  struct Counting : Window {
    using Window::Window;
    int events = 0;
    void OnWindowEvent(WindowEvent&) override { ++events; }
  } stays("stays", 32, 32, WindowFlags::Hidden);
  TakeWaiting(app);
  stays.events = 0;
  {
    Window goes("goes", 32, 32, 0);
    ASSERT_TRUE(InputQueue::PushFocusLost(goes));
    ASSERT_GT(InputQueue::Waiting(), 1);
  }
  EXPECT_EQ(InputQueue::Waiting(), 0);
  app.Step(0);
  EXPECT_EQ(stays.events, 0);
}

// Keys, text and clicks queued for a window that goes reach no window: neither the first
// one nor its key view; the keyboard and the buttons still go up. The first window's own
// input reaches it.
TEST_F(Loop, InputOfAWindowThatGoesReachesNoWindow) {
  ScopedManualClock clock;
  AppInstance& app = TestApp();
  struct Counting : Window {
    using Window::Window;
    int clicks = 0;
    void OnMouseEvent(MouseEvent& e) override {
      if (e.Type() == EventType::MouseDown || e.Type() == EventType::MouseUp) ++clicks;
    }
  } stays("stays", 64, 64, WindowFlags::Hidden);
  HookView keys;
  stays.AddChildView(&keys);
  keys.MakeKeyView();
  TakeWaiting(app);
  {
    Window goes("goes", 64, 64, WindowFlags::Hidden);
    ASSERT_TRUE(InputQueue::PushKey(goes, true, 'a', 0));
    ASSERT_TRUE(InputQueue::PushText(goes, "a"));
    ASSERT_TRUE(InputQueue::PushKey(goes, false, 'a', 0));
    ASSERT_TRUE(InputQueue::PushKey(goes, true, 'b', 0));
    ASSERT_TRUE(InputQueue::PushButton(goes, MouseButton::Left, true, 10, 10));
  }
  ASSERT_TRUE(InputQueue::PushButton(stays, MouseButton::Left, false, 10, 10));
  TakeWaiting(app);
  EXPECT_TRUE(keys.keys.empty());
  EXPECT_TRUE(keys.calls.empty());
  EXPECT_TRUE(Keyboard.KeyDown('b')) << "held, though no window heard it";
  EXPECT_FALSE(Mouse.ButtonDown(MouseButton::Left));
  EXPECT_EQ(stays.clicks, 1) << "its own release";

  ASSERT_TRUE(InputQueue::PushKey(stays, true, 'c', 0));
  TakeWaiting(app);
  EXPECT_EQ(keys.keys, std::vector<int>{'c'});
  Keyboard.Reset();
  Mouse.Reset();
  app.KeyView(nullptr);
}

// A 500 Hz timer whose callback costs 3 ms (its rate cannot be met): the loop still renders
// every turn, and a turn comes at least every 100 ms of the loop's clock.
TEST_F(Loop, SlowTimerCallbacksStillLeaveTurnsToDraw) {
  ScopedManualClock clock;
  AppInstance& app = TestApp();
  struct Stamped : Window {
    using Window::Window;
    std::vector<int64_t> renders;
    void OnRender(Canvas&) override { renders.push_back(Microsecs()); }
  } w("slow", 64, 64, WindowFlags::Hidden);
  app.Step(0);
  w.renders.clear();
  int fired = 0;
  Timer t(500, [&] {
    ++fired;
    clock->Advance(3000);
    app.RequestRender();
  });
  const int64_t start = clock->Micros();
  for (int turns = 0; clock->Micros() - start < 1000000 && turns < 10000; ++turns) app.Step(-1);
  ASSERT_GT(w.renders.size(), 10u);
  int64_t longest = w.renders.front() - start;
  for (size_t i = 1; i < w.renders.size(); ++i) longest = std::max(longest, w.renders[i] - w.renders[i - 1]);
  EXPECT_LE(longest, 100000);
  EXPECT_GE(fired, 300);  // as many as their cost lets through
}

TEST_F(Loop, IdleLoopWaitsOnceAndRenderRequestRendersOnce) {
  ScopedManualClock clock;
  AppInstance& app = TestApp();
  RenderCounter w("loop", 64, 64, WindowFlags::Hidden);
  app.Step(0);  // the window's first render
  int base = w.renders;
  // Idle, no timers: one wait of the given length, nothing drawn.
  int64_t t = clock->Micros();
  EXPECT_TRUE(app.Step(30000));
  EXPECT_EQ(clock->Micros() - t, 30000);
  EXPECT_EQ(w.renders, base);
  // Two requests, one render; the next turn renders nothing.
  app.RequestRender();
  w.RequestRender();
  t = clock->Micros();
  app.Step(30000);
  EXPECT_EQ(clock->Micros(), t);  // a pending render does not wait
  EXPECT_EQ(w.renders, base + 1);
  app.Step(0);
  EXPECT_EQ(w.renders, base + 1);
}

// Frames of the same window leave the context on it: moving it away and back at every frame
// costs a software GL the window's buffers each time. A window that goes hands it to the
// hidden one first, and drawing into images goes on.
TEST_F(Loop, FramesOfOneWindowLeaveTheContextOnIt) {
  AppInstance& app = TestApp();
  {
    RenderCounter w("frames", 64, 64, WindowFlags::Hidden);
    app.UpdateWindows();
    const int moves = app.ContextMoves();
    for (int i = 0; i < 5; ++i) app.UpdateWindows();
    EXPECT_EQ(w.renders, 6);
    EXPECT_EQ(app.ContextMoves(), moves);
    RenderCounter other("other", 64, 64, WindowFlags::Hidden);
    app.UpdateWindows();
    const int two = app.ContextMoves();
    app.UpdateWindows();
    EXPECT_EQ(app.ContextMoves(), two + 2);  // two windows: each frame moves it to each
  }
  const int moves = app.ContextMoves();
  auto image = std::make_shared<Image>(4, 4, TextureFlags::Dynamic);
  Canvas canvas(image);
  canvas.Clear(Color::Red);
  EXPECT_EQ(canvas.CopyPixmap(0, 0, 1, 1)->GetPixel(0, 0), Color::Red);
  EXPECT_EQ(app.ContextMoves(), moves);
}

TEST_F(Loop, DefaultMouseDispatcher) {
  Window w("mouse", 200, 100, WindowFlags::Hidden);
  HookView v;
  w.AddChildView(&v);
  v.Frame(Recti(50, 20, 250, 80));  // 200 wide
  AppInstance& app = TestApp();

  app.DispatchMouse(&w, EventType::MouseMove, Vec2i(100, 30));
  EXPECT_EQ(v.calls, (std::vector<std::string>{"enter", "move"}));
  EXPECT_EQ(v.mouseX, 50);  // in the view's coordinates
  EXPECT_EQ(v.mouseY, 10);
  EXPECT_FLOAT_EQ(v.MouseFX(), 0.25f);

  v.calls.clear();
  app.DispatchMouse(&w, EventType::MouseDown, Vec2i(100, 30), MouseButton::Left);
  EXPECT_TRUE(v.buttonHeld);
  EXPECT_TRUE(Mouse.ButtonDown(MouseButton::Left));
  app.DispatchMouse(&w, EventType::MouseUp, Vec2i(100, 30), MouseButton::Left);
  EXPECT_FALSE(v.buttonHeld);
  EXPECT_EQ(v.calls, (std::vector<std::string>{"down", "up"}));

  // A right press sets buttonHeld; a move with the left button up clears it.
  app.DispatchMouse(&w, EventType::MouseDown, Vec2i(100, 30), MouseButton::Right);
  EXPECT_TRUE(v.buttonHeld);
  app.DispatchMouse(&w, EventType::MouseMove, Vec2i(101, 30));
  EXPECT_FALSE(v.buttonHeld);
  app.DispatchMouse(&w, EventType::MouseUp, Vec2i(101, 30), MouseButton::Right);

  v.calls.clear();
  app.DispatchMouse(&w, EventType::MouseWheel, Vec2i(101, 30), 0, Vec2i(0, -1));
  EXPECT_EQ(v.calls, (std::vector<std::string>{"wheel"}));
  EXPECT_EQ(v.wheelX, 0.0f);
  EXPECT_EQ(v.wheelY, -1.0f);

  // Out of the view: it gets a leave; the window gets the move.
  v.calls.clear();
  app.DispatchMouse(&w, EventType::MouseMove, Vec2i(10, 10));
  EXPECT_EQ(v.calls, (std::vector<std::string>{"leave"}));
  EXPECT_EQ(w.mouseX, 10);

  // A disabled parent disables its children: they are passed over.
  HookView inner;
  v.AddChildView(&inner);
  inner.Frame(Recti(0, 0, 10, 10));
  v.Enabled(false);
  EXPECT_FALSE(inner.Enabled());
  app.DispatchMouse(&w, EventType::MouseMove, Vec2i(52, 22));
  EXPECT_TRUE(inner.calls.empty());
  Mouse.Reset();
}

TEST_F(Loop, KeyStateIsSetBeforeDispatchAndKeyViewGetsKeys) {
  Window w("keys", 64, 64, WindowFlags::Hidden);
  HookView v;
  w.AddChildView(&v);
  AppInstance& app = TestApp();
  app.DispatchKey(&w, EventType::KeyDown, Key::LeftShift, Modifier::LeftShift);
  EXPECT_TRUE(Keyboard.KeyDown(353));
  v.MakeKeyView();
  EXPECT_TRUE(v.IsKeyView());
  app.DispatchKey(&w, EventType::KeyDown, 'a', Modifier::LeftShift);
  EXPECT_TRUE(v.shiftSeenHeld);
  app.DispatchKey(&w, EventType::KeyUp, Key::LeftShift, 0);
  EXPECT_FALSE(v.shiftSeenHeld);
  EXPECT_FALSE(Keyboard.KeyDown(Key::LeftShift));
  EXPECT_EQ(v.keys, (std::vector<int>{'a', Key::LeftShift}));
  // Every code 0..359 can be held; others are never down.
  Keyboard.SetKeyDown(359, true);
  EXPECT_TRUE(Keyboard.KeyDown(359));
  EXPECT_FALSE(Keyboard.KeyDown(360));
  EXPECT_FALSE(Keyboard.KeyDown(-1));
  Keyboard.Reset();
  app.KeyView(nullptr);
}

TEST(KeyCodes, FromSdlKeycodes) {
  struct Case {
    int32_t sym;
    int scancode;
    int code;
  } cases[] = {
      {'a', 4, 97},           {27, 41, 27}, {32, 44, 32}, {127, 76, 127}, {0x4000004F, 79, 207},  // Right
      {0x40000050, 80, 208},                                                                      // Left
      {0x40000051, 81, 209},                                                                      // Down
      {0x40000052, 82, 210},                                                                      // Up
      {0x4000003A, 58, 186},                                                                      // F1
      {0x4000004A, 74, 202},                                                                      // Home
      {0x400000E0, 224, 352},                                                                     // LCtrl
      {0x400000E1, 225, 353},                                                                     // LShift
      {0x400000E7, 231, 359},                                                                     // RGui
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeFromSdl(c.sym, c.scancode), c.code) << c.sym;
}

TEST_F(Loop, WindowAdditions) {
  Window w("frame", 300, 200, WindowFlags::Resizable);
  w.WindowResize(50, 50, 856, 640);
  EXPECT_EQ(w.WindowWidth(), 856);
  EXPECT_EQ(w.WindowHeight(), 640);
  EXPECT_EQ(w.WindowXY(), Vec2i(50, 50));
  EXPECT_EQ(w.Frame(), w.GetFrame());
  Vec2i desk = TestApp().DesktopSize();
  ASSERT_GT(desk.x, 0);
  EXPECT_EQ(w.DesktopWidth(), desk.x);
  w.WindowResize(10, 10, desk.x, desk.y);
  EXPECT_FALSE(w.IsFullscreen());  // desktop-sized but not at (0, 0)
  w.WindowResize(0, 0, desk.x, desk.y);
  EXPECT_TRUE(w.IsFullscreen());

  // A "fill" child takes the window's area at layout.
  View content;
  content.Layout("fill");
  w.AddChildView(&content);
  w.Render();
  EXPECT_EQ(content.Frame(), Recti(0, 0, w.WindowCanvas().Width(), w.WindowCanvas().Height()));

  // Close goes to the application's Terminate.
  bool closed = false;
  AppInstance::SetTerminateHandler([&] { closed = true; });
  TestApp().DispatchWindow(&w, EventType::WindowClose);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(TestApp().Step(0));  // the loop stops turning
  TestApp().Resume();
  AppInstance::SetTerminateHandler([] {});
}

// SIGINT, SIGTERM and SIGHUP only set a flag; the next turn hands it to the window as a
// close, which terminates: the loop stops turning and the program unwinds.
TEST_F(Loop, QuitSignalsArriveAsAWindowClose) {
  ScopedManualClock clock;
  ClosingWindow w("signal");
  AppInstance& app = TestApp();
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    ASSERT_TRUE(app.Step(0));
    std::raise(sig);
    EXPECT_FALSE(app.Step(0));
    EXPECT_TRUE(app.Terminated());
    app.Resume();
    EXPECT_TRUE(app.Step(0));  // taken once
  }
  EXPECT_EQ(w.closes, 3);
}

// An error the display reports (the system library's default would exit on the spot) is a
// close at the next turn, once however many come, said once; the status tells it after.
TEST_F(Loop, DisplayErrorsArriveAsOneWindowClose) {
  ScopedManualClock clock;
  ClosingWindow w("xerror");
  AppInstance& app = TestApp();
  ASSERT_TRUE(app.Step(0));
  EXPECT_EQ(app.ExitStatus(), 0);
  testing::internal::CaptureStdout();
  AppInstance::EndForDisplayError("X error 3");
  AppInstance::EndForDisplayError("X error 9");
  const bool turned = app.Step(0);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(turned);
  EXPECT_EQ(said, "AppInstance: X error 3, ending\n");
  EXPECT_EQ(w.closes, 1);
  EXPECT_TRUE(app.QuitBegun());
  EXPECT_EQ(app.ExitStatus(), AppInstance::DISPLAY_LOST_STATUS);
  app.Resume();
  EXPECT_TRUE(app.Step(0));
  EXPECT_EQ(w.closes, 1);
  EXPECT_EQ(app.ExitStatus(), 0);
}

// A hangup that came in ignored (the game started with nohup) stays ignored: the terminal
// closing does not end it. A fresh application in a child, which no test made one in.
TEST(LoopDeathTest, AnIgnoredHangupStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        AppInstance& app = *new AppInstance;
        std::raise(SIGHUP);
        app.Step(0);
        if (app.Terminated()) std::exit(3);
        std::raise(SIGTERM);  // the others still quit
        app.Step(0);
        std::exit(app.Terminated() ? 0 : 4);
      },
      testing::ExitedWithCode(0), "");
}

// timeout signals the process and its group: a repeat before the loop takes the first, or
// within a second of it, is the same request and must not end the process before the window
// has saved what it keeps. A repeat later than that still ends it at once.
TEST_F(Loop, RepeatedQuitSignalsAreOneRequest) {
  ScopedManualClock clock;
  ClosingWindow w("repeat");
  w.terminates = false;  // the loop keeps turning: the signals' state stays as they left it
  AppInstance& app = TestApp();
  ASSERT_TRUE(app.Step(0));
  std::raise(SIGINT);
  std::raise(SIGINT);  // before the loop took the first
  app.Step(0);
  clock->AdvanceMillis(999);
  std::raise(SIGTERM);  // within a second of it
  app.Step(0);
  EXPECT_EQ(w.closes, 1);

  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        clock->AdvanceMillis(1);
        std::raise(SIGINT);
        std::exit(0);
      },
      testing::KilledBySignal(SIGINT), "");
  app.Resume();
}

// The off-screen driver the tests ask for says nothing; reached for want of a display, it
// says so once, for the first window that is meant to be seen.
TEST_F(Loop, AWindowWithoutADisplaySaysSoOnce) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string keep = asked ? asked : "";
  if (keep != "offscreen") GTEST_SKIP() << "runs on the off-screen driver only";
  EXPECT_EQ(marrow_test::Printed([] { Window quiet("asked for", 32, 32, 0); }), "");
  EXPECT_FALSE(TestApp().NoDisplay());
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_TRUE(TestApp().NoDisplay());
  const std::string out = marrow_test::Printed([] {
    Window hidden("hidden", 32, 32, WindowFlags::Hidden);
    Window first("first", 32, 32, 0);
    Window second("second", 32, 32, 0);
  });
  setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
  EXPECT_EQ(out, "Window: no display found, \"first\" runs off-screen and is not shown\n");
}

// A lost display ends the process at once, in order: each window stops the threads it runs
// (here one that reads the clock, as the synthesizer's producer does), then a plain non-zero
// status. A thread left running is caught there, as exit catches it.
TEST_F(Loop, ALostDisplayEndsInOrder) {
  struct Threaded : Window {
    using Window::Window;
    bool stops = true;
    std::atomic<bool> run{true};
    std::thread worker{[this] {
      ClockClient client;
      while (run) Sleep(0.001);
    }};
    ~Threaded() override { Stop(); }
    void Stop() {
      run = false;
      if (worker.joinable()) worker.join();
    }
    void OnDisplayLost() override {
      if (stops) Stop();
    }
  };
  auto lose = [](bool stops) {
    dup2(2, 1);  // what it prints, where the death test reads
    Threaded w("lost", 32, 32, WindowFlags::Hidden);
    w.stops = stops;
    while (ClockClient::Count() == 0) std::this_thread::yield();
    AppInstance::EndForLostDisplay(":9");
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(lose(true), testing::ExitedWithCode(AppInstance::DISPLAY_LOST_STATUS),
              "the display :9 was lost, ending\n$");
  EXPECT_EXIT(lose(false), testing::KilledBySignal(SIGABRT),
              "lost, ending\nClock: 1 thread\\(s\\) still running at exit");
}

TEST_F(Loop, ClipboardKeepsLatin1Text) {
  std::string text = "caf\xe9 \xa9";
  TestApp().ClipboardText(text);
  EXPECT_EQ(TestApp().ClipboardText(), text);
}

TEST_F(Loop, VirtualJoystick) {
  int index = Joystick::AttachVirtual(2, 4, 1);
  ASSERT_GE(index, 0);
  auto j = Joystick::Open(index);
  ASSERT_TRUE(j);
  EXPECT_TRUE(j->Attached());
  EXPECT_EQ(j->NumAxes(), 2);
  EXPECT_EQ(j->NumButtons(), 4);
  EXPECT_EQ(j->NumHats(), 1);
  j->SetVirtualButton(2, true);
  j->SetVirtualHat(0, JoystickHat::Up | JoystickHat::Right);
  j->SetVirtualAxis(1, -1);
  EXPECT_TRUE(j->ButtonDown(2));
  EXPECT_TRUE(j->ButtonPressed(2));
  EXPECT_FALSE(j->ButtonPressed(2));  // once per press
  j->SetVirtualButton(2, false);
  EXPECT_FALSE(j->ButtonPressed(2));
  j->SetVirtualButton(2, true);
  EXPECT_TRUE(j->ButtonPressed(2));
  EXPECT_EQ(j->GetHat(0), 3);
  EXPECT_FLOAT_EQ(j->GetAxis(1), -1.0f);
  EXPECT_EQ(j->GetAxis(7), 0.0f);
  EXPECT_FALSE(j->ButtonDown(40));
  j->Close();
  EXPECT_FALSE(j->Attached());
  Joystick::DetachVirtual(index);
  EXPECT_FALSE(Joystick::Open(-1));
  TakeWaiting(TestApp());  // the device's arrival, moves and removal, queued as events
}

TEST_F(Loop, SystemClockWaitSleepsUntilTheDeadline) {
  AppInstance& app = TestApp();
  int fired = 0;
  // The clock is read before the timer is made: a loaded machine may stop the test between
  // the two, and the timer's 20 ms run from its making.
  int64_t start = Microsecs();
  Timer t(50, [&] { ++fired; });  // due in 20 ms
  int turns = 0;
  while (fired == 0 && turns < 1000) {
    app.Step(-1);
    ++turns;
  }
  int64_t took = Microsecs() - start;
  // More than once only when a loaded machine woke the loop late: the timer then catches up.
  EXPECT_GE(fired, 1);
  EXPECT_LE(fired, 1 + int((took - 20000) / 20000 + 1));
  EXPECT_GE(took, 20000);
  EXPECT_LT(turns, 20);  // the turns slept rather than spun
}

TEST_F(Loop, DesktopFullscreenAndBack) {
  Window w("full", 320, 200, WindowFlags::Resizable);
  Recti before = w.Frame();
  w.BeginFullscreen();
  EXPECT_TRUE(w.Fullscreen());
  EXPECT_EQ(w.Frame().Size(), TestApp().DesktopSize());
  w.EndFullscreen();
  EXPECT_FALSE(w.Fullscreen());
  EXPECT_EQ(w.Frame().Size(), before.Size());
}

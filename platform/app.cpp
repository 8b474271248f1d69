#include "platform/app.h"

#include <SDL2/SDL.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/clock.h"
#include "platform/font.h"
#include "platform/gl_context.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "platform/view.h"
#include "platform/window.h"

namespace mojo {

AppInstance* App = nullptr;

namespace {

std::vector<std::function<void()>>& StartHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

std::function<void()>& TerminateHandler() {
  static std::function<void()> handler;
  return handler;
}

// The quit signals only set this; the loop turns it into a window close. 1: asked, not
// yet taken; 2: taken, at quitTakenMicros. Atomics a handler may touch on any thread.
std::atomic<int> quitSignal{0};
std::atomic<int64_t> quitTakenMicros{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free);
// An error the display reported: 1 not yet taken, 2 taken. Kept for the exit status.
std::atomic<int> displayError{0};
// A hangup (the terminal the game runs in closed) asks to quit as the others do; one that
// came in ignored (nohup) stays ignored, as its starter wanted.
struct QuitSignal {
  int number;
  bool keepIgnored;
};
constexpr QuitSignal QUIT_SIGNALS[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, true}};
struct sigaction previousActions[std::size(QUIT_SIGNALS)];
bool installedActions[std::size(QUIT_SIGNALS)];
bool signalsInstalled = false;
struct sigaction previousPipe;
bool pipeIgnored = false;

// A repeat that comes before the loop has taken the first signal, or within this long after,
// is the same request: timeout signals the process and its group, and a shell or a process
// manager may do the same. A later one ends the process the default way.
constexpr int64_t SAME_QUIT_MICROS = 1000000;

extern "C" void OnQuitSignal(int sig) {
  int expected = 0;
  if (quitSignal.compare_exchange_strong(expected, 1)) return;
  if (expected == 1 || Microsecs() - quitTakenMicros.load() < SAME_QUIT_MICROS) return;
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void InstallQuitSignals() {
  if (signalsInstalled) return;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i) {
    const QuitSignal& q = QUIT_SIGNALS[i];
    installedActions[i] = false;
    if (sigaction(q.number, nullptr, &previousActions[i]) != 0) continue;
    if (q.keepIgnored && previousActions[i].sa_handler == SIG_IGN) continue;
    installedActions[i] = sigaction(q.number, &action, nullptr) == 0;
  }
  // A write to a display that has gone would end the process on the spot; ignored, it fails,
  // and the X library's fatal path ends the game in order (EndForLostDisplay).
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  pipeIgnored = sigaction(SIGPIPE, &ignore, &previousPipe) == 0;
  signalsInstalled = true;
}

void RestoreQuitSignals() {
  if (!signalsInstalled) return;
  for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i)
    if (installedActions[i]) sigaction(QUIT_SIGNALS[i].number, &previousActions[i], nullptr);
  if (pipeIgnored) sigaction(SIGPIPE, &previousPipe, nullptr);
  signalsInstalled = false;
}

// The longest one wait for SDL's events lasts, so a quit signal is seen soon in an idle loop.
constexpr int SIGNAL_POLL_MS = 100;

int SdlButton(int b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    default: return MouseButton::None;
  }
}

}  // namespace

AppInstance::AppInstance() {
  if (App) Print("AppInstance: a second application replaces the first");
  App = this;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Joysticks are polled by the game whether or not a window has the keyboard focus (a
  // window without focus would otherwise freeze their state, headless runs included).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Our own quit handlers, installed also where SIGINT or SIGTERM came in ignored (a
  // background job's SIGINT), where SDL's would not be.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  quitSignal = 0;
  displayError = 0;
  InstallQuitSignals();
  // Mesa's software GL rasterises on worker threads that can signal a frame's fence after
  // the drawing thread has seen it done and freed it (it reads the count unlocked): the
  // worker's unlock then writes into freed heap memory, and after minutes of play the heap
  // is corrupt. However we order our GL calls, a frame waits on fences, so the driver
  // rasterises on the drawing thread here, whatever the environment says. Set before the
  // driver loads; other drivers ignore it.
  setenv("LP_NUM_THREADS", "0", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
    Print(std::string("AppInstance: SDL video failed: ") + SDL_GetError());
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!hidden) {
    Print(std::string("AppInstance: cannot open a GL window: ") + SDL_GetError());
    return;
  }
  hiddenWindow_ = hidden;
  SDL_GLContext ctx = SDL_GL_CreateContext(hidden);
  if (!ctx) {
    Print(std::string("AppInstance: cannot create a GL context: ") + SDL_GetError());
    return;
  }
  context_ = ctx;
  SDL_GL_MakeCurrent(hidden, ctx);
  gl::ContextCreated();
  SDL_StartTextInput();
}

AppInstance::~AppInstance() {
  // Windows belong to their creators, who destroy them first (a program's main declares the
  // application before its windows).
  assert(windows_.empty() && "a window outlives the application");
  if (context_) {
    gl::ContextDestroyed();
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (hiddenWindow_) SDL_DestroyWindow(static_cast<SDL_Window*>(hiddenWindow_));
  context_ = hiddenWindow_ = nullptr;
  SDL_StopTextInput();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
  if (App == this) {
    App = nullptr;
    RestoreQuitSignals();
  }
  Keyboard.Reset();
  Mouse.Reset();
}

void AppInstance::AddStartHook(std::function<void()> hook) {
  if (hook) StartHooks().push_back(std::move(hook));
}

void AppInstance::RunStartHooks() {
  // Each runs once and is dropped, what it holds with it; one may add another.
  auto& hooks = StartHooks();
  while (!hooks.empty()) {
    auto hook = std::move(hooks.front());
    hooks.erase(hooks.begin());
    hook();
  }
}

void AppInstance::SetTerminateHandler(std::function<void()> handler) {
  TerminateHandler() = std::move(handler);
}

void AppInstance::Terminate() {
  terminated_ = true;
  if (TerminateHandler()) TerminateHandler()();
}

bool AppInstance::Renderable() const {
  return context_ &&
         std::any_of(windows_.begin(), windows_.end(), [](Window* w) { return w->WindowID() != 0; });
}

void AppInstance::Run() {
  while (Step(-1)) {}
}

void AppInstance::Resume() {
  terminated_ = false;
  quitSignal = 0;
  displayError = 0;
}

// A quit signal, or an error the display reported, is a window close, as SDL's own quit
// event is: the window saves what it keeps and terminates.
bool AppInstance::TakeQuitSignal() {
  int expected = 1;
  const bool fromDisplay = displayError.compare_exchange_strong(expected, 2);
  if (!fromDisplay && quitSignal.load() != 1) return false;
  if (!fromDisplay) {
    quitTakenMicros = Microsecs();
    quitSignal = 2;
  }
  if (terminated_) return true;  // a close this turn has ended the loop already
  if (windows_.empty()) Terminate();
  else DispatchWindow(windows_.front(), EventType::WindowClose);
  return true;
}

bool AppInstance::Step(int64_t maxWait) {
  if (terminated_) return false;
  RunStartHooks();
  bool hadEvents = PumpEvents();
  hadEvents = TakeQuitSignal() || hadEvents;
  int64_t deadline = TimerQueue::Get().NextDeadline();
  bool renderNow = renderRequested_ && Renderable();
  if (!hadEvents && !renderNow && !terminated_) {
    int64_t wait = maxWait;
    if (deadline >= 0) {
      int64_t untilDue = std::max<int64_t>(0, deadline - Microsecs());
      wait = wait < 0 ? untilDue : std::min(wait, untilDue);
    }
    if (wait != 0) WaitForWork(wait);
    TakeQuitSignal();
  }
  if (terminated_) return false;
  deadline = TimerQueue::Get().NextDeadline();
  if (deadline >= 0 && Microsecs() >= deadline) TimerQueue::Get().FireDue();
  if (terminated_) return false;
  if (renderRequested_ && Renderable()) {
    renderRequested_ = false;
    UpdateWindows();
  }
  return !terminated_;
}

void AppInstance::WaitForWork(int64_t micros) {
  ++waitCount_;
  Clock& clock = CurrentClock();
  if (dynamic_cast<SystemClock*>(&clock)) {
    SDL_Event e;
    const int ms =
        micros < 0 ? SIGNAL_POLL_MS : int(std::min<int64_t>((micros + 999) / 1000, SIGNAL_POLL_MS));
    const int got = SDL_WaitEventTimeout(&e, ms);
    if (got) {
      HandleEvent(&e);
      PumpEvents();
    }
    return;
  }
  // A test clock: time only moves when we sleep, and nothing else can arrive meanwhile.
  if (micros > 0) clock.SleepMicros(micros);
}

bool AppInstance::PumpEvents() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  bool any = false;
  SDL_Event e;
  while (!terminated_ && SDL_PollEvent(&e)) {
    HandleEvent(&e);
    any = true;
  }
  return any;
}

Window* AppInstance::WindowFromID(uint32_t id) const {
  for (Window* w : windows_)
    if (w->WindowID() == id) return w;
  // SDL's 0 is about no window in particular: the first takes it. A window that is gone
  // has its events reach none.
  return id == 0 && !windows_.empty() ? windows_.front() : nullptr;
}

void AppInstance::HandleEvent(const void* p) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(p);
  switch (e.type) {
    case SDL_QUIT:
      if (!windows_.empty()) DispatchWindow(windows_.front(), EventType::WindowClose);
      break;
    case SDL_SYSWMEVENT:
      if (Window* w = Window::DestroyedBySystem(&e)) DispatchWindow(w, EventType::WindowClose);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int key = KeyCodeFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
      if (key < 0) break;
      int type = e.type == SDL_KEYUP ? EventType::KeyUp
                 : e.key.repeat      ? EventType::KeyRepeat
                                     : EventType::KeyDown;
      DispatchKey(WindowFromID(e.key.windowID), type, key, e.key.keysym.mod);
      break;
    }
    case SDL_TEXTINPUT: {
      std::string text = Utf8ToLatin1(e.text.text);
      if (text.empty()) break;
      DispatchKey(WindowFromID(e.text.windowID), EventType::KeyChar, int(static_cast<unsigned char>(text[0])),
                  int(SDL_GetModState()), text);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // A gone window's buttons still go up and down, for the mouse's state.
      Window* w = WindowFromID(e.button.windowID);
      float s = w ? w->PixelScale() : 1.0f;
      int b = SdlButton(e.button.button);
      if (b == MouseButton::None) break;
      DispatchMouse(w, e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp,
                    Vec2i(int(e.button.x * s), int(e.button.y * s)), b);
      break;
    }
    case SDL_MOUSEMOTION: {
      Window* w = WindowFromID(e.motion.windowID);
      if (!w) break;
      float s = w->PixelScale();
      DispatchMouse(w, EventType::MouseMove, Vec2i(int(e.motion.x * s), int(e.motion.y * s)));
      break;
    }
    case SDL_MOUSEWHEEL: {
      Window* w = WindowFromID(e.wheel.windowID);
      if (!w) break;
      int dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      DispatchMouse(w, EventType::MouseWheel, Mouse.Location(), 0, Vec2i(e.wheel.x * dir, e.wheel.y * dir));
      break;
    }
    case SDL_WINDOWEVENT: {
      Window* w = WindowFromID(e.window.windowID);
      if (!w) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: DispatchWindow(w, EventType::WindowClose); break;
        case SDL_WINDOWEVENT_MOVED:
          w->SystemFrameChanged();
          DispatchWindow(w, EventType::WindowMoved);
          break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          w->SystemFrameChanged();
          DispatchWindow(w, EventType::WindowResized);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: DispatchWindow(w, EventType::WindowGainedFocus); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Keyboard.Reset();
          DispatchWindow(w, EventType::WindowLostFocus);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED: DispatchWindow(w, EventType::WindowMaximized); break;
        case SDL_WINDOWEVENT_MINIMIZED: DispatchWindow(w, EventType::WindowMinimized); break;
        case SDL_WINDOWEVENT_RESTORED: DispatchWindow(w, EventType::WindowRestored); break;
        case SDL_WINDOWEVENT_LEAVE:
          if (hover_ && !capture_) {
            View* old = hover_;
            hover_ = nullptr;
            Vec2i o = old->WindowOrigin();
            MouseEvent leave(EventType::MouseLeave, old, Mouse.Location() - o);
            old->OnMouseEvent(leave);
          }
          break;
        case SDL_WINDOWEVENT_EXPOSED: RequestRender(); break;
        default: break;
      }
      break;
    }
    default: break;
  }
}

void AppInstance::DispatchKey(Window* window, int type, int key, int modifiers, const std::string& text) {
  if (type == EventType::KeyDown || type == EventType::KeyRepeat) Keyboard.SetKeyDown(key, true);
  if (type == EventType::KeyUp) Keyboard.SetKeyDown(key, false);
  Keyboard.SetModifiers(modifiers);
  if (!window) return;
  View* target = keyView_ ? keyView_ : static_cast<View*>(window);
  KeyEvent ev(type, target, key, modifiers, text);
  target->OnKeyEvent(ev);
}

void AppInstance::DispatchMouse(Window* window, int type, Vec2i p, int button, Vec2i wheel) {
  if (type == EventType::MouseDown) Mouse.SetButtonDown(button, true);
  if (type == EventType::MouseUp) Mouse.SetButtonDown(button, false);
  if (!window) return;
  Mouse.SetLocation(p);
  bool anyDown = Mouse.ButtonDown(1) || Mouse.ButtonDown(2) || Mouse.ButtonDown(3);

  View* target = capture_ ? capture_ : window->FindViewAt(p);
  if (target != hover_ && !capture_) {
    if (View* old = hover_) {
      hover_ = nullptr;
      MouseEvent leave(EventType::MouseLeave, old, p - old->WindowOrigin());
      old->OnMouseEvent(leave);
    }
    if (target) {
      hover_ = target;
      MouseEvent enter(EventType::MouseEnter, target, p - target->WindowOrigin());
      target->OnMouseEvent(enter);
      target = hover_;  // the enter handler may have removed it
    }
  }
  if (!target) return;
  if (type == EventType::MouseDown) capture_ = target;
  if (type == EventType::MouseUp && !anyDown) capture_ = nullptr;
  MouseEvent ev(type, target, p - target->WindowOrigin(), button, wheel);
  target->OnMouseEvent(ev);
}

void AppInstance::DispatchWindow(Window* window, int type) {
  if (!window) return;
  if (type == EventType::WindowResized) RequestRender();
  WindowEvent ev(type, window);
  window->OnWindowEvent(ev);
}

void AppInstance::UpdateWindows() {
  ++renderCount_;
  std::vector<Window*> ws = windows_;
  // The context stays on the last window drawn: moving it to the hidden window and back
  // each frame makes a software GL give the window's drawable new shared-memory buffers at
  // every frame.
  for (Window* w : ws) w->Render();
}

bool AppInstance::MakeCurrent(void* sdlWindow) {
  if (!context_ || !sdlWindow) return false;
  if (SDL_GL_GetCurrentWindow() == sdlWindow && SDL_GL_GetCurrentContext() == context_) return true;
  ++contextMoves_;
  return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(sdlWindow), static_cast<SDL_GLContext>(context_)) == 0;
}

bool AppInstance::NoDisplay() const {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!driver || !context_) return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) return false;
  return std::string(driver) == "offscreen" || std::string(driver) == "dummy";
}

void AppInstance::EndForDisplayError(const std::string& what) {
  int expected = 0;
  if (displayError.compare_exchange_strong(expected, 1)) Print("AppInstance: " + what + ", ending");
}

int AppInstance::ExitStatus() const { return displayError.load() != 0 ? DISPLAY_LOST_STATUS : 0; }

bool AppInstance::QuitBegun() const {
  return terminated_ || quitSignal.load() != 0 || displayError.load() != 0;
}

void AppInstance::EndForLostDisplay(const std::string& display) {
  // Lost again while the windows stop: end now.
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) std::_Exit(DISPLAY_LOST_STATUS);
  Print("AppInstance: the display " + display + " was lost, ending");
  if (App) {
    const std::vector<Window*> windows = App->windows_;
    for (Window* w : windows) w->OnDisplayLost();
  }
  ClockClient::CheckNoneLeft();
  std::_Exit(DISPLAY_LOST_STATUS);
}

Vec2i AppInstance::DesktopSize() const {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {0, 0};
  return {mode.w, mode.h};
}

std::string AppInstance::ClipboardText() const {
  char* t = SDL_GetClipboardText();
  if (!t) return "";
  std::string s = Utf8ToLatin1(t);
  SDL_free(t);
  return s;
}

void AppInstance::ClipboardText(const std::string& text) { SDL_SetClipboardText(Latin1ToUtf8(text).c_str()); }

void AppInstance::KeyView(View* view) {
  if (view == keyView_) return;
  View* old = keyView_;
  keyView_ = view;
  if (old) old->OnKeyViewChanged(old, view);
  if (view) view->OnKeyViewChanged(old, view);
}

std::shared_ptr<Font> AppInstance::DefaultFont() const { return Font::Default(); }

void AppInstance::AddWindow(Window* w) {
  if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) windows_.push_back(w);
}

void AppInstance::RemoveWindow(Window* w) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end());
  MakeCurrent(hiddenWindow_);  // before the window goes, so the context never holds a dead one
}

void AppInstance::ViewDestroyed(View* v) {
  if (keyView_ == v) keyView_ = nullptr;
  if (hover_ == v) hover_ = nullptr;
  if (capture_ == v) capture_ = nullptr;
}

}  // namespace mojo

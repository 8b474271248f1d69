// The application: SDL video and input, one shared OpenGL 2.x context, and the run loop.
// The loop waits for an event or for the next timer deadline (unless a render was
// requested), dispatches events, fires due timers, then lays out and renders the windows.
// Quitting unwinds: Terminate ends the loop, Run returns, and the program's main destroys
// its windows (and what they own, the synthesizer's threads included) before the
// application, all before exit tears the statics down. While an application exists, SIGINT,
// SIGTERM and SIGHUP reach the first window as a close at the next turn; a repeat before that
// turn or within a second of it is the same request, a later one ends the process at once.
// A SIGHUP that came in ignored (nohup) stays ignored. SIGPIPE is ignored: a display that
// has gone fails its writes, and the X library's fatal path ends the game in order. An error the display
// reports (a request on a window another client destroyed) is a close too, at the next turn, and the
// process's status is then DISPLAY_LOST_STATUS.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/types.h"

namespace mojo {

class Font;
class View;
class Window;

class AppInstance {
 public:
  AppInstance();
  ~AppInstance();
  AppInstance(const AppInstance&) = delete;
  AppInstance& operator=(const AppInstance&) = delete;

  // Called once, in order, by the first Run or Step before the first event is handled
  // (the sound engine builds its note-pitch table here). Hooks added later run at the next turn.
  static void AddStartHook(std::function<void()> hook);

  // The event loop; returns once Terminate was called.
  void Run();
  // One turn of the loop. Waits at most maxWaitMicros (-1: as long as it takes) for an
  // event or the next timer deadline. False once Terminate was called.
  bool Step(int64_t maxWaitMicros = -1);

  void RequestRender() {
    renderRequested_ = true;
    ++renderRequests_;
  }
  bool RenderRequested() const { return renderRequested_; }
  // Every render request since the last reset, counted also while no application exists
  // (View::RequestRender counts there), so tests can tell how many a change asked for.
  static int RenderRequests() { return renderRequests_; }
  static void ResetRenderRequests() { renderRequests_ = 0; }
  static void CountRenderRequest() { ++renderRequests_; }
  // True when a window exists to render into.
  bool Renderable() const;
  // Ends the loop: Step returns false and Run returns (the handler, when set, runs first).
  void Terminate();
  static void SetTerminateHandler(std::function<void()> handler);
  bool Terminated() const { return terminated_; }
  // Lets the loop turn again after a Terminate (tests).
  void Resume();

  // True when the windows opened cannot be seen: SDL's video did not start, or for want of a
  // display it fell back to a driver that shows nothing without having been asked for it
  // (SDL_VIDEODRIVER=offscreen, as the tests run, is a choice).
  bool NoDisplay() const;
  // The display was lost (the X connection closed): prints so, lets every window stop its
  // threads (Window::OnDisplayLost), checks that none is left, and ends the process with
  // DISPLAY_LOST_STATUS without unwinding. Called from the system library's fatal path.
  [[noreturn]] static void EndForLostDisplay(const std::string& display);
  static constexpr int DISPLAY_LOST_STATUS = 1;
  // The display reported an error on a live connection (the system library's default would
  // exit on the spot): prints it once; the next turn closes the first window as a quit
  // signal does, so the game saves and unwinds. Safe from inside the system library.
  static void EndForDisplayError(const std::string& what);
  // What the process ends with: 0, or DISPLAY_LOST_STATUS after a display error.
  int ExitStatus() const;
  // A quit was asked or is under way (a quit signal, a display error, Terminate).
  bool QuitBegun() const;

  Vec2i DesktopSize() const;
  std::string ClipboardText() const;
  void ClipboardText(const std::string& text);

  View* KeyView() const { return keyView_; }
  void KeyView(View* view);
  std::shared_ptr<Font> DefaultFont() const;

  const std::vector<Window*>& Windows() const { return windows_; }
  // Dispatches every pending event without waiting; true when there was one.
  bool UpdateEvents() { return PumpEvents(); }
  // Lays out and renders every window (the loop does this when a render was requested).
  void UpdateWindows();

  // --- event dispatch (the loop feeds SDL's events through these; tests call them) -----
  // Updates the keyboard state, then sends the event to the key view, else the window; a
  // key of no window (one that is gone) goes to no view.
  void DispatchKey(Window* window, int type, int key, int modifiers, const std::string& text = {});
  // Updates the mouse state, then sends the event to the view under the point (or the view
  // that holds the pressed button), with enter and leave events as the pointer moves. Of no
  // window (one that is gone) only the buttons' state is kept.
  void DispatchMouse(Window* window, int type, Vec2i windowPoint, int button = 0, Vec2i wheel = {});
  void DispatchWindow(Window* window, int type);

  // Counters for tests.
  int RenderCount() const { return renderCount_; }
  int WaitCount() const { return waitCount_; }

  // --- platform side ------------------------------------------------------------------
  void* GLContext() const { return context_; }
  // Makes the shared context current on an SDL window (a window's, or the hidden one's),
  // unless it is already; false when it cannot be.
  bool MakeCurrent(void* sdlWindow);
  // Times the context was moved to another window: a frame of the same window moves it
  // none (tests).
  int ContextMoves() const { return contextMoves_; }
  void AddWindow(Window* w);
  void RemoveWindow(Window* w);
  void ViewDestroyed(View* v);

 private:
  void RunStartHooks();
  bool PumpEvents();
  void HandleEvent(const void* sdlEvent);
  Window* WindowFromID(uint32_t id) const;
  void WaitForWork(int64_t micros);
  bool TakeQuitSignal();

  void* hiddenWindow_ = nullptr;  // holds the context while no window is current, and at first
  void* context_ = nullptr;
  std::vector<Window*> windows_;
  View* keyView_ = nullptr;
  View* hover_ = nullptr;
  View* capture_ = nullptr;
  bool renderRequested_ = false;
  bool terminated_ = false;
  int renderCount_ = 0;
  int waitCount_ = 0;
  int contextMoves_ = 0;
  static inline int renderRequests_ = 0;
};

// The application object while one exists.
extern AppInstance* App;

}  // namespace mojo

#include "platform/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "platform/app.h"
#include "platform/gl_api.h"
#include "platform/gl_context.h"
#include "platform/strings.h"

namespace mojo {

namespace {
SDL_Window* W(void* p) { return static_cast<SDL_Window*>(p); }

// Without a display SDL falls back to a driver that shows nothing; the game would run,
// play its sound and be seen by nobody. Said once while there is none (a window shown on a
// display ends that), unless that driver was asked for.
void NoteInvisibleWindow(const std::string& title) {
  static bool said = false;
  if (!App) return;
  if (!App->NoDisplay()) {
    said = false;
    return;
  }
  if (said) return;
  said = true;
  Print("Window: no display found, \"" + title + "\" runs off-screen and is not shown");
}
// An event filter: keeps every event but the window events about the window `id` stands for.
int KeepUnlessAbout(void* id, SDL_Event* e) {
  return e->type != SDL_WINDOWEVENT || e->window.windowID != uint32_t(uintptr_t(id));
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Another client may destroy our X window (xdotool's windowclose does): SDL then keeps
// making requests on it, and Xlib's default error handler would end the process through
// exit while the synthesizer's producer still mixes. Errors about our own windows are
// dropped, and the DestroyNotify becomes a close; any other error ends the game in order.
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using XIOErrorHandlerFn = int (*)(Display*);
std::array<std::atomic<unsigned long>, 32> gOurXWindows{};  // the latest ones, reused in turn
std::atomic<size_t> gNextXSlot{0};

int OnXError(Display*, XErrorEvent* error) {
  for (const auto& id : gOurXWindows)
    if (error->resourceid != 0 && id.load() == error->resourceid) return 0;
  char what[96];
  std::snprintf(what, sizeof what, "X error %d (request %d.%d) about resource 0x%lx", int(error->error_code),
                int(error->request_code), int(error->minor_code), error->resourceid);
  AppInstance::EndForDisplayError(what);
  return 0;
}

// The connection itself is gone (the server stopped, or another client killed ours): Xlib's
// own handler returns into exit while the synthesizer's producer still mixes. This one does
// not return; the application ends in order from here.
int OnXIOError(Display* display) {
  AppInstance::EndForLostDisplay(display ? DisplayString(display) : "(X11)");
}

unsigned long XWindowOf(void* sdlWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdlWindow || !SDL_GetWindowWMInfo(W(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

void* gX11 = nullptr;  // the library SDL loaded, once the handlers are in

// True when another client destroyed the window's X window: SDL, destroying it, would wait
// for ever for its unmap (a fullscreen window's). The question's error is about our window,
// so dropped.
bool XWindowGone(void* sdlWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!gX11 || !sdlWindow || !SDL_GetWindowWMInfo(W(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  using GetAttributes = int (*)(Display*, ::Window, XWindowAttributes*);
  auto get = reinterpret_cast<GetAttributes>(SDL_LoadFunction(gX11, "XGetWindowAttributes"));
  XWindowAttributes attributes;
  return get && get(info.info.x11.display, info.info.x11.window, &attributes) == 0;
}

void WatchXWindow(void* sdlWindow) {
  const unsigned long id = XWindowOf(sdlWindow);
  if (!id) return;
  static bool installed = false;
  if (!installed) {
    installed = true;
    // The library SDL loaded: the same handler table as SDL's and the GL driver's calls.
    if (void* x11 = SDL_LoadObject("libX11.so.6")) {
      gX11 = x11;
      auto set =
          reinterpret_cast<XErrorHandlerFn (*)(XErrorHandlerFn)>(SDL_LoadFunction(x11, "XSetErrorHandler"));
      if (set) set(OnXError);
      auto setIO = reinterpret_cast<XIOErrorHandlerFn (*)(XIOErrorHandlerFn)>(
          SDL_LoadFunction(x11, "XSetIOErrorHandler"));
      if (setIO) setIO(OnXIOError);
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  gOurXWindows[gNextXSlot++ % gOurXWindows.size()] = id;
}
#else
void WatchXWindow(void*) {}
bool XWindowGone(void*) { return false; }
#endif

}  // namespace

Window* Window::DestroyedBySystem(const void* sdlEvent) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  if (!App || e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
    return nullptr;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify) return nullptr;
  for (Window* w : App->Windows())
    if (w->window_ && XWindowOf(w->window_) == x.xdestroywindow.window) return w;
#else
  (void)sdlEvent;
#endif
  return nullptr;
}

Window::Window(const std::string& title, int width, int height, int flags) {
  Create(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

Window::Window(const std::string& title, int x, int y, int width, int height, int flags) {
  if (flags & WindowFlags::CenterX) x = SDL_WINDOWPOS_CENTERED;
  if (flags & WindowFlags::CenterY) y = SDL_WINDOWPOS_CENTERED;
  Create(title, x, y, width, height, flags);
}

void Window::Create(const std::string& title, int x, int y, int width, int height, int flags) {
  title_ = title;
  canvas_ = std::make_unique<mojo::Canvas>(std::max(1, width), std::max(1, height));
  if (!App) {
    Print("Window: no application to open \"" + title + "\" in");
    frame_ = Recti(0, 0, width, height);
    return;
  }
  Uint32 sdlFlags = SDL_WINDOW_OPENGL;
  if (flags & WindowFlags::Hidden) sdlFlags |= SDL_WINDOW_HIDDEN;
  if (flags & WindowFlags::Resizable) sdlFlags |= SDL_WINDOW_RESIZABLE;
  if (flags & WindowFlags::Borderless) sdlFlags |= SDL_WINDOW_BORDERLESS;
  if (flags & WindowFlags::HighDPI) sdlFlags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (flags & WindowFlags::Fullscreen) sdlFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w =
      SDL_CreateWindow(Latin1ToUtf8(title).c_str(), x, y, std::max(1, width), std::max(1, height), sdlFlags);
  if (!w) {
    Print("Window: cannot open \"" + title + "\": " + SDL_GetError());
    frame_ = Recti(0, 0, width, height);
    return;
  }
  window_ = w;
  windowId_ = SDL_GetWindowID(w);
  fullscreen_ = (flags & WindowFlags::Fullscreen) != 0;
  App->AddWindow(this);
  WatchXWindow(w);
  if (!(flags & WindowFlags::Hidden)) NoteInvisibleWindow(title);
  MakeCurrent();
  SwapInterval(1);
  frame_ = GetFrame();
  savedFrame_ = frame_;
  restoreFrame_ = frame_;
  canvas_->Resize(frame_.Width(), frame_.Height());
  App->RequestRender();
}

Window::~Window() {
  if (App) App->RemoveWindow(this);
  // A window another client destroyed is left to the process's end.
  if (window_ && !XWindowGone(window_)) SDL_DestroyWindow(W(window_));
  window_ = nullptr;
  // What SDL still queued about this window (shown, exposed, moved...) goes with it: left
  // there, it would wake the loop for nothing. Its keys, text and clicks stay for the
  // keyboard's and mouse's state, and reach no window (AppInstance::WindowFromID).
  if (windowId_ != 0 && SDL_WasInit(SDL_INIT_EVENTS))
    SDL_FilterEvents(KeepUnlessAbout, reinterpret_cast<void*>(uintptr_t(windowId_)));
}

void Window::Title(const std::string& title) {
  title_ = title;
  if (window_) SDL_SetWindowTitle(W(window_), Latin1ToUtf8(title).c_str());
}

void Window::SwapInterval(int interval) {
  if (MakeCurrent()) SDL_GL_SetSwapInterval(interval);
}

bool Window::MakeCurrent() { return window_ && App && App->MakeCurrent(window_); }

float Window::PixelScale() const {
  if (!window_) return 1;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(W(window_), &ww, &wh);
  SDL_GL_GetDrawableSize(W(window_), &dw, &dh);
  if (ww <= 0 || dw <= 0) return 1;
  return float(dw) / float(ww);
}

Recti Window::GetFrame() const {
  if (!window_) return frame_;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(W(window_), &x, &y);
  SDL_GetWindowSize(W(window_), &w, &h);
  float s = PixelScale();
  int px = int(std::lround(x * s)), py = int(std::lround(y * s));
  return Recti(px, py, px + int(std::lround(w * s)), py + int(std::lround(h * s)));
}

void Window::SystemFrameChanged() {
  Recti f = GetFrame();
  // The window manager may end a fullscreen we began (by its own key), which SDL does not
  // follow: once the window had the desktop's size and has it no more, SDL is told.
  if (window_ && fullscreen_) {
    if (f.Width() == DesktopWidth() && f.Height() == DesktopHeight()) {
      fullscreenReached_ = true;
    } else if (fullscreenReached_) {
      fullscreen_ = fullscreenReached_ = false;
      SDL_SetWindowFullscreen(W(window_), 0);
      f = GetFrame();
    }
  }
  if (f.Size() != frame_.Size()) resized_ = true;
  frame_ = f;
  // The frame to come back to from a fullscreen the window manager chose, too.
  if (window_ && !fullscreen_ && !IsFullscreen()) restoreFrame_ = f;
}

void Window::WindowResize(int x, int y, int width, int height) {
  if (!window_) return;
  // The place is the client area's, as GetFrame reports it. A window manager that frames
  // windows takes a move as the frame's place until SDL has read the frame's extents, which
  // come as an event: a window just made (the game restores its place in its constructor)
  // would land the frame's border and title lower and to the right at every start.
  SDL_PumpEvents();
  SDL_SetWindowPosition(W(window_), x, y);
  int gotX = x, gotY = y;
  SDL_GetWindowPosition(W(window_), &gotX, &gotY);
  if (gotX != x || gotY != y) {
    // The extents may have come only with the move's own events.
    SDL_PumpEvents();
    SDL_SetWindowPosition(W(window_), x, y);
  }
  SDL_SetWindowSize(W(window_), width, height);
  Recti f = GetFrame();
  savedFrame_ = f;
  frame_ = f;
  resized_ = true;
  RequestRender();
}

Window::Borders Window::FrameBorders() const {
  Borders b;
  if (!window_) return b;
  SDL_PumpEvents();  // the extents come as an event
  if (SDL_GetWindowBordersSize(W(window_), &b.top, &b.left, &b.bottom, &b.right) != 0) return Borders{};
  const float s = PixelScale();
  for (int* v : {&b.top, &b.left, &b.bottom, &b.right}) *v = int(std::lround(float(*v) * s));
  return b;
}

void Window::SetMinSize(int width, int height) {
  if (window_) SDL_SetWindowMinimumSize(W(window_), width, height);
}

int Window::DesktopWidth() const { return App ? App->DesktopSize().x : 0; }
int Window::DesktopHeight() const { return App ? App->DesktopSize().y : 0; }

bool Window::IsFullscreen() const {
  return frame_.minX == 0 && frame_.minY == 0 && frame_.Width() == DesktopWidth() &&
         frame_.Height() == DesktopHeight();
}

void Window::BeginFullscreen() {
  if (!window_ || fullscreen_) return;
  restoreFrame_ = frame_;
  fullscreenReached_ = false;
  if (SDL_SetWindowFullscreen(W(window_), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Print(std::string("Window: fullscreen failed: ") + SDL_GetError());
  fullscreen_ = true;
  SystemFrameChanged();
  resized_ = true;
  RequestRender();
}

void Window::EndFullscreen() {
  if (!window_) return;
  // The window manager may have made the window fullscreen by its own key or menu, which SDL
  // does not follow: the frame says so. Taken over first, it is left the way SDL's own is.
  const bool bySystem = !fullscreen_ && IsFullscreen();
  if (!fullscreen_ && !bySystem) return;
  if (bySystem) SDL_SetWindowFullscreen(W(window_), SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_SetWindowFullscreen(W(window_), 0);
  fullscreen_ = fullscreenReached_ = false;
  // Not every video driver puts the window back where it was; do it ourselves.
  if (GetFrame() != restoreFrame_) {
    float s = PixelScale();
    SDL_SetWindowSize(W(window_), int(std::lround(restoreFrame_.Width() / s)),
                      int(std::lround(restoreFrame_.Height() / s)));
    SDL_SetWindowPosition(W(window_), int(std::lround(restoreFrame_.minX / s)),
                          int(std::lround(restoreFrame_.minY / s)));
  }
  SystemFrameChanged();
  resized_ = true;
  RequestRender();
}

void Window::OnWindowEvent(WindowEvent& event) {
  switch (event.Type()) {
    case EventType::WindowClose:
      if (App) App->Terminate();
      break;
    case EventType::WindowResized: RequestRender(); break;
    default: break;
  }
}

void Window::Render() {
  if (!window_ || !MakeCurrent()) return;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(W(window_), &dw, &dh);
  if (resized_ || frame_ != savedFrame_) {
    savedFrame_ = frame_;
    resized_ = false;
  }
  canvas_->Resize(dw, dh);
  LayoutTree();
  mojo::Canvas& c = *canvas_;
  c.ClearMatrix();
  c.Viewport(Recti(0, 0, dw, dh));
  if (clearEnabled_) c.Clear(clearColor_);
  OnRender(c);
  RenderChildren(c, Vec2i(0, 0));
  c.Viewport(Recti(0, 0, dw, dh));
  c.ClearMatrix();
  c.Flush();
  SDL_GL_SwapWindow(W(window_));
}

}  // namespace mojo

// A top-level window: an SDL window drawing with the application's shared GL context.
// It is the root view of its tree; its frame is its rectangle on the desktop in drawable
// pixels, and its children are laid out and drawn inside it.
#pragma once
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/view.h"

namespace mojo {

struct WindowFlags {
  static constexpr int CenterX = 1;
  static constexpr int CenterY = 2;
  static constexpr int Center = 3;
  static constexpr int Hidden = 4;
  static constexpr int Resizable = 8;
  static constexpr int Fullscreen = 16;
  static constexpr int Borderless = 32;
  static constexpr int HighDPI = 64;
};

class Window : public View {
 public:
  // Placed at the centre of the desktop.
  Window(const std::string& title, int width, int height, int flags = 0);
  Window(const std::string& title, int x, int y, int width, int height, int flags);
  ~Window() override;

  const std::string& Title() const { return title_; }
  void Title(const std::string& title);
  Color ClearColor() const { return clearColor_; }
  void ClearColor(const Color& c) { clearColor_ = c; }
  bool ClearEnabled() const { return clearEnabled_; }
  void ClearEnabled(bool e) { clearEnabled_ = e; }
  void SwapInterval(int interval);

  // The window's canvas (draws into the window's framebuffer).
  // (Not named Canvas, so that subclasses can still name the type in OnRender.)
  mojo::Canvas& WindowCanvas() { return *canvas_; }

  // Close and resize are the events the game uses; the default closes the application on
  // close and asks for a render on resize.
  virtual void OnWindowEvent(WindowEvent& event);
  // The display is gone and the process ends at once, without returning into the system
  // library that lost it: stop what runs beside the main thread here (nothing is drawn or
  // saved any more). Empty by default.
  virtual void OnDisplayLost() {}

  // Desktop fullscreen, and back to the previous frame (from a fullscreen the window manager
  // chose, too: the frame the window had before it).
  void BeginFullscreen();
  void EndFullscreen();
  bool Fullscreen() const { return fullscreen_; }

  // --- window additions ---------------------------------------------------------------
  int WindowX() const { return frame_.minX; }
  int WindowY() const { return frame_.minY; }
  Vec2i WindowXY() const { return frame_.Origin(); }
  int WindowWidth() const { return frame_.Width(); }
  int WindowHeight() const { return frame_.Height(); }
  // Moves and sizes the native window with the values as given, then reads the frame back.
  void WindowResize(int x, int y, int width, int height);
  void SetMinSize(int width, int height);
  bool IsFullscreen() const;
  int DesktopWidth() const;
  int DesktopHeight() const;
  // The window's rectangle as the system reports it, in drawable pixels.
  Recti GetFrame() const;
  // The window manager's frame round the client area (its title bar on top), in drawable
  // pixels; 0 where there is none or it is not known yet.
  struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
  };
  Borders FrameBorders() const;

  // --- used by the application ----------------------------------------------------------
  Window* FindWindow() override { return this; }
  // Lays out (after a resize), clears, calls OnRender and draws the children, then swaps.
  void Render();
  // Makes the shared context current on this window.
  bool MakeCurrent();
  uint32_t WindowID() const { return windowId_; }
  // Drawable pixels per window unit (1 without high-DPI scaling).
  float PixelScale() const;
  // Called by the application when the system moved or resized the window.
  void SystemFrameChanged();
  // The window whose native window the SDL event reports destroyed by another program
  // (which the application treats as a close), or null.
  static Window* DestroyedBySystem(const void* sdlEvent);
  bool Resized() const { return resized_; }

 private:
  void Create(const std::string& title, int x, int y, int width, int height, int flags);
  void* window_ = nullptr;  // SDL_Window
  uint32_t windowId_ = 0;
  std::string title_;
  Color clearColor_{0, 0, 0, 1};
  bool clearEnabled_ = true;
  bool fullscreen_ = false;
  bool fullscreenReached_ = false;  // the fullscreen we began has had the desktop's size
  bool resized_ = true;
  Recti savedFrame_;    // the remembered frame the layout pass compares against
  Recti restoreFrame_;  // the frame before fullscreen
  std::unique_ptr<mojo::Canvas> canvas_;
};

}  // namespace mojo

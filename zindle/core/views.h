// The view line of the page framework: UXBaseView (a rectangle, a design grid and a
// layout hook) and UXAppView (a stack of pages placed inside margins, drawn in order and
// given every mouse event). The app view is a platform view, normally the window's "fill"
// child; its pages and their controls are not platform children: the app view lays them
// out, draws them and routes events to them itself.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/containers.h"
#include "platform/types.h"
#include "platform/view.h"
#include "zindle/defines.h"

namespace mojo {
class Canvas;
}

namespace zindle {

class UXControl;
class UXPageView;

class UXBaseView : public mojo::View {
 public:
  UXBaseView();

  mojo::Recti ViewRect;  // in the coordinates of the view that draws it
  bool showGrid = false;
  int GridAlign = ALIGN_TOP | ALIGN_LEFT;  // which grid count sizes the cells
  float GridX = 10;
  float GridY = 10;
  float CellWidth = 0;
  float CellHeight = 0;
  mojo::Color designColor = mojo::Color::Cyan;
  float ViewX = 0, ViewY = 0, ViewRight = 0, ViewBottom = 0;
  float ViewWidth = 0, ViewHeight = 0;  // the size last laid out

  virtual void OnRecalcLayout(int x, int y, int w, int h) { (void)x, (void)y, (void)w, (void)h; }

  void ShowGrid(bool flag) { showGrid = flag; }
  // Square cells from the width (SetGridX) or the height (SetGridY); counts below 1 ignored.
  void SetGridX(float n);
  void SetGridY(float n);
  void SetGrid(float x, float y);
  // Grid lines every CellWidth / CellHeight; none along an axis whose cell is not positive.
  void RenderGrid(mojo::Canvas& canvas, int x0, int y0, int x1, int y1);
  void DesignColor(const mojo::Color& c) { designColor = c; }
  mojo::Color DesignColor() const { return designColor; }
  // Lays out at (0, 0, w, h) when the size differs from the last one; true then.
  bool CheckSize(int w, int h);

 protected:
  // Cell sizes of a w × h area by GridAlign.
  void CellSizes(float w, float h);
};

class UXAppView : public UXBaseView {
 public:
  UXAppView();
  ~UXAppView() override;

  mojo::Stack<std::shared_ptr<UXPageView>> Pages;  // later pages drawn over earlier ones
  bool DebugMouse = false;
  int left = 0, right = 0, top = 0, bottom = 0;  // margins kept free around normal pages

  void Left(int v) { left = v; }
  void Right(int v) { right = v; }
  void Top(int v) { top = v; }
  void Bottom(int v) { bottom = v; }

  void AddPage(const std::shared_ptr<UXPageView>& page);
  void AddPage(const std::shared_ptr<UXPageView>& page, bool flag);  // the flag has no effect
  // Covers the whole view (no margins); made visible.
  void AddUIPage(const std::shared_ptr<UXPageView>& page);
  void AddUIPage(const std::shared_ptr<UXPageView>& page, bool visible);
  void RemovePage(const std::shared_ptr<UXPageView>& page);
  void InitLayout();
  // Finds the pages that went off screen (hidden, removed) or came on since the last look:
  // one gone off lets go of the keys, its hot control and its help text; one come on sees
  // the pointer where it is, so what it shows hovered is what is under the pointer. Run
  // before and after each mouse event, after each key and before each frame.
  void SyncPages();
  // Toggles DebugMouse and prints the page listing.
  void ShowStatus();

  void OnRecalcLayout(int x, int y, int w, int h) override;
  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;

 private:
  // Pages taken off this view whose hot control has yet to see the pointer leave: told at
  // the next look, outside the handler that may have removed them.
  std::vector<std::weak_ptr<UXPageView>> removed_;
  // Controls of pages taken off this view that held a press then: each hears its end.
  std::vector<std::shared_ptr<UXControl>> owedReleases_;
  bool pointerInside_ = false;  // the last mouse event was no leave
  bool syncing_ = false;
};

}  // namespace zindle

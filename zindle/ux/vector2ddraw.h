// The vector-shape editor: a zoomable, pannable grid of 0.1 shape units on which the user
// clicks up to 30 points, selects points with a drag rectangle (or all, Ctrl/Cmd+A), moves
// the selected ones by dragging, deletes them (Backspace, Delete), drops the last one
// (Ctrl/Cmd+Z), and sees the flagged and the shown shapes of a bound shape list behind the
// edited one. Space held pans the page in every mode; in the drawing modes a drag pans too.
//
// The owner moves shapes between the editor and the list through Transfer, Add and the
// public fields Points, Count and Filled(). Every pointer event finds the grid cell under
// its own position, so a press, drag or click acts there however few frames are drawn.
// The editor shares the bound list with its owner: a list replaced under it stays whole
// until the editor lets it go.
#pragma once
#include <array>
#include <memory>
#include <span>

#include "zindle/core/control.h"

namespace zindle {

class UXVector2dList;

enum class VectorStatus : int { Draw = 0, Drawing = 1, Select = 2, Move = 3 };

class UXVector2dDraw : public UXControl {
 public:
  static constexpr int MAX_POINTS = 30;
  static constexpr int MAX_FLOATS = 2 * MAX_POINTS;
  // One grid step in shape units: the cursor's positions are its multiples.
  static constexpr float GRID_UNIT = 0.1f;
  // How far outside a selection rectangle a point is still taken: a moved point sums whole
  // steps in single precision and may end a hair off its line (1.69999993 on the line the
  // cursor gives as 1.70000005), in this session or in a file saved after one.
  static constexpr float SELECT_SLACK = GRID_UNIT / 100;

  UXVector2dDraw();

  void Zoom(float v);
  float Zoom() const { return zoom; }
  // Zoom 0.1 (one unit = 100 pixels) and no pan.
  void Reset();
  void Filled(bool b) { filled = b; }
  bool Filled() const { return filled; }
  void SetDraw() { Status = VectorStatus::Draw; }
  void SetSelect() { Status = VectorStatus::Select; }
  void SetMove() { Status = VectorStatus::Move; }
  // No points (the arrays keep their contents); fires NewShape.
  void SetNew();
  // Loads a shape: at most 60 values, an even count (an odd last value is dropped); nothing
  // for fewer than two. The selection is cleared and the editor goes on drawing.
  void Transfer(std::span<const float> points, int count, bool filled);
  void Undo();
  void SelectAll();
  void UnselectPoints();
  // Toggles the points inside the SelectFrom-SelectTo rectangle (or within SELECT_SLACK of
  // it); none inside clears all.
  void SelectPoints();
  // Selected points = their backup + (SelectTo - SelectFrom).
  void MovePoints();
  void DeleteSelected();

  // Where a point in shape units lies on the control.
  float ScreenX(float x) const;
  float ScreenY(float y) const;
  // The grid step in pixels.
  float Step() const;
  // GrabPage while Space is still down for this page: a key-up anywhere, the page or the
  // window losing the keys ends it.
  bool GrabbingPage() const { return GrabPage && SpaceHeld(); }

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;
  bool TakesKeys() const override { return true; }

  Callback ZoomChanged;  // the wheel changed the zoom
  Callback NewShape;     // fired by SetNew
  std::shared_ptr<UXVector2dList> ShapeList;
  bool filled = false;
  std::array<float, MAX_FLOATS> Points{};
  int Count = 0;  // values in use, 2 per point
  VectorStatus Status = VectorStatus::Select;
  bool GrabPage = false;    // Space is held
  bool MovingPage = false;  // the page is being dragged
  bool WasPressed = false;  // MouseHeld before the last pointer event
  float DownX = 0, DownY = 0;
  float PointerX = 0, PointerY = 0;
  float zoom = 0;
  float CursorX = 0, CursorY = 0;  // the grid position under the pointer, in shape units
  std::array<float, MAX_FLOATS> Backup{};
  std::array<bool, MAX_POINTS> PointSelected{};
  int PointCount = 0;
  int DragX = 0, DragY = 0;
  float SelectFromX = 0, SelectFromY = 0;
  float SelectToX = 0, SelectToY = 0;
  int PanX = 0, PanY = 0;
  int PanStartX = 0, PanStartY = 0;
  int SnapX = 0, SnapY = 0;  // the grid line under the pointer on screen (0 when none)

 private:
  void RenderGrid(mojo::Canvas& canvas, float pa);
  void RenderGuides(mojo::Canvas& canvas);
  void RenderDrag(mojo::Canvas& canvas);
  bool PressedInPlace(float x, float y) const;
  // CursorX/Y and SnapX/Y from PointerX/Y, the pan, the zoom and the size.
  void UpdateCursor();
  bool SpaceHeld() const;
  // Clears GrabPage once Space is no longer held for this page; true when it did.
  bool DropGrabIfLetGo();
  // A select or move drag, from the press to the release: fixed at the press (Draw: none).
  void StartDrag();
  void FollowDrag();
  void EndDrag();
  VectorStatus drag_ = VectorStatus::Draw;
  bool dragMoved_ = false;
};

}  // namespace zindle

// Sizers and the spacer. A sizer is a thin bar docked flush against a docked control; a
// drag on it changes that neighbour's PixelHeight (horizontal sizer) or PixelWidth
// (vertical sizer) through the page, which lays out again, and the sizer follows the
// moved edge. The spacer only takes layout space.
#pragma once
#include "zindle/core/control.h"

namespace zindle {

// What both sizers are: a bar drawn only under the pointer, whose border stays 0, that a
// drag along one axis resizes its neighbour by. Its neighbour is the control ending at the
// bar's near edge with SizerAlign ALIGN_TOP (ALIGN_LEFT across), else the one beginning at
// its far edge.
class UXSizer : public UXControl {
 public:
  using UXControl::Border;
  using UXControl::Padding;

  int DragStart = 0;  // the pointer along the drag (MouseY, or MouseX across) at the last press

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  // Kept within the page along its drag.
  bool KeepOnPage() override;
  int GiveBack(bool vertical, int by) override;
  // The border of a sizer stays 0.
  void Padding(int v) override { (void)v; }
  void Border(int v) override { (void)v; }
  // Dragged left and right (a vertical sizer).
  bool Across() const { return across_; }

 protected:
  explicit UXSizer(bool across);

 private:
  bool across_;
};

// Dragged up and down: resizes the controls that begin at its bottom edge (or, with
// SizerAlign ALIGN_TOP, the ones that end at its top edge).
class UXHorizontalSizer : public UXSizer {
 public:
  UXHorizontalSizer();
};

// Dragged left and right: resizes the controls that begin at its right edge (or, with
// SizerAlign ALIGN_LEFT, the ones that end at its left edge).
class UXVerticalSizer : public UXSizer {
 public:
  UXVerticalSizer();
};

// Takes layout space, draws nothing; hovers and clicks like a plain control.
class UXSpacer : public UXControl {
 public:
  using UXControl::Border;
  using UXControl::Padding;
  UXSpacer();

  void OnRender(mojo::Canvas& canvas) override { (void)canvas; }
  void Padding(int v) override { (void)v; }
  void Border(int v) override { (void)v; }
};

}  // namespace zindle

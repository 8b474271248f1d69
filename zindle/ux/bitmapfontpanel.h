// UXBitmapFontPanel: a passive backdrop that stretches a block of glyph cells from a
// glyph-sheet font over its area (a frame or plate in the font's pixel style), in its
// FGColor, optionally flipped, with the panel's shaded edges.
#pragma once
#include <memory>

#include "zindle/ux/panel.h"

namespace zindle {

class ArcadeFont;

class UXBitmapFontPanel : public UXControl {
 public:
  // No font: background and edges only.
  UXBitmapFontPanel();
  // With a null font the control keeps the plain control's defaults (and stays active).
  UXBitmapFontPanel(std::shared_ptr<ArcadeFont> font, int glyph, int cellsW, int cellsH);

  PanelEdges edges;
  bool verticalFlip = false;
  std::shared_ptr<ArcadeFont> Font;
  int Glyph = 0;  // the block's top-left cell
  int CellsW = 1, CellsH = 1;

  void DrawRight(bool flag) { edges.right = flag; }
  void DrawTop(bool flag) { edges.top = flag; }
  void DrawLeft(bool flag) { edges.left = flag; }
  void DrawBottom(bool flag) { edges.bottom = flag; }
  void VerticalFlip(bool flag) { verticalFlip = flag; }

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle

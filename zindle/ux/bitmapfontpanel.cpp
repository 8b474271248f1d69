/*
 * Draws a panel in three steps that must keep their order: BeginPanel, the stretched glyph block,
 * then the edges on top.
 */
#include "zindle/ux/bitmapfontpanel.h"

#include "platform/canvas.h"
#include "zindle/arcadefont.h"

namespace zindle {

UXBitmapFontPanel::UXBitmapFontPanel() {
  fgColor = mojo::Color::PicoBlack;
  DesignText("Panel");
  IsActive(false);
}

UXBitmapFontPanel::UXBitmapFontPanel(std::shared_ptr<ArcadeFont> font, int glyph, int cellsW, int cellsH) {
  fgColor = mojo::Color::PicoBlack;
  OnInit();
  if (!font) return;
  Glyph = glyph;
  CellsW = cellsW;
  CellsH = cellsH;
  Font = std::move(font);
  DesignText("Panel");
  IsActive(false);
}

void UXBitmapFontPanel::OnRender(mojo::Canvas& canvas) {
  BeginPanel(canvas, *this);
  // No colour or alpha is set here, so the block is drawn with the canvas state BeginPanel leaves.
  // The 2.5 inset on each side takes 5 off the width and height.
  if (Font) {
    const float x = float(FrameX) + 2.5f, y = float(FrameY) + 2.5f;
    const float w = float(InnerWidth - 5), h = float(InnerHeight - 5);
    if (verticalFlip) Font->DrawCharVPureSizeWH(canvas, Glyph, CellsW, CellsH, x, y, w, h);
    else Font->DrawCharPureSizeWH(canvas, Glyph, CellsW, CellsH, x, y, w, h);
  }
  DrawPanelEdges(canvas, *this, edges);
}

}  // namespace zindle

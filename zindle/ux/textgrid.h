// UXTextGrid: a cell grid of up to 30 short texts, the selected cell tinted.
#pragma once
#include <array>
#include <string>

#include "zindle/ux/grid.h"

namespace zindle {

class UXTextGrid : public UXBaseGrid {
 public:
  static constexpr int TEXTS = 30;

  UXTextGrid();
  UXTextGrid(int gx, int gy);

  std::array<std::string, TEXTS> Texts;  // by the first physical cell of a logical cell

  void Init() {}
  // Indices outside the table are ignored.
  void SetText(int i, const std::string& t);
  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;
};

}  // namespace zindle

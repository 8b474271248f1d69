// UXNumberGrid: a cell grid whose cells show consecutive numbers from GridStart.
#pragma once
#include <memory>

#include "zindle/ux/grid.h"

namespace mojo {
class Image;
}

namespace zindle {

class UXNumberGrid : public UXBaseGrid {
 public:
  UXNumberGrid();
  // Counts from 1.
  UXNumberGrid(int gx, int gy);
  UXNumberGrid(int gx, int gy, int start);

  int gridStart = 0;                  // the number in cell 0
  std::shared_ptr<mojo::Image> icon;  // kept for the owner; not drawn

  void Init() {}
  void GridStart(int v) { gridStart = StartFor(v); }
  void Icon(std::shared_ptr<mojo::Image> image) { icon = std::move(image); }
  std::shared_ptr<mojo::Image> Icon() const { return icon; }
  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;
};

}  // namespace zindle

// UXImageGrid: one icon per cell from an icon sheet (a horizontal strip of equal icons).
// Cell k shows icon IconRefs[k], by default start + k; any cell can point at any icon.
#pragma once
#include <array>
#include <memory>

#include "zindle/ux/grid.h"

namespace mojo {
class Image;
}

namespace zindle {

class UXImageGrid : public UXBaseGrid {
 public:
  static constexpr int REFS = 256;

  UXImageGrid();
  // Every reference 0.
  UXImageGrid(int gx, int gy);
  UXImageGrid(int gx, int gy, std::shared_ptr<mojo::Image> sheet, int count, int start = 0);

  std::shared_ptr<mojo::Image> icon;  // nothing is drawn without it
  std::array<int, REFS> IconRefs{};   // by the first physical cell of a logical cell
  int iconCount = 0;
  int iconStart = 0;

  void Icon(std::shared_ptr<mojo::Image> image) { icon = std::move(image); }
  std::shared_ptr<mojo::Image> Icon() const { return icon; }
  void IconCount(int count) { iconCount = count; }
  // Rebuilds every reference from the start.
  void IconStart(int start);
  // The same, leaving IconStart as it was.
  void CreateIconRefs(int start);
  // Cells outside the table are ignored; the icon is not checked.
  void SetIconRef(int cell, int iconIndex);

  // Icons one column wide, centred in a wider cell, unfiltered.
  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;
  // The pressed cell's icon again, over the press highlight.
  void OnRenderCellDown(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX,
                        int selY, int cell) override;
};

}  // namespace zindle

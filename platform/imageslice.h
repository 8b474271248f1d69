// Sprite-stack sheets: a .png holding one or more frames of a pseudo-3-D object, each frame
// a set of equal layers (slices). The geometry comes from the file name's last part after
// its last underscore: WxHxN.png (slices in reading order across the whole sheet) or
// WxHxNfF.png (F frames side by side, each W×H slices laid out across then down).
#pragma once
#include <memory>
#include <string>

#include "platform/types.h"

namespace mojo {

class Canvas;
class Image;

class ImageSlice {
 public:
  static constexpr int MAX_FRAMES = 12;
  static constexpr int MAX_SLICES = 42;  // per frame

  ImageSlice();
  explicit ImageSlice(const std::string& path);

  // The geometry a sheet's file name gives (see above).
  struct SheetName {
    int sliceWidth = 0, sliceHeight = 0;
    int slices = 1;  // per frame
    int frames = 1;
    bool sequential = false;  // WxHxN: slices in reading order across the whole sheet
  };
  // False when the name's part after its last underscore holds no "x" or no ".png".
  static bool ParseSheetName(const std::string& fileName, SheetName& out);

  // True when the sheet and its pixels were read. On failure the earlier arrays stay and
  // only the fields of the steps that were reached change. Frames or slices past the
  // array bounds are not recorded.
  bool ImportPngSlices(const std::string& path);
  bool ImagePath(const std::string& path) { return ImportPngSlices(path); }
  std::shared_ptr<mojo::Image> Image() const { return SheetImage; }

  bool Present[MAX_FRAMES][MAX_SLICES];
  Rectf SliceRects[MAX_FRAMES][MAX_SLICES];
  int Frames = 0;
  int FrameWidth = 0;
  int SliceWidth = 0;
  int SlicesAcross = 0;
  int SliceHeight = 0;
  int SliceRows = 0;
  int LastSlice = 0;
  std::shared_ptr<mojo::Image> SheetImage;
  std::string SheetPath;
};

// Drawing a slice is the canvas's own operation: Canvas::DrawQuadImageSlice (canvas.h).

}  // namespace mojo

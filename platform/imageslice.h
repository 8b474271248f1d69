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
  static constexpr int kMaxFrames = 12;
  static constexpr int kMaxSlices = 42;  // per frame

  ImageSlice();
  explicit ImageSlice(const std::string& path);

  // True when the sheet and its pixels were read. On failure the earlier arrays stay and
  // only the fields of the steps that were reached change. Frames or slices past the
  // array bounds are not recorded.
  bool ImportPngSlices(const std::string& path);
  bool ImagePath(const std::string& path) { return ImportPngSlices(path); }
  std::shared_ptr<mojo::Image> Image() const { return SheetImage; }

  bool Present[kMaxFrames][kMaxSlices];
  Rectf SliceRects[kMaxFrames][kMaxSlices];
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

// One slice of one frame as a quad (corner 0 first, corners in canvas coordinates) with the
// slice's texture rectangle; nothing when the slice is null, out of range or empty.
void DrawQuadImageSlice(Canvas& canvas, float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                        float y3, const ImageSlice* imageSlice, int slice, int frame);

}  // namespace mojo

/*
 * Turns a sprite-stack sheet into a table of which layers hold visible pixels and where each lies
 * in the texture, then draws single layers from it. The import takes the geometry from the file
 * name, loads the picture once as an image to draw with and once as a pixmap to test alpha, and
 * fills Present and SliceRects. The canvas operation at the end reads those arrays and the sheet
 * image, so nothing is drawn before an import.
 */
#include "platform/imageslice.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/filesystem.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "platform/strings.h"

namespace mojo {

namespace {

// Any pixel of the w × h cell at (x, y) with alpha above 0; only the part inside the
// pixmap is looked at, so huge cells cost no more than the picture.
bool CellHasPixels(const Pixmap& pm, long x, long y, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  long x0 = std::max<long>(x, 0), y0 = std::max<long>(y, 0);
  long x1 = std::min<long>(x + w, pm.Width()), y1 = std::min<long>(y + h, pm.Height());
  for (long py = y0; py < y1; ++py)
    for (long px = x0; px < x1; ++px)
      if (pm.PixelPtr(int(px), int(py))[3] > 0) return true;
  return false;
}

// Pulls each edge in by 0.0001 in texture coordinates, about 0.1 texel on a 1024-wide texture, so
// the corners fall inside the cell and not on the line shared with its neighbour.
Rectf Inset(double left, double top, double right, double bottom) {
  return Rectf(float(left + 0.0001), float(top + 0.0001), float(right - 0.0001), float(bottom - 0.0001));
}

}  // namespace

ImageSlice::ImageSlice() {
  // Present has no initialiser of its own and drawing reads it, so it must be all false even when
  // no import succeeds.
  for (auto& row : Present) std::fill(std::begin(row), std::end(row), false);
  for (auto& row : SliceRects) std::fill(std::begin(row), std::end(row), Rectf());
}

ImageSlice::ImageSlice(const std::string& path) : ImageSlice() { ImportPngSlices(path); }

bool ImageSlice::ParseSheetName(const std::string& fileName, SheetName& out) {
  int us = FindLast(fileName, "_");
  if (us < 0) return false;
  std::string t = fileName.substr(size_t(us) + 1);
  if (!Contains(t, "x") || !Contains(t, ".png")) return false;
  const int L = int(t.size());
  // Gives a zero character outside the string, so a short rest such as "x.png" (L = 5, L - 6 = -1)
  // can be probed.
  auto at = [&](int i) { return i >= 0 && i < L ? t[size_t(i)] : '\0'; };
  int x1 = Find(t, "x");
  int x2 = Find(t, "x", x1 + 1);
  out.sliceWidth = ToInt(t.substr(0, size_t(x1)));
  out.sliceHeight = ToInt(t.substr(size_t(x1) + 1));
  out.sequential = at(L - 6) == 'x';
  // The number after the second x ends at the first non-digit (an f or the ".png").
  int N = x2 >= 0 ? ToInt(t.substr(size_t(x2) + 1)) : 0;
  // Takes the two characters before ".png" as the frame count: "16x16x8f12.png" gives 12. When the
  // pair gives 0, the last digit is read alone, as for the 4 in "f4".
  out.frames = ToInt(std::string(1, at(L - 6)) + at(L - 5));
  if (out.frames == 0) out.frames = ToInt(std::string(1, at(L - 5)));
  if (out.frames < 1) out.frames = 1;
  out.slices = N <= 0 ? 1 : N;
  return true;
}

bool ImageSlice::ImportPngSlices(const std::string& path) {
  SheetPath.clear();
  if (path.empty() || ToLower(ExtractExt(path)) != ".png") return false;
  {
    auto probe = Stream::Open(path, "r");
    if (!probe) {
      Print(path + " not opened");
      return false;
    }
    probe->Close();
  }
  SheetName geometry;
  if (!ParseSheetName(StripDir(path), geometry)) return false;

  SheetImage = mojo::Image::Load(path, nullptr, TextureFlags::FilterMipmap);
  if (!SheetImage) {
    Print("Can't load image");
    return false;
  }
  SheetPath = path;
  const int W = geometry.sliceWidth, H = geometry.sliceHeight, S = geometry.slices;
  const bool sequential = geometry.sequential;
  Frames = geometry.frames;

  const int pw = SheetImage->Width(), ph = SheetImage->Height();
  // ParseSheetName leaves frames at 1 or more, so this cannot divide by zero.
  FrameWidth = pw / Frames;

  // Image offers no way to read texels back, so the file is decoded again for the alpha tests.
  auto pm = Pixmap::Load(path);
  if (!pm) {
    Print("Can't load pixmap");
    return false;
  }
  SliceWidth = W;
  SlicesAcross = W > 0 ? FrameWidth / W : 0;
  SliceHeight = H;
  SliceRows = H > 0 ? ph / H : 0;
  LastSlice = S - 1;

  const Rectf tc = SheetImage->TexCoords();
  // Only the loops are capped to the arrays; Frames and LastSlice keep the values from the name,
  // so code that indexes with them needs its own bounds check.
  const int frames = std::min(Frames, MAX_FRAMES), slices = std::min(S, MAX_SLICES);
  if (!sequential) {
    // Rectangles need a whole slice across and down; a sheet smaller than one slice
    // keeps them zero rather than dividing by zero.
    bool rects = SlicesAcross > 0 && SliceRows > 0;
    double fw = (double(tc.maxX) - tc.minX) / Frames;
    double sw = rects ? fw / SlicesAcross : 0, sh = rects ? 1.0 / SliceRows : 0;
    for (int f = 0; f < frames; ++f) {
      // The pixel cursor restarts for each frame. With 128-pixel frames and 32-pixel slices, slice
      // 5 is at cx = 32, cy = H, which matches column 5 % 4 = 1, row 5 / 4 = 1 of the rectangle.
      long cx = 0, cy = 0;
      for (int s = 0; s < slices; ++s) {
        Present[f][s] = CellHasPixels(*pm, f * long(FrameWidth) + cx, cy, W, H);
        if (rects) {
          double left = tc.minX + f * fw + (s % SlicesAcross) * sw;
          double top = tc.minY + (s / SlicesAcross) * sh;
          SliceRects[f][s] = Inset(left, top, left + sw, top + sh);
        }
        cx += W;
        if (cx >= FrameWidth) {
          cx = 0;
          cy += H;
        }
      }
    }
  } else {
    // One cursor over the whole sheet; each slice's rectangle is its own cell, so the
    // drawing operation can show these sheets too.
    long cx = 0, cy = 0;
    // Texture coordinates per pixel, so that pixel cursor positions convert directly.
    double spx = (double(tc.maxX) - tc.minX) / (pw > 0 ? pw : 1);
    double tpx = (double(tc.maxY) - tc.minY) / (ph > 0 ? ph : 1);
    for (int f = 0; f < frames; ++f) {
      for (int s = 0; s < slices; ++s) {
        bool inside = cx < pw && cy < ph;
        Present[f][s] = inside && CellHasPixels(*pm, cx, cy, W, H);
        if (inside && W > 0 && H > 0)
          SliceRects[f][s] = Inset(tc.minX + cx * spx, tc.minY + cy * tpx, tc.minX + (cx + W) * spx,
                                   tc.minY + (cy + H) * tpx);
        else SliceRects[f][s] = Rectf();
        cx += W;
        if (cx >= pm->Width()) {
          cx = 0;
          cy += H;
        }
      }
    }
  }
  return true;
}

void Canvas::DrawQuadImageSlice(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                                float y3, const ImageSlice* imageSlice, int slice, int frame) {
  // The range tests must come before Present is indexed.
  if (!imageSlice || frame < 0 || frame >= ImageSlice::MAX_FRAMES || slice < 0 ||
      slice >= ImageSlice::MAX_SLICES || !imageSlice->Present[frame][slice])
    return;
  Image* image = imageSlice->SheetImage.get();
  if (!image) return;
  const Rectf& r = imageSlice->SliceRects[frame][slice];
  AddDrawOp(image->Shader(), image->Material(), image->BlendMode(), 4, 1);
  AddVertex(x0, y0, r.minX, r.minY);
  AddVertex(x1, y1, r.maxX, r.minY);
  AddVertex(x2, y2, r.maxX, r.maxY);
  AddVertex(x3, y3, r.minX, r.maxY);
}

}  // namespace mojo

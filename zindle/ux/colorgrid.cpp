/*
 * Holds a palette as a flat colour table, edits it by index, draws it as grid cells and moves it
 * to and from a file. Each constructor goes through Setup, which fills the table before a size or
 * palette is applied. SetPalette and ReadPalette both set the grid's shape first, then the
 * colours, then the selection. Most editing methods ignore an index outside the palette, and they
 * leave the redraw to the caller.
 */
#include "zindle/ux/colorgrid.h"

#include <algorithm>
#include <cstring>

#include "platform/bytecursor.h"
#include "platform/canvas.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "zindle/colorpalette.h"

namespace zindle {

using mojo::Color;

namespace {

// A function, not a table at namespace scope: the named colours are made in another file.
const std::array<Color, 20>& DefaultColors() {
  // to_array deduces the length, so adding or removing a colour does not compile until the 20 in
  // the return type is changed too.
  static const auto colors = std::to_array<Color>({
      Color::PicoBlack,  Color::PicoOrange, Color::PicoRed,    Color::Red,        Color::PicoBlue,
      Color::PicoGreen,  Color::PicoBrown,  Color::PicoPurple, Color::PicoMaroon, Color::VicPurple,
      Color::PicoPink,   Color::PicoDirt,   Color::PicoWhite,  Color::PicoLime,   Color::PicoSkin,
      Color::PicoYellow, Color::PicoCyan,   Color::ExSand,     Color::PicoSilver, Color::VicSea,
  });
  return colors;
}

const char PALETTE_TAG[] = "zt5palette";  // written with its zero byte
// The tag is 10 characters and its zero byte, so the header is 11 + 12 = 23 bytes; each colour
// takes 16.
constexpr size_t HEADER_BYTES = sizeof PALETTE_TAG + 3 * 4;
constexpr size_t COLOR_BYTES = 4 * 4;

}  // namespace

UXColorGrid::UXColorGrid() { Setup(); }

UXColorGrid::UXColorGrid(int gx) : UXColorGrid(gx, 1) {}

UXColorGrid::UXColorGrid(int gx, int gy) {
  Setup();
  GridX(gx);
  GridY(gy);
}

UXColorGrid::UXColorGrid(const ColorPalette& palette) {
  Setup();
  SetPalette(palette);
}

void UXColorGrid::Setup() {
  // Comes before Init, which writes just the first twenty entries; the rest stay None until they
  // are set.
  Colors.fill(Color::None);
  OnInit();
  DesignText("ColorGrid");
  DesignColor(Color::UIGreen);
  Init();
}

void UXColorGrid::Init() { std::copy(DefaultColors().begin(), DefaultColors().end(), Colors.begin()); }

void UXColorGrid::SetPalette(const ColorPalette& palette) {
  GridX(palette.GridX());
  GridY(palette.GridY());
  // A palette grid may be 32 x 32, but the table holds 256 colours.
  const int n = std::min(palette.GridX() * palette.GridY(), COLORS);
  // Entries from n on keep the colours they had.
  for (int k = 0; k < n; ++k) Colors[size_t(k)] = palette.GetRGBA(k);
  KeepSelectionWithin(n);
}

// The limit is the smaller of the colours taken and the grid's cells: with 20 colours on a 4 x 4
// grid, selection 17 goes back to 0. Callers set the grid's shape before calling this.
void UXColorGrid::KeepSelectionWithin(int colors) {
  // A selection past the colours taken would show and edit none of them: it goes back to
  // the first cell. One within keeps its cell, placed again on the grid's new width.
  Value(Value() >= 0 && Value() < std::min(colors, Cells) ? SelectedCell : 0);
}

void UXColorGrid::SetColor(int i, const Color& color) {
  // An index outside the palette still writes: 300 changes entry 255 and -1 changes entry 0.
  Colors[size_t(std::clamp(i, 0, COLORS - 1))] = Color(color.r, color.g, color.b, 1.0f);
}

Color UXColorGrid::GetColor(int i) const { return InRange(i) ? Colors[size_t(i)] : Color::PicoBlack; }

// Edits the selected entry and keeps the alpha given, unlike SetColor. With no valid selection
// nothing changes and Clicked does not fire.
void UXColorGrid::Col(const Color& color) {
  const int i = Value();
  if (!InRange(i)) return;
  Colors[size_t(i)] = color;
  if (Clicked) Clicked();
}

Color UXColorGrid::Col() const { return GetColor(Value()); }

void UXColorGrid::CopyColor(int i) {
  if (InRange(i)) ClipColor = Colors[size_t(i)];
}

void UXColorGrid::PasteColor(int i) {
  if (InRange(i) && !(ClipColor == Color::None)) Colors[size_t(i)] = ClipColor;
}

void UXColorGrid::CpyColor(int from, int to) {
  if (InRange(from) && InRange(to)) Colors[size_t(to)] = Colors[size_t(from)];
}

void UXColorGrid::SwapColor(int a, int b) {
  if (InRange(a) && InRange(b)) std::swap(Colors[size_t(a)], Colors[size_t(b)]);
}

void UXColorGrid::InsertColor(int i, const Color& color) {
  if (!InRange(i)) return;
  // Copies from the back because source and target overlap; a forward copy would repeat entry i
  // through the rest. The spare entry 256 receives the old entry 255, so even i = 255 stays inside
  // the array.
  std::copy_backward(Colors.begin() + i, Colors.begin() + COLORS, Colors.end());
  Colors[size_t(i)] = color;
}

void UXColorGrid::FadeColor(int a, int b) {
  if (a == b || !InRange(a) || !InRange(b)) return;
  const int lo = std::min(a, b), hi = std::max(a, b);
  // Neighbouring entries have nothing between them to fill.
  if (hi - lo < 2) return;
  const Color c0 = Colors[size_t(lo)], c1 = Colors[size_t(hi)];
  const float n = float(hi - lo);
  // Between entries 2 and 6, n is 4, so red going from 0 to 1 gives 0.25, 0.5 and 0.75 at entries
  // 3, 4 and 5. The two ends are not written and keep their own alpha.
  const float dr = (c1.r - c0.r) / n, dg = (c1.g - c0.g) / n, db = (c1.b - c0.b) / n;
  float r = c0.r, g = c0.g, bl = c0.b;
  for (int k = lo + 1; k < hi; ++k) {
    r += dr;
    g += dg;
    bl += db;
    Colors[size_t(k)] = Color(r, g, bl, 1.0f);
  }
}

void UXColorGrid::MonoColor(int i) {
  if (!InRange(i)) return;
  const Color c = Colors[size_t(i)];
  // A plain average without weights: (0.9, 0.6, 0.3) becomes 0.6 in all three channels.
  const float m = (c.r + c.g + c.b) / 3.0f;
  Colors[size_t(i)] = Color(m, m, m, 1.0f);
}

bool UXColorGrid::SavePalette(const std::string& path) const {
  // Never more colours than the table holds, and none for a grid without a size.
  const int count = std::clamp(Cells, 0, COLORS);
  return mojo::SaveFile(path, [&](mojo::Stream& s) {
    s.WriteCString(PALETTE_TAG);
    s.WriteUInt(uint32_t(count));
    s.WriteUInt(uint32_t(gridX));
    s.WriteUInt(uint32_t(gridY));
    for (int k = 0; k < count; ++k) {
      const Color& c = Colors[size_t(k)];
      s.WriteFloat(c.r);
      s.WriteFloat(c.g);
      s.WriteFloat(c.b);
      s.WriteFloat(c.a);
    }
  });
}

bool UXColorGrid::LoadPalette(const std::string& path) {
  auto s = mojo::Stream::Open(path, "r");
  // A file that does not open ends here, before the render request.
  if (!s) return false;
  const bool ok = ReadPalette(*s);
  s->Close();
  RequestRender();
  return ok;
}

bool UXColorGrid::ReadPalette(mojo::Stream& s) {
  // A palette this grid can take is never longer than this; the rest is not looked at.
  constexpr int64_t MAX_BYTES = int64_t(HEADER_BYTES + COLOR_BYTES * COLORS);
  // The cap is 23 + 256 x 16 = 4119 bytes, so a large or wrong file cannot cause a large
  // allocation. A negative remaining length becomes 0.
  std::string bytes(size_t(std::clamp<int64_t>(s.Length() - s.Position(), 0, MAX_BYTES)), '\0');
  // Shrinks the buffer to what was really read, a failed read counting as nothing, so that the
  // length checks below see true sizes.
  bytes.resize(size_t(std::max<int64_t>(s.Read(bytes.data(), int64_t(bytes.size())), 0)));

  mojo::ByteReader in(bytes);
  // The comparison includes the zero byte, so a longer tag with the same beginning is refused.
  if (in.Str(sizeof PALETTE_TAG) != std::string(PALETTE_TAG, sizeof PALETTE_TAG)) return false;
  // Read as unsigned, a negative number becomes a huge one and fails the upper limits below.
  const uint32_t count = uint32_t(in.I32()), w = uint32_t(in.I32()), h = uint32_t(in.I32());
  if (!in.Ok() || count > uint32_t(COLORS) || w > uint32_t(MAX_FILE_GRID) || h > uint32_t(MAX_FILE_GRID))
    return false;
  // Every colour must be there before the grid changes shape.
  if (in.Remaining() < size_t(count) * COLOR_BYTES) return false;
  // From here on the grid is changed, so any new check that can refuse a file belongs above this
  // line.
  GridX(int(w));
  GridY(int(h));
  for (uint32_t k = 0; k < count; ++k) {
    const float r = in.F32(), g = in.F32(), b = in.F32(), a = in.F32();
    Colors[k] = Color(r, g, b, a);
  }
  KeepSelectionWithin(int(count));
  return true;
}

void UXColorGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                               int selX, int selY, int cell) {
  (void)column, (void)row, (void)selX, (void)selY;
  if (cell < 0 || cell >= COLORS) return;
  const float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
  // Replaces only the picture of cell 0; Colors[0] keeps its value and can still be read and
  // edited.
  if (cell == 0 && zeroNull) {
    canvas.Color(Color::Black);
    canvas.DrawRect(fx, fy, fw, fh);
    canvas.Color(Color::Red);
    canvas.DrawLine(fx, fy, fx + fw, fy + fh);
    canvas.DrawLine(fx + fw, fy, fx, fy + fh);
    return;
  }
  canvas.Color(Colors[size_t(cell)]);
  canvas.DrawRect(fx, fy, fw, fh);
}

}  // namespace zindle

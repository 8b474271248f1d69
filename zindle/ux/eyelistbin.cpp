/*
 * Keeps layer rows in parallel arrays of eye flags, swatch numbers and names, where `count` is the
 * index of the last row, not the number of rows. A click takes the row from the base list's
 * selection, and its x position then chooses between eye, bin, move and plain pick. That selection
 * is separate from SelectedRow, the picked layer, and clicks that should not pick put the
 * selection back to it. Click columns are measured from the row width that rendering records and
 * the view refreshes on pointer updates. The view wraps the list in a scroller and forwards its
 * callbacks.
 */
#include "zindle/ux/eyelistbin.h"

#include <climits>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/maths.h"
#include "platform/strings.h"
#include "zindle/colorpalette.h"
#include "zindle/core/colorroles.h"
#include "zindle/ux/tilemap.h"

namespace zindle {

using mojo::Clamp;
using mojo::Color;

UXEyeList::UXEyeList() {
  headerHeight = 0;
  AddLayer("");
  itemHeight = 32;
  Init();
}

// Calling this again puts back the default swatches and overwrites all row names, but leaves the
// eyes and the row count alone.
void UXEyeList::Init() {
  static const std::array<Color, COLORS> kSwatches = {
      Color::PicoBlack,  Color::PicoOrange, Color::PicoRed,    Color::Red,        Color::PicoBlue,
      Color::PicoGreen,  Color::PicoBrown,  Color::PicoPurple, Color::PicoMaroon, Color::VicPurple,
      Color::PicoPink,   Color::PicoDirt,   Color::PicoWhite,  Color::PicoLime,   Color::PicoSkin,
      Color::PicoYellow, Color::PicoCyan,   Color::ExSand,     Color::PicoSilver, Color::VicSea,
  };
  Colors = kSwatches;
  Names.fill("Layer");
}

void UXEyeList::AddLayer(const std::string& name) {
  // `count` is raised before it is used as an index, so 30 may still grow to 31, the last slot,
  // and 31 may not.
  if (count >= ROWS - 1) return;
  ++count;
  Eyes[size_t(count)] = true;
  if (!name.empty()) Names[size_t(count)] = name;
}

void UXEyeList::Reset() {
  mojo::Print("RESET");
  Eyes.fill(false);
  Eyes[0] = true;
  SelectedRow = 0;
  // One below the first index, so that AddLayer makes row 0.
  count = -1;
  AddLayer("");
}

void UXEyeList::BinLayer(int first) {
  if (count <= 0 || first < 0 || first > count) return;
  if (TileMap) TileMap->BinLayer(first);
  // Closes the gap by moving later rows down one: binning row 1 of 0..3 turns rows 2 and 3 into 1
  // and 2. The loop stops one short of the end because it reads the slot after the current one.
  for (int i = first; i < ROWS - 1; ++i) {
    const size_t u = size_t(i);
    Eyes[u] = Eyes[u + 1];
    LayerColors[u] = LayerColors[u + 1];
    Names[u] = Names[u + 1];
  }
  Eyes[ROWS - 1] = false;
  --count;
  // `count` is already lowered here. With rows 0..3, binning 3 or 2 leaves count at 2 and enters;
  // binning 1 does not.
  if (first >= count) {
    // The selection stays on a row that exists: the new last one, which becomes the
    // current map layer too.
    ItemSelected(count);
    SelectedRow = count;
    if (TileMap) TileMap->Layer(count);
  }
}

void UXEyeList::SwapLayer(int a, int b) {
  if (!InRows(a) || !InRows(b)) return;
  std::swap(Eyes[size_t(a)], Eyes[size_t(b)]);
  std::swap(LayerColors[size_t(a)], LayerColors[size_t(b)]);
  std::swap(Names[size_t(a)], Names[size_t(b)]);
}

void UXEyeList::SetLayerColor(int row, int number) {
  // The number is stored unchecked; OnRenderItem clamps it to the swatch table when it draws.
  if (InRows(row)) LayerColors[size_t(row)] = number;
}

void UXEyeList::SetEye(int row, bool flag) {
  if (InRows(row)) Eyes[size_t(row)] = flag;
}

bool UXEyeList::GetEye(int row) const { return InRows(row) && Eyes[size_t(row)]; }

void UXEyeList::SetColor(int number, const Color& colour) {
  Color c = colour;
  c.a = 1;
  Colors[size_t(Clamp(number, 0, COLORS - 1))] = c;
}

void UXEyeList::FGImage(std::shared_ptr<mojo::Image> image) {
  fgImage = std::move(image);
  // Icons are as wide as the strip is high, so a 320 by 32 strip holds 10. No image, or one
  // without height, gives 0 and avoids dividing by zero.
  IconCount = fgImage && fgImage->Height() > 0 ? fgImage->Width() / fgImage->Height() : 0;
}

// The caller must have checked that a map is bound, since TileMap is used here without a test.
void UXEyeList::DrawThumbnail(mojo::Canvas& canvas, int row, int x0, int y) const {
  const int h = itemHeight;
  const int wl = TileMap->GetXRes(row), hl = TileMap->GetYRes(row);
  // A layer without width or height would put a zero under the divisions below.
  if (h <= 1 || wl <= 0 || hl <= 0 || !InRows(row)) return;
  const float sx = float(h) / float(wl), sy = float(h - 3) / float(hl);
  const ColorPalette* palette = TileMap->Palette.get();
  for (int r = 0; r <= h - 2; ++r) {
    const float fy = float(r) * sy;
    if (!(fy < 127)) break;
    for (int c = 0; c <= h - 1; ++c) {
      const float fx = float(c) * sx;
      if (!(fx < 128)) break;
      const int index = TileMap->Colour(row, mojo::Trunc(fx), mojo::Trunc(fy));
      canvas.Color(palette ? palette->GetRGBA(index) : Color::Black);
      canvas.DrawRect(float(x0 + c), float(y + r), 1, 1);
    }
  }
}

void UXEyeList::OnRenderItem(mojo::Canvas& canvas, int row, int y, int width) {
  const int h = itemHeight;
  const bool hovered = y < MouseY && MouseY < y + h;
  const float fy = float(y), side = float(h - 1);
  LastRowWidth = width;
  if (row == count) RowsBottom = y + h;
  mojo::Image* icons = fgImage.get();

  canvas.Color(UXRoles().face);
  canvas.Alpha(0.5f);
  canvas.DrawRect(0, fy, float(width), side);

  // Row 0 gets no bin button, and OnMouseClicked likewise refuses to bin it.
  if (row > 0) {
    canvas.DrawRect(float(width - 31), fy, side, side);
    if (hovered && MouseX > width - 31) canvas.Alpha(1);
    canvas.Color(Color::White);
    canvas.DrawImageIcon(icons, float(width - 31), fy, BinIcon, IconCount, 0);
  }

  // These columns must match the tests in OnMouseClicked. At width 200, up starts at 109, down at
  // 139 and the bin at 169, just where x > w - 92, x > w - 62 and x > w - 32 begin to hold.
  if (showUpDown) {
    canvas.Color(UXRoles().face);
    canvas.Alpha(0.5f);
    canvas.DrawRect(float(width - 91), fy, float(h - 3), side);
    canvas.DrawRect(float(width - 61), fy, float(h - 3), side);
    canvas.Color(Color::White);
    if (row < count) {
      canvas.Alpha(hovered && MouseX > width - 61 && MouseX < width - 31 ? 1.0f : 0.5f);
      canvas.DrawImageIcon(icons, float(width - 61), fy, DOWN_ICON, IconCount, 0);
    }
    if (row > 0) {
      canvas.Alpha(hovered && MouseX > width - 91 && MouseX < width - 61 ? 1.0f : 0.5f);
      canvas.DrawImageIcon(icons, float(width - 91), fy, UP_ICON, IconCount, 0);
    }
  }

  int x0 = 5;
  if (showEye) {
    canvas.Alpha(hovered && MouseX >= 1 && MouseX <= 31 ? 1.0f : 0.5f);
    canvas.Color(UXRoles().face);
    canvas.DrawRect(0, fy, 31, side);
    if (GetEye(row)) {
      canvas.Color(Color::White);
    } else {
      // Replaces the hover alpha set above, so a hidden layer's eye stays dim under the pointer
      // too.
      canvas.Alpha(0.26f);
      canvas.Color(Color::Grey);
    }
    canvas.DrawImageIcon(icons, 0, fy, EyeIcon, IconCount, 0);
    x0 = 35;
  }

  canvas.Alpha(1);
  if (!TileMap) {
    const int swatch = InRows(row) ? Clamp(LayerColors[size_t(row)], 0, COLORS - 1) : 0;
    canvas.Color(Colors[size_t(swatch)]);
    canvas.DrawRect(float(x0), fy, float(h), float(h - 3));
  } else {
    DrawThumbnail(canvas, row, x0, y);
  }

  canvas.Color(UXRoles().text);
  canvas.Alpha(1);
  const std::string name = InRows(row) ? Names[size_t(row)] : "Layer";
  canvas.DrawText(name + " " + mojo::Str(row), float(x0 + 40), fy + 8);
}

void UXEyeList::OnRenderSelectedItem(mojo::Canvas& canvas, int row, int y, int width) {
  // The row is drawn first so that the translucent accent tints all of it.
  OnRenderItem(canvas, row, y, width);
  canvas.Color(UXRoles().accent);
  canvas.Alpha(0.3f);
  canvas.DrawRect(0, float(y - 1), float(width), float(itemHeight));
  SelectedRow = row;
}

void UXEyeList::Pick() {
  SelectedRow = ItemSelected();
  // Called after SelectedRow is set, so a handler using LayerText or LayerColor reaches the newly
  // picked row.
  if (LayerSelected) LayerSelected();
}

void UXEyeList::BinClicked(int row) {
  const int64_t now = mojo::Millisecs();
  // After a press at 1000 ms, one at 1400 on the same row is swallowed. The time is renewed even
  // then, so another at 1800 is swallowed as well. A clock that has gone backwards does not count
  // as a double click.
  const bool second = row == lastBinRow_ && now >= lastBinMs_ && now - lastBinMs_ < DOUBLE_CLICK_MS;
  lastBinMs_ = now;
  lastBinRow_ = row;
  if (second) {
    ItemSelected(SelectedRow);
    return;
  }
  // Saved first because BinLayer may overwrite SelectedRow. With rows 0..3 and row 3 picked,
  // binning row 1 leaves 2 picked, and binning row 3 clamps 3 to the new last row, 2.
  int picked = SelectedRow;
  BinLayer(row);
  // The picked layer stays picked where it now lies; when it was the one binned, the row
  // that took its place (or the new last row) is picked, and the map follows.
  if (picked > row) --picked;
  SelectedRow = Clamp(picked, 0, mojo::Max(count, 0));
  ItemSelected(SelectedRow);
  // BinLayer sets the map's layer only when the binned row was at or next to the end, so it is set
  // here for the other cases.
  if (TileMap) TileMap->Layer(SelectedRow);
  if (LayerBinned) LayerBinned();
}

void UXEyeList::OnMouseClicked(int x, int y) {
  // Below the last row: the scroller's clamp gave the press the last row, but there is none.
  if (y >= RowsBottom) {
    ItemSelected(SelectedRow);
    return;
  }
  const int w = LastRowWidth, selected = ItemSelected();
  if (x <= 31) {
    if (showEye) {
      SetEye(selected, !GetEye(selected));
      if (EyeToggled) EyeToggled();
      ItemSelected(SelectedRow);  // an eye click does not change the picked layer
      return;
    }
  } else if (x > w - 32) {
    if (selected > 0) {
      BinClicked(selected);
      return;
    }
  } else if (x > w - 62 && showUpDown) {
    if (selected < count) {
      SwapLayer(selected, selected + 1);
      if (LayerMovedDown) LayerMovedDown();
    }
  } else if (x > w - 92 && showUpDown) {
    if (selected > 0) {
      SwapLayer(selected, selected - 1);
      if (LayerMovedUp) LayerMovedUp();
    }
  }
  // Reached by clicks on the row's body, by finished moves, and by buttons that do not apply, such
  // as up on row 0 or down on the last row.
  Pick();
}

UXEyeListView::UXEyeListView(std::shared_ptr<UXTileMap> map, std::shared_ptr<mojo::Image> image, int eyeIcon,
                             int binIcon) {
  Bind(std::move(map), std::move(image), eyeIcon, binIcon);
}
UXEyeListView::UXEyeListView(std::shared_ptr<mojo::Image> image, int eyeIcon, int binIcon) {
  Bind(nullptr, std::move(image), eyeIcon, binIcon);
}
UXEyeListView::UXEyeListView(std::shared_ptr<UXTileMap> map, std::shared_ptr<mojo::Image> image) {
  Bind(std::move(map), std::move(image), 0, 0);
}
UXEyeListView::UXEyeListView(std::shared_ptr<UXTileMap> map) { Bind(std::move(map), nullptr, 0, 0); }
UXEyeListView::UXEyeListView() { Bind(nullptr, nullptr, 0, 0); }

void UXEyeListView::Bind(std::shared_ptr<UXTileMap> map, std::shared_ptr<mojo::Image> image, int eyeIcon,
                         int binIcon) {
  if (image) EyeList->FGImage(std::move(image));
  EyeList->SetIcons(eyeIcon, binIcon);
  EyeList->TileMap = std::move(map);
  // Comes last, once the list has its image, icons and map, because it hands the list to the
  // scroller.
  Setup();
}

void UXEyeListView::SetMouseXY(int x, int y) {
  UXEyeList& l = *EyeList;
  l.SetMouseXY(x, y);
  // The rows as they are now, not as the last frame drew them: a bin, a new row or a
  // scroll may have come since, in this same turn of the loop.
  const int n = l.Count(), ih = l.ItemHeight();
  // The row count is one more than `n`. The sum is made in 64 bits so that large sizes cannot
  // overflow, and it decides whether the scroll bar takes width from the rows.
  const int64_t content = int64_t(l.HeaderHeight()) + (int64_t(n) + 1) * ih + l.FooterHeight();
  l.LastRowWidth = n >= 0 && content <= PageHeight ? ControlWidth : ControlWidth - scrollWidth;
  // The bottom of the last row by the scroll the press finds its row with.
  l.RowsBottom =
      int(mojo::Clamp<int64_t>(l.HeaderHeight() - ScrollY + (int64_t(n) + 1) * ih, INT_MIN, INT_MAX));
  // The scroller's own selection (which the keys move) follows the list's, which an eye
  // click puts back and a bin may move.
  itemSelected = mojo::Max(l.ItemSelected(), 0);
}

void UXEyeListView::OnKeyEvent(mojo::KeyEvent& event) {
  const int type = event.Type(), key = event.Key();
  const bool arrow = Enabled() && isActive &&
                     (type == mojo::EventType::KeyDown || type == mojo::EventType::KeyRepeat) &&
                     (key == mojo::Key::Up || key == mojo::Key::Down);
  // Aligned before the base class handles the key, so the step starts from the list's selection
  // and not from an older scroller one.
  itemSelected = mojo::Max(EyeList->ItemSelected(), 0);
  UXVerticalScroller::OnKeyEvent(event);
  if (arrow) EyeList->Pick();
}

void UXEyeListView::Setup() {
  List(EyeList);
  // Each relay looks up the view's callback when it fires, so an owner may assign or replace
  // callbacks after construction, and an empty one is skipped. It holds a plain pointer to the
  // view, which must therefore outlive any use of these callbacks.
  auto relay = [this](Callback UXEyeListView::*target) {
    return [this, target] {
      if (this->*target) (this->*target)();
    };
  };
  EyeList->LayerSelected = relay(&UXEyeListView::LayerSelected);
  EyeList->EyeToggled = relay(&UXEyeListView::EyeToggled);
  EyeList->LayerMovedUp = relay(&UXEyeListView::LayerMovedUp);
  EyeList->LayerMovedDown = relay(&UXEyeListView::LayerMovedDown);
  EyeList->LayerBinned = relay(&UXEyeListView::LayerBinned);
}

}  // namespace zindle

/*
 * Paints the slots of a sound bank as grid cells and passes edits on to the slot of the selected
 * cell. Cell drawing reads the bank directly, so an edit shows at the next render with no copy to
 * refresh. Slot() gives -1 for a cell past the bank: Bin tests for that itself, while SetPath
 * hands it on to the bank.
 */
#include "zindle/ux/soundgrid.h"

#include <array>

#include "platform/canvas.h"
#include "platform/colors.h"
#include "platform/strings.h"

namespace Tonequirk {

namespace {

// Indexed by a slot's stored colour code, so the order matters: code 2 draws PicoRed.
const auto SLOT_COLORS = std::to_array<mojo::Color>(
    {mojo::Color::PicoBlack, mojo::Color::PicoOrange, mojo::Color::PicoRed, mojo::Color::Red,
     mojo::Color::PicoBlue, mojo::Color::PicoGreen, mojo::Color::PicoBrown, mojo::Color::PicoPurple,
     mojo::Color::PicoMaroon, mojo::Color::VicPurple});
static_assert(SLOT_COLORS.size() == 10);

}  // namespace

UXSoundGrid::UXSoundGrid() {
  OnInit();
  DesignText("SoundGrid");
  DesignColor(mojo::Color::UIOrange);
}

UXSoundGrid::UXSoundGrid(int gridX, int gridY) : UXSoundGrid() {
  GridX(gridX);
  GridY(gridY);
}

UXSoundGrid::UXSoundGrid(int gridX, int gridY, std::shared_ptr<mojo::Image> icons, int iconCount,
                         int iconIndex)
    : UXSoundGrid() {
  OnInit();
  DesignText("SoundGrid");
  // Replaces the orange set by the delegated constructor.
  DesignColor(mojo::Color::UIGreen);
  GridX(gridX);
  GridY(gridY);
  IconImage = std::move(icons);
  IconCount = iconCount;
  IconIndex = iconIndex;
}

void UXSoundGrid::SetPath(const std::string& path, bool flag1, bool flag2) {
  mojo::Print("soundgrid SetPath " + path);
  Bank.SetPath(Slot(), path, flag1, flag2);
}

void UXSoundGrid::Bin() {
  // Only the used flag is cleared; the slot's other settings stay in the bank. Without the test,
  // -1 would index far outside the array.
  if (Slot() >= 0) Bank.Used[size_t(Slot())] = false;
}

void UXSoundGrid::OnRenderCellDown(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                                   int selX, int selY, int cell) {
  // The base gives the hovered physical cell; a wide cell shows the slot of its first one.
  if (cell >= 0 && cell < MAX_CELLS) cell = PhysicalStart[size_t(cell)];
  OnRenderCell(canvas, x, y, w, h, column, row, selX, selY, cell);
}

void UXSoundGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                               int selX, int selY, int cell) {
  (void)column, (void)row, (void)selX, (void)selY;
  // A grid may have more cells than the bank has slots; the extra ones paint nothing here.
  if (cell < 0 || cell >= SoundBank::SLOTS) return;
  size_t n = size_t(cell);
  float fx = float(x), fy = float(y);
  if (!Bank.Used[n]) {
    canvas.Color(EmptyColor);
    canvas.DrawRect(fx, fy, float(w), float(h));
    return;
  }
  int code = Bank.ColorCode[n];
  // A code without a table entry (10, or a stored value out of range) shows grey.
  canvas.Color(code >= 0 && code < int(SLOT_COLORS.size()) ? SLOT_COLORS[size_t(code)] : mojo::Color::Grey);
  canvas.DrawRect(fx, fy, float(w), float(h));
  if (IconImage) {
    canvas.Color(mojo::Color::LightGrey);  // itself, not a role
    int icon = IconIndex;
    // Kinds below 5 are their own icon index, so kind 3 draws icon 3; from 5 up the slot's flag
    // picks 22 or 20.
    if (useIcons) icon = Bank.Kind[n] < 5 ? Bank.Kind[n] : (Bank.PathFlag2[n] ? 22 : 20);
    // Sized by CellWidth, not w, so the icon keeps its size in a cell spanning columns.
    canvas.DrawImageIconSize(IconImage.get(), fx + 3, fy - 3, int(CellWidth - 6), int(CellHeight - 6), icon,
                             IconCount);
  }
  canvas.Color(mojo::Color::White);
  canvas.DrawText(std::to_string(cell), fx + 0.4f * float(CellWidth), fy + float(CellHeight) - 16);
  if (Bank.Portamento[n] > 0) {
    canvas.Color(mojo::Color::ExOrange);
    canvas.DrawRect(fx + float(CellWidth) - 15, fy, 15, 18);
    canvas.Color(mojo::Color::White);
    canvas.DrawText("p", fx + float(CellWidth) - 13, fy - 1);
  }
}

}  // namespace Tonequirk

// The five-room map in the top-right corner, with arrows towards the rune sought.
#include "marrowfest/mywindow.h"

namespace my2dApp {

namespace {

// A diamond's corners (top, right, bottom, left) for a cell at (px, py), grown by `grow`.
void Diamond(const zindle::ArcadeFont& font, mojo::Canvas& c, int glyph, int px, int py, int grow) {
  const float x = float(px), y = float(py), g = float(grow);
  font.DrawCharQuad(c, glyph, x + 16, y - g, x + 32 + g, y + 8, x + 16, y + 16 + g, x - g, y + 8);
}

constexpr int UNSEEN_GLYPH = 206;

// A room not visited yet: the unseen glyph in ink 5 over its black outline.
void DrawUnseen(const MyWindow& w, mojo::Canvas& c, int px, int py) {
  w.Ink(c, 0);
  Diamond(*w.Spectrum8Font, c, UNSEEN_GLYPH, px, py, 2);
  w.Ink(c, 5);
  Diamond(*w.Spectrum8Font, c, UNSEEN_GLYPH, px, py, 0);
}

}  // namespace

void MyWindow::DrawMaplet(int mx, int my, int px, int py, bool blink) {
  if (!WorldFlags::InWorld(mx, my)) return;
  const int code = Game.MapCode(LAYER_WORLD, mx, my);
  if (code == 0) return;
  mojo::Canvas& c = *MainCanvas;
  if (Game.Room.RoomVisited.Get(mx, my)) {
    int colour = Game.MapColor(LAYER_PRISTINE, mx, my);
    if (colour > 7) colour -= 8;
    Ink(c, 0);
    Diamond(*Spectrum8Font, c, code, px, py, 2);
    Ink(c, blink ? colour + 8 : colour);
    Diamond(*Spectrum8Font, c, code, px, py, 0);
  } else {
    DrawUnseen(*this, c, px, py);
  }
}

void MyWindow::DrawMapletDir(int mx, int my, int px, int py, int arrow, int rune, int ax, int ay, int dir) {
  if (!WorldFlags::InWorld(mx, my)) return;
  const int code = Game.MapCode(LAYER_WORLD, mx, my);
  if (code == 0) return;
  const ProgressState& p = Game.Progress;
  const RoomState& r = Game.Room;
  bool hint = false;
  if (rune >= 0 && rune < RUNE_COUNT && p.RuneOnAltar[rune] == -1) {
    switch (dir) {
      case 0: hint = p.RuneRoomY[rune] < r.MapY; break;
      case 1: hint = p.RuneRoomX[rune] > r.MapX; break;
      case 2: hint = p.RuneRoomY[rune] > r.MapY; break;
      case 3: hint = p.RuneRoomX[rune] < r.MapX; break;
      default: break;
    }
  }
  hint = hint && (r.MapX + r.MapY) % 2 != 0;
  mojo::Canvas& c = *MainCanvas;
  if (r.RoomVisited.Get(mx, my)) {
    int colour = Game.MapColor(LAYER_PRISTINE, mx, my);
    if (colour > 7) colour -= 8;
    Ink(c, colour);
    Diamond(*Spectrum8Font, c, code, px, py, 0);
  } else {
    DrawUnseen(*this, c, px, py);
  }
  if (hint && Flow.PageTicks % 20 < 10) Spectrum8Font->DrawCharPure(c, arrow, float(ax), float(ay), 8, 0);
}

}  // namespace my2dApp

// Menu and key-setup screens, the dissolve overlay and the decorated side columns.
#include <array>
#include <cmath>

#include "marrowfest/menutable.h"
#include "marrowfest/mywindow.h"
#include "platform/strings.h"
#include "zindle/arcadeinput.h"

namespace my2dApp {

namespace {

// The drawing area in canvas units; ClearLayers fills exactly this much of both canvases.
constexpr float W = 256, H = 192;

const char* CREDIT = "A MARROWFEST PRODUCTION";

}  // namespace

void MyWindow::ClearLayers() {
  Ink(*MainCanvas, 0);
  MainCanvas->DrawRect(0, 0, W, H);
  Ink(*SpriteCanvas, 0);
  SpriteCanvas->DrawRect(0, 0, W, H);
}

void MyWindow::ScreenText(const std::string& text, float x, float y) {
  Spectrum8Font->DrawText(*MainCanvas, text, x, y, 8, 1, 0);
}

// The figure is two glyph blocks, body first and then head, each with its own y. The ink is the
// caller's, so DrawMenu can draw the same figure in ink 0 on one canvas and ink 15 on the other.
void MyWindow::DrawFigure(mojo::Canvas& canvas, float x, float bodyY, float headY, bool mirrored) {
  if (mirrored) {
    Spectrum16Font->DrawCharRPureSizeWH(canvas, 16, 2, 1, x, bodyY, 32, 16);
    HeadsFont->DrawCharRSizeWH(canvas, 96, 2, 2, x, headY, 32, 32);
  } else {
    Spectrum16Font->DrawCharPureSizeWH(canvas, 16, 2, 1, x, bodyY, 32, 16);
    HeadsFont->DrawCharSizeWH(canvas, 96, 2, 2, x, headY, 32, 32);
  }
}

void MyWindow::DrawMenu() {
  const int64_t t = Flow.PageTicks;
  mojo::Canvas& main = *MainCanvas;
  mojo::Canvas& sprite = *SpriteCanvas;
  ClearLayers();

  DrawJuboText(main, Flow.MenuSlide - 4, 8);
  const float s = std::sin(float(t) * 0.06f);
  // Kept from before the increment, so that the plate below moves with the same offset as the logo
  // just drawn. The slide runs up from a negative value by one per drawing and stops at 0.
  const int m = Flow.MenuSlide;
  if (Flow.MenuSlide < 0) Flow.MenuSlide += 1;

  if (t % 20 <= 9) Ink(main, 2);  // else the bar keeps the logo's last colour
  if (Flow.MenuCursor >= 0 && Flow.MenuCursor < int(MENU_ITEMS.size()))
    main.DrawRect(40, float(MENU_ITEMS[size_t(Flow.MenuCursor)].top), 176, float(LINE_HEIGHT));

  Ink(main, 6);
  for (const MenuItem& item : MENU_ITEMS) {
    const std::string label = item.label(*this);
    if (!label.empty()) ScreenText(mojo::Str(item.digit) + " " + label, 40, float(item.top));
  }
  Ink(main, 7);
  ScreenText(CREDIT, 48, 184);

  // Whole pixels: with the slide at 0 the plate swings between 41 and 61 around 51.
  const float plateY = float(int(10 * s + float(m) + 51));
  // In 48K graphics this plate shows on ticks 31 to 59 of each 60 and the sprite canvas's plate on
  // 0 to 29, so the two alternate; otherwise this one stays and only the other blinks.
  if (!Flow.Gfx48K || t % 60 >= 31) {
    Ink(main, 2);
    AssetsFont->DrawCharPureSizeWH(main, 53, 11, 3, 64, plateY, 176, 48);
    Ink(main, 0);
    AssetsFont->DrawCharPureSizeWH(main, 5, 11, 3, 64, plateY, 176, 48);
  }
  // The figure turns every half second while the cursor is on CONTINUE or START GAME.
  const bool mirrored = Flow.MenuCursor < 3 || t % 60 <= 29;
  if (!Flow.Gfx48K) {
    Ink(main, 0);
    DrawFigure(main, 148, 169, 145, mirrored);
  }
  Ink(sprite, 15);
  DrawFigure(sprite, 148, 169, 145, mirrored);
  if (t % 60 <= 29) {
    Ink(sprite, 6);
    AssetsFont->DrawCharPureSizeWH(sprite, 5, 11, 3, 64, plateY, 176, 48);
  }
  DrawEdges();

  sprite.Color(mojo::Color(0, 0, 0, 1));
  if (Keys.InFullscreen) {
    sprite.DrawRect(0, 0, 32, 9);
    if (Input.QuitHover) {
      Ink(main, 2);
      Spectrum8Font->DrawCharPure(main, 27, 0, 0, 8, 0);
    }
    main.Color(mojo::Color(1, 1, 1, 1));
    Spectrum8Font->DrawCharPure(main, 29, 0, 0, 8, 0);
    ScreenText("QUIT", 12, 0);
  }
}

void MyWindow::DrawControls() {
  const int64_t t = Flow.PageTicks;
  mojo::Canvas& main = *MainCanvas;
  ClearLayers();

  Ink(main, 6);
  ScreenText("KEYBOARD SETUP", 73, 0);
  main.DrawLine(70, 9, 186, 9);
  if (t % 20 <= 9) Ink(main, 2);
  // The slot is checked before it is cast to an index; outside the table no bar is drawn.
  if (Input.RedefineSlot >= 0 && Input.RedefineSlot < int(KEY_LINES.size()))
    main.DrawRect(40, float(KEY_LINES[size_t(Input.RedefineSlot)].top), 176, float(LINE_HEIGHT));

  Ink(main, 15);
  for (size_t slot = 0; slot < KEY_LINES.size(); ++slot) {
    const KeyLine& line = KEY_LINES[slot];
    ScreenText(mojo::Str(int(slot) + 1) + " " + line.name + ": " +
                   mojo::ToUpper(zindle::GetKeyString(Keys.*line.key)),
               56, float(line.top));
  }
  Ink(main, 7);
  ScreenText("  BACK: ESCAPE", 56, 128);
  ScreenText("PRESS NUMBER, THEN KEY", 40, 148);
  ScreenText("ESCAPE TO GO TO MENU", 48, 184);
  DrawEdges();
}

void MyWindow::DrawOverlay(int step) {
  Ink(*SpriteCanvas, 0);
  Ink(*MainCanvas, 0);
  // The step picks the dissolve glyph. The loops include both ends, 13 rows of 17, and nothing is
  // cleared first, so the glyphs go over the page already drawn.
  const int g = 96 + step;
  for (int y = 0; y <= 192; y += 16)
    for (int x = 0; x <= 256; x += 16) {
      AssetsFont->DrawCharPure(*SpriteCanvas, g, float(x), float(y), 16, 0);
      AssetsFont->DrawCharPure(*MainCanvas, g, float(x), float(y), 16, 0);
    }
}

void MyWindow::DrawEdges() {
  Ink(*SpriteCanvas, 15);
  // Six blocks of 32 fill the height of 192, 70 and 71 taking turns. ClearLayers paints over this
  // canvas, so the columns have to follow it.
  for (int row = 0; row < 6; ++row) {
    const int block = row % 2 == 0 ? 70 : 71;
    for (float x : {0.0f, 240.0f})
      CritterFont->DrawCharPureSizeWH(*SpriteCanvas, block, 1, 2, x, float(32 * row), 16, 32);
  }
}

}  // namespace my2dApp

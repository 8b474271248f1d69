// Menu and key-setup screens, the dissolve overlay and the decorated side columns.
#include <array>
#include <cmath>

#include "marrowfest/mywindow.h"
#include "platform/strings.h"
#include "zindle/arcadeinput.h"

namespace my2dApp {

namespace {

constexpr float W = 256, H = 192;

// The menu's lines; the bar of item i lies under the line at 104 + 16 i.
struct MenuLine {
  int y;
  const char* text;
  bool (*shown)(const MyWindow& w);
};
const auto MENU_LINES = std::to_array<MenuLine>({
    {104, "1 GFX: SPECTRUM 48K", [](const MyWindow& w) { return w.Flow.Gfx48K; }},
    {104, "1 GFX: SPECTRUM NEXT", [](const MyWindow& w) { return !w.Flow.Gfx48K; }},
    {120, "2 SOUND: SPECTRUM 48K", [](const MyWindow& w) { return w.UseSynth() && w.Flow.SoundMode == 0; }},
    {120, "2 SOUND: SPECTRUM 128K", [](const MyWindow& w) { return w.UseSynth() && w.Flow.SoundMode == 1; }},
    {120, "2 SOUND: SPECTRUM NEXT", [](const MyWindow& w) { return w.UseSynth() && w.Flow.SoundMode == 2; }},
    {136, "3 KEYBOARD SETUP", [](const MyWindow&) { return true; }},
    {152, "4 CONTINUE", [](const MyWindow& w) { return w.Flow.CanContinue; }},
    {168, "0 START GAME", [](const MyWindow&) { return true; }},
});

const char* CREDIT = "A MARROWFEST PRODUCTION";

// The key-setup lines, by slot.
struct KeyLine {
  int y;
  const char* prefix;
  int SettingsState::*key;
};
const auto KEY_LINES = std::to_array<KeyLine>({
    {40, "1 %: ", &SettingsState::KeyUp},
    {56, "2 $: ", &SettingsState::KeyLeft},
    {72, "3 ^: ", &SettingsState::KeyRight},
    {88, "4 &: ", &SettingsState::KeyDown},
    {112, "5 FIRE: ", &SettingsState::KeyFire},
});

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
  const int m = Flow.MenuSlide;
  if (Flow.MenuSlide < 0) Flow.MenuSlide += 1;

  if (t % 20 <= 9) Ink(main, 2);  // else the bar keeps the logo's last colour
  if (Flow.MenuCursor >= 0 && Flow.MenuCursor <= 4)
    main.DrawRect(40, float(104 + 16 * Flow.MenuCursor), 176, 8);

  Ink(main, 6);
  for (const MenuLine& line : MENU_LINES)
    if (line.shown(*this)) ScreenText(line.text, 40, line.y);
  Ink(main, 7);
  ScreenText(CREDIT, 48, 184);

  const float plateY = float(int(10 * s + float(m) + 51));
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
  if (Input.RedefineSlot >= 0 && Input.RedefineSlot < int(KEY_LINES.size()))
    main.DrawRect(40, float(KEY_LINES[size_t(Input.RedefineSlot)].y), 176, 8);

  Ink(main, 15);
  for (const KeyLine& line : KEY_LINES)
    ScreenText(line.prefix + mojo::ToUpper(zindle::GetKeyString(Keys.*line.key)), 56, line.y);
  Ink(main, 7);
  ScreenText("  BACK: ESCAPE", 56, 128);
  ScreenText("PRESS NUMBER, THEN KEY", 40, 148);
  ScreenText("ESCAPE TO GO TO MENU", 48, 184);
  DrawEdges();
}

void MyWindow::DrawOverlay(int step) {
  Ink(*SpriteCanvas, 0);
  Ink(*MainCanvas, 0);
  const int g = 96 + step;
  for (int y = 0; y <= 192; y += 16)
    for (int x = 0; x <= 256; x += 16) {
      AssetsFont->DrawCharPure(*SpriteCanvas, g, float(x), float(y), 16, 0);
      AssetsFont->DrawCharPure(*MainCanvas, g, float(x), float(y), 16, 0);
    }
}

void MyWindow::DrawEdges() {
  Ink(*SpriteCanvas, 15);
  for (int row = 0; row < 6; ++row) {
    const int block = row % 2 == 0 ? 70 : 71;
    for (float x : {0.0f, 240.0f})
      CritterFont->DrawCharPureSizeWH(*SpriteCanvas, block, 1, 2, x, float(32 * row), 16, 32);
  }
}

}  // namespace my2dApp

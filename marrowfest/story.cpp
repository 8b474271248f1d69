// Story, legend and intro-tune pages, and the speaking head they share with the endings.
#include <array>
#include <cmath>
#include <iterator>

#include "marrowfest/mywindow.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "zindle/arcadeinput.h"

namespace my2dApp {

namespace {

// offset is the line's distance in pixels below the top of the scrolling text.
struct StoryLine {
  int offset;
  const char* text;
};
constexpr auto STORY = std::to_array<StoryLine>({
    {0, "BRAXUL, WAKE UP"},
    {10, "ITS FIESTA TIME"},
    {20, "MY RUNES ARE GONE"},
    {40, "HIT PINATAS, AND"},
    {50, "GET MY RUNES"},
    {60, "AVOID THE BEASTS"},
    {80, "DO IT QUICK"},
    {90, "DO IT FAST"},
    {100, "DO IT NOW"},
    {120, "IM WATCHING YOU..."},
    {140, "IM WATCHING YOU..."},
    {160, "IM WATCHING YOU..."},
});
constexpr int STORY_TEXT_TOP = 128;       // a line is drawn only while below this
// Must match the offset of that row in STORY; nothing else ties the two together.
constexpr int STORY_ENDING_OFFSET = 100;  // the dissolve is keyed to "DO IT NOW"

// width is the length of the underline, 8 pixels a letter: COLLECT has seven, so 56.
struct Heading {
  const char* text;
  int x, y, width;
};
constexpr auto HEADINGS = std::to_array<Heading>({
    {"MOVE", 72, 0, 32},
    {"FIRE", 184, 0, 32},
    {"COLLECT", 104, 72, 56},
    {"BONUS", 112, 120, 40},
    {"AVOID", 112, 152, 40},
});

// The beasts and hazards to avoid, on the sprite layer.
enum class Sheet { Mon, Dressing, Critter, Spectrum16, Heads };
// This and Sheet above are private to these pages. spritedraw.h has enums of the same names in
// my2dApp, so including it here would make both names ambiguous.
enum class Form { Pure, PureMirrored, Inset, InsetMirrored };
struct LegendBlock {
  Sheet sheet;
  int glyph, cellsW, cellsH;
  float x, y, w, h;
  Form form;
};
// Drawn from top to bottom, later rows over earlier ones, so the order matters where blocks
// overlap: the last row's head lies over the body in the row before it.
constexpr auto AVOID = std::to_array<LegendBlock>({
    {Sheet::Mon, 0, 2, 2, 16, 160, 32, 32, Form::PureMirrored},
    {Sheet::Dressing, 4, 2, 2, 43.2f, 152, 32, 32, Form::Pure},
    {Sheet::Mon, 133, 1, 1, 24, 158.4f, 16, 16, Form::Pure},
    {Sheet::Critter, 64, 2, 2, 56, 152, 32, 32, Form::Pure},
    {Sheet::Critter, 0, 2, 2, 72, 156, 32, 32, Form::PureMirrored},
    {Sheet::Mon, 133, 1, 1, 80, 160, 16, 16, Form::Pure},
    {Sheet::Spectrum16, 250, 2, 1, 104, 164, 32, 16, Form::Pure},
    {Sheet::Dressing, 96, 1, 1, 128, 164, 16, 16, Form::Pure},
    {Sheet::Mon, 133, 1, 1, 129.6f, 159.2f, 16, 16, Form::Pure},
    {Sheet::Mon, 8, 2, 2, 144, 156, 32, 32, Form::PureMirrored},
    {Sheet::Mon, 144, 2, 1, 144, 160, 32, 16, Form::PureMirrored},
    {Sheet::Mon, 40, 2, 1, 176, 165, 32, 16, Form::Pure},
    {Sheet::Mon, 12, 2, 2, 175, 145, 32, 32, Form::Inset},
    {Sheet::Mon, 40, 2, 1, 200, 165, 32, 16, Form::Pure},
    {Sheet::Mon, 56, 2, 2, 199, 145, 32, 32, Form::Inset},
    {Sheet::Heads, 10, 2, 2, 199, 138, 32, 32, Form::InsetMirrored},
});

// The font has to be loaded by the time a page draws, as the result is a reference and cannot
// stand for a missing one.
const zindle::ArcadeFont& SheetOf(const MyWindow& w, Sheet s) {
  switch (s) {
    case Sheet::Mon: return *w.MonFont;
    case Sheet::Dressing: return *w.DressingFont;
    case Sheet::Critter: return *w.CritterFont;
    case Sheet::Spectrum16: return *w.Spectrum16Font;
    case Sheet::Heads: return *w.HeadsFont;
  }
  return *w.MonFont;
}

void DrawBlock(mojo::Canvas& c, const zindle::ArcadeFont& f, const LegendBlock& b) {
  switch (b.form) {
    case Form::Pure: f.DrawCharPureSizeWH(c, b.glyph, b.cellsW, b.cellsH, b.x, b.y, b.w, b.h); break;
    case Form::PureMirrored: f.DrawCharRPureSizeWH(c, b.glyph, b.cellsW, b.cellsH, b.x, b.y, b.w, b.h); break;
    case Form::Inset: f.DrawCharSizeWH(c, b.glyph, b.cellsW, b.cellsH, b.x, b.y, b.w, b.h); break;
    case Form::InsetMirrored: f.DrawCharRSizeWH(c, b.glyph, b.cellsW, b.cellsH, b.x, b.y, b.w, b.h); break;
  }
}

std::string KeyName(int key) { return mojo::ToUpper(zindle::GetKeyString(key)); }

}  // namespace

// Layers the face, then the jaw, then the two eyes. The ink it leaves behind colours the text
// DrawInfo draws next, so the eyes must stay last.
void MyWindow::DrawSpeakingHead() {
  mojo::Canvas& main = *MainCanvas;
  Ink(main, 15);
  MonFont->DrawCharPureSizeWH(main, 140, 4, 3, 5, 131, 64, 48);
  // The jaw gets a new offset of 0 to 7 pixels only when the time divides by 5. Between those
  // moments it holds the stored one, which keeps it from jumping on every draw.
  if (Flow.ElapsedMs % 5 == 0) Game.Progress.JawOffset = int(mojo::Rnd(0, 8));
  MonFont->DrawCharPureSizeWH(main, 138, 2, 2, 21, float(163 + Game.Progress.JawOffset), 32, 32);
  if (!Flow.Gfx48K) Ink(main, 2);
  MonFont->DrawCharPureSizeWH(main, 137, 1, 1, 20, 151, 16, 16);
  MonFont->DrawCharPureSizeWH(main, 137, 1, 1, 41, 151, 16, 16);
}

// The scene follows from the page's tick count, apart from the random flashes and the jaw. It
// opens up to tick 260, the head and its voice start at 301, and the scroll's position then brings
// on the dissolve, the silence and the next page.
void MyWindow::DrawInfo() {
  const int64_t t = Flow.PageTicks;
  mojo::Canvas& main = *MainCanvas;
  ClearLayers();

  // C stops at 260, which holds the scene open from then on. There half is 130, P 78, Q 39 and F
  // 13.
  const int C = int(mojo::Clamp(float(t), 0.0f, 260.0f));
  const int half = int(0.5f * float(C)), P = int(0.3f * float(C)), Q = int(0.15f * float(C)),
            F = int(0.05f * float(C));

  Ink(main, 2);
  // Two of the four rows shift sideways by F in opposite directions, while the slopes in i make
  // three of them slant and leave the one at 50 level.
  for (int i = 0; i <= 16; ++i) {
    const float x = float(16 * i);
    AssetsFont->DrawCharPure(main, 96, x + float(F), float(40 + i), 16, 0);
    AssetsFont->DrawCharPure(main, 96, x, 50, 16, 0);
    AssetsFont->DrawCharPure(main, 96, x - float(F), float(60 - i), 16, 0);
    AssetsFont->DrawCharPure(main, 96, x, float(70 - i), 16, 0);
  }

  // The large picture grows with C; it flashes twice while opening and now and then after.
  auto picture = [&](int glyph, float x0, float y0) {
    // Moving left by P while widening by P pins the right edge at x0 + 120. The height grows by
    // about twice Q, so the picture spreads evenly up and down.
    AssetsFont->DrawCharPureSizeWH(main, glyph, 7, 6, x0 - float(P), y0 - float(Q), float(120 + P),
                                   float(90 + P));
  };
  auto flashBlock = [&] { AssetsFont->DrawCharPureSizeWH(main, 218, 6, 3, 0, 20, 150, 80); };
  // The two flashes last nine ticks each, and both fall while C still equals the tick count.
  const bool opening = (C >= 51 && C <= 59) || (C >= 151 && C <= 159);
  if (opening) {
    Ink(main, 0);
    picture(112, 101, 21);
    Ink(main, 15);
    flashBlock();
    picture(118, 100, 20);
  } else if (C < 251 || mojo::Rnd(100) >= 5) {
    Ink(main, 6);
    picture(112, 100, 20);
    Ink(main, 0);
    picture(112, 101, 21);
  } else {
    Ink(main, 0);
    picture(112, 101, 21);
    // Within a flash the second picture shows 40 times in 100, so about 2 draws in 100 overall.
    if (mojo::Rnd(100) < 40) {
      Ink(main, 5);
      picture(118, 100, 20);
    }
    Ink(main, 15);
    flashBlock();
  }

  // Pillars, then the side panels sliding apart.
  const float pillarY = float(20 + F);
  // The pair in colour 1 is drawn one pixel to the right, and the black pair over it leaves that
  // pixel as an edge.
  const std::array<std::pair<int, int>, 2> pillars = {{{1, 0}, {0, 1}}};
  for (auto [colour, shift] : pillars) {
    Ink(main, colour);
    AssetsFont->DrawCharPureSizeWH(main, 209, 1, 3, float(76 - P + shift), pillarY, 60, 142);
    AssetsFont->DrawCharRPureSizeWH(main, 209, 1, 3, float(116 + P + shift), pillarY, 60, 142);
  }
  struct Panel {
    int colour, left, right;  // x of the left panel is left - half, of the right one half + right
  };
  // Later rows cover earlier ones. Fully open, the left panel of the third row has gone from x 64
  // to -66, so 14 of its 80 pixels still show.
  constexpr Panel PANELS[] = {{1, 0, 170}, {0, 3, 167}, {10, 64, 110}, {0, 62, 108}};
  for (const Panel& p : PANELS) {
    Ink(main, p.colour);
    AssetsFont->DrawCharPureSizeWH(main, 208, 1, 3, float(p.left - half), float(-F), 80, float(192 + Q));
    AssetsFont->DrawCharPureSizeWH(main, 210, 1, 3, float(half + p.right), float(-F), 80, float(192 + Q));
  }

  if (t >= 301) DrawSpeakingHead();

  // The text scrolls up one pixel every five ticks, in the colour the eyes left.
  const int y0 = int(float(t - 300) * -0.2f + 195.0f);
  for (const StoryLine& line : STORY) {
    const int y = y0 + line.offset;
    if (y > STORY_TEXT_TOP) ScreenText(line.text, 70, float(y));
  }

  const int n = y0 + STORY_ENDING_OFFSET;
  if (n <= 127) {
    // k climbs as the text rises: n 127 gives 2, 100 gives 15, 97 gives 17 and 95 gives 18, which
    // leaves the page.
    const int k = 65 - n / 2;
    if (k <= 15) {
      DrawOverlay(k);
    } else if (k <= 17) {
      DrawOverlay(15);
      // The overlay stays at its last step while the tune is stopped. SynthOn can give null, and
      // then there is nothing to stop.
      if (audio::SynthFront* synth = SynthOn()) synth->SectionPlay(false);
    } else {
      GameInit(true);
      SetPage(PAGE_INTRO3);
    }
  }
}

// A page of key names, pickups and beasts, redrawn whole each time. Text goes to the main canvas
// and most pictures to the sprite canvas, which has its own ink. Only the figure and the shot
// move.
void MyWindow::DrawIntro3() {
  const int64_t t = Flow.PageTicks;
  mojo::Canvas& main = *MainCanvas;
  mojo::Canvas& sprite = *SpriteCanvas;
  ClearLayers();
  Ink(sprite, 15);

  for (const Heading& h : HEADINGS) {
    Ink(main, 6);
    ScreenText(h.text, float(h.x), float(h.y));
    main.DrawLine(float(h.x), float(h.y + 8), float(h.x + h.width), float(h.y + 8));
  }
  Ink(main, 15);

  ScreenText("$", 64, 32);
  ScreenText("&", 64, 48);
  ScreenText("%", 104, 32);
  ScreenText("'", 104, 48);
  // Read from the current bindings, so a key the player has changed shows under its new name.
  ScreenText(KeyName(Keys.KeyLeft), 24, 24);
  ScreenText(KeyName(Keys.KeyDown), 24, 56);
  ScreenText(KeyName(Keys.KeyUp), 112, 24);
  ScreenText(KeyName(Keys.KeyRight), 112, 56);
  // The last argument flips every 30 ticks.
  DrawFigure(sprite, 72, 33, 9, t % 60 <= 29);

  ScreenText(KeyName(Keys.KeyFire), 184, 56);
  // Swings between y 16 and 32, around 24.
  const float shotY = float(int(8 * std::sin(float(t) * 0.1f) + 24));
  // Moves on by 0.3 of a frame a tick, so a frame lasts three or four ticks; the remainder wraps
  // it round the list.
  const ShotFrame& shot = SHOT_FRAMES[size_t(int(float(t) * 0.3f) % int(SHOT_FRAMES.size()))];
  if (shot.mirrored) HeadsFont->DrawCharRPureSizeWH(main, shot.glyph, 1, 1, 192, shotY, 16, 16);
  else HeadsFont->DrawCharPureSizeWH(main, shot.glyph, 1, 1, 192, shotY, 16, 16);

  MonFont->DrawCharPureSizeWH(sprite, 194, 2, 1, 24, 88, 26, 15);
  DressingFont->DrawCharPureSizeWH(sprite, 64, 2, 2, 56, 80, 32, 32);
  // The glyphs DrawPickup shows for kinds 10 to 15, so a change of picture there needs one here.
  constexpr int RUNES[] = {84, 82, 86, 88, 90, 92};
  for (size_t i = 0; i < std::size(RUNES); ++i)
    MonFont->DrawCharPureSizeWH(sprite, RUNES[i], 2, 2, float(88 + 24 * int(i)), 80, 32, 32);

  // Glyphs 114 to 120, the ones pickup types 100 to 106 use.
  for (int i = 0; i < 7; ++i)
    MonFont->DrawCharPureSizeWH(sprite, 114 + i, 1, 1, float(48 + 16 * i), 128, 16, 16);
  for (int i = 0; i < 3; ++i)
    MonFont->DrawCharPureSizeWH(sprite, 130 + i, 1, 1, float(160 + 16 * i), 128, 16, 16);

  for (const LegendBlock& b : AVOID) DrawBlock(sprite, SheetOf(*this, b.sheet), b);

  Ink(main, 7);
  ScreenText("ANY KEY TO BEGIN", 64, 184);
  DrawEdges();
}

// Draws the game and, in about 30 draws of 100, covers it with a flash that may come with a sound.
void MyWindow::DrawIntro2() {
  DrawGame(false);
  if (mojo::Rnd(100) >= 30) return;
  DrawOverlay(15);
  Ink(*MainCanvas, 15);
  AssetsFont->DrawCharPureSizeWH(*MainCanvas, 218, 6, 3, 0, 20, 150, 80);
  audio::SynthFront* synth = SynthOn();
  // Half the flashes sound, about 15 draws in 100. The null test comes first, so without a synth
  // no random number is drawn.
  if (synth && mojo::Rnd(100) < 50) {
    synth->TorvoSetNote(5, 68);
    synth->SetTorvoNoise(5, 50);
    // The note and noise are set before this call, so the sound starts with them.
    synth->TorvoNoteOn(5, SoundSlot(0));
  }
}

}  // namespace my2dApp

// Game-over and win sequences: health gone, time up, the game-over screen that builds up
// scattered letters, the party page and the win poem.
#include <array>
#include <cmath>

#include "marrowfest/mywindow.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace my2dApp {

namespace {

constexpr float W = 256, H = 192;
constexpr int SEQUENCE_END = 349;  // the health-gone and time-up pages hand over here

// A block of the finish sheet, exact.
void Finish(MyWindow& w, mojo::Canvas& c, int glyph, int cw, int ch, float x, float y, float bw, float bh,
            bool mirrored = false) {
  if (mirrored) w.FinishFont->DrawCharRPureSizeWH(c, glyph, cw, ch, x, y, bw, bh);
  else w.FinishFont->DrawCharPureSizeWH(c, glyph, cw, ch, x, y, bw, bh);
}

// The scattered letters of the game-over screen.
struct Letter {
  // The glyph is the block's first cell in the sheet; w and h are the drawn size before the random
  // change, 16 pixels a cell, so 3 by 4 cells give 48 by 64.
  int glyph, cellsW, cellsH, w, h;
};
constexpr auto LETTERS = std::to_array<Letter>({
    {0, 3, 4, 48, 64},
    {64, 3, 3, 48, 48},
    {3, 3, 4, 48, 64},
    {68, 3, 3, 48, 48},
    {6, 4, 4, 64, 64},
    {71, 3, 4, 48, 64},
    {10, 3, 4, 48, 64},
    {74, 3, 4, 48, 64},
    {13, 3, 3, 48, 48},
    {61, 3, 3, 48, 48},
});

struct PoemLine {
  // Where the line stands before any scrolling; DrawGameOver4 subtracts the distance scrolled so
  // far.
  int y;
  const char* text;
};
constexpr auto POEM = std::to_array<PoemLine>({
    {184, "YOU FOUND ALL MY RUNES"},
    {196, "PLAYED FIESTA TUNES"},
    {208, "ATE CREAM MACAROONS"},
    {220, "AND DANCED TILL WE SWOONED"},
    {240, "SO TRY IT AGAIN"},
    {252, "ITS WORTH ALL THE PAIN"},
    {264, "AND NEVER THE SAME"},
    {276, "I CANT GET THE BLAME"},
});

struct FinishBlock {
  int glyph, cellsW, cellsH;
  float x, y, w, h;
};
struct LostWords {
  std::array<FinishBlock, 3> red;
  FinishBlock bright;
};
// The words under the speaking head: three blocks in colour 2, one in colour 10.
constexpr LostWords HEALTH_GONE = {
    {{{176, 4, 2, 60, 131, 64, 32}, {180, 6, 2, 140, 131, 96, 32}, {186, 4, 2, 80, 161, 64, 32}}},
    {208, 4, 2, 150, 151, 84, 52}};
constexpr LostWords TIME_UP = {
    {{{176, 4, 2, 60, 131, 64, 32}, {212, 4, 2, 140, 131, 64, 32}, {216, 2, 2, 80, 161, 32, 32}}},
    {218, 4, 2, 120, 151, 84, 52}};

const char* PARTY = " ITS PARTY TIME";
const char* ANY_KEY = "ANY KEY TO BEGIN";

// The health-gone and time-up pages: the bones or the broken clock, the speaking head and its
// words, until the sequence hands over to the game-over screen.
void DrawLostSequence(MyWindow& w, const LostWords& words, bool bones) REQUIRES(w.SynthState()) {
  const int64_t t = w.Flow.PageTicks;
  mojo::Canvas& main = *w.MainCanvas;
  w.ClearLayers();
  w.Ink(main, 15);
  w.Ink(*w.SpriteCanvas, 15);
  if (bones) {
    w.DrawParticleBones(main);
    // Set again so that the head and the words do not depend on the ink the bones were drawn with.
    w.Ink(main, 15);
    w.Ink(*w.SpriteCanvas, 15);
  }
  if (t <= SEQUENCE_END) {
    if (!bones) {
      w.FinishFont->DrawCharQuadSize(main, 135, 5, 2, 130, 80, 190, 45, 210, 60, 140, 100);
      w.FinishFont->DrawCharQuadSize(main, 135, 5, 2, 150, 80, 90, 0, 70, 20, 130, 100);
    }
    w.DrawSpeakingHead();
    w.Ink(main, 2);
    for (const FinishBlock& b : words.red)
      w.FinishFont->DrawCharPureSizeWH(main, b.glyph, b.cellsW, b.cellsH, b.x, b.y, b.w, b.h);
    w.Ink(main, 10);
    const FinishBlock& b = words.bright;
    w.FinishFont->DrawCharPureSizeWH(main, b.glyph, b.cellsW, b.cellsH, b.x, b.y, b.w, b.h);
  }
  // Tick 349 still draws the words and then hands over. The test is not for equality, so the page
  // also changes when no frame falls on exactly that tick.
  if (t >= SEQUENCE_END) w.SetPage(PAGE_GAMEOVER);
}

}  // namespace

void MyWindow::DrawGameOver1() { DrawLostSequence(*this, HEALTH_GONE, true); }

void MyWindow::DrawGameOver2() { DrawLostSequence(*this, TIME_UP, false); }

// The main layer is not cleared: the scattered letters build up frame after frame.
void MyWindow::DrawGameOver() {
  const int64_t t = Flow.PageTicks;
  mojo::Canvas& main = *MainCanvas;
  Ink(*SpriteCanvas, 0);
  SpriteCanvas->DrawRect(0, 0, W, H);
  // A letter is added only in frames whose tick divides by 6, which paces the build-up; two frames
  // within such a tick would add two.
  if (t % 6 == 0) {
    if (Flow.Gfx48K) Ink(main, 15);
    else Ink(main, mojo::Rnd(100) < 50 ? int(mojo::Rnd(1, 8)) : int(mojo::Rnd(9, 16)));
    const bool plain = mojo::Rnd(100) < 50;
    const Letter& l = LETTERS[mojo::RndRow(LETTERS.size())];
    // Positions are multiples of 8 and start at -32, so a letter can hang over the layer's edges.
    const float x = float(8 * int(mojo::Rnd(-4, 28)));
    const float y = float(8 * int(mojo::Rnd(-4, 22)));
    // The size varies by up to 8 pixels either way: a letter 48 wide comes out between 40 and 56.
    const float w = float(l.w + mojo::Rnd(-8, 8));
    const float h = float(l.h + mojo::Rnd(-8, 8));
    Finish(*this, main, l.glyph, l.cellsW, l.cellsH, x, y, w, h, !plain);
    if (mojo::Rnd(100) < 3) DrawOverlay(int(mojo::Rnd(16)));
  }
  // The title is drawn in ink 0 first, shifted by up to 4 pixels each way, and in ink 15 at its
  // fixed place last. As this layer keeps its old pixels, the dark copies eat into the letters
  // around the title and keep it readable. The box below does the same for the key prompt, so both
  // must come after the letters.
  Ink(main, 0);
  const float sx = float(80 + mojo::Rnd(-4, 4)), sy = float(48 + mojo::Rnd(-4, 4));
  Finish(*this, main, 112, 7, 4, sx, sy, 96, 64);
  main.DrawRect(54, 176, 146, 16);
  Ink(main, 7);
  ScreenText(ANY_KEY, 64, 184);
  Ink(main, 15);
  Finish(*this, main, 112, 7, 4, 80, 48, 96, 64);
}

void MyWindow::DrawGameOver3() {
  const int64_t t = Flow.PageTicks;
  mojo::Canvas& main = *MainCanvas;
  ClearLayers();
  Ink(main, 15);
  // Swings 8 pixels up and down, once in about 16 ticks.
  const float bob = 8 * std::sin(float(t) * 0.4f);
  // A cycle of 120 ticks: the figure stands mirrored on the left for ticks 0 to 59, then
  // unmirrored on the right for 60 to 119, with its text moved to the other side. The smaller
  // block is drawn first, so the larger one covers it where they overlap.
  if (t % 120 <= 59) {
    Finish(*this, main, 11, 4, 3, 62, 105 + bob, 74, 58, true);
    Finish(*this, main, 0, 11, 8, 10, 0, 176, 128, true);
    DrawJuboText(main, 74, 110);
  } else {
    Finish(*this, main, 11, 4, 3, 142, 105 + bob, 74, 58);
    Finish(*this, main, 0, 11, 8, 90, 0, 176, 128);
    DrawJuboText(main, -50, 110);
  }
  // A new random ink each frame makes the line flicker.
  Ink(main, int(mojo::Rnd(10, 15)));
  ScreenText(PARTY, 64, 168);
  Ink(main, 7);
  ScreenText(ANY_KEY, 64, 184);
}

void MyWindow::DrawGameOver4() {
  const int64_t t = Flow.PageTicks;
  // The scroll distance, a fifth of a pixel per tick: after 500 ticks the page has moved up 100
  // pixels, and the last poem line has gone from 276 to 176.
  const float s = float(t) * 0.2f;
  mojo::Canvas& main = *MainCanvas;
  ClearLayers();
  Ink(main, 15);
  Finish(*this, main, 11, 4, 3, 32, 105 - s, 74, 58, true);
  Finish(*this, main, 0, 11, 8, -20, -s, 176, 128, true);
  DrawJuboText(main, 44, int(110 - s));
  Ink(main, 15);
  for (const PoemLine& line : POEM) ScreenText(line.text, 24, float(line.y) - s);
  Ink(main, int(mojo::Rnd(10, 15)));
  // This line scrolls with the poem but stops at 146, after 750 ticks, while the rest keeps moving
  // up; the edges are drawn from then on.
  ScreenText(PARTY, 64, 296 - mojo::Clamp(s, 0.0f, 150.0f));
  if (s > 150) DrawEdges();
  // Painted after everything that scrolls, so the poem comes into view from behind this strip and
  // does not run through the key prompt.
  Ink(main, 0);
  main.DrawRect(0, 176, float(Width()), 16);
  Ink(main, 7);
  ScreenText(ANY_KEY, 64, 184);
}

}  // namespace my2dApp

// Tape-loading intro and title picture: a staged imitation of a program loading from tape,
// with border stripes, tape tones on voice 0 and the title picture arriving row by row.
#include <array>
#include <cmath>

#include "marrowfest/introstages.h"
#include "marrowfest/mywindow.h"
#include "platform/random.h"

namespace my2dApp {

namespace {

using namespace intro_stages;

// Gives the last stage that has begun by t, so the final stage lasts for good: intro tick 200
// falls in the stage from 190, and 270 or later in the title stage.
template <size_t N>
const Stage& StageAt(const std::array<Stage, N>& stages, int64_t t) {
  size_t i = 0;
  while (i + 1 < N && t >= stages[i + 1].from) ++i;
  return stages[i];
}

// Strictly rising starts with the first at 0 leave StageAt no gap to handle. The array must not be
// empty, since stages[0] is read.
constexpr bool Ascending(const Stage* stages, size_t n) {
  for (size_t i = 1; i < n; ++i)
    if (stages[i].from <= stages[i - 1].from) return false;
  return stages[0].from == 0;
}
static_assert(Ascending(INTRO_STAGES.data(), INTRO_STAGES.size()));
static_assert(Ascending(TITLE_STAGES.data(), TITLE_STAGES.size()));

// The ZX Spectrum's display-file order: thirds of 64 rows, then the eight character rows of a
// third, then the pixel row within a character row.
int DisplayFileRow(int o) { return (o / 64) * 64 + (o % 8) * 8 + (o / 8) % 8; }

// A block bobs up to 8 units about its line, `speed` radians a tick. With period 10 and lastOn 4,
// ticks 0 to 4 of a cycle show `on` and 5 to 9 show `off`.
struct JuboBlock {
  int glyph, cellsW, dx, w;
  float speed;
  bool cosine;
  int period, lastOn, on, off;  // colour `on` while t mod period <= lastOn, else `off`
};
constexpr auto JUBO_BLOCKS = std::to_array<JuboBlock>({
    {211, 3, 52, 48, 0.1f, false, 10, 4, 6, 14},
    {210, 1, 100, 16, 0.13f, false, 16, 7, 13, 5},
    {211, 3, 120, 48, 0.1f, true, 18, 3, 12, 4},
    {214, 3, 160, 48, 0.08f, true, 14, 6, 3, 11},
});

// Both stripe patterns start on a filled window, at the top or up to 15 pixels below it.
int StartStripes(MyWindow& w, mojo::Canvas& canvas, int background, int stripes) {
  w.Ink(canvas, background);
  canvas.DrawRect(0, 0, float(w.Width()), float(w.Height()));
  // The stripe colour stays set on return, and the callers draw their bars without inking again.
  w.Ink(canvas, stripes);
  int y = 0;
  if (mojo::Rnd(10) < 5) y = int(mojo::Rnd(4) * 4);
  return y;
}

}  // namespace

void MyWindow::DrawPilotStripes(mojo::Canvas& canvas, int background, int stripes) {
  const float w = float(Width());
  int y = StartStripes(*this, canvas, background, stripes);
  do {
    const int bar = int(mojo::Rnd(18, 22));
    canvas.DrawRect(0, float(y), w, float(bar));
    const double gap = mojo::Rnd(2, 8);
    // One step covers the bar and a background strip `gap` pixels thinner: bar 20 and gap 5.5 move
    // y by int(34.5) = 34, leaving 14 pixels of background. The step is at least 28, so the loop
    // ends.
    y += int(2 * bar - gap);
  } while (y <= Height());
}

void MyWindow::DrawDataStripes(mojo::Canvas& canvas, int background, int stripes) {
  const float w = float(Width());
  int y = StartStripes(*this, canvas, background, stripes);
  // Drawn once per call, m bounds both bars and gaps: with m at 5 the bars are 8 to 19 pixels
  // high.
  const int m = int(mojo::Rnd(4, 9));
  int bar = int(mojo::Rnd(2, m) * 4);
  do {
    canvas.DrawRect(0, float(y), w, float(bar));
    const double a = mojo::Rnd(2, m), b = mojo::Rnd(2, m);
    bar = int(a * 4);
    // b is at least 2 and bar at least 8, so y gains 10 or more a turn and the loop ends.
    y += int(b + bar);
  } while (y <= Height());
}

namespace {

// Runs on every drawn frame of a stage, not just its first. A KEEP field leaves what an earlier
// stage set, and the start comes last so the sample begins with its note and noise in place.
void PlayTone(MyWindow& w, const ToneStep& tone) REQUIRES(w.SynthState()) {
  audio::SynthFront* synth = w.SynthOn();
  if (!synth) return;
  if (tone.off) synth->TorvoNoteOff(0, -1);
  if (tone.note != KEEP) synth->TorvoSetNote(0, tone.note);
  if (tone.noise != KEEP) synth->SetTorvoNoise(0, tone.noise);
  if (tone.start) synth->TorvoNoteOn(0, w.SoundSlot(0));
}

void HoldTone(MyWindow& w) REQUIRES(w.SynthState()) {
  audio::SynthFront* synth = w.SynthOn();
  if (!synth) return;
  const float at = synth->GetTorvoPlayhead(0);
  // The reveal's own tones never start the sample, so only this line does during that stage: a
  // playhead at 0.5 is left alone, one at 0.95 starts it again.
  if (at <= 0 || at >= HOLD_RESTART) synth->TorvoNoteOn(0, w.SoundSlot(0));
}

void DrawWindow(MyWindow& w, mojo::Canvas& canvas, const Stage& s, int64_t t) {
  switch (s.window) {
    case WindowDraw::Nothing: break;
    case WindowDraw::Pilot: w.DrawPilotStripes(canvas, s.background, s.stripes); break;
    case WindowDraw::Data: w.DrawDataStripes(canvas, s.background, s.stripes); break;
    case WindowDraw::Fill:
    case WindowDraw::FadeFill:
      // The fade moves up one colour number every 25 frames: in the title stage from 850, frame
      // 900 gives 2 and the last frame, 949, gives 3.
      w.Ink(canvas, s.window == WindowDraw::Fill ? s.background : int((t - s.from) / 25));
      canvas.DrawRect(0, 0, float(w.Width()), float(w.Height()));
      break;
  }
}

}  // namespace

void MyWindow::DrawIntro1(mojo::Canvas& canvas) {
  const int64_t t = Flow.PageTicks;
  Ink(*SpriteCanvas, 0);
  SpriteCanvas->DrawRect(0, 0, float(Resolution.x), float(Resolution.y));
  const Stage& s = StageAt(INTRO_STAGES, t);
  // Must come before DrawTitleScreen, whose tone then overrides this one on the same frame. The
  // reveal stage keeps the note, so its rows sound at the 83 set here until the colour bands set
  // 60.
  PlayTone(*this, s.tone);
  if (s.border != KEEP) Game.Progress.BorderColor = s.border;
  if (s.from == 0) Game.Progress.BorderStripes = false;
  DrawWindow(*this, canvas, s, t);

  mojo::Canvas& main = *MainCanvas;
  const float W = float(Resolution.x), H = float(Resolution.y);
  switch (s.main) {
    case MainDraw::Loader:
      Ink(main, 15);
      main.DrawRect(0, 0, W, H, LoaderImage.get());
      break;
    case MainDraw::Plain:
    case MainDraw::PlainText:
      Ink(main, 7);
      main.DrawRect(0, 0, W, H);
      // Plain stops at the empty page; PlainText goes on to lay the text over it.
      if (s.main == MainDraw::Plain) break;
      [[fallthrough]];
    case MainDraw::Text:
      Ink(main, 15);
      main.DrawImage(LoadTextImage.get(), 0, 8);
      break;
    case MainDraw::Title: DrawTitleScreen(canvas); break;
    default: break;
  }
}

void MyWindow::DrawTitleScreen(mojo::Canvas& canvas) {
  const int64_t T = Flow.TitleTicks;
  const Stage& s = StageAt(TITLE_STAGES, T);
  PlayTone(*this, s.tone);
  DrawWindow(*this, canvas, s, T);
  mojo::Canvas& main = *MainCanvas;
  switch (s.main) {
    case MainDraw::Plain:
      Ink(main, 7);
      main.DrawRect(0, 0, float(Resolution.x), float(Resolution.y));
      break;
    case MainDraw::Reveal: {
      HoldTone(*this);
      // Frame 264 gives row 0 and frame 267 gives row 2. The rows end at frame 552 and the colour
      // bands at 588; after that the finished picture stands until 850.
      const int o = int(float(T - s.from) / REVEAL_ROW_FRAMES);
      const mojo::Pixmap& pm = *TitlePixmap;
      main.Color(mojo::Color(0, 0, 0, 1));
      if (o < REVEAL_ROWS) {
        // Only this row is drawn now, so the canvas must keep the earlier ones. Step 10 lands on
        // row 17: 2 * 8 for the character row, plus 1.
        const int y = DisplayFileRow(o);
        for (int x = 0; x < Resolution.x; ++x) {
          if (!pm.Contains(x, y)) continue;
          const mojo::Color c = pm.GetPixel(x, y);
          // Bright pixels become black on the plain ground of colour 7, and dark ones are left as
          // ground.
          if (c.r > 0.5f || c.g > 0.5f || c.b > 0.5f) main.DrawPoint(float(x), float(y));
        }
      } else if (o < REVEAL_ROWS + REVEAL_COLOUR_BANDS) {
        PlayTone(*this, REVEAL_COLOUR_TONE);
        // Step 192 colours rows 0 to 7 and step 215 rows 184 to 191, painting over the black and
        // the ground alike.
        for (int y = (o - REVEAL_ROWS) * 8; y < (o - REVEAL_ROWS) * 8 + 8; ++y)
          for (int x = 0; x < Resolution.x; ++x) {
            if (!pm.Contains(x, y)) continue;
            main.Color(pm.GetPixel(x, y));
            main.DrawPoint(float(x), float(y));
          }
      }
      break;
    }
    case MainDraw::Menu: SetPage(PAGE_MENU); break;
    default: break;
  }
  // Counts drawn frames, not page ticks, so slow drawing stretches the reveal instead of skipping
  // rows.
  Flow.TitleTicks += 1;
}

void MyWindow::LeaveIntro() { PlayTone(*this, LEFT_BEHIND); }

void MyWindow::DrawJuboText(mojo::Canvas& canvas, int x, int y) {
  const int64_t t = Flow.PageTicks;
  for (const JuboBlock& b : JUBO_BLOCKS) {
    const float arg = float(t) * b.speed;
    const float wave = 8 * (b.cosine ? std::cos(arg) : std::sin(arg));
    // The four periods differ, so the blocks change colour out of step with one another.
    Ink(canvas, t % b.period <= b.lastOn ? b.on : b.off);
    MonFont->DrawCharPureSizeWH(canvas, b.glyph, b.cellsW, 3, float(x + b.dx), float(y) + wave, float(b.w),
                                48);
  }
}

}  // namespace my2dApp

// Tape-loading intro and title picture: a staged imitation of a program loading from tape,
// with border stripes, tape tones on voice 0 and the title picture arriving row by row.
#include <array>
#include <cmath>

#include "marrowfest/mywindow.h"
#include "platform/random.h"

namespace my2dApp {

namespace {

constexpr int KEEP = -1;  // a stage that leaves the note, the noise or the border alone

// What a stage does to voice 0, in this order: note off, note, noise, restart slot 0.
struct ToneStep {
  bool off;
  int note;
  int noise;
  bool start;
};
constexpr ToneStep SILENT{false, KEEP, KEEP, false};

enum class WindowDraw { Nothing, Pilot, Data, Fill, FadeFill };
enum class MainDraw { Nothing, Loader, Plain, PlainText, Text, Title, Reveal, Menu };

struct Stage {
  int from;  // first tick (page ticks for the intro, drawn frames for the title)
  ToneStep tone;
  int border;  // BorderColor to set, or KEEP
  WindowDraw window;
  int background, stripes;  // colours of the window draw
  MainDraw main;
};

// The intro, by PageTicks.
constexpr std::array<Stage, 8> INTRO_STAGES = {{
    {0, SILENT, 7, WindowDraw::Nothing, 0, 0, MainDraw::Loader},
    {80, SILENT, 7, WindowDraw::Nothing, 0, 0, MainDraw::Plain},
    {120, {false, 68, KEEP, true}, 5, WindowDraw::Nothing, 0, 0, MainDraw::PlainText},
    {150, {false, 83, KEEP, false}, KEEP, WindowDraw::Pilot, 5, 2, MainDraw::Text},
    {190, {false, 88, 50, false}, KEEP, WindowDraw::Pilot, 1, 14, MainDraw::Text},
    {215, {true, KEEP, KEEP, false}, 7, WindowDraw::Nothing, 0, 0, MainDraw::Plain},
    {240, {false, 68, 0, true}, 5, WindowDraw::Nothing, 0, 0, MainDraw::Plain},
    {270, {false, 83, KEEP, false}, KEEP, WindowDraw::Data, 6, 1, MainDraw::Title},
}};

// The title sequence, by TitleTicks.
constexpr std::array<Stage, 9> TITLE_STAGES = {{
    {0, {true, KEEP, KEEP, false}, KEEP, WindowDraw::Fill, 13, 0, MainDraw::Plain},
    {64, {false, 68, 50, true}, KEEP, WindowDraw::Pilot, 5, 2, MainDraw::Nothing},
    {128, SILENT, KEEP, WindowDraw::Data, 6, 1, MainDraw::Nothing},
    {140, {true, KEEP, KEEP, false}, KEEP, WindowDraw::Fill, 7, 0, MainDraw::Nothing},
    {200, {false, 68, 0, true}, KEEP, WindowDraw::Fill, 13, 0, MainDraw::Plain},
    {264, {false, KEEP, 50, false}, KEEP, WindowDraw::Data, 6, 1, MainDraw::Reveal},
    {850, {true, KEEP, KEEP, false}, KEEP, WindowDraw::FadeFill, 0, 0, MainDraw::Nothing},
    {950, {true, KEEP, 0, false}, KEEP, WindowDraw::Nothing, 0, 0, MainDraw::Menu},
    {1100, SILENT, KEEP, WindowDraw::Nothing, 0, 0, MainDraw::Nothing},
}};

// What the whole intro leaves on voice 0: the note the loading sets on every frame of the
// title and the noise the hand-over to the menu clears, the note released. Leaving the intro
// early leaves the same, so no tune's track 0 inherits the tape's hiss.
constexpr ToneStep LEFT_BEHIND{true, 83, 0, false};
static_assert(LEFT_BEHIND.note == INTRO_STAGES.back().tone.note);
static_assert(LEFT_BEHIND.noise == TITLE_STAGES[7].tone.noise && TITLE_STAGES[7].main == MainDraw::Menu);

// The reveal's tone is started once and held for the stage's drawn frames, longer in time
// than its sample lasts when frames come slowly: past this share of the sample (beyond what
// the stage reaches at 60 frames a second, and with seconds of the held tone still ahead of
// it) or once the voice is silent, the sample starts again.
constexpr float HOLD_RESTART = 0.93f;

template <size_t N>
const Stage& StageAt(const std::array<Stage, N>& stages, int64_t t) {
  size_t i = 0;
  while (i + 1 < N && t >= stages[i + 1].from) ++i;
  return stages[i];
}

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

struct JuboBlock {
  int glyph, cellsW, dx, w;
  float speed;
  bool cosine;
  int period, lastOn, on, off;  // colour `on` while t mod period <= lastOn, else `off`
};
constexpr std::array<JuboBlock, 4> JUBO_BLOCKS = {{
    {211, 3, 52, 48, 0.1f, false, 10, 4, 6, 14},
    {210, 1, 100, 16, 0.13f, false, 16, 7, 13, 5},
    {211, 3, 120, 48, 0.1f, true, 18, 3, 12, 4},
    {214, 3, 160, 48, 0.08f, true, 14, 6, 3, 11},
}};

// Both stripe patterns start on a filled window, at the top or up to 15 pixels below it.
int StartStripes(MyWindow& w, mojo::Canvas& canvas, int background, int stripes) {
  w.Ink(canvas, background);
  canvas.DrawRect(0, 0, float(w.Width()), float(w.Height()));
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
    y += int(2 * bar - gap);
  } while (y <= Height());
}

void MyWindow::DrawDataStripes(mojo::Canvas& canvas, int background, int stripes) {
  const float w = float(Width());
  int y = StartStripes(*this, canvas, background, stripes);
  const int m = int(mojo::Rnd(4, 9));
  int bar = int(mojo::Rnd(2, m) * 4);
  do {
    canvas.DrawRect(0, float(y), w, float(bar));
    const double a = mojo::Rnd(2, m), b = mojo::Rnd(2, m);
    bar = int(a * 4);
    y += int(b + bar);
  } while (y <= Height());
}

namespace {

void PlayTone(MyWindow& w, const ToneStep& tone) {
  audio::Synth* synth = w.SynthOn();
  if (!synth) return;
  if (tone.off) synth->TorvoNoteOff(0, -1);
  if (tone.note != KEEP) synth->TorvoSetNote(0, tone.note);
  if (tone.noise != KEEP) synth->SetTorvoNoise(0, tone.noise);
  if (tone.start) synth->TorvoNoteOn(0, w.SoundSlot(0));
}

void HoldTone(MyWindow& w) {
  audio::Synth* synth = w.SynthOn();
  if (!synth) return;
  const float at = synth->GetTorvoPlayhead(0);
  if (at <= 0 || at >= HOLD_RESTART) synth->TorvoNoteOn(0, w.SoundSlot(0));
}

void DrawWindow(MyWindow& w, mojo::Canvas& canvas, const Stage& s, int64_t t) {
  switch (s.window) {
    case WindowDraw::Nothing: break;
    case WindowDraw::Pilot: w.DrawPilotStripes(canvas, s.background, s.stripes); break;
    case WindowDraw::Data: w.DrawDataStripes(canvas, s.background, s.stripes); break;
    case WindowDraw::Fill:
    case WindowDraw::FadeFill:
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
      const int o = int(float(T - s.from) / 1.5f);
      const mojo::Pixmap& pm = *TitlePixmap;
      main.Color(mojo::Color(0, 0, 0, 1));
      if (o < 192) {
        const int y = DisplayFileRow(o);
        for (int x = 0; x < Resolution.x; ++x) {
          if (!pm.Contains(x, y)) continue;
          const mojo::Color c = pm.GetPixel(x, y);
          if (c.r > 0.5f || c.g > 0.5f || c.b > 0.5f) main.DrawPoint(float(x), float(y));
        }
      } else if (o < 216) {
        PlayTone(*this, {false, 60, 70, false});
        for (int y = (o - 192) * 8; y < (o - 192) * 8 + 8; ++y)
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
  Flow.TitleTicks += 1;
}

void MyWindow::LeaveIntro() { PlayTone(*this, LEFT_BEHIND); }

void MyWindow::DrawJuboText(mojo::Canvas& canvas, int x, int y) {
  const int64_t t = Flow.PageTicks;
  for (const JuboBlock& b : JUBO_BLOCKS) {
    const float arg = float(t) * b.speed;
    const float wave = 8 * (b.cosine ? std::cos(arg) : std::sin(arg));
    Ink(canvas, t % b.period <= b.lastOn ? b.on : b.off);
    MonFont->DrawCharPureSizeWH(canvas, b.glyph, b.cellsW, 3, float(x + b.dx), float(y) + wave, float(b.w), 48);
  }
}

}  // namespace my2dApp

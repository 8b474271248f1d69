// The tape-loading intro's and the title's stages, by tick, with the tone each sets on voice
// 0 (drawn by intro.cpp), and the title reveal's pace: what the sound set's tests read to
// check that the beep lasts the reveal.
#pragma once
#include <array>
#include <cstdint>

namespace my2dApp::intro_stages {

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
constexpr auto INTRO_STAGES = std::to_array<Stage>({
    {0, SILENT, 7, WindowDraw::Nothing, 0, 0, MainDraw::Loader},
    {80, SILENT, 7, WindowDraw::Nothing, 0, 0, MainDraw::Plain},
    {120, {false, 68, KEEP, true}, 5, WindowDraw::Nothing, 0, 0, MainDraw::PlainText},
    {150, {false, 83, KEEP, false}, KEEP, WindowDraw::Pilot, 5, 2, MainDraw::Text},
    {190, {false, 88, 50, false}, KEEP, WindowDraw::Pilot, 1, 14, MainDraw::Text},
    {215, {true, KEEP, KEEP, false}, 7, WindowDraw::Nothing, 0, 0, MainDraw::Plain},
    {240, {false, 68, 0, true}, 5, WindowDraw::Nothing, 0, 0, MainDraw::Plain},
    {270, {false, 83, KEEP, false}, KEEP, WindowDraw::Data, 6, 1, MainDraw::Title},
});

// The title sequence, by TitleTicks.
constexpr auto TITLE_STAGES = std::to_array<Stage>({
    {0, {true, KEEP, KEEP, false}, KEEP, WindowDraw::Fill, 13, 0, MainDraw::Plain},
    {64, {false, 68, 50, true}, KEEP, WindowDraw::Pilot, 5, 2, MainDraw::Nothing},
    {128, SILENT, KEEP, WindowDraw::Data, 6, 1, MainDraw::Nothing},
    {140, {true, KEEP, KEEP, false}, KEEP, WindowDraw::Fill, 7, 0, MainDraw::Nothing},
    {200, {false, 68, 0, true}, KEEP, WindowDraw::Fill, 13, 0, MainDraw::Plain},
    {264, {false, KEEP, 50, false}, KEEP, WindowDraw::Data, 6, 1, MainDraw::Reveal},
    {850, {true, KEEP, KEEP, false}, KEEP, WindowDraw::FadeFill, 0, 0, MainDraw::Nothing},
    {950, {true, KEEP, 0, false}, KEEP, WindowDraw::Nothing, 0, 0, MainDraw::Menu},
    {1100, SILENT, KEEP, WindowDraw::Nothing, 0, 0, MainDraw::Nothing},
});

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

// The reveal draws the title picture's pixel rows in display-file order, one per
// REVEAL_ROW_FRAMES drawn frames, then its colours in bands of eight rows, setting the
// colour tone as it does.
constexpr float REVEAL_ROW_FRAMES = 1.5f;
constexpr int REVEAL_ROWS = 192;
constexpr int REVEAL_COLOUR_BANDS = 24;
constexpr ToneStep REVEAL_COLOUR_TONE{false, 60, 70, false};

}  // namespace my2dApp::intro_stages

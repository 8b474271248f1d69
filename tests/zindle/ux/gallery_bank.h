// The gallery's sound-bank page: a 10 x 5 sound grid over a bank of generated waves and
// samples, a piano under it and, beside them, the selected slot's wave, envelope and
// graphs. A key pressed on the piano plays the selected slot through a bank voice, which a
// 60 Hz timer updates.
//
// The bank stores bytes whose meaning it leaves to its user; this page reads them so:
//   kind 5: the sample at SamplePath, looped when PathFlag1 is set; any other kind:
//     CreateWave(kind, WaveParam1 size index, 2 step length, 3 step height, 4 smoothing,
//     5 noise);
//   Attack, Decay, Release: x 10 ms; SustainLevel: x 10 per mille; SustainLength: x 20 ms
//     (75 and above hold until the key is let go); Portamento: x 10 ms;
//   ChipFX1..3: the chip effect's mode, value and rate;
//   VolumeEnv1, PitchEnv1, PanEnv1: the graph's length x 10 ms; PitchEnv2, PanEnv2: its
//     scale in hundredths. A graph not in use is a flat one that changes nothing.
#pragma once
#include <memory>

#include "platform/timer.h"
#include "zindle/core/pageview.h"
#include "zindle/sound/envelope.h"
#include "zindle/sound/oscillator.h"
#include "zindle/sound/voice.h"
#include "zindle/ux/piano.h"
#include "zindle/ux/soundgrid.h"

class GalleryBank : public zindle::UXPageView {
 public:
  // The piano's lowest block plays from this note.
  static constexpr int FIRST_NOTE = 24;

  GalleryBank();

  std::shared_ptr<Tonequirk::UXSoundGrid> grid;
  std::shared_ptr<zindle::UXPiano> piano;
  Tonequirk::SampleBank samples;
  std::shared_ptr<Tonequirk::Oscillator> oscillator = std::make_shared<Tonequirk::Oscillator>(nullptr, 0);
  std::shared_ptr<Tonequirk::FGraph> volumeGraph = std::make_shared<Tonequirk::FGraph>(1.0f);
  std::shared_ptr<Tonequirk::MGraph> pitchGraph = std::make_shared<Tonequirk::MGraph>();
  std::shared_ptr<Tonequirk::MGraph> panGraph = std::make_shared<Tonequirk::MGraph>();
  Tonequirk::Voice voice{oscillator};
  int slot = -1;

  // Sets up oscillator, envelope, graphs, glide and chip effect from a used slot.
  void SelectSlot(int n);
  // One step of the voice at the clock's time.
  void Update();

 private:
  mojo::Timer timer{60, [this] { Update(); }};
};

std::shared_ptr<GalleryBank> GalleryBankPage();

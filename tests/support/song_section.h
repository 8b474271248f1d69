// The game's heaviest sound case, shared by the render digest and the synth bench: a song section
// of 16 tracks on 16 voices, each track playing its own slot of audio::sound (the caller fills the
// slots), the sequencer at 62 BPM and the 70 Hz control tick running.
#pragma once

#include <cstdint>

#include "duzozarer/synth/synth.h"
#include "platform/clock.h"

namespace audio_test {

constexpr int SECTION_FRAGMENT = 512;

// Records the section's notes and starts it playing.
inline void StartSixteenTrackSection(audio::Synth& synth) {
  synth.SongRecord(true);
  for (int t = 0; t < 16; ++t)
    for (int step = 0; step < 96; step += 6)
      synth.RecordNote(0, t, (step + t) % 96, 3 + t % 3, t % 12, 1.0, 100, 64, 5);
  synth.SectionOverwrite(0, 0, 0, 1);
  synth.SongBPM(62);
  synth.SetSectionPos(0);
  synth.SectionPlay(true);
}

// Fragment number `fragment` (from 0) of the section: the clock moves to the fragment's end, the
// sequencer steps, every seventh fragment the control tick runs, then the synth renders.
inline double* PlaySectionFragment(audio::Synth& synth, mojo::ManualClock& clock, int64_t fragment) {
  clock.Set((fragment + 1) * (SECTION_FRAGMENT * 1000000 / 44100));
  synth.UpdateSong();
  if (fragment % 7 == 0) synth.UpdateControls();
  return synth.FillAudioBuffer(SECTION_FRAGMENT);
}

}  // namespace audio_test

// Offline rendering of a song section as the game plays it: a synthesizer without a device on
// a manual clock, section play at 62 BPM with the track mutes of a sound mode, fragments of 512
// frames mixed by hand.
#pragma once
#include <string>
#include <vector>

namespace audio {
class Synth;
}

namespace audio::soundgen {

inline constexpr int GAME_BPM = 62;

// The mutes the game applies for its sound modes 0 (48K), 1 (128K) and 2 (NEXT).
void ApplyModeMutes(Synth& synth, int mode);

// Seconds the section takes to play its entries `loops` times, from SectionPlay.
double SectionSeconds(const Synth& synth, int section, int loops);

// Starts section play as the game does: 62 BPM, the sound mode's mutes (solo >= 0: that
// track alone).
void StartSection(Synth& synth, int section, int mode, int solo = -1);

// Interleaved stereo frames (-1..1) of `seconds` of section play. The synthesizer must hold the
// sound set and song already; the caller installs a manual clock. solo >= 0 plays that track alone.
std::vector<double> RenderSection(Synth& synth, int section, int mode, double seconds, int solo = -1);

// Writes interleaved stereo frames as a 16-bit 44100 Hz WAV through the sample container.
bool WriteWav(const std::string& path, const std::vector<double>& frames);

}  // namespace audio::soundgen

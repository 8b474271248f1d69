// The sequencer's step on the synthesizer. Placeholder until the song model lands: the 200 Hz
// timer then advances the playing section here.
#include "duzozarer/synth/synth.h"

namespace audio {

void Synth::UpdateSong() {}

}  // namespace audio

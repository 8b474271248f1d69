// Kind-by-kind forms of the effect kinds that may run over a whole fragment at once, all of the
// one signature of the catalogue's rows (FXBlockForm): each takes the chain's left and right
// values of n frames (frame i at index i), whether each frame's source was stereo and the play
// position each frame's kinds see, and gives the same values, frame for frame, as running the
// kind once per frame would. Used by Voice::Mix when the kinds after the sample engine depend
// only on their own state and the frame's input.
#pragma once
#include <cstdint>

namespace audio {

class Voice;

void BlockBits(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
// Sides that hold the same values (a mono head): the kinds that treat both sides alike run on
// one side for both. The delay does so only when its two lines agree too; false when it
// cannot (nothing is run then).
bool BlockBitsSide(Voice& v, double* side, int n);  // always runs
bool BlockDelaySameSides(Voice& v, double* side, int n);
void BlockCrunch(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockDistort(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockDrive(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockBitCrush(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockBoost(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockDelay(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockStereo(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockMono(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockPhase(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockShaper(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockFilter(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockComb(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockButter(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockLowpass(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockOrgan(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockFM1(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockFM2(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockGranular(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
void BlockVector(Voice& v, double* L, double* R, const uint8_t* stereo, const double* pos, int n);

}  // namespace audio

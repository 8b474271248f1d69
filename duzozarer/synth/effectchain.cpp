// Editing a voice's chain of up to ten effect kinds. chainEnd is the index of the last cell in
// use (-1: empty); cells past it keep stale kinds, as the shifts leave them.
#include "duzozarer/synth/voice.h"

#include "duzozarer/synth/effectblocks.h"

namespace audio {

bool Voice::InsertFXIntoChain(int kind, int index) {
  // A full chain, or a cell outside the ten, is refused rather than written past the end.
  if (chainEnd >= CHAIN_CELLS - 1 || index < 0 || index >= CHAIN_CELLS) return false;
  chainEnd += 1;
  for (int c = CHAIN_CELLS - 2; c >= index; --c) chain[size_t(c + 1)] = chain[size_t(c)];
  chain[size_t(index)] = kind;
  return true;
}

void Voice::SetChain(int index, int kind) {
  if (index >= 0 && index <= chainEnd) chain[size_t(index)] = kind;
}

int Voice::RemoveChainEnd() {
  if (chainEnd > 0) chainEnd -= 1;
  return chainEnd;
}

void Voice::RemoveChain(int index) {
  if (chainEnd < 0) return;
  chainEnd -= 1;
  if (index < 0) return;
  for (int c = index; c <= CHAIN_CELLS - 2; ++c) chain[size_t(c)] = chain[size_t(c + 1)];
}

int Voice::GetChain(int index) const {
  return (index >= 0 && index <= chainEnd) ? chain[size_t(index)] : -1;
}

std::string Voice::GetChainName(int index) const {
  return (index >= 0 && index <= chainEnd) ? GetFXName(chain[size_t(index)]) : std::string();
}

// ---------------------------------------------------------------- running the chain's tail

namespace {
// Kinds that may run kind by kind: a whole-fragment form, or nothing to run (unknown kinds too).
bool BlockSafe(int kind) {
  const FXKindInfo* k = FXInfo(kind);
  return !k || !k->step || k->blockForm;
}
bool NoOp(int kind) {
  const FXKindInfo* k = FXInfo(kind);
  return !k || !k->step;
}
// The two kinds of the shared filter lines, next to each other: they run as one form, frame by
// frame in chain order.
bool FilterPair(int a, int b) {
  return (a == FX_FILTER && b == FX_LOWPASS) || (a == FX_LOWPASS && b == FX_FILTER);
}
}  // namespace

int Voice::BlockSplit() const {
  if (chainEnd < 0) return -1;
  int split = chainEnd + 1;
  while (split > 0 && BlockSafe(chain[size_t(split - 1)])) --split;
  // With no tail at all the head still runs into the whole-fragment output.
  // The tail's kinds must each keep their state to themselves: no kind twice, both kinds of the
  // shared filter lines only side by side, none that the head also runs.
  bool tail[FX_KINDS] = {};
  bool pairedLines = false;
  for (int j = split; j <= chainEnd; ++j) {
    int k = chain[size_t(j)];
    if (NoOp(k)) continue;
    if (tail[k]) return -1;
    tail[k] = true;
    if (j < chainEnd && FilterPair(k, chain[size_t(j + 1)])) pairedLines = true;
  }
  if (tail[FX_FILTER] && tail[FX_LOWPASS] && !pairedLines) return -1;
  bool headDraws = false;  // the head takes random numbers frame by frame
  for (int j = 0; j < split; ++j) {
    int k = chain[size_t(j)];
    if (NoOp(k)) continue;
    if (tail[k] || (k == FX_FILTER && tail[FX_LOWPASS]) || (k == FX_LOWPASS && tail[FX_FILTER])) return -1;
    if (k == FX_COMPRESS) return -1;  // the compressor reads the meters, which follow the whole chain
    headDraws |= k == FX_NOISE || k == FX_GRANULAR || (k == FX_TORVO_IIZ && engine.noiseAmount > 0);
  }
  // The grains take theirs in frame order too: run after the head's they would come in another order.
  if (headDraws && tail[FX_GRANULAR]) return -1;
  // The engine's resonance reads the delay line the tail writes.
  if (engine.resonance > 0 && tail[FX_DELAY]) return -1;
  return split;
}

int Voice::RunBlockKinds(int j, double* L, double* R, const uint8_t* stereo, const double* pos, int n) {
  int kind = chain[size_t(j)];
  if (j < chainEnd && FilterPair(kind, chain[size_t(j + 1)])) {
    if (n > 0) BlockFilterLines(*this, L, R, n, kind == FX_FILTER);
    return 2;
  }
  const FXKindInfo* k = FXInfo(kind);
  if (n > 0 && k && k->blockForm) k->blockForm(*this, L, R, stereo, pos, n);
  return 1;
}

}  // namespace audio

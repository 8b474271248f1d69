// Editing a voice's chain of up to ten effect kinds. chainEnd is the index of the last cell in
// use (-1: empty); cells past it keep stale kinds, as the shifts leave them.
#include "duzozarer/synth/voice.h"

namespace audio {

namespace {
// A kind that keeps lines stands once in a chain (see FXTraits::keepsLines).
bool SecondPlacement(const Voice& v, int kind, int except) {
  const FXKindInfo* k = FXInfo(kind);
  if (!k || !k->traits.keepsLines) return false;
  for (int c = 0; c <= v.chainEnd; ++c)
    if (c != except && v.chain[size_t(c)] == kind) return true;
  return false;
}
}  // namespace

bool Voice::InsertFXIntoChain(int kind, int index) {
  // A full chain, or a cell outside the ten, is refused rather than written past the end.
  if (chainEnd >= CHAIN_CELLS - 1 || index < 0 || index >= CHAIN_CELLS) return false;
  if (SecondPlacement(*this, kind, -1)) return false;
  chainEnd += 1;
  for (int c = CHAIN_CELLS - 2; c >= index; --c) chain[size_t(c + 1)] = chain[size_t(c)];
  chain[size_t(index)] = kind;
  return true;
}

void Voice::SetChain(int index, int kind) {
  if (index >= 0 && index <= chainEnd && !SecondPlacement(*this, kind, index)) chain[size_t(index)] = kind;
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

int Voice::GetChain(int index) const { return (index >= 0 && index <= chainEnd) ? chain[size_t(index)] : -1; }

std::string Voice::GetChainName(int index) const {
  return (index >= 0 && index <= chainEnd) ? GetFXName(chain[size_t(index)]) : std::string();
}

}  // namespace audio

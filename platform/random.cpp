#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace mojo {

namespace {
// xoshiro256**, seeded through splitmix64. One generator per thread: the synthesizer's
// mixing thread draws its noise beside the game's draws without a lock, and a seed or a
// script set on the main thread decides the main thread's numbers alone.
// Constant-initialised so that a draw during another file's static start-up is valid.
thread_local uint64_t gState[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                                   0x2545F4914F6CDD1Dull};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

thread_local RandomSource* gSource = nullptr;

double GeneratorDouble() { return static_cast<double>(RndULong() >> 11) * 0x1.0p-53; }

}  // namespace

RandomSource* CurrentRandomSource() { return gSource; }

ScopedRandomScript::ScopedRandomScript(std::vector<double> values) : previous_(gSource) {
  Push(std::move(values));
  gSource = this;
}

ScopedRandomScript::~ScopedRandomScript() { gSource = previous_; }

void ScopedRandomScript::Push(std::vector<double> values) {
  constexpr double below1 = 1.0 - 0x1.0p-53;
  for (double v : values) values_.push_back(std::isnan(v) ? 0.0 : std::clamp(v, 0.0, below1));
}

double ScopedRandomScript::Next() {
  ++used_;
  if (next_ < values_.size()) return values_[next_++];
  return GeneratorDouble();
}

void SeedRnd(uint64_t seed) {
  uint64_t x = seed;
  for (auto& s : gState) s = SplitMix(x);
}

uint64_t RndULong() {
  uint64_t result = Rotl(gState[1] * 5, 7) * 9;
  uint64_t t = gState[1] << 17;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 45);
  return result;
}

double Rnd() { return gSource ? gSource->Next() : GeneratorDouble(); }

double Rnd(double max) { return Rnd(0.0, max); }

double Rnd(double min, double max) {
  double v = min + Rnd() * (max - min);
  // Rounding can land on the excluded end; step back inside.
  if (v == max && max != min) v = std::nextafter(max, min);
  return v;
}

int RndInt(int n) {
  if (n <= 0) return 0;
  if (gSource) return std::min(n - 1, static_cast<int>(gSource->Next() * n));
  return static_cast<int>(RndULong() % static_cast<uint64_t>(n));
}

}  // namespace mojo

/*
 * Supplies the calling thread's random numbers. Rnd and RndInt draw from gSource when one is
 * installed and from gGenerator otherwise, while SeedRnd and RndULong go straight to the generator
 * whatever is installed. ScopedRandomScript installs itself as gSource for its lifetime and puts
 * the previous source back.
 */
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace mojo {

namespace {
// One generator per thread: the synthesizer's mixing thread draws beside the game's draws
// without a lock, and a seed or a script set on the main thread decides the main thread's
// numbers alone.
thread_local RandomGenerator gGenerator;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must be 1 to 63; zero would shift by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

thread_local RandomSource* gSource = nullptr;

}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix advances x on each call, so one seed yields four different words. The state therefore
  // can't be all zero, which the generator could not leave.
  for (auto& s : state_) s = SplitMix(x);
}

uint64_t RandomGenerator::ULong() {
  uint64_t* s = state_;
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  // Saved now because s[1] changes before this value is mixed into s[2].
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and not 1.
double RandomGenerator::Next() { return static_cast<double>(ULong() >> 11) * 0x1.0p-53; }

RandomGenerator RandomGenerator::Jumped() const {
  // The generator's jump polynomial for 2^128 steps.
  static constexpr uint64_t JUMP[4] = {0x180ec6d33cfd0abaull, 0xd5a61266f0c9392cull, 0xa9582618e03fc9aaull,
                                       0x39abdc4529b1661cull};
  RandomGenerator walk = *this, out;
  uint64_t sum[4] = {};
  for (uint64_t word : JUMP)
    for (int b = 0; b < 64; ++b) {
      // Each set bit adds, by XOR, the state reached at that step. The walk advances for clear
      // bits too, and works on a copy, leaving this generator where it was.
      if (word & (uint64_t(1) << b))
        for (int i = 0; i < 4; ++i) sum[i] ^= walk.state_[i];
      walk.ULong();
    }
  for (int i = 0; i < 4; ++i) out.state_[i] = sum[i];
  return out;
}

double RandomGenerator::InRange(double u, double min, double max) {
  double v = min + u * (max - min);
  // Rounding can land on the excluded end; step back inside.
  if (v == max && max != min) v = std::nextafter(max, min);
  return v;
}

RandomGenerator& ThreadRandom() { return gGenerator; }

RandomSource* CurrentRandomSource() { return gSource; }

// previous_ is taken before gSource changes. Nested guards must be destroyed in reverse order, on
// the thread that made them.
ScopedRandomScript::ScopedRandomScript(std::vector<double> values) : previous_(gSource) {
  Push(std::move(values));
  gSource = this;
}

ScopedRandomScript::~ScopedRandomScript() { gSource = previous_; }

void ScopedRandomScript::Push(std::vector<double> values) {
  constexpr double below1 = 1.0 - 0x1.0p-53;
  // NaN is tested first because std::clamp would let it through. A scripted 1.0 becomes the
  // largest double below 1.
  for (double v : values) values_.push_back(std::isnan(v) ? 0.0 : std::clamp(v, 0.0, below1));
}

double ScopedRandomScript::Next() {
  ++used_;
  if (next_ < values_.size()) return values_[next_++];
  // A script that has run out goes to the generator, not to previous_, so an outer script keeps
  // its values.
  return gGenerator.Next();
}

void SeedRnd(uint64_t seed) { gGenerator.Seed(seed); }

uint64_t RndULong() { return gGenerator.ULong(); }

double Rnd() { return gSource ? gSource->Next() : gGenerator.Next(); }

double Rnd(double max) { return Rnd(0.0, max); }

double Rnd(double min, double max) { return RandomGenerator::InRange(Rnd(), min, max); }

int RndInt(int n) {
  if (n <= 0) return 0;
  // A scripted 0.5 with n = 6 gives 3. The min keeps the result in range even if a source returns
  // 1.0.
  if (gSource) return std::min(n - 1, static_cast<int>(gSource->Next() * n));
  return static_cast<int>(RndULong() % static_cast<uint64_t>(n));
}

}  // namespace mojo

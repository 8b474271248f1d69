// One seedable random generator per thread, so tests can repeat a run.
//
//   SeedRnd(seed)     restarts the sequence; the same seed gives the same numbers
//   Rnd()             uniform double in [0, 1)
//   Rnd(max)          uniform in [0, max)   (for max < 0, in (max, 0])
//   Rnd(min, max)     uniform in [min, max)
//   RndULong()        64 raw bits
//   RndInt(n)         whole number 0..n-1 (0 when n <= 0)
//   RndRow(n)         a row of a table of n rows: the whole part of one Rnd(n) (0 when n is 0)
//
// Like the clock, the source of Rnd() can be replaced: a test installs a script of values
// so that it decides which way a rule's "Rnd(100) < p" goes. The generator, its seed and the
// installed source are the calling thread's own (the synthesizer mixes on a thread of its own).
// A part whose draws must not move the thread's (the sound engine's, beside the game's) keeps
// a RandomGenerator of its own, of the kind behind Rnd().
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mojo {

// xoshiro256**, seeded through splitmix64.
class RandomGenerator {
 public:
  constexpr RandomGenerator() = default;
  explicit RandomGenerator(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);  // the same seed gives the same numbers
  uint64_t ULong();          // 64 raw bits
  double Next();             // uniform in [0, 1)
  double Range(double min, double max) { return InRange(Next(), min, max); }
  // A generator 2^128 draws ahead of this one: seeded from this one's state without taking a
  // draw from it, and its sequence meets this one's nowhere a program reaches.
  RandomGenerator Jumped() const;
  // u in [0, 1) scaled to [min, max), as Rnd(min, max) and Range do.
  static double InRange(double u, double min, double max);

 private:
  // Constant-initialised so that a draw during another file's static start-up is valid.
  uint64_t state_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                        0x2545F4914F6CDD1Dull};
};

// The calling thread's generator, behind Rnd() where no script is installed.
RandomGenerator& ThreadRandom();

void SeedRnd(uint64_t seed);
uint64_t RndULong();
double Rnd();
double Rnd(double max);
double Rnd(double min, double max);
int RndInt(int n);
// The same draw as Rnd(n), so a table's pick keeps the sequence of int(Rnd(n)).
inline size_t RndRow(size_t n) {
  const auto row = size_t(Rnd(double(n)));
  return row < n ? row : 0;
}

// A replacement for the generator behind Rnd(), Rnd(max), Rnd(min, max) and RndInt.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double Next() = 0;  // in [0, 1)
};
RandomSource* CurrentRandomSource();

// Scope guard for tests: Rnd() returns the scripted values in order (each clamped into
// [0, 1)), then, once they are used up, the seeded generator's. Restores the previous source.
class ScopedRandomScript : public RandomSource {
 public:
  explicit ScopedRandomScript(std::vector<double> values = {});
  ~ScopedRandomScript() override;
  ScopedRandomScript(const ScopedRandomScript&) = delete;
  ScopedRandomScript& operator=(const ScopedRandomScript&) = delete;
  double Next() override;
  // Appends values to the script.
  void Push(std::vector<double> values);
  size_t Used() const { return used_; }
  size_t Remaining() const { return values_.size() - next_; }

 private:
  std::vector<double> values_;
  size_t next_ = 0;
  size_t used_ = 0;  // draws made while installed, scripted or not
  RandomSource* previous_;
};

}  // namespace mojo

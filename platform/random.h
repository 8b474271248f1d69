// One seedable random generator for the whole program, so tests can repeat a run.
//
//   SeedRnd(seed)     restarts the sequence; the same seed gives the same numbers
//   Rnd()             uniform double in [0, 1)
//   Rnd(max)          uniform in [0, max)   (for max < 0, in (max, 0])
//   Rnd(min, max)     uniform in [min, max)
//   RndULong()        64 raw bits
//   RndInt(n)         whole number 0..n-1 (0 when n <= 0)
#pragma once
#include <cstdint>

namespace mojo {

void SeedRnd(uint64_t seed);
uint64_t RndULong();
double Rnd();
double Rnd(double max);
double Rnd(double min, double max);
int RndInt(int n);

}  // namespace mojo

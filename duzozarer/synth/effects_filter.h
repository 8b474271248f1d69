// State of the filter kinds (9 Shaper, 10 Filter, 14 Comb, 29 Butter, 32 Lowpass), run by
// effects_filter.cpp. Each voice holds one.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace audio {

inline constexpr int FILTER_CELLS = 32;

struct FilterState {
  // 9 Shaper
  float shape = 1;
  // 10 Filter
  float filterRes = 0, filterCutoff = 0, filterWet = 0, filterDry = 1;
  // Kinds 10 and 32 each keep two lines of 32 cells a side and the cell of the next store:
  // sharing them, each would feed the other's average back into its own.
  // Kind 10's also hold each cell x the inverse of the cutoff (`inv`) they were made for: its
  // average reads each cell many times, and the product is the same every time. One cell more
  // holds +0 for the padding reads.
  struct FilterLines {
    std::array<double, FILTER_CELLS> left{}, right{};
    std::array<double, FILTER_CELLS + 1> tapL{}, tapR{};  // left[c] x inv, right[c] x inv; +0
    float inv = 0;
    int pos = 0;
    // Stores a frame and its products at pos and moves on.
    void Push(double l, double r);
    // The products made again for another inverse.
    void MakeTaps(float inverse);
  };
  // Kind 32's also keep the running sums of each side's cells (it averages all 32 every frame).
  struct Lines {
    std::array<double, FILTER_CELLS> left{}, right{};
    int pos = 0;
    double sumL = 0, sumR = 0;
    // Stores a frame at pos, keeps the running sums and moves on.
    void Push(double l, double r);
  };
  FilterLines filterLines;  // 10 Filter
  Lines lines;              // 32 Lowpass
  // 14 Comb
  double combRate = 0;
  float combFloor = 0;
  // Its gain, made for the clock reading (once a fragment), rate and floor beside it.
  struct CombGain {
    bool made = false;
    int64_t time = 0;
    double rate = 0;
    float floor = 0;
    double gain = 0;
  };
  CombGain combGain;
  // 29 Butter
  double butterA = 0.5, butterB = 0, butterMix = 0;
  std::array<double, 4> bwL{}, bwR{};
  // Its coefficients (a tan among them), made for the pitch beside them, which holds for a
  // fragment; ok is false at a pole.
  struct ButterCoefficients {
    double pitch = std::numeric_limits<double>::quiet_NaN();
    double N = 0, g = 0, r = 0, p = 0, h = 0;
    bool ok = false;
  };
  ButterCoefficients butter;
  // 32 Lowpass
  double lowpassAmount = 0, enhanceAmount = 0;
  // The cells the Filter kind's average reads, in reading order, for each end position of the
  // lines (side 0 left, 1 right), made for the cutoff and resonance they were made for. Both
  // sides make `reads` reads, a multiple of four: after its own cells a side reads the +0 cell
  // (FILTER_CELLS), which leaves its sum as it is (a sum from +0 is never -0).
  struct FilterTaps {
    float cutoff = -1, res = -1;
    float inv = 0;        // 1 / cutoff, or 0
    double divisor[2]{};  // span + 2 of each side
    uint8_t reads[FILTER_CELLS]{};
    uint8_t cell[2][FILTER_CELLS][FILTER_CELLS]{};
  };
  FilterTaps taps;

  void FilterLineClear() {
    filterLines = FilterLines{};
    lines = Lines{};
  }
  // A new note starts with empty filter lines and a Butter filter at rest.
  void NoteReset() {
    FilterLineClear();
    bwL.fill(0);
    bwR.fill(0);
  }
};

}  // namespace audio

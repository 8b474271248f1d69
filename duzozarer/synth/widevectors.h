// Four-lane forms of the synthesizer's hottest loops, chosen at run time where the processor has
// them. They do the same IEEE operations lane by lane as the two-lane and scalar forms (no fused
// multiply-add: only the 256-bit integer and float instructions are enabled), so the output is
// the same bit for bit on either road.
#pragma once
#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define AUDIO_WIDE_VECTORS 1
#define AUDIO_WIDE __attribute__((target("avx2")))
#define AUDIO_WIDE_INLINE __attribute__((target("avx2"), always_inline)) inline
#endif

namespace audio {

// Whether the four-lane forms run: the processor's answer, unless a test turned them off to
// compare the roads. Atomic: the producer thread reads it.
inline std::atomic<bool>& WideVectorsAllowed() {
  static std::atomic<bool> allowed{true};
  return allowed;
}

inline bool WideVectors() {
#if defined(AUDIO_WIDE_VECTORS)
  static const bool present = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return present && WideVectorsAllowed();
#else
  return false;
#endif
}

}  // namespace audio

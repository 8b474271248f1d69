// Pixel positions and sizes kept within a range far beyond any window or widget: an edge
// plus a size (or a size plus a change) stays an int, and a loop stepping by a cell size
// never wraps.
#pragma once
#include <cstdint>

#include "platform/maths.h"

namespace zindle {

inline constexpr int64_t FAR_PIXELS = int64_t(1) << 24;

inline int64_t Far(int64_t v) { return mojo::Clamp(v, -FAR_PIXELS, FAR_PIXELS); }
inline int64_t FarTrunc(double v) { return Far(mojo::TruncLong(v)); }

}  // namespace zindle

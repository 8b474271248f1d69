// Small helpers shared by the sample-file readers: bounded forward skips and the length of
// what is left of a stream, so that garbage sizes cannot move a walk backwards or past the end.
#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/stream.h"

namespace audio::samplefile {

inline int64_t Remaining(const mojo::Stream& stream) { return std::max<int64_t>(0, stream.Length() - stream.Position()); }

// Moves forward by `count` bytes (never backwards), stopping at the end of the stream.
inline void SkipForward(mojo::Stream& stream, int64_t count) {
  if (count > 0) stream.Seek(std::min(stream.Length(), stream.Position() + count));
}

}  // namespace audio::samplefile

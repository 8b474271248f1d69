// Sampler formats read as one long run of sample words or bytes from a fixed offset, and the
// CMI RAM disk as one buffer. Each gives a new mono 16-bit buffer at 44100 Hz, or null when the
// file is too short for its count test, so that the container keeps the sample it had.
// LoadAs16Bit64 tests its count before the cut to whole 64-word blocks: 2 to 63 words give an
// empty buffer, which replaces the sample.
#pragma once
#include <memory>
#include <string>

#include "platform/audiodata.h"
#include "platform/stream.h"

namespace audio {

std::shared_ptr<mojo::AudioData> LoadAs16Bit(const std::string& path, mojo::Stream& stream, int offset);
std::shared_ptr<mojo::AudioData> LoadAs16BitRev(const std::string& path, mojo::Stream& stream, int offset);
std::shared_ptr<mojo::AudioData> LoadAs16Bit64(const std::string& path, mojo::Stream& stream, int offset);
std::shared_ptr<mojo::AudioData> LoadAs16BitLoud(const std::string& path, mojo::Stream& stream, float gain,
                                                 int offset);
std::shared_ptr<mojo::AudioData> LoadAs8BitSam(const std::string& path, mojo::Stream& stream, int offset);
std::shared_ptr<mojo::AudioData> LoadAs8BitLog(const std::string& path, mojo::Stream& stream);
std::shared_ptr<mojo::AudioData> LoadAs8Bitflipped(const std::string& path, mojo::Stream& stream);

std::shared_ptr<mojo::AudioData> ReadEB2(const std::string& path, mojo::Stream& stream);
std::shared_ptr<mojo::AudioData> ReadEMUISO(const std::string& path, mojo::Stream& stream);
std::shared_ptr<mojo::AudioData> ReadSAM(const std::string& path, mojo::Stream& stream);

// The CMI RAM disk as one buffer, as far as the last disk decoded fills it; the index names the
// catalogue entry printed.
std::shared_ptr<mojo::AudioData> LoadIMD(int index);

}  // namespace audio

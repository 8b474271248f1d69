// Roland S-50/S-51/S-550/S-330/W-30 sound-disk images: the wave data of every directory entry
// in use, decoded from 12-bit packed samples into one mono 16-bit buffer at 44100 Hz.
#pragma once
#include <memory>
#include <string>

#include "platform/audiodata.h"
#include "platform/stream.h"

namespace audio {

extern const int ROLAND_DIR_START;    // 0x11E00
extern const int ROLAND_DIR_ENTRIES;  // 32
extern const int ROLAND_WAVE_START;   // 0x12003
extern const int ROLAND_SEGMENT;      // samples per segment

// Always a new buffer: an image with no directory entry in use (a file too short to hold the
// directory among them), or cut before its wave data, gives an empty one, which replaces the
// sample. An image cut inside its wave data says so; the frames past the cut are silent.
std::shared_ptr<mojo::AudioData> ReadOut(const std::string& path, mojo::Stream& stream);

}  // namespace audio

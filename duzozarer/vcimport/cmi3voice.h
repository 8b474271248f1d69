// Import of a CMI Series III voice file into a sample container: a listing of the voice and its
// subvoices on standard output, and the samples of every accepted subvoice, one after the other,
// as one 16-bit 44100 Hz buffer (mono or stereo after the voice's mode).
#pragma once
#include <cstdint>
#include <string>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/vcimport/cmi3format.h"

namespace audio {

// Reads the voice open on `stream` (at byte 0; `length` bytes; `path` the same file, from which
// the sample bytes are loaded). Replaces sample.Data once the header checks pass and the file
// loads; otherwise Data is kept. Closes the stream when given one; true when Data was replaced.
bool voice3_info(SampleData& sample, const std::string& path, mojo::Stream* stream, int64_t length);

// Reads the subvoice id block at byte `offset` and fills entry's start, size, name and rstart
// (`stereo`: the voice's mode, non-zero for stereo). False when the block lies outside the file.
bool cmi3_find_subvoice_samples(mojo::Stream& stream, int stereo, int64_t offset, cmi3_sv_index_s& entry,
                                int64_t length);

// A sample from its two big-endian bytes: 0x8000 gives -32767 and 0xFFFF gives 0.
int16_t cmi3_sample_value(uint8_t hi, uint8_t lo);

}  // namespace audio

/*
 * Checks the byte layout and reading of control blocks, voice blocks and the sound set file that
 * joins them. A set holds the control blocks first and then the voice slots, which may be empty.
 * Most tests write a block to bytes, read it back and write it again, so equal bytes show that
 * nothing was lost. The rest feed in damaged bytes and expect a refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "duzozarer/synth/controlblock.h"
#include "duzozarer/synth/soundset.h"

using namespace audio;

namespace {

// Gives the fields varied values that depend on the seed, so blocks of different voices differ.
// Codes wrap to stay within a byte: seed 5 gives 155 for code 0 and 265 % 256 = 9 for code 10.
ControlBlock SampleBlock(int seed) {
  ControlBlock b;
  b.voice = seed;
  b.mode = seed % 5;
  b.startSegment = 3;
  b.loopStart = 4;
  b.loopEnd = 120;
  b.loopMix = 7;
  b.bTune = 127;
  b.loopX = 76;
  b.loop = 2;
  for (int s = 0; s < SUBVOICES; ++s) {
    b.subStart[s] = s;
    b.subEnd[s] = 127 - s;
    b.subRoot[s] = 64 + s;
  }
  for (int k = 0; k < KEYMAP_KEYS; ++k) b.keyMap[k] = k % 17;
  for (int c = 0; c < TORVO_BLOCK_CODES; ++c) b.codes[c] = (seed * 31 + c * 11) % 256;
  for (int j = 0; j < TORVO_FUNCTIONS; ++j) {
    b.functions[j].lfoMin = j;
    b.functions[j].lfoMax = 100 + j;
    b.functions[j].lfoSpeed = 30 + j;
    b.functions[j].input = 17 - j;
    // Starts at -99 so that a reader which dropped the sign would be caught.
    b.functions[j].tracking = -99 + 20 * j;
    // Multiples of 1/128 are exact in a float, for example 64 * 1 / 128 = 0.5.
    for (int p = 0; p < FUNCTION_POINTS; ++p) b.functions[j].points[p] = float(p * j) / 128.0f;
  }
  return b;
}

std::string Bytes(const ControlBlock& b) {
  mojo::ByteWriter w;
  b.Write(w);
  return w.bytes;
}

std::string Bytes(const VoiceBlock& v) {
  mojo::ByteWriter w;
  v.Write(w);
  return w.bytes;
}

}  // namespace

TEST(ControlBlock, LayoutAndRoundTrip) {
  ControlBlock b = SampleBlock(5);
  std::string bytes = Bytes(b);
  ASSERT_EQ(bytes.size(), size_t(CONTROL_BLOCK_BYTES));
  EXPECT_EQ(bytes.substr(0, 4), "TKCO");
  EXPECT_EQ(uint8_t(bytes[4]), 5);
  // The file stores mode plus one: seed 5 gives mode 0, written as 1.
  EXPECT_EQ(uint8_t(bytes[5]), b.mode + 1);
  // 157 + 23 = 180 is where the functions begin. Tracking is the fifth byte of a function, and -99
  // is stored there as 157.
  EXPECT_EQ(uint8_t(bytes[157]), b.codes[0]);        // the 23 codes start after the key map
  EXPECT_EQ(uint8_t(bytes[180 + 4]), uint8_t(-99));  // tracking of function 0, signed
  mojo::ByteReader r(bytes);
  ControlBlock back;
  std::string error;
  ASSERT_TRUE(back.Read(r, error));
  EXPECT_EQ(Bytes(back), bytes);
  EXPECT_EQ(back.functions[0].tracking, -99);
  // The reader must stop right at the block's end, since in a sound set the next block follows
  // directly.
  EXPECT_EQ(r.Position(), bytes.size());
}

TEST(ControlBlock, WrongTagOrShortBlockIsRefused) {
  std::string bytes = Bytes(SampleBlock(1));
  std::string error;
  for (std::string bad : {std::string("TKCX") + bytes.substr(4), bytes.substr(0, 3), bytes.substr(0, 4832)}) {
    mojo::ByteReader r(bad);
    ControlBlock b;
    // A marker that differs from the 120 in the bytes, so a refused read that had already filled
    // in fields would show.
    b.loopEnd = 99;
    EXPECT_FALSE(b.Read(r, error));
    EXPECT_EQ(b.loopEnd, 99);
  }
  const std::string wrongTag = "TKCQ" + bytes.substr(4);
  mojo::ByteReader r(wrongTag);
  ControlBlock b;
  b.Read(r, error);
  EXPECT_EQ(error, "Not a valid .co file");
}

TEST(VoiceBlock, MonoBlockBytes) {
  VoiceBlock v;
  v.name = "kick";
  v.samples = {1, -2, 3};
  std::string bytes = Bytes(v);
  // Tag, name padded with spaces to eight characters, channel count, 32-bit frame count, then
  // 16-bit samples, low byte first: -2 is FE FF. The length, 4 + 8 + 1 + 4 + 6 = 23, is given
  // because the literal contains zero bytes.
  EXPECT_EQ(bytes, std::string("TKVCkick    \x01\x03\x00\x00\x00\x01\x00\xFE\xFF\x03\x00", 23));
  mojo::ByteReader r(bytes);
  VoiceBlock back;
  std::string error;
  ASSERT_TRUE(back.Read(r, error));
  // The padding is kept on reading, not trimmed.
  EXPECT_EQ(back.name, "kick    ");
  EXPECT_EQ(back.samples, v.samples);  // every frame, the last one too
  EXPECT_EQ(VoiceBlock::BlockName("longername"), "longerna");
}

TEST(VoiceBlock, ReadingOddBlocks) {
  std::string error;
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int channels;
    int frames;
  };
  const std::string head = "TKVCname1234";
  // A frame takes two bytes per channel, so three stereo frames need 12 bytes where the case
  // supplies 4. In the accepted junk case a new tag begins right after a broken "TKV", so its T
  // must start a fresh match. VOICE_BLOCK_MAX_SKIP is itself an allowed amount of junk; one byte
  // more is refused.
  Case cases[] = {
      {"junk before the tag, and a false start",
       "xxTKTKVname1234" + std::string("\x02\x01\x00\x00\x00\x01\x00\x02\x00", 9), false, 0, 0},
      {"junk and partial tags skipped",
       "T\x01TKVTKVCname1234" + std::string("\x02\x01\x00\x00\x00\x01\x00\x02\x00", 9), true, 2, 1},
      {"channels byte 3 reads as mono", head + std::string("\x03\x02\x00\x00\x00\x05\x00\x06\x00", 9), true,
       1, 2},
      {"no frames", head + std::string("\x01\x00\x00\x00\x00", 5), true, 1, 0},
      {"negative frame count", head + std::string("\x01\xFF\xFF\xFF\xFF", 5), false, 0, 0},
      {"more frames than the block holds", head + std::string("\x02\x03\x00\x00\x00\x01\x00\x02\x00", 9),
       false, 0, 0},
      {"huge frame count", head + std::string("\x01\xFF\xFF\xFF\x7F", 5), false, 0, 0},
      {"no tag at all", std::string(100, 'K'), false, 0, 0},
      {"cut in the name", "TKVCnam", false, 0, 0},
      {"the most junk before a tag",
       std::string(VOICE_BLOCK_MAX_SKIP, 'K') + head + std::string("\x01\x01\x00\x00\x00\x05\x00", 7), true,
       1, 1},
      {"one byte more",
       std::string(VOICE_BLOCK_MAX_SKIP + 1, 'K') + head + std::string("\x01\x01\x00\x00\x00\x05\x00", 7),
       false, 0, 0},
  };
  // From memory and from a stream the same bytes read the same.
  for (const Case& c : cases) {
    mojo::ByteReader r(c.bytes);
    VoiceBlock v;
    EXPECT_EQ(v.Read(r, error), c.ok) << c.what;
    mojo::MemoryStream stream(c.bytes);
    VoiceBlock s;
    EXPECT_EQ(s.Read(stream, error), c.ok) << c.what << " (stream)";
    // After a refusal neither the block's contents nor the read position is checked.
    if (!c.ok) continue;
    EXPECT_EQ(v.channels, c.channels) << c.what;
    EXPECT_EQ(v.Frames(), c.frames) << c.what;
    EXPECT_EQ(s.channels, c.channels) << c.what;
    EXPECT_EQ(s.Frames(), c.frames) << c.what;
    // Both ways of reading must end at the same offset, with junk before the tag counted in.
    EXPECT_EQ(stream.Position(), int64_t(r.Position())) << c.what;
    mojo::ByteWriter a, b;
    v.Write(a);
    s.Write(b);
    EXPECT_EQ(a.bytes, b.bytes) << c.what;
  }
}

TEST(SoundSetFile, RoundTripAndRefusals) {
  SoundSetFile set;
  for (int i = 0; i < SOUNDSET_VOICES; ++i) set.controls[i] = SampleBlock(i);
  VoiceBlock stereo;
  stereo.name = "pad";
  stereo.channels = 2;
  stereo.samples = {100, -100, 200, -200, 32767, -32768};
  VoiceBlock mono;
  mono.name = "TTTTTTTT";           // a name of tag letters does not confuse the reader
  mono.samples = {0x5654, 0x4B54};  // the bytes "TKVT" inside the samples, too
  set.voices[2] = stereo;
  set.voices[15] = mono;
  mojo::ByteWriter w;
  set.Write(w);
  // Sixteen control blocks, one byte for each of the 16 voice slots, and two voices with a 17-byte
  // header each: three stereo frames take 12 bytes, two mono frames 4.
  EXPECT_EQ(w.bytes.size(), size_t(16 * CONTROL_BLOCK_BYTES + 16 + 17 + 12 + 17 + 4));
  mojo::ByteReader r(w.bytes);
  SoundSetFile back;
  std::string error;
  ASSERT_TRUE(back.Read(r, error)) << error;
  ASSERT_TRUE(back.voices[2] && back.voices[15]);
  // A slot that was empty when written comes back empty.
  EXPECT_FALSE(back.voices[3]);
  EXPECT_EQ(back.voices[15]->name, "TTTTTTTT");
  mojo::ByteWriter again;
  back.Write(again);
  EXPECT_EQ(again.bytes, w.bytes);

  // The cuts fall inside the first control block, just after the last control block, and one byte
  // before the end of the last voice.
  for (size_t cut : {size_t(100), size_t(16 * CONTROL_BLOCK_BYTES + 5), w.bytes.size() - 1}) {
    const std::string cutBytes = w.bytes.substr(0, cut);
    mojo::ByteReader shortR(cutBytes);
    SoundSetFile s;
    EXPECT_FALSE(s.Read(shortR, error)) << cut;
  }
}

// The built sound set and song, loaded through the synthesizer's own loaders, checked against
// what the game does with them: the sections it starts, the voices it releases, the tracks its
// sound modes mute and the effects it plays on the music's voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "marrowfest/introstages.h"
#include "platform/clock.h"

using namespace audio;

namespace {

constexpr int kGameBpm = 62;
constexpr double kRate = 44100;
constexpr double kSilence = 64.0 / 32768;  // below this a sample frame counts as silent

// Tracks each sound mode lets play (tracks 0, 6 and 7 are never muted).
const std::set<int> kModeTracks[3] = {{0, 1, 6, 7},                              // 48K
                                      {0, 1, 2, 3, 4, 5, 6, 7},                  // 128K
                                      {0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};  // NEXT

double Ratio(int key) { return std::pow(2.0, (key - 53) / 12.0); }  // key 53 plays a sample at its own rate

// Frames of a sample up to its last audible one, and the silence after it.
struct Extent {
  int sounding = 0, trailing = 0;
};
Extent Measure(const SampleData& s) {
  const int n = s.Data->Length();
  int last = -1;
  for (int i = 0; i < n; ++i)
    if (std::fabs(s.Data->GetSample(i)) > kSilence) last = i;
  return {last + 1, n - (last + 1)};
}

class SoundAssets : public testing::Test {
 protected:
  void SetUp() override {
    for (auto& s : sound) s.reset();
    synth = std::make_unique<Synth>(16, SynthOutput::None);
    ASSERT_TRUE(synth->LoadIN("asset::sounds3.in"));
    ASSERT_TRUE(synth->LoadRS("asset::tunes2.rs"));
  }
  void TearDown() override {
    synth.reset();
    for (auto& s : sound) s.reset();
  }

  // Every (track, key) the entries of a section play.
  std::vector<std::pair<int, int>> SectionNotes(int section) const {
    std::vector<std::pair<int, int>> notes;
    for (int e = 0; e <= std::max(0, synth->GetSectionCount(section)); ++e) {
      const Pattern* p = synth->GetPattern(synth->SectionPattern(section, e));
      if (!p) continue;
      for (int t = 0; t < PATTERN_TRACKS; ++t)
        if (const Track* tr = p->GetTrack(t))
          for (int step = 0; step < PATTERN_STEPS; ++step)
            if (tr->Status[size_t(step)] == NOTE_ON || tr->Status[size_t(step)] == NOTE_ONOFF)
              notes.emplace_back(t, tr->Key[size_t(step)]);
    }
    return notes;
  }

  mojo::ScopedManualClock clock;  // the loader's pauses pass on this clock at once
  std::unique_ptr<Synth> synth;
};

TEST_F(SoundAssets, EverySlotHoldsASampleOnAPlayingVoiceOfItsOwn) {
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(sound[size_t(i)] && sound[size_t(i)]->Data);
    EXPECT_GT(Measure(*sound[size_t(i)]).sounding, 0);
    EXPECT_EQ(synth->GetTorvoMode(i), 3);  // one-shot; mode 2 would be silent
    EXPECT_EQ(synth->GetTorvoRef(i), i);   // any other slot would be layered under every note
    EXPECT_GT(synth->GetTorvoVolume(i), 0);
    EXPECT_EQ(synth->GetTorvoNoise(i), 0);
  }
}

TEST_F(SoundAssets, SectionsTheGameStartsArePlayable) {
  for (int s = 0; s <= 5; ++s) {
    SCOPED_TRACE(s);
    // Count 0 (one entry) would come back from the file as -1.
    ASSERT_GE(synth->GetSectionCount(s), 0);
    for (int e = 0; e <= synth->GetSectionCount(s); ++e) {
      EXPECT_GE(synth->SectionRepeat(s, e), 1) << "entry " << e;  // below 1 stops playback at once
      EXPECT_TRUE(synth->PatternExists(synth->SectionPattern(s, e))) << "entry " << e;  // else the step holds
    }
    // Music in every sound mode: notes on tracks that mode lets play.
    auto notes = SectionNotes(s);
    for (int mode = 0; mode < 3; ++mode)
      EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                              [&](auto& n) { return kModeTracks[mode].count(n.first) > 0; }))
          << "mode " << mode;
  }
  // The intro tune is section 2's first entry alone; the game waits for it to end.
  const double bar = 96 * std::trunc(25334 * 1.5945f) * 1e-6;
  EXPECT_LE(synth->SectionRepeat(2, 0) * bar, 8.0);
}

TEST_F(SoundAssets, ReleasedVoicesFadeAndTheirSamplesEndInSilence) {
  // Voice, and the slots the game or the song plays on it (slot 0 carries the game's effects).
  struct Row {
    int voice;
    std::vector<int> slots;
  };
  const Row rows[] = {{0, {0}}, {3, {0, 3}}, {4, {0, 4}}, {5, {0, 5}}, {6, {0, 6}}, {15, {15, 7}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.voice);
    const int echo = synth->GetTorvoEcho(r.voice);
    EXPECT_GT(echo, 0);  // with 0 a released note stops dead: the room sound is never heard
    // A one-shot that ends during the fade starts again; the silence must outlast the fade
    // even at the highest note the game plays (90, a pickup).
    const double fade = echo / 127.0 * 2.0;
    for (int slot : r.slots) {
      const double silence = Measure(*sound[size_t(slot)]).trailing / kRate / Ratio(90);
      EXPECT_GE(silence, fade) << "slot " << slot;
    }
  }
}

TEST_F(SoundAssets, EffectSamplesFitTheirUses) {
  auto seconds = [&](int slot, int key) {
    return Measure(*sound[size_t(slot)]).sounding / kRate / Ratio(key);
  };
  // The fall's whistle holds slot 0 for 91 frames while its note sinks from 70.
  EXPECT_GE(seconds(0, 70), 1.5);
  // Footsteps come every 10 frames; the step and the splash are over before the next.
  EXPECT_LE(seconds(15, 50), 0.25);
  EXPECT_LE(seconds(7, 50), 0.5);
  // Thunder at its lowest note rumbles but ends.
  EXPECT_GE(seconds(8, 20), 1.0);
  EXPECT_LE(seconds(8, 20), 8.0);
}

// The title starts slot 0 on voice 0 and holds it through the reveal, at the notes its stages
// set, then at the colour tone's once the picture's rows are drawn (marrowfest/introstages.h).
// At 60 frames a second the beep must sound to the end, and not fade away.
TEST_F(SoundAssets, TheTitleRevealBeepsToItsEnd) {
  using namespace my2dApp::intro_stages;
  const SampleData& beep = *sound[0];
  size_t reveal = 0;
  while (reveal + 1 < TITLE_STAGES.size() && TITLE_STAGES[reveal].main != MainDraw::Reveal) ++reveal;
  ASSERT_LT(reveal + 1, TITLE_STAGES.size());
  // Seconds of the sample played by the reveal's last frame, frame by frame: a stage that
  // starts slot 0 starts it again each frame it lasts.
  int note = KEEP;
  for (const Stage& st : INTRO_STAGES)
    if (st.tone.note != KEEP) note = st.tone.note;
  double played = 0;
  bool started = false;
  size_t at = 0;
  for (int t = 0; t < TITLE_STAGES[reveal + 1].from; ++t) {
    while (at + 1 < TITLE_STAGES.size() && t >= TITLE_STAGES[at + 1].from) ++at;
    const Stage& st = TITLE_STAGES[at];
    if (st.tone.off) started = false;
    if (st.tone.note != KEEP) note = st.tone.note;
    if (st.tone.start) started = true, played = 0;
    if (at == reveal && int(float(t - st.from) / REVEAL_ROW_FRAMES) >= REVEAL_ROWS)
      note = REVEAL_COLOUR_TONE.note;
    if (started) played += Ratio(note) / 60;
  }
  ASSERT_TRUE(started) << "the reveal plays no beep";
  EXPECT_GT(played, 1.0);
  EXPECT_GE(Measure(beep).sounding / kRate, played);
  auto rms = [&](double from) {
    const int first = int(from * kRate), n = int(0.1 * kRate);
    double sum = 0;
    for (int i = first; i < std::min(first + n, beep.Data->Length()); ++i)
      sum += std::pow(beep.Data->GetSample(i), 2);
    return std::sqrt(sum / n);
  };
  EXPECT_GE(rms(played - 0.1), 0.5 * rms(0.05));
}

TEST_F(SoundAssets, TracksTheGameReleasesEveryFrameCarryShortSounds) {
  // Tracks 4-6 under the intro, rune and fiesta pages, and 15 during the fiesta.
  for (int s : {2, 3, 4})
    for (auto [track, key] : SectionNotes(s))
      if ((track >= 4 && track <= 6) || track == 15) {
        EXPECT_LE(Measure(*sound[size_t(track)]).sounding / kRate / Ratio(key), 0.6)
            << "section " << s << " track " << track << " key " << key;
      }
}

TEST_F(SoundAssets, EverySectionSoundsWithoutClipping) {
  for (int mode = 0; mode < 3; ++mode) {
    for (int s = 0; s <= 5; ++s) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " section " << s);
      synth->SongTrackMute(1, mode == 2);
      for (int t = 2; t <= 5; ++t) synth->SongTrackMute(t, mode != 1);
      for (int t = 8; t <= 15; ++t) synth->SongTrackMute(t, mode != 2);
      synth->SongBPM(kGameBpm);
      synth->SetSectionPos(s);
      const int64_t start = mojo::Microsecs();
      synth->SectionPlay(true);
      // The first entry, a fragment at a time, the sequencer catching up before each.
      const int fragments = int(4.2 * kRate / 512);
      double sum = 0, peak = 0;
      long clipped = 0;
      for (int f = 0; f < fragments; ++f) {
        clock->Set(start + int64_t(f) * 512 * 1000000 / 44100);
        for (int k = 0; k < 4; ++k) synth->UpdateSong();
        const double* b = synth->FillAudioBuffer(512);
        for (int i = 0; i < 1024; ++i) {
          sum += b[i] * b[i];
          peak = std::max(peak, std::fabs(b[i]));
          clipped += std::fabs(b[i]) >= 0.999;
        }
      }
      synth->SectionPlay(false);
      const double rms = std::sqrt(sum / (fragments * 1024.0));
      EXPECT_GT(rms, 0.02);
      EXPECT_EQ(clipped, 0);
      EXPECT_LT(peak, 0.999);
    }
  }
}

}  // namespace

// The game's set as the game plays it, its mix pinned: every section it starts, and effect
// notes on the music's voices with the setters the game uses, released into their tails. The
// 16-bit frames the device receives and the mixed values both go in.
TEST_F(SoundAssets, TheGameSetRendersAsPinned) {
  auto fnv = [](uint64_t h, uint64_t bits) {
    for (int b = 0; b < 8; ++b) h = (h ^ ((bits >> (8 * b)) & 0xFF)) * 1099511628211ull;
    return h;
  };
  uint64_t pcm = 1469598103934665603ull, mixed = pcm;
  int64_t t = mojo::Microsecs();
  auto render = [&](int fragments) {
    for (int f = 0; f < fragments; ++f) {
      t += 512 * 1000000 / 44100;
      clock->Set(t);
      for (int k = 0; k < 4; ++k) synth->UpdateSong();
      synth->UpdateControls();
      const double* b = synth->FillAudioBuffer(512);
      for (int i = 0; i < 1024; ++i) {
        uint64_t bits;
        std::memcpy(&bits, &b[i], 8);
        mixed = fnv(mixed, bits);
        pcm = fnv(pcm, uint64_t(int16_t(std::clamp(b[i], -1.0, 1.0) * 32767.0)));
      }
    }
  };
  synth->SongBPM(kGameBpm);
  for (int s = 0; s <= 5; ++s) {
    synth->SetSectionPos(s);
    synth->SectionPlay(true);
    render(120);
    synth->SectionPlay(false);
    render(20);
  }
  const int voices[] = {0, 3, 15};
  for (int v : voices) {
    for (int note : {40, 60, 83}) {
      synth->SetTorvoVolume(v, 100);
      synth->SetTorvoPan(v, note);
      synth->SetTorvoDelay(v, note / 2);
      synth->SetTorvoEnhance(v, note % 7 * 10);
      synth->TorvoSetNote(v, note);
      synth->TorvoNoteOn(v, sound[size_t(v)]->Data);
      render(30);
      synth->TorvoNoteOff(v, 0);
      render(90);
    }
  }
  EXPECT_EQ(pcm, 15675722918715375635ull) << "16-bit frames";
  EXPECT_EQ(mixed, 15643515998834770503ull) << "mixed values";
}

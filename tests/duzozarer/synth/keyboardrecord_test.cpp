// Recording by keyboard, as a musician does it: a metronome track plays a click on each beat,
// and a key goes down the moment a click has been heard (its first frame given out) and is
// held for a while; the note lands on the step that was heard, sounds while the key is held
// and plays back on the beat. On the clocked output, the test clock its ear; and live, beside
// the producer on the dummy device, the frames the device has been given its ear, the bar
// recorded then played back live on the disk device, whose written bytes are its ear.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drivenplay_support.h"
#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "render_support.h"
#include "support/printed.h"
#include "support/scratch.h"

using namespace audio;

namespace {

constexpr int kBeats[4] = {0, 24, 48, 72};

// The click (slot 0) on each step of `clicks` (the beats), the pattern recording; the key's sound in slot 1.
// `out` takes every sample the ring takes, in the order played.
void StartMetronome(Synth& synth, std::vector<double>& out, int bpm,
                    const std::vector<int>& clicks = {std::begin(kBeats), std::end(kBeats)}) {
  sound[0] = std::make_shared<SampleData>(audio_test::MakeSine(2000, 880, 9000));    // the click
  sound[1] = std::make_shared<SampleData>(audio_test::MakeSine(441000, 330, 9000));  // the key
  synth.Ring.Tap = &out;
  auto hold = synth.Lock();
  synth.SongRecord(true);
  for (int step : clicks) synth.RecordNote(0, 0, step, 3, 0, 1.0, 100, 64, 1);
  synth.SongBPM(bpm);
  synth.PatternPlay(true);
}

struct Session {
  mojo::ScopedManualClock clock{1000000};
  Synth synth{16, SynthOutput::Clocked};
  std::vector<double> out;  // every sample the ring took, in the order played

  Session(int bpm, const std::vector<int>& clicks = {std::begin(kBeats), std::end(kBeats)}) {
    StartMetronome(synth, out, bpm, clicks);
  }
  ~Session() {
    {
      auto hold = synth.Lock();
      synth.PatternPlay(false);
    }
    for (auto& s : sound) s.reset();
  }
  // One millisecond of the run loop: the output plays, the ring is topped up.
  void Turn() {
    clock->Advance(1000);
    synth.UpdateAudio();
  }
};

}  // namespace

TEST(KeyboardRecord, KeysLandOnTheStepHeardAndSoundWhileHeld) {
  for (int bpm : {62, 140}) {
    SCOPED_TRACE(testing::Message() << bpm << " BPM");
    // Where the clicks are: the metronome alone, the same session without keys.
    std::vector<int64_t> clicks;
    {
      Session alone(bpm);
      while (alone.out.size() < size_t(2 * 44100 * 2 * 4 * 24 / bpm + 44100)) alone.Turn();
      clicks = audio_test::Onsets(alone.out);
    }
    ASSERT_GE(clicks.size(), 4u);
    Session s(bpm);
    const double stepMs = double(s.synth.StepLength()) / 1000.0;
    const int holdsMs[4] = {50, 120, 250, 400};
    for (int beat = 0; beat < 4; ++beat) {
      // The key goes down in the turn the click's first frame is given out.
      for (int ms = 0; ms < 5000 && int64_t(s.synth.ClockedFrames()) <= clicks[size_t(beat)]; ++ms) s.Turn();
      ASSERT_GT(int64_t(s.synth.ClockedFrames()), clicks[size_t(beat)]);
      int pattern, step;
      {
        auto hold = s.synth.Lock();
        pattern = s.synth.HeardPattern();
        step = s.synth.HeardStep();
        s.synth.TorvoNoteOn(1, sound[1]->Data);
        s.synth.RecordNote(pattern, 1, step, 3, 5, 1.0, 100, 64, 1);
      }
      EXPECT_EQ(step, kBeats[beat]) << "beat " << beat;
      EXPECT_EQ(pattern, 0);
      for (int ms = 0; ms < holdsMs[beat]; ++ms) s.Turn();
      {
        auto hold = s.synth.Lock();
        EXPECT_TRUE(s.synth.Voices[1]->playing) << "the held key sounds for its " << holdsMs[beat] << " ms";
        s.synth.TorvoNoteOff(1, s.synth.HeardStep());
        s.synth.RecordNoteLength(1);
        // The length the hold was heard for, give or take the step it ended in.
        const int length = s.synth.GetNoteLength(0, 1, step);
        EXPECT_NEAR(length, holdsMs[beat] / stepMs, 1.5) << "beat " << beat;
      }
    }
    // The passes after play the recorded notes with the clicks: the key's voice starts in the
    // turn of a click, each time.
    {
      auto hold = s.synth.Lock();
      s.synth.SongRecord(false);
    }
    std::vector<int64_t> keyStarts, clickStarts;
    bool keyWas = false, clickWas = false;
    for (int ms = 0; ms < 8000 && keyStarts.size() < 6; ++ms) {
      s.Turn();
      auto hold = s.synth.Lock();
      const bool key = s.synth.Voices[1]->playing, click = s.synth.Voices[0]->playing;
      if (key && !keyWas) keyStarts.push_back(ms);
      if (click && !clickWas) clickStarts.push_back(ms);
      keyWas = key;
      clickWas = click;
    }
    ASSERT_EQ(keyStarts.size(), 6u);
    for (int64_t ms : keyStarts)
      EXPECT_NE(std::find(clickStarts.begin(), clickStarts.end(), ms), clickStarts.end()) << "key at " << ms;
  }
}

namespace {

// The first frame of each step of the first two passes, as the fill mixes them (the clocked
// session, which steps the song by the frames it mixes as the producer does): a step starts
// in the fragment whose mixing moved the sequencer past it.
std::vector<int64_t> StepStarts(int bpm,
                                const std::vector<int>& clicks = {std::begin(kBeats), std::end(kBeats)}) {
  Session s(bpm, clicks);
  std::vector<int64_t> starts;
  auto hold = s.synth.Lock();
  for (int64_t f = 0; starts.size() < 2 * 96; f += 512) {
    const int before = s.synth.PatternStep;
    s.synth.MixNextFragment();
    for (int k = before; k != s.synth.PatternStep; k = (k + 1) % 96) starts.push_back(f);
  }
  return starts;
}

// The step heard once `out` frames have been given out: of the steps that start on the last
// first frame among them, the first with a click, or the first.
int StepHeard(const std::vector<int64_t>& starts, int64_t out,
              const std::vector<int>& clicks = {std::begin(kBeats), std::end(kBeats)}) {
  int heard = -1;
  for (size_t i = 0; i < starts.size() && starts[i] < out; ++i) {
    const bool clicked = std::find(clicks.begin(), clicks.end(), int(i % 96)) != clicks.end();
    const bool sameFrame = i > 0 && starts[i] == starts[i - 1];
    const bool clickHeard = sameFrame && std::find(clicks.begin(), clicks.end(), heard) != clicks.end();
    if (!sameFrame || (clicked && !clickHeard)) heard = int(i % 96);
  }
  return heard;
}

// The song recorded (SaveRS) loaded into a synthesizer and its pattern started; a cue on the
// main voice sounds from the first fragment, before the pattern's first step, so that the
// device's silence before data flowed is told from an underrun's.
void LoadRecorded(Synth& s, const std::string& song, int bpm, bool cue, bool keysAlone) {
  auto hold = s.Lock();
  mojo::MemoryStream in(song);
  bool loaded = false;
  marrow_test::Printed([&] { loaded = s.LoadRS(in); });
  ASSERT_TRUE(loaded);
  s.SongBPM(bpm);  // the tempo is no part of the song file
  if (keysAlone) s.SongTrackMute(0, 1);
  if (cue) s.NoteOn(sound[0]->Data);
  s.PatternPlay(true);
}

// What the device wrote playing back a song, up to a frame: the bytes, the samples it took and
// the underruns it counted. Empty bytes when it could not play (with the reason).
struct Playback {
  std::string written, why;
  size_t played = 0;
  uint32_t underruns = 0;
  // Live: what the producer mixed, which the device's bytes must be whatever the scheduling.
  std::vector<double> mixed;
  bool live = false;
};

Playback PlayOnDisk(const std::string& song, int bpm, int64_t until) {
  Playback p;
  const std::string path = audio_test::ScratchDir() + "/playback.raw";
  auto live = audio_test::DiskSynth(path, p.why);
  if (!live) return p;
  p.live = true;
  live->Ring.Tap = &p.mixed;
  LoadRecorded(*live, song, bpm, true, false);
  if (!audio_test::PlayLive(*live, uint32_t(2 * until))) {
    p.why = "the disk device did not play";
    return p;
  }
  p.played = live->Ring.ReadCount.load();
  p.underruns = live->Underruns();
  {
    auto hold = live->Lock();
    live->PatternPlay(false);
  }
  live.reset();
  if (p.mixed.size() > p.played) p.mixed.resize(p.played);
  p.written = marrow_test::ReadScratch(path);
  return p;
}

Playback PlayDriven(const std::string& song, int bpm, int64_t until) {
  Playback p;
  mojo::ScopedManualClock clock(1000000);
  Synth synth(16, SynthOutput::Driven);
  LoadRecorded(synth, song, bpm, true, false);
  audio_test::DrivenPlay play(synth);
  play.RunUntil([&] { return play.FramesOut() >= until; });
  play.Close();
  p.played = synth.Ring.ReadCount.load();
  p.underruns = synth.Underruns();
  p.written = play.Written();
  auto hold = synth.Lock();
  synth.PatternPlay(false);
  return p;
}

// What was recorded, played back up to the bar's last key: what the device wrote is the
// offline render of the same song (live, what the producer mixed: the offline render is held
// to on the driven clock, and only printed here), and each key starts on the first frame of
// the step it was recorded on, the beat's (for a bar recorded `inOnePass`; else printed).
void ExpectPlaybackOnTheSteps(const Playback& back, const std::string& song, int bpm,
                              const std::vector<int>& steps, const std::vector<int64_t>& starts,
                              bool inOnePass) {
  SCOPED_TRACE("played back");
  mojo::ScopedManualClock clock(1000000);
  Synth offline(16, SynthOutput::None), keys(16, SynthOutput::None);
  LoadRecorded(offline, song, bpm, true, false);
  const std::vector<double> render = audio_test::RenderOffline(offline, back.played);
  if (back.live) {
    audio_test::ExpectPlayedAsRendered(back.written, back.mixed, back.underruns);
    const size_t n = std::min(render.size(), back.mixed.size());
    const bool same = std::equal(render.begin(), render.begin() + std::ptrdiff_t(n), back.mixed.begin());
    mojo::Print(std::string("live playback ") + (same ? "mixed" : "did not mix") + " the offline render");
  } else {
    audio_test::ExpectPlayedAsRendered(back.written, render, back.underruns);
  }
  clock->Set(1000000);
  LoadRecorded(keys, song, bpm, false, true);
  const std::vector<int64_t> heard = audio_test::Onsets(audio_test::RenderOffline(keys, back.played));
  if (!inOnePass) {
    mojo::Print("live playback: " + std::to_string(heard.size()) + " of " + std::to_string(steps.size()) +
                " keys heard, the bar recorded late");
    return;
  }
  ASSERT_EQ(heard.size(), steps.size());
  for (size_t k = 0; k < steps.size(); ++k) {
    // Within the step's first frames: the sine rises from 0.
    const int64_t start = starts[size_t(steps[k])];
    EXPECT_GE(heard[k], start) << "key " << k << " on step " << steps[k];
    EXPECT_LT(heard[k], start + 8) << "key " << k << " on step " << steps[k];
  }
}

struct BpmCase {
  int bpm;
  // Each shorter than a beat; the last one short, so that the bar's last key is up long
  // before the pattern comes round and its notes take the voice over.
  int holdsMs[4];
};
const BpmCase BPM_CASES[] = {
    {62, {120, 400, 250, 50}},
    {140, {400, 250, 120, 50}},
    // The step after each beat starts in the fragment after the beat's: given out next, it is
    // not heard yet.
    {180, {300, 250, 120, 50}},
};

// The bar recorded by keyboard beside `synth`'s producer (running, its pattern playing), the
// main thread waiting with `waitFor` until more than a frame has been given out, then closing
// the output with `close`. `onTime`: the key goes down within the first fragment of the beat
// given out, always (the driven clock). A main thread late for the keys (live, at a low
// priority beside busy cores) records them elsewhere, what needs them on time then printed:
// a key held while the mix came round to the pattern's start, whose recorded notes take the
// key's voice over, is not heard to the end; `inOnePass` says each came up before the next
// beat and before that, so that the bar plays back a key a beat.
void RecordBesideTheProducer(Synth& synth, const std::vector<double>& out, const BpmCase& c,
                             const std::vector<int64_t>& starts, const std::function<bool(int64_t)>& waitFor,
                             bool onTime, const std::function<void()>& close, std::vector<int>& steps,
                             std::string& song, bool& inOnePass) {
  auto framesOut = [&] { return int64_t(synth.Ring.ReadCount.load() / 2); };
  // The step heard is known for the frames the offline steps cover.
  auto expectHeard = [&](int step, int64_t frames, int beat) {
    if (frames <= starts.back()) {
      EXPECT_EQ(step, StepHeard(starts, frames)) << "beat " << beat << ", " << frames << " frames out";
    }
  };
  const size_t PASS_MIXED = size_t(2 * starts[96]);  // samples before the second pass's first
  struct Held {
    size_t down, up;  // samples mixed when the key went down and came up
  };
  std::vector<Held> held;  // the keys held while the first pass was mixed
  std::string downUp;      // the steps each key went down and came up on, printed
  inOnePass = true;
  for (int beat = 0; beat < 4; ++beat) {
    ASSERT_TRUE(waitFor(starts[size_t(kBeats[beat])]));
    int pattern, step;
    Held h{};
    int64_t downOut = 0;
    {
      auto hold = synth.Lock();
      {
        // The device takes nothing meanwhile: the step heard and the frames out agree.
        std::lock_guard<std::mutex> guard(synth.Ring.Lock);
        pattern = synth.HeardPattern();
        step = synth.HeardStep();
        downOut = framesOut();
        h.down = out.size();
      }
      synth.TorvoNoteOn(1, sound[1]->Data);
      synth.RecordNote(pattern, 1, step, 3, 5, 1.0, 100, 64, 1);
    }
    expectHeard(step, downOut, beat);
    // Pressed with the first fragment of the beat given out: the beat.
    if (onTime) {
      EXPECT_LE(downOut, starts[size_t(kBeats[beat])] + 512) << "beat " << beat;
    }
    if (downOut <= starts[size_t(kBeats[beat])] + 512) {
      EXPECT_EQ(step, kBeats[beat]) << "beat " << beat;
    }
    EXPECT_EQ(pattern, 0);
    ASSERT_TRUE(waitFor(downOut + c.holdsMs[beat] * 441 / 10 - 1));
    {
      auto hold = synth.Lock();
      int upStep;
      int64_t upOut;
      {
        std::lock_guard<std::mutex> guard(synth.Ring.Lock);
        upStep = synth.HeardStep();
        upOut = framesOut();
        h.up = out.size();
      }
      expectHeard(upStep, upOut, beat);
      const bool firstPass = h.up <= PASS_MIXED;
      if (firstPass) {
        EXPECT_TRUE(synth.Voices[1]->playing) << "the held key sounds for its " << c.holdsMs[beat] << " ms";
        held.push_back(h);
      }
      const int64_t nextBeat = beat + 1 < 4 ? starts[size_t(kBeats[beat + 1])] : starts[96];
      if (!firstPass || upOut >= nextBeat) inOnePass = false;
      synth.TorvoNoteOff(1, upStep);
      synth.RecordNoteLength(1);
      // As long as the steps heard while the key was down (none recorded past the end).
      EXPECT_EQ(synth.GetNoteLength(0, 1, step), upStep > step ? upStep - step : 1) << "beat " << beat;
      downUp += " " + std::to_string(step) + "-" + std::to_string(upStep);
    }
    steps.push_back(step);
  }
  if (onTime) {
    EXPECT_TRUE(inOnePass) << "keys down-up on steps" << downUp;
  } else if (!inOnePass) {
    mojo::Print("live: the main thread was late for the keys, down-up on steps" + downUp);
  }
  close();
  mojo::MemoryStream saved;
  {
    auto hold = synth.Lock();
    synth.PatternPlay(false);
    synth.SongRecord(false);
  }
  marrow_test::Printed([&] { synth.SaveRS(saved); });
  song = saved.Bytes();
  // Sound in every 256 frames from the fragment after the key went down to the one it came
  // up in (the sine's first frames rise from 0, so the first window starts a little in).
  for (size_t k = 0; k < held.size(); ++k) {
    ASSERT_LE(held[k].up, out.size());
    size_t silent = 0;
    for (size_t f = held[k].down / 2 + 64; f + 256 <= held[k].up / 2; f += 256) {
      double peak = 0;
      for (size_t i = 2 * f; i < 2 * (f + 256); ++i) peak = std::max(peak, std::fabs(out[i]));
      if (peak < 1e-3) ++silent;
    }
    EXPECT_EQ(silent, 0u) << "windows without the held key, beat " << k;
  }
}

}  // namespace

// At any tempo from 30 to 300 BPM, with a click on every odd step, a key going down in the turn
// a step's first frame is given out lands on that step; where steps start on one frame (a step
// shorter than a fragment, 459 frames at 240 BPM, 367 at 300), on the one whose click was
// heard there, or the first of them (a key recorded on either plays back on that frame).
TEST(KeyboardRecord, KeysLandOnTheStepHeardAtAnyTempo) {
  std::vector<int> odd;
  for (int step = 1; step < 96; step += 2) odd.push_back(step);
  for (int bpm : {30, 62, 240, 300}) {
    SCOPED_TRACE(testing::Message() << bpm << " BPM");
    const std::vector<int64_t> starts = StepStarts(bpm, odd);
    int shared = 0;
    for (size_t i = 1; i < starts.size(); ++i) shared += starts[i] == starts[i - 1];
    if (bpm >= 240) {
      EXPECT_GT(shared, 0);
    }
    Session s(bpm, odd);
    // The first pass and the first steps of the next.
    for (size_t i = 0; i < 100; ++i) {
      if (i > 0 && starts[i] == starts[i - 1]) continue;
      while (int64_t(s.synth.ClockedFrames()) <= starts[i]) s.Turn();
      auto hold = s.synth.Lock();
      EXPECT_EQ(s.synth.HeardStep(), StepHeard(starts, starts[i] + 1, odd)) << "step " << i;
      EXPECT_EQ(s.synth.HeardPattern(), 0);
    }
  }
}

// Live: the same session beside the producer on the dummy device. The key goes down as soon as
// the device has been given the click's first frame (the frames given out, read from the
// ring), and is held for frames of that output; each note lands on the step heard when its key
// went down (the beat's, unless the test itself was late), is as long as the steps heard
// while it was held, and the key sounds from the fragment after it went down until the one it
// came up in. Played back live on the disk device, what was recorded is heard as the producer
// mixed it, each key on its step. What needs the main thread to keep up (no key held into the
// pattern's next pass, the bar playing back a key a beat) is held to on the driven clock and
// only printed here when the thread was late.
TEST(KeyboardRecord, LiveBesideTheProducerKeysLandOnTheStepHeardAndSoundWhileHeld) {
  using Clock = std::chrono::steady_clock;
  for (const BpmCase& c : BPM_CASES) {
    SCOPED_TRACE(testing::Message() << c.bpm << " BPM");
    const std::vector<int64_t> starts = StepStarts(c.bpm);
    mojo::ScopedManualClock clock(1000000);  // held still: the producer's own frames time the song
    auto synth = audio_test::DeviceSynth();
    if (!synth) GTEST_SKIP() << "no audio device";
    std::vector<double> out;
    StartMetronome(*synth, out, c.bpm);
    clock->Advance(2000);  // one turn of the run loop starts the producer
    mojo::TimerQueue::Get().FireDue();
    ASSERT_TRUE(synth->ProducerRunning());
    auto waitFor = [&](int64_t frame) {
      const auto until = Clock::now() + std::chrono::minutes(1);  // only against a hang
      while (int64_t(synth->Ring.ReadCount.load() / 2) <= frame && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      return int64_t(synth->Ring.ReadCount.load() / 2) > frame;
    };
    std::vector<int> steps;
    std::string song;
    bool inOnePass = false;
    RecordBesideTheProducer(
        *synth, out, c, starts, waitFor, false, [&] { synth->CloseAudio(); }, steps, song, inOnePass);
    synth.reset();
    if (HasFatalFailure()) return;
    const int last = *std::max_element(steps.begin(), steps.end());
    const Playback back = PlayOnDisk(song, c.bpm, starts[size_t(last)] + 2048);
    if (back.written.empty()) GTEST_SKIP() << back.why;
    ExpectPlaybackOnTheSteps(back, song, c.bpm, steps, starts, inOnePass);
    for (auto& s : sound) s.reset();
  }
}

// The same on the driven clock, the key going down at the device's pull that gives out the
// click's first frame: every key lands on its beat, at 62, 140 and 180 BPM, and the bar plays
// back on the driven device as the offline render has it.
TEST(KeyboardRecord, KeysLandOnTheStepHeardBesideTheProducerOnTheDrivenClock) {
  for (const BpmCase& c : BPM_CASES) {
    SCOPED_TRACE(testing::Message() << c.bpm << " BPM");
    const std::vector<int64_t> starts = StepStarts(c.bpm);
    std::vector<int> steps;
    std::string song;
    bool inOnePass = false;
    {
      mojo::ScopedManualClock clock(1000000);
      Synth synth(16, SynthOutput::Driven);
      std::vector<double> out;
      StartMetronome(synth, out, c.bpm);
      audio_test::DrivenPlay play(synth);
      auto waitFor = [&](int64_t frame) { return play.RunUntil([&] { return play.FramesOut() > frame; }); };
      RecordBesideTheProducer(
          synth, out, c, starts, waitFor, true, [&] { play.Close(); }, steps, song, inOnePass);
    }
    if (HasFatalFailure()) return;
    for (int beat = 0; beat < 4; ++beat) EXPECT_EQ(steps[size_t(beat)], kBeats[beat]) << "beat " << beat;
    ExpectPlaybackOnTheSteps(PlayDriven(song, c.bpm, starts[size_t(steps.back())] + 2048), song, c.bpm, steps,
                             starts, inOnePass);
    for (auto& s : sound) s.reset();
  }
}

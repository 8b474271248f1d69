#include "tools/soundgen/render.h"

#include <algorithm>
#include <cmath>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"

namespace audio::soundgen {

namespace {
constexpr int kFragment = 512;
static_assert(kFragment == int(Synth::FRAGMENT_SIZE));
constexpr double kRate = 44100;
}  // namespace

void ApplyModeMutes(Synth& synth, int mode) {
  // Tracks 0, 6 and 7 always play.
  synth.SongTrackMute(1, mode == 2);
  for (int t = 2; t <= 5; ++t) synth.SongTrackMute(t, mode != 1);
  for (int t = 8; t <= 15; ++t) synth.SongTrackMute(t, mode != 2);
}

double SectionSeconds(const Synth& synth, int section, int loops) {
  const double step = std::trunc(float(synth.Speed) * 1.5945f) * 1e-6;
  int steps = 0;
  for (int e = 0; e <= std::max(0, synth.GetSectionCount(section)); ++e)
    steps += PATTERN_STEPS * std::max(1, synth.SectionRepeat(section, e));
  return double(synth.Speed) * 10e-6 + steps * step * std::max(1, loops);
}

void StartSection(Synth& synth, int section, int mode, int solo) {
  synth.SongBPM(GAME_BPM);
  synth.SetSectionPos(section);
  ApplyModeMutes(synth, mode);
  if (solo >= 0)
    for (int t = 0; t < PATTERN_TRACKS; ++t) synth.SongTrackMute(t, t != solo);
  synth.SectionPlay(true);
}

std::vector<double> RenderSection(Synth& synth, int section, int mode, double seconds, int solo) {
  const int64_t start = mojo::Microsecs();  // a manual clock: it moves only below
  StartSection(synth, section, mode, solo);
  auto* clock = dynamic_cast<mojo::ManualClock*>(&mojo::CurrentClock());
  std::vector<double> out;
  const int fragments = int(std::ceil(seconds * kRate / kFragment));
  out.reserve(size_t(fragments) * kFragment * 2);
  for (int f = 0; f < fragments; ++f) {
    if (clock) clock->Set(start + int64_t(f) * kFragment * 1000000 / int64_t(kRate));
    double* b = synth.MixNextFragment();  // the steps due by the fragment's start, as played
    out.insert(out.end(), b, b + 2 * kFragment);
  }
  synth.SectionPlay(false);
  // The stop fades its voices over the next few milliseconds; cut them instead, so that the
  // next section renders from silence and each file holds its own section alone.
  for (int i = 0; i < Synth::MAX_VOICES; ++i)
    if (Voice* v = synth.GetVoice(i)) v->NoteStop();
  return out;
}

bool WriteWav(const std::string& path, const std::vector<double>& frames) {
  const int n = int(frames.size() / 2);
  auto data = std::make_shared<mojo::AudioData>(n, mojo::AudioFormat::Stereo16, int(kRate));
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 2; ++c)
      data->SetSampleStereo16(
          i, int16_t(std::lround(std::clamp(frames[size_t(2 * i + c)], -1.0, 1.0) * 32767)), c);
  SampleData sample;
  sample.Data = data;
  return sample.Save(path);
}

}  // namespace audio::soundgen

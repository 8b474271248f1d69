// soundgen: builds the game's sound set and song from their sources, and renders them for
// listening.
//   soundgen build <source folder> <output folder>   sounds.txt + *.score -> sounds3.in, tunes2.rs
//   soundgen wav <assets folder> <output folder> [mode=0|1|2] [loops=N] [sections=0,1,..] [solo=T]
//                                                     each section as the game plays it, to WAV;
//                                                     solo=T (0..15) plays track T alone, its
//                                                     mode's mutes overridden, to
//                                                     section<S>_mode<M>_track<T>.wav, and lists
//                                                     the pitch heard at each step that sounds
//   soundgen samples <assets folder> <output folder>  each sound slot's sample, to WAV
//   soundgen play <assets folder> <seconds> [mode=..] [sections=S]
//                                                     section S on the audio device, as the
//                                                     game plays it
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/soundset.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "tools/soundgen/recipe.h"
#include "tools/soundgen/render.h"
#include "tools/soundgen/score.h"
#include "tools/soundgen/sourcetext.h"

using namespace audio;
using namespace audio::soundgen;
namespace fs = std::filesystem;

namespace {

// Build writes both files under these names and LoadBuilt reads them back, so the output folder of
// a build can serve directly as the assets folder of the other commands.
constexpr const char* kSoundSet = "sounds3.in";
constexpr const char* kSong = "tunes2.rs";

// Replaces the whole of text on success and leaves it alone when the file cannot be opened. The
// message is printed here, so callers only have to return their exit code.
bool ReadText(const fs::path& path, std::string& text) {
  auto stream = mojo::Stream::Open(path.string(), "r");
  if (!stream || !stream->IsOpen()) {
    mojo::Print("soundgen: cannot read " + path.string());
    return false;
  }
  auto bytes = stream->ReadAll();
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// Reads and parses every source before any sample is made or the output folder created, so a
// mistake in a source leaves the last build's files as they were.
int Build(const fs::path& source, const fs::path& out) {
  std::string text, error;
  RecipeSet recipes;
  if (!ReadText(source / "sounds.txt", text)) return 1;
  if (!ParseRecipes(text, (source / "sounds.txt").string(), recipes, error)) {
    mojo::Print(error);
    return 1;
  }
  std::vector<fs::path> scores;
  std::error_code ec;
  // A directory is walked in no particular order, while all the scores are parsed into the one
  // Score below. Sorting the paths first makes the result the same on every machine.
  for (const auto& entry : fs::directory_iterator(source, ec))
    if (entry.path().extension() == ".score") scores.push_back(entry.path());
  std::sort(scores.begin(), scores.end());  // file order is the reading order
  Score score;
  for (const fs::path& file : scores) {
    if (!ReadText(file, text)) return 1;
    if (!ParseScore(text, file.string(), score, error)) {
      mojo::Print(error);
      return 1;
    }
  }

  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  // The slots are global rather than part of the synth. Clearing them first leaves a slot without
  // a recipe empty in the saved set, and clearing them again at the end drops the samples.
  for (auto& s : sound) s.reset();
  for (const Recipe& r : recipes) {
    if (!r.present) continue;
    sound[size_t(r.slot)] = std::make_shared<SampleData>(Synthesize(r));
    sound[size_t(r.slot)]->Name = r.name;
    ApplyControls(synth, r);
  }
  RecordScore(score, synth);
  fs::create_directories(out, ec);
  // The song is written only once the sound set has been saved; a failure of either makes the exit
  // code 1.
  bool ok = synth.SaveIN((out / kSoundSet).string()) && synth.SaveRS((out / kSong).string());
  for (auto& s : sound) s.reset();
  return ok ? 0 : 1;
}

struct Stats {
  double peak = 0, rms = 0;
  long clipped = 0;
};

// Takes interleaved stereo, so rms and the clipped count run over the samples of both channels
// together, not over frames.
Stats Measure(const std::vector<double>& frames) {
  Stats s;
  double sum = 0;
  for (double v : frames) {
    s.peak = std::max(s.peak, std::fabs(v));
    sum += v * v;
    // WriteWav clamps to -1..1, so this counts the samples that reach full scale and those that
    // the clamp will cut.
    if (std::fabs(v) >= 0.999) ++s.clipped;
  }
  s.rms = frames.empty() ? 0 : std::sqrt(sum / double(frames.size()));
  return s;
}

// The pitch heard at each step that sounds, by autocorrelation over the step (the shortest lag
// close to the best one, so a period is not taken for two): what a solo track plays.
void ListPitches(const Synth& synth, const std::vector<double>& frames) {
  static const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // The same timing as in SectionSeconds: a wait of ten microseconds per unit of Speed, then steps
  // of a whole number of microseconds. If one changes the other must follow, or the windows below
  // drift off the notes.
  const double step = std::trunc(float(synth.Speed) * 1.5945f) * 1e-6, first = double(synth.Speed) * 10e-6;
  const size_t n = frames.size() / 2;
  std::string line;
  std::vector<double> x;
  for (size_t k = 0;; ++k) {
    // The window starts 150 frames (about 3.4 ms) into the step and is 1500 frames (34 ms) long.
    // Another 1100 frames are read behind it for the shifted copy.
    const size_t a = size_t((first + double(k) * step) * 44100) + 150, b = a + 1500;
    // The only way out of the loop: the last window must fit with its longest lag.
    if (b + 1100 >= n) break;
    x.assign(1500 + 1100, 0);
    double energy = 0;
    // Both channels are added, so a note panned to one side is still heard.
    for (size_t i = 0; i < x.size(); ++i) x[i] = frames[2 * (a + i)] + frames[2 * (a + i) + 1];
    for (size_t i = 0; i < 1500; ++i) energy += x[i] * x[i];
    // A mean square of 1e-4 is an rms of 0.01. Quieter steps are passed over, but k still counts
    // them, so the numbers printed are true step positions.
    if (energy / 1500 < 1e-4) continue;
    std::vector<double> r(1100, 0);
    double best = 0;
    // Lags 20 to 1099 cover about 2205 Hz down to 40 Hz.
    for (size_t lag = 20; lag < 1100; ++lag) {
      double s = 0, e = 0;
      for (size_t i = 0; i < 1500; ++i) s += x[i] * x[i + lag], e += x[i + lag] * x[i + lag];
      // Dividing by the energy of both windows keeps the score near 1 for a note that is dying
      // away; the small constant avoids dividing by zero when the shifted window is silent.
      r[lag] = s / std::sqrt(energy * e + 1e-12);
      best = std::max(best, r[lag]);
    }
    // No lag matches well, as with noise, so the step has no pitch to list.
    if (best < 0.5) continue;
    size_t lag = 21;
    while (lag + 1 < 1100 && !(r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])) ++lag;
    double d = r[lag - 1] - 2 * r[lag] + r[lag + 1];
    // The top of the parabola through the peak and its neighbours gives a fraction of a sample.
    // Scores 0.8, 1.0, 0.9 give d = -0.3 and a shift of +0.17, towards the higher neighbour.
    // Without it short lags are coarse: from 21 to 22 samples is 0.8 of a semitone.
    double exact = double(lag) + (d != 0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / d : 0);
    // A lag of 100.23 samples is 440 Hz, so midi is 69; 69 % 12 picks A and 69 / 12 - 1 gives
    // octave 4.
    int midi = int(std::lround(69 + 12 * std::log2(44100.0 / exact / 440.0)));
    if (midi < 0 || midi > 127) continue;
    line += " " + std::to_string(k) + ":" + kNames[midi % 12] + std::to_string(midi / 12 - 1);
  }
  mojo::Print("pitches (step:note):" + line);
}

bool LoadBuilt(Synth& synth, const fs::path& assets) {
  if (!synth.LoadIN((assets / kSoundSet).string()) || !synth.LoadRS((assets / kSong).string())) {
    mojo::Print("soundgen: cannot load the sound set and song from " + assets.string());
    return false;
  }
  return true;
}

// What a run does when no option is given: mode 2, one pass, all six sections. A solo below 0
// means that no track is singled out.
struct WavSettings {
  int mode = 2, loops = 1, solo = -1;
  std::vector<int> sections{0, 1, 2, 3, 4, 5};
};

// On false, to may already hold the out-of-range number, so the caller must drop it.
bool ReadInRange(const std::string& value, int& to, int lo, int hi) {
  return ParseInt(value, to) && to >= lo && to <= hi;
}

// The wav command's options, read by its parser and listed by its usage line.
struct WavOption {
  const char* key;
  const char* values;  // as the usage line shows them
  bool (*read)(const std::string& value, WavSettings& to);
};
// A new row is enough to add an option: ReadWavSettings looks its key up here and WavUsage prints
// it.
const WavOption WAV_OPTIONS[] = {
    {"mode", "0|1|2", [](const std::string& v, WavSettings& to) { return ReadInRange(v, to.mode, 0, 2); }},
    {"loops", "N", [](const std::string& v, WavSettings& to) { return ReadInRange(v, to.loops, 1, 8); }},
    {"sections", "0,1,..",
     [](const std::string& v, WavSettings& to) {
       // The list given replaces the default one instead of adding to it.
       to.sections.clear();
       std::stringstream in(v);
       bool ok = true;
       for (std::string part; std::getline(in, part, ',');) {
         int s = 0;
         // After one bad part the rest go in as 0 unread; the false result makes the caller give
         // up the whole list.
         ok = ok && ReadInRange(part, s, 0, SECTION_COUNT - 1);
         to.sections.push_back(s);
       }
       return ok;
     }},
    {"solo", "T",
     [](const std::string& v, WavSettings& to) { return ReadInRange(v, to.solo, 0, PATTERN_TRACKS - 1); }},
};

std::string WavUsage() {
  std::string usage = "       soundgen wav <assets folder> <output folder>";
  for (const WavOption& o : WAV_OPTIONS) usage += std::string(" [") + o.key + "=" + o.values + "]";
  return usage;
}

bool ReadWavSettings(const std::vector<std::string>& args, WavSettings& settings) {
  std::map<std::string, std::string> opts;
  std::string error;
  if (!ParseOptions(args, 0, opts, error)) {
    mojo::Print("soundgen: " + error);
    return false;
  }
  for (const auto& kv : opts) {
    const std::string &key = kv.first, &value = kv.second;
    const auto* option = std::find_if(std::begin(WAV_OPTIONS), std::end(WAV_OPTIONS),
                                      [&](const WavOption& o) { return key == o.key; });
    // An unknown key and a bad value end the same way. Options read before it stay in settings, so
    // settings is of use only when the result is true.
    if (option == std::end(WAV_OPTIONS) || !option->read(value, settings)) {
      mojo::Print("soundgen: bad option " + key + "=" + value);
      return false;
    }
  }
  return true;
}

int Wav(const fs::path& assets, const fs::path& out, const std::vector<std::string>& args) {
  WavSettings settings;
  if (!ReadWavSettings(args, settings)) return 1;
  const int mode = settings.mode, loops = settings.loops, solo = settings.solo;
  const std::vector<int>& sections = settings.sections;
  // RenderSection moves this clock fragment by fragment, so steps fall due by rendered time and
  // not by how fast the machine renders. Declared before the synth, it also outlives it.
  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  if (!LoadBuilt(synth, assets)) return 1;
  std::error_code ec;
  fs::create_directories(out, ec);
  int failures = 0;
  for (int s : sections) {
    // SectionSeconds works from the synth's Speed, and StartSection sets the tempo only later, so
    // it has to be set here first.
    synth.SongBPM(GAME_BPM);
    double seconds = SectionSeconds(synth, s, loops) + 1.5;  // and the last notes' tails
    std::vector<double> frames = RenderSection(synth, s, mode, seconds, solo);
    std::string name = "section" + std::to_string(s) + "_mode" + std::to_string(mode);
    if (solo >= 0) name += "_track" + std::to_string(solo);
    fs::path file = out / (name + ".wav");
    // Finding one period per step makes sense only when a single track sounds.
    if (solo >= 0) ListPitches(synth, frames);
    Stats st = Measure(frames);
    mojo::Print("section " + std::to_string(s) + ": " + std::to_string(seconds) + " s, peak " +
                std::to_string(st.peak) + ", rms " + std::to_string(st.rms) + ", clipped " +
                std::to_string(st.clipped) + " -> " + file.string());
    // A file that cannot be written does not stop the sections after it, but the exit code still
    // tells.
    if (!WriteWav(file.string(), frames)) ++failures;
  }
  return failures ? 1 : 0;
}

// The first section given plays on the audio device as in the game (the synthesizer's
// producer, the main thread turning at 60 Hz) for the seconds given, then the output's
// figures are printed: for listening to the device road (tools/pulse_gaps.sh records it).
int Play(const fs::path& assets, const std::string& secondsText, const std::vector<std::string>& args) {
  int seconds = 0;
  WavSettings settings;
  if (!ReadInRange(secondsText, seconds, 1, 3600)) {
    mojo::Print("soundgen: bad seconds " + secondsText);
    return 1;
  }
  // The options are those of wav, of which the mode and the first section take effect here. A
  // section list can be read without error and still be empty, hence the second test.
  if (!ReadWavSettings(args, settings) || settings.sections.empty()) return 1;
  Synth synth(16, SynthOutput::Device);
  // Asking for the device does not mean getting it, so the synth is asked which output it has.
  if (synth.Output() != SynthOutput::Device) {
    mojo::Print("soundgen: no sound device");
    return 1;
  }
  if (!LoadBuilt(synth, assets)) return 1;
  StartSection(synth, settings.sections[0], settings.mode);
  // No manual clock here: the device takes its samples in real time.
  const int64_t end = mojo::Microsecs() + int64_t(seconds) * 1000000;
  while (mojo::Microsecs() < end) {
    mojo::TimerQueue::Get().FireDue();  // the first fire starts the producer
    mojo::Sleep(1.0 / 60);
  }
  {
    // The stop is made under the synth's lock, held for this block alone and so released before
    // the figures are read.
    auto hold = synth.Lock();
    synth.SectionPlay(false);
  }
  mojo::Print("played " + std::to_string(seconds) + " s: underruns " + std::to_string(synth.Underruns()) +
              ", late calls " + std::to_string(synth.LateCalls()) + ", device pull " +
              std::to_string(synth.DevicePull()) + " samples, queue " +
              std::to_string(int(synth.DeviceAhead())) + " samples");
  return 0;
}

int Samples(const fs::path& assets, const fs::path& out) {
  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  if (!LoadBuilt(synth, assets)) return 1;
  std::error_code ec;
  fs::create_directories(out, ec);
  for (size_t i = 0; i < sound.size(); ++i) {
    if (!sound[i] || !sound[i]->Data) continue;
    std::string name = _voiceName[i];
    // Cuts the spaces that pad a name. For a name of spaces only, the search gives npos, which
    // wraps to 0 when 1 is added, and the whole name goes.
    name.erase(name.find_last_not_of(' ') + 1);
    // Two digits make the files sort in slot order: slot05_ comes before slot12_.
    const std::string prefix = std::string(i < 10 ? "slot0" : "slot") + std::to_string(i) + "_";
    sound[i]->Save((out / (prefix + name + ".wav")).string());
  }
  return 0;
}

}  // namespace

// Exit codes: 0 for success, 1 for a command that failed, 2 when no command matched and the usage
// was printed.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "build") return Build(args[1], args[2]);
  if (args.size() >= 3 && args[0] == "wav") return Wav(args[1], args[2], {args.begin() + 3, args.end()});
  if (args.size() == 3 && args[0] == "samples") return Samples(args[1], args[2]);
  if (args.size() >= 3 && args[0] == "play") return Play(args[1], args[2], {args.begin() + 3, args.end()});
  mojo::Print("usage: soundgen build <source folder> <output folder>");
  mojo::Print(WavUsage());
  mojo::Print("       soundgen samples <assets folder> <output folder>");
  mojo::Print("       soundgen play <assets folder> <seconds> [mode=0|1|2] [sections=S]");
  return 2;
}

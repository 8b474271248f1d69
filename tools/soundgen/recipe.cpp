/*
 * Turns the text form of the sound recipes into samples and voice settings. ParseRecipes fills a
 * RecipeSet line by line, finding waves, layer keys and control names in the tables below.
 * Synthesize adds the layers of one recipe into a single mix through RenderLayer, takes out the DC
 * offset, scales the mix to the recipe's peak and puts the silent tail behind it, while
 * ApplyControls hands the control codes to the synth's voice. Parsing comes first, because
 * rendering relies on the ranges it checks. Nothing is kept between calls, and the noise is seeded
 * from the recipe alone, so equal recipes give equal samples.
 */
#include "tools/soundgen/recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "duzozarer/synth/synth.h"
#include "platform/maths.h"
#include "tools/soundgen/sourcetext.h"

namespace audio::soundgen {

namespace {

using mojo::Pi;
using mojo::TwoPi;

struct WaveRow {
  const char* name;
  Wave wave;
};
constexpr WaveRow kWaves[] = {{"square", Wave::Square},     {"pulse", Wave::Pulse}, {"saw", Wave::Saw},
                              {"triangle", Wave::Triangle}, {"sine", Wave::Sine},   {"noise", Wave::Noise},
                              {"lfsr", Wave::Lfsr}};
static_assert(std::size(kWaves) == size_t(Wave::Lfsr) + 1, "a name per wave, Lfsr the last");

// Ties a key to the field it sets, so ParseLayer needs no branch for each key. Only double fields
// fit; the integers bits and seed are handled there by hand.
struct LayerKey {
  const char* name;
  double Layer::*field;
};
constexpr LayerKey kLayerKeys[] = {{"freq", &Layer::freq},         {"freq2", &Layer::freq2},
                                   {"sweep", &Layer::sweep},       {"duty", &Layer::duty},
                                   {"pwm", &Layer::pwm},           {"pwmrate", &Layer::pwmRate},
                                   {"vib", &Layer::vib},           {"vibrate", &Layer::vibRate},
                                   {"vibdelay", &Layer::vibDelay}, {"amp", &Layer::amp},
                                   {"start", &Layer::start},       {"dur", &Layer::dur},
                                   {"attack", &Layer::attack},     {"decay", &Layer::decay},
                                   {"sustain", &Layer::sustain},   {"fade", &Layer::fade},
                                   {"release", &Layer::release},   {"lowpass", &Layer::lowpass},
                                   {"lowpass2", &Layer::lowpass2}, {"q", &Layer::q},
                                   {"highpass", &Layer::highpass}, {"fadeto", &Layer::fadeTo}};

// The voice controls a recipe may set, by their lower-case names.
struct ControlRow {
  const char* name;
  void (Synth::*set)(int, double);
};
// KnownControl and ApplyControls both search this table, so a name that the parser accepts has a
// setter.
const ControlRow kControls[] = {
    {"volume", &Synth::SetTorvoVolume},    {"volume2", &Synth::SetTorvoVolume2},
    {"pan", &Synth::SetTorvoPan},          {"echo", &Synth::SetTorvoEcho},
    {"noise", &Synth::SetTorvoNoise},      {"noisetune", &Synth::SetTorvoNoiseTune},
    {"res", &Synth::SetTorvoRes},          {"tuning", &Synth::SetTorvoTuning},
    {"rootnote", &Synth::SetTorvoRootNote}};

// A small deterministic generator: the same recipe always gives the same noise.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  double Next() {  // -1..1
    state_ = state_ * 1664525u + 1013904223u;
    // Uses the upper 24 bits, since the low bits of such a generator repeat after short periods.
    // They run from 0 to 2^24 - 1, so the result goes from -1 to just under 1.
    return double(state_ >> 8) / double(1u << 23) - 1.0;
  }

 private:
  uint32_t state_;
};

// The gain at t seconds after the layer's start: a straight attack, a decay towards sustain, then
// the release once dur is over. With attack 0.01, decay 0.1 and sustain 0.5, the gain at 0.11 s is
// 0.5 + 0.5 * 0.368 = 0.684.
double Envelope(const Layer& l, double t, double dur) {
  if (t < 0) return 0;
  double e;
  // An attack of 0 does not enter here, so it is not divided by.
  if (t < l.attack) {
    e = t / l.attack;
  } else {
    double u = t - l.attack;
    e = l.decay > 0 ? l.sustain + (1 - l.sustain) * std::exp(-u / l.decay) : 1.0;
    // The fade multiplies the decay. With fade 1 and fadeTo 0.2 it falls for 1.6 s and then holds
    // at 0.2.
    if (l.fade > 0) e *= std::max(std::exp(-u / l.fade), l.fadeTo);
  }
  // The release scales whatever level the envelope has at that moment, so it starts without a
  // jump; a release of 0 cuts the sound at once.
  if (t > dur) e *= l.release > 0 ? std::max(0.0, 1 - (t - dur) / l.release) : 0.0;
  return e;
}

// Adds one layer to out, which already holds the layers before it. The length counts only for a
// layer without a duration of its own, which then lasts from its start to that length.
void RenderLayer(const Layer& l, int slot, int index, double length, std::vector<double>& out) {
  const double dur = l.dur >= 0 ? l.dur : std::max(0.0, length - l.start);
  const double sweepTime = l.sweep > 0 ? l.sweep : std::max(dur, 1e-3);
  const int first = int(std::lround(l.start * RATE));
  const int last = std::min(int(out.size()), first + int(std::ceil((dur + l.release) * RATE)) + 1);
  // The layer's index is part of the seed, so two noise layers with the same settings still
  // differ.
  Lcg rng(uint32_t(slot * 1000 + index * 31 + l.seed));
  double phase = 0, held = rng.Next();
  // The parser keeps seed within 0..16000, so the register starts between 16385 and 32385: it fits
  // 15 bits and is not zero, a state it could not leave.
  uint32_t lfsr = 0x4001u + uint32_t(l.seed);
  // State-variable low-pass and one-pole high-pass.
  double low = 0, band = 0, hpPrev = 0, hpOut = 0;
  for (int i = std::max(first, 0); i < last; ++i) {
    const double t = double(i - first) / RATE;
    double f = l.freq;
    // Equal times give equal musical intervals: from 880 to 220 Hz over 1 s, the pitch is 440 Hz
    // at 0.5 s. After sweepTime it stays at freq2.
    if (l.freq2 > 0) f *= std::pow(l.freq2 / l.freq, std::min(1.0, t / sweepTime));
    if (l.vib > 0 && t > l.vibDelay) {
      // The vibrato grows to its full depth over 0.15 s after the delay, so the pitch does not
      // jump when it sets in.
      double ramp = std::min(1.0, (t - l.vibDelay) / 0.15);
      f *= std::pow(2.0, ramp * l.vib / 12.0 * std::sin(TwoPi * l.vibRate * t));
    }
    double step = f / RATE;
    double s = 0;
    switch (l.wave) {
      case Wave::Square: s = phase < 0.5 ? 1 : -1; break;
      case Wave::Pulse: {
        // The limits keep both halves of the pulse open; at a width of 0 or 1 the wave would be a
        // constant.
        double d = std::clamp(l.duty + l.pwm * std::sin(TwoPi * l.pwmRate * t), 0.03, 0.97);
        s = phase < d ? 1 : -1;
        break;
      }
      case Wave::Saw: s = 2 * phase - 1; break;
      case Wave::Triangle: s = 1 - 4 * std::fabs(phase - 0.5); break;
      case Wave::Sine: s = std::sin(TwoPi * phase); break;
      // Noise keeps its value until the phase wraps, so freq is the number of new values per
      // second: at 44100 each sample gets its own, lower settings sound rougher and darker.
      case Wave::Noise: s = held; break;
      case Wave::Lfsr: s = (lfsr & 1u) ? 1 : -1; break;
    }
    phase += step;
    // A loop and not a single test, because freq may be above RATE and the phase then passes 1
    // more than once in a sample.
    while (phase >= 1) {
      phase -= 1;
      held = rng.Next();
      // The two lowest bits, combined, come back in at the top of the 15-bit register; the lowest
      // bit is what is heard.
      uint32_t bit = ((lfsr >> 0) ^ (lfsr >> 1)) & 1u;
      lfsr = (lfsr >> 1) | (bit << 14);
    }
    if (l.lowpass > 0) {
      double fc = l.lowpass;
      if (l.lowpass2 > 0) fc *= std::pow(l.lowpass2 / l.lowpass, std::min(1.0, t / std::max(dur, 1e-3)));
      // The cutoff stops at RATE / 6, 7350 Hz, where g is 1; a filter of this form becomes
      // unstable when its cutoff goes much higher.
      double g = 2 * std::sin(Pi * std::min(fc, RATE / 6.0) / RATE);
      double damp = 1.0 / std::max(l.q, 0.5);
      low += g * band;
      double high = s - low - damp * band;
      band += g * high;
      s = low;
    }
    if (l.highpass > 0) {
      double a = 1.0 / (1.0 + TwoPi * l.highpass / RATE);
      hpOut = a * (hpOut + s - hpPrev);
      hpPrev = s;
      s = hpOut;
    }
    if (l.bits > 0) {
      // With bits 4 there are 8 steps up to full level, so 0.3 becomes round(2.4) / 8 = 0.25. As
      // this comes before the envelope, the steps shrink along with the sound.
      double levels = std::pow(2.0, l.bits - 1);
      s = std::round(s * levels) / levels;
    }
    out[size_t(i)] += l.amp * Envelope(l, t, dur) * s;
  }
}

bool ParseLayer(const SourceLine& line, Layer& layer, std::string& error) {
  const std::string& w = line.words.size() > 1 ? line.words[1] : "";
  auto wave =
      std::find_if(std::begin(kWaves), std::end(kWaves), [&](const WaveRow& r) { return w == r.name; });
  if (wave == std::end(kWaves)) {
    error = "unknown wave \"" + w + "\"";
    return false;
  }
  layer.wave = wave->wave;
  // Set before the options are read, so that a freq on the line still wins over this default.
  if (layer.wave == Wave::Noise || layer.wave == Wave::Lfsr) layer.freq = RATE;
  std::map<std::string, std::string> opts;
  if (!ParseOptions(line.words, 2, opts, error)) return false;
  for (auto& [key, value] : opts) {
    if (key == "bits" || key == "seed") {
      int v;
      if (!ParseInt(value, v) || v < 0 || v > 16000) {
        error = "bad " + key + " \"" + value + "\"";
        return false;
      }
      (key == "bits" ? layer.bits : layer.seed) = v;
      continue;
    }
    const std::string& name = key;  // a structured binding cannot be captured before C++20's fix
    auto k = std::find_if(std::begin(kLayerKeys), std::end(kLayerKeys),
                          [&](const LayerKey& r) { return name == r.name; });
    double v;
    if (k == std::end(kLayerKeys)) {
      error = "unknown layer key \"" + key + "\"";
      return false;
    }
    // Negative numbers are let through because a dur below 0 has a meaning; the fields that cannot
    // take them are checked after the loop.
    if (!ParseNumber(value, v) || v < -1000 || v > 100000) {
      error = "bad number \"" + value + "\" for " + key;
      return false;
    }
    layer.*(k->field) = v;
  }
  // Tested once all options are in, whatever their order. RenderLayer divides by freq when it
  // sweeps.
  if (layer.freq <= 0 || layer.attack < 0 || layer.release < 0 || layer.start < 0 || layer.q <= 0) {
    error = "freq and q must be above 0; attack, release and start not below 0";
    return false;
  }
  return true;
}

}  // namespace

bool KnownControl(const std::string& name) {
  return std::any_of(std::begin(kControls), std::end(kControls),
                     [&](const ControlRow& r) { return name == r.name; });
}

bool ParseRecipes(const std::string& text, const std::string& file, RecipeSet& out, std::string& error) {
  out = RecipeSet{};
  // The voice whose block is being read, null between blocks. It points into out, whose elements
  // do not move.
  Recipe* open = nullptr;
  bool ok = ReadLines(text, file, error, [&](const SourceLine& line, std::string& message) {
    const std::string& head = line.words[0];
    std::string why;
    if (head == "voice") {
      if (open)
        return Fail(message, "\"voice\" inside voice " + std::to_string(open->slot) + " (missing \"end\")");
      int slot;
      if (line.words.size() < 3 || !ParseInt(line.words[1], slot) || slot < 0 || slot >= SLOTS)
        return Fail(message, "expected: voice <slot 0..15> <name> [options]");
      if (out[size_t(slot)].present) return Fail(message, "voice " + std::to_string(slot) + " given twice");
      if (line.words[2].size() > 8) return Fail(message, "a voice name has at most 8 characters");
      open = &out[size_t(slot)];
      open->present = true;
      open->slot = slot;
      open->name = line.words[2];
      // Kept for the error about a missing "end", which shows only after the last line.
      open->line = line.number;
      std::map<std::string, std::string> opts;
      if (!ParseOptions(line.words, 3, opts, why)) return Fail(message, why);
      for (auto& [key, value] : opts) {
        double v;
        if (!ParseNumber(value, v)) return Fail(message, "bad number \"" + value + "\"");
        // A value out of range falls through to the same message as an unknown key. A length of 0
        // is allowed and means that the layers decide.
        if (key == "length" && v >= 0 && v <= 120) open->length = v;
        else if (key == "tail" && v >= 0 && v <= 30) open->tail = v;
        else if (key == "peak" && v > 0 && v <= 1) open->peak = v;
        else return Fail(message, "unknown or out-of-range voice option \"" + key + "\"");
      }
    } else if (head == "controls" || head == "layer") {
      if (!open) return Fail(message, "\"" + head + "\" outside a voice");
      if (head == "layer") {
        Layer layer;
        if (!ParseLayer(line, layer, why)) return Fail(message, why);
        open->layers.push_back(layer);
        return true;
      }
      std::map<std::string, std::string> opts;
      if (!ParseOptions(line.words, 1, opts, why)) return Fail(message, why);
      for (auto& [key, value] : opts) {
        int code;
        if (!KnownControl(key)) return Fail(message, "unknown control \"" + key + "\"");
        if (!ParseInt(value, code) || code < 0 || code > 213)
          return Fail(message, "control codes are 0..213");
        // A control given again within the voice replaces the earlier code.
        open->controls[key] = code;
      }
    } else if (head == "end") {
      if (!open) return Fail(message, "\"end\" outside a voice");
      if (open->layers.empty()) return Fail(message, "voice " + std::to_string(open->slot) + " has no layer");
      open = nullptr;
    } else {
      return Fail(message, "unknown word \"" + head + "\"");
    }
    return true;
  });
  if (!ok) return false;
  if (open) {
    error = Where(file, open->line, "voice " + std::to_string(open->slot) + " has no \"end\"");
    return false;
  }
  return true;
}

std::shared_ptr<mojo::AudioData> Synthesize(const Recipe& recipe) {
  // Layers without a duration sustain until the recipe's length, then release.
  double length = recipe.length, soundEnd = 0;
  // A layer without a duration counts with its start alone. A layer of 0.4 s and an open one
  // starting at 0.1 s give a length of 0.4, so the open one sounds for 0.3 s.
  if (length <= 0)
    for (const Layer& l : recipe.layers) length = std::max(length, l.start + std::max(l.dur, 0.0));
  // The end of the sound includes the releases, which run on past length; in that example the open
  // layer ends at 0.1 + 0.3 + 0.01 = 0.41 s.
  for (const Layer& l : recipe.layers)
    soundEnd =
        std::max(soundEnd, l.start + (l.dur >= 0 ? l.dur : std::max(0.0, length - l.start)) + l.release);
  // At least one frame, even when every layer has no duration.
  const int soundFrames = std::max(1, int(std::ceil(soundEnd * RATE)));
  const int frames = soundFrames + int(std::lround(recipe.tail * RATE));
  std::vector<double> mix(size_t(soundFrames), 0.0);
  for (size_t i = 0; i < recipe.layers.size(); ++i)
    RenderLayer(recipe.layers[i], recipe.slot, int(i), length, mix);
  // Pulse waves carry a DC offset that would add up across voices: block it (about 10 Hz).
  double prevIn = 0, prevOut = 0;
  for (double& v : mix) {
    double y = v - prevIn + 0.9986 * prevOut;
    prevIn = v;
    v = prevOut = y;
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  // Measured after the DC block, which changes the peak. A mix that reaches 2.5 with a recipe peak
  // of 0.8 is scaled by 0.32; a silent one gets 0 and no division.
  const double gain = peak > 0 ? recipe.peak / peak : 0;
  auto data = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Mono16, RATE);
  for (int i = 0; i < frames; ++i) {
    double v = i < soundFrames ? mix[size_t(i)] * gain : 0.0;
    data->SetSampleMono16(i, int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
  }
  return data;
}

// Sets only the controls that the recipe names; the voice's other settings are left as they are.
void ApplyControls(Synth& synth, const Recipe& recipe) {
  for (auto& [name, code] : recipe.controls)
    for (const ControlRow& r : kControls)
      if (name == r.name) (synth.*(r.set))(recipe.slot, code);
}

}  // namespace audio::soundgen

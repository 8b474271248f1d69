// Small pictures of a voice on a canvas: its sample's waveform, the organ's first partial,
// the last mixed buffer, the play position and the markers of an effect kind; and the shape
// of one of the main voice's LFOs. Nothing in the sound path depends on them.
#include <algorithm>
#include <cmath>
#include <utility>

#include "duzozarer/synth/synth.h"
#include "duzozarer/synth/voice.h"
#include "platform/canvas.h"
#include "platform/colors.h"
#include "platform/maths.h"

namespace audio {

namespace {

const mojo::Color kWave = mojo::Color::Gold * 0.8f;
const mojo::Color kMarker = mojo::Color::White * 0.8f;
const mojo::Color kEmpty = mojo::Color::DarkGrey * 0.5f;

void Marker(mojo::Canvas& c, float px, float y0, float y1) {
  c.Color(kMarker);
  c.DrawLine(px, y0, px, y1);
}

// The two halves of a stereo picture, each with its centre line in the wave colour; answers
// the centres (left, right).
std::pair<float, float> StereoBoxes(mojo::Canvas& c, float fx, float fy, float width, float height) {
  // Both boxes take whatever colour the caller left set. The upper one is a pixel short, which
  // leaves a gap between the halves: with fy 0 and height 64 they cover 0..31 and 32..64, with
  // centres at 16 and 48.
  c.DrawRect(fx, fy, width, height / 2 - 1);
  c.DrawRect(fx, fy + height / 2, width, height / 2);
  c.Color(kWave);
  const float cl = fy + height / 4, cr = fy + 3 * height / 4;
  c.DrawLine(fx, cl, fx + width - 1, cl);
  c.DrawLine(fx, cr, fx + width - 1, cr);
  return {cl, cr};
}

}  // namespace

// Draws one vertical line per pixel column from a single frame each, not from the peak of the
// frames between columns. The background box is filled in the caller's current colour, except
// without a sample, when a grey box is all that is drawn.
void Voice::DrawWave(mojo::Canvas& canvas, int x, int y, float width, float height, bool reverse) const {
  if (!sample) {
    canvas.Color(kEmpty);
    canvas.DrawRect(float(x), float(y), width, height);
    return;
  }
  int columns = mojo::Trunc(double(width - 1));
  if (columns < 1) return;  // a box of one column has no waveform to show
  const int frames = sample->Length();
  // A whole number of frames per column: 1000 frames at width 88 give 87 columns and a step of 11,
  // so the last column reads frame 957. A sample with fewer frames than columns gives step 0, and
  // each column then reads frame 0.
  const int step = frames / columns;
  auto frameAt = [&](int i) {
    // Reversed, the columns count down: at width 88 and step 11, column 0 reads frame 957 and
    // column 87 reads frame 0.
    return mojo::Trunc(double(reverse ? (width - 1 - float(i)) : float(i)) * step);
  };
  const float fx = float(x), fy = float(y);
  if (!sample->Stereo()) {
    canvas.DrawRect(fx, fy, width, height);
    canvas.Color(kWave);
    float c = fy + height / 2;
    canvas.DrawLine(fx, c, fx + width - 1, c);
    for (int i = 0; float(i) <= width - 1; ++i) {
      float v = sample->GetSample(frameAt(i), 0);
      canvas.DrawLine(fx + float(i), c, fx + float(i), c + v * height / 2);
    }
    return;
  }
  const auto [cl, cr] = StereoBoxes(canvas, fx, fy, width, height);
  for (int i = 0; float(i) <= width - 1; ++i) {
    int f = frameAt(i);
    canvas.DrawLine(fx + float(i), cl, fx + float(i), cl + sample->GetSample(f, 0) * height / 4);
    canvas.DrawLine(fx + float(i), cr, fx + float(i), cr + sample->GetSample(f, 1) * height / 4);
  }
}

void Voice::DrawAudio(mojo::Canvas& canvas, int x, int y, float width, float height) const {
  DrawWave(canvas, x, y, width, height, false);
}

void Voice::DrawAudioR(mojo::Canvas& canvas, int x, int y, float width, float height) const {
  DrawWave(canvas, x, y, width, height, true);
}

// The sample is tested only for presence; the curve itself comes from the first organ partial. The
// centre line at 31 and the swing of 30 are fixed, so the curve spans fy + 1 to fy + 61 whatever
// height is passed.
void Voice::DrawSynOsc(mojo::Canvas& canvas, int x, int y, float width, float height) const {
  const float fx = float(x), fy = float(y);
  if (!sample) {
    canvas.Color(kEmpty);
    canvas.DrawRect(fx, fy, width, height);
    return;
  }
  canvas.DrawRect(fx, fy, width, height);
  canvas.Color(kWave);
  for (int i = 0; float(i) <= width - 1; ++i) {
    // The factor 10 undoes the division in Voice::Osc, so an input of 0.5 advances the sine by 0.5
    // radians a column. The phase starts again at column 256.
    float e = float(std::sin(double(i % 256) * osc.organFreq[0] * 10.0));
    canvas.DrawLine(fx + float(i), fy + 31, fx + float(i), fy + 31 + e * 30);
  }
}

void Voice::DrawOut(mojo::Canvas& canvas, int x, int y, float width, float height) const {
  // width - 1 is a divisor in the loop, so boxes of less than two columns are left undrawn.
  if (width - 1 < 1) return;
  const float fx = float(x), fy = float(y);
  const auto [cl, cr] = StereoBoxes(canvas, fx, fy, width, height);
  for (int i = 0; float(i) <= width - 1; ++i) {
    // Spreads the columns over a scale of 0 to 100: at width 88, column 87 comes to about 100. The
    // clamp holds the index within 0..DRAW_POINTS - 1 at that end.
    int k = std::clamp(mojo::Trunc(double(100.0f / (width - 1) * float(i))), 0, DRAW_POINTS - 1);
    canvas.DrawLine(fx + float(i), cl, fx + float(i), cl + float(drawL[size_t(k)]) * height / 4);
    canvas.DrawLine(fx + float(i), cr, fx + float(i), cr + float(drawR[size_t(k)]) * height / 4);
  }
}

void Voice::DrawPlayhead(mojo::Canvas& canvas, int x, int y, float width, int height) const {
  if (!playing || !sample || sample->Length() <= 0) return;
  double frames = sample->Length();
  // fmod folds a position that has run past the end back into the picture: with 1000 frames and
  // width 88, a playPos of 1500 is drawn as frame 500, at x + 44.
  float px = float(std::fmod(playPos, frames) * (width / frames) + x);
  Marker(canvas, px, float(y), float(y + height - 1));
}

void Voice::DrawIcon(mojo::Canvas& canvas, int kind, int x, int y, float width, int height) const {
  // The picture is a trait of the kind's catalogue row; a kind without one draws nothing.
  const FXKindInfo* k = FXInfo(kind);
  if (k && k->traits.icon) k->traits.icon(*this, canvas, x, y, width, height);
}

namespace {
// Markers go on the wave only while a note plays a sample that has frames.
double MarkedFrames(const Voice& v) {
  const double frames = v.sample ? double(v.sample->Length()) : 0.0;
  // 0 stands for "no marker", so callers test one number before they divide by it.
  return v.playing && frames > 0 ? frames : 0.0;
}
}  // namespace

// The icon functions share one signature so that a catalogue row can point to them; this one
// ignores the passed size and draws at 88 by 64.
void IconSample(const Voice& v, mojo::Canvas& canvas, int x, int y, float, int) {
  v.DrawAudio(canvas, x, y, 88, 64);
  v.DrawPlayhead(canvas, x, y, 88, 64);
}

void IconSampleReverse(const Voice& v, mojo::Canvas& canvas, int x, int y, float, int) {
  v.DrawAudioR(canvas, x, y, 88, 64);
  v.DrawPlayhead(canvas, x, y, 88, 64);
}

void IconOrgan(const Voice& v, mojo::Canvas& canvas, int x, int y, float, int) {
  v.DrawSynOsc(canvas, x, y, 88, 64);
}

void IconGranular(const Voice& v, mojo::Canvas& canvas, int x, int y, float width, int height) {
  v.DrawAudio(canvas, x, y, 88, 64);
  const double frames = MarkedFrames(v);
  const float fy = float(y);
  if (frames > 0)
    Marker(canvas, float(std::fmod(v.engine.grainPos + v.engine.grainOffset, frames) * (width / frames) + x),
           fy, fy + float(height - 1));
}

void IconWavetable(const Voice& v, mojo::Canvas& canvas, int x, int y, float, int) {
  v.DrawAudio(canvas, x, y, 88, 64);
  const float fy = float(y);
  // 1.375 is 88 / 64, which spreads 64 table steps over the picture: table index 32 is marked at x
  // + 44.
  if (MarkedFrames(v) > 0) Marker(canvas, float(mojo::Trunc(v.engine.tableIndex * 1.375 + x)), fy, fy + 64);
}

void IconVector(const Voice& v, mojo::Canvas& canvas, int x, int y, float width, int height) {
  v.DrawAudio(canvas, x, y, 88, 64);
  const double frames = MarkedFrames(v);
  const float fy = float(y);
  // One marker per read position, without the wrap that IconGranular applies.
  if (frames > 0)
    for (double pos : v.engine.vectorReadPos)
      Marker(canvas, float(x + pos * (width / frames)), fy, fy + float(height - 1));
}

void IconTorvo(const Voice& v, mojo::Canvas& canvas, int x, int y, float, int) {
  v.DrawAudio(canvas, x, y, 88, 64);
  const float fy = float(y);
  int mode = int(v.engine.torvoMode);
  if (mode == 0 || mode == 1) {
    // 0.6875 is 88 / 128, so segment 64 is marked at x + 44. Mode 2 matches no branch here and
    // shows the bare waveform.
    if (MarkedFrames(v) > 0) Marker(canvas, float(mojo::Trunc(v.engine.segment * 0.6875 + x)), fy, fy + 64);
  } else if (mode == 3) {
    v.DrawPlayhead(canvas, x, y, 88, 64);
  } else if (mode == 4) {
    // Where the key's zone reads, not the play position from the sample's start.
    const double frames = MarkedFrames(v);
    const int z = v.KeyZone();
    // -1 stands for "no zone" and fails the test below, as does a position past the last frame: no
    // marker is drawn then, rather than a wrapped one.
    const double at = z >= 0 ? v.KeyZoneFrame(z) : -1.0;
    if (frames > 0 && at >= 0 && at < frames) Marker(canvas, float(at * (88.0 / frames) + x), fy, fy + 63);
  }
}

void Synth::DrawOut(mojo::Canvas& canvas, int x, int y, float width, float height) const {
  Main().DrawOut(canvas, x, y, width, height);
}

void Synth::DrawIcon(mojo::Canvas& canvas, int kind, int x, int y, float width, int height) const {
  Main().DrawIcon(canvas, kind, x, y, width, height);
}

void Synth::DrawLFO(mojo::Canvas& canvas, int lfo, int x, int y, float width, float height) const {
  const double twoPi = mojo::TwoPi;
  const float fx = float(x), fy = float(y);
  canvas.Color(mojo::Color::DarkGrey * 0.8f);
  canvas.DrawRect(fx, fy, width, height);
  canvas.LineWidth(1);
  canvas.Color(mojo::Color::UIOrange * 0.6f);
  canvas.DrawLine(fx, fy + height / 2, fx + width, fy + height / 2);
  canvas.Color(mojo::Color::UIOrange);
  // The width is a divisor below; a narrower box keeps just its background and centre line.
  if (width < 1) return;
  double step = twoPi / width, amplitude = height / 2.0, base = 0, phase = 0;
  if (lfo >= 1 && lfo <= 3) {
    const ModLFO& l = Main().modulation.LFO(lfo);
    // Over the full width the curve makes rate * 10 cycles, so a rate of 0.1 shows one. A depth of
    // 0.25 swings half the box height each way, a height of 0.5 centres the curve, and offset is a
    // fraction of a cycle.
    step *= l.rate * 10;
    amplitude *= l.depth * 4;
    base = (1 - l.height) * height;
    phase = twoPi * l.offset;
  }
  auto at = [&](double p) {
    // Subtracting the sine sends positive values towards y, the box's top edge. The clamp flattens
    // peaks that would leave the box.
    return float(std::clamp(base + y - std::sin(p) * amplitude, double(y), double(y + height)));
  };
  float y0 = at(phase);
  for (int i = x; float(i) <= float(x) + width - 1; ++i) {
    phase += step;
    float y1 = at(phase);
    canvas.DrawLine(float(i), y0, float(i + 1), y1);
    // Each segment starts where the last one ended, which keeps the curve unbroken.
    y0 = y1;
  }
}

}  // namespace audio

/*
 * Builds the sound-bank page and turns a slot's stored bytes into a note that can be played. The
 * constructor paints the icons, lays out the controls, fills the bank and only then selects slot
 * 0. SelectSlot() carries a slot from the bank into one shared oscillator, voice and set of
 * graphs. The display draws those same objects, so it shows the slot that is loaded for the piano.
 * Piano callbacks start and release the voice, and Update() moves it on.
 */
#include "gallery_bank.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/bytes.h"
#include "support/scratch.h"
#include "zindle/ux/label.h"

namespace {

using mojo::Color;

const Color INK{0.93f, 0.90f, 0.80f, 1.0f};

// 24 icons of 16 x 16 in white (the grid tints them): the five waves as curves, a tape
// for a sample (20) and a tape with a loop arrow (22).
std::shared_ptr<mojo::Image> WaveIcons() {
  mojo::Pixmap pm(24 * 16, 16);
  auto dot = [&](int icon, int x, int y) {
    // The bounds are those of one icon, not of the strip: x = 16 in icon 0 would otherwise land in
    // the first column of icon 1.
    if (x >= 0 && x < 16 && y >= 0 && y < 16) pm.SetPixel(icon * 16 + x, y, Color::White);
  };
  // A wave through x = 1..14, its value -1..1 drawn from row 12 (low) to row 3 (high), with
  // the columns between neighbouring points filled so that steep edges stay joined.
  auto curve = [&](int icon, auto f) {
    int last = -1;
    for (int x = 1; x <= 14; ++x) {
      // A value of 1 gives row 3, -1 gives row 12, and 0 gives row 8, as lround takes 7.5 away
      // from zero.
      const int y = int(std::lround(7.5 - 4.5 * f(float(x - 1) / 13.0f)));
      // Rows stay within 3..12, so -1 can mean "no point yet"; the first column is then a single
      // pixel.
      if (last < 0) last = y;
      for (int v = std::min(last, y); v <= std::max(last, y); ++v) dot(icon, x, v);
      last = y;
    }
  };
  curve(0, [](float t) { return std::sin(t * 6.2832f); });
  curve(1, [](float t) { return t < 0.25f ? 4 * t : t < 0.75f ? 2 - 4 * t : 4 * t - 4; });
  curve(2, [](float t) { return t < 0.5f ? 1.0f : -1.0f; });
  // Column 13 has t = 12/13, about 0.923, so only column 14 drops to -1 and the fill draws the
  // upright edge there.
  curve(3, [](float t) { return t < 0.93f ? 2 * t - 1 : -1.0f; });
  const float noise[14] = {0.2f, -0.7f, 0.9f, -0.1f, 0.5f, -0.9f, 0.3f,
                           0.8f, -0.5f, 0.1f, -0.8f, 0.6f, -0.3f, 0.4f};
  // Undoes the division by 13 in `curve`, rounding t back to a column index 0..13.
  curve(4, [&](float t) { return noise[std::min(13, int(t * 13.0f + 0.5f))]; });
  for (int icon : {20, 22}) {
    for (int x = 1; x <= 14; ++x) dot(icon, x, 3), dot(icon, x, 12);
    for (int y = 3; y <= 12; ++y) dot(icon, 1, y), dot(icon, 14, y);
    for (int r = 0; r < 8; ++r) {  // the two reels
      // Steps of about an eighth of a turn. The radius 1.6 rounds to 2 along the axes and to 1
      // each way on the diagonals, which gives a closed-looking ring.
      const float a = float(r) * 0.785f;
      dot(icon, 5 + int(std::lround(1.6 * std::cos(a))), 7 + int(std::lround(1.6 * std::sin(a))));
      dot(icon, 10 + int(std::lround(1.6 * std::cos(a))), 7 + int(std::lround(1.6 * std::sin(a))));
    }
  }
  for (int x = 4; x <= 11; ++x) dot(22, x, 14);  // the loop under the tape
  dot(22, 4, 13), dot(22, 11, 13), dot(22, 10, 15);
  const std::string path = marrow_test::ScratchDir("gallery") + "/bank_icons.png";
  pm.Save(path);
  return mojo::Image::Load(path, nullptr, mojo::TextureFlags::None);
}

// Sample files for the sample slots: an 8-bit mono tone of `hz` with a soft decay.
std::string WriteTone(const std::string& name, double hz) {
  // Half a second, by the end of which the decay has brought the tone down to about 0.22.
  const int frames = 22050;
  std::string wav = marrow_test::WavHeader(1, 8, 44100, frames);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / 44100;
    const double v = std::exp(-3 * t) * (std::sin(2 * M_PI * hz * t) + 0.3 * std::sin(4 * M_PI * hz * t));
    // 8-bit WAV samples are unsigned with silence at 128. The two sines add up to 1.3 at the very
    // most, so the byte stays within 11..245.
    wav += char(uint8_t(std::lround(128 + 90 * v)));
  }
  return marrow_test::WriteScratch("gallery", name, wav);
}

// The slot's wave, envelope and graphs, one box under the other with a heading each.
class SlotDisplay : public zindle::UXControl {
 public:
  explicit SlotDisplay(GalleryBank& bank) : bank_(bank) {}
  void OnRender(mojo::Canvas& canvas) override {
    const float w = float(InnerWidth);
    // From here to the bottom of the PAN box the stack takes 368 px of the control's 412; a taller
    // box has to fit in what remains.
    int y = by;
    auto heading = [&](const std::string& text) {
      canvas.Color(INK);
      canvas.DrawText(text, float(bx), float(y));
      y += 16;
    };
    heading(bank_.slot >= 0 ? "SLOT " + std::to_string(bank_.slot) + "  WAVE" : "WAVE");
    bank_.oscillator->DrawWave(canvas, bx, y, w, 72);
    y += 80;
    heading("ENVELOPE");
    bank_.voice.Envelope.DrawEnvelope(canvas, bx, y, w, 64);
    y += 72;
    heading("VOLUME");
    bank_.volumeGraph->DrawGraph(canvas, bx, y, w, 40);
    y += 48;
    heading("PITCH");
    bank_.pitchGraph->DrawGraph(canvas, bx, y, w, 40);
    y += 48;
    heading("PAN");
    bank_.panGraph->DrawGraph(canvas, bx, y, w, 40);
  }

 private:
  GalleryBank& bank_;
};

// A ramp of 100 points between two values.
std::array<float, 100> Ramp(float from, float to) {
  std::array<float, 100> p{};
  // Dividing by 99, not 100, puts the last point on `to`.
  for (int k = 0; k < 100; ++k) p[size_t(k)] = from + (to - from) * float(k) / 99.0f;
  return p;
}

}  // namespace

GalleryBank::GalleryBank() : zindle::UXPageView("Sound bank") {
  PageColor(Color(0.10f, 0.11f, 0.16f));

  auto title = std::make_shared<zindle::UXLabel>("SOUND BANK", zindle::ALIGN_CENTERLEFT);
  title->SetPixelLayout(10, 4, 300, 28);
  title->TextColor(INK);
  AddControl(title);

  grid = std::make_shared<Tonequirk::UXSoundGrid>(10, 5, WaveIcons(), 24, 0);
  grid->SetPixelLayout(10, 36, 504, 254);
  // This callback and the piano's hold a plain pointer to the page, so neither control may send
  // events once the page is gone.
  grid->Pressed = [this] { SelectSlot(grid->Value()); };
  AddControl(grid);

  piano = std::make_shared<zindle::UXPiano>(4);
  piano->SetPixelLayout(10, 300, 504, 110);
  piano->Octave(2);
  piano->NoteDown = [this] {
    // A negative note means that no key is down. Key 26 sounds as note 26 + 24 = 50.
    if (piano->Note() >= 0) voice.NoteOn(FIRST_NOTE + piano->Note(), 0, 1.0f);
  };
  piano->NoteUp = [this] { voice.NoteOff(); };
  AddControl(piano);

  auto display = std::make_shared<SlotDisplay>(*this);
  display->SetPixelLayout(530, 8, 260, 412);
  AddControl(display);

  // The bank: colour, kind and wave bytes, then envelope, glide and effects where they differ.
  Tonequirk::SoundBank& b = grid->Bank;
  struct Row {
    int slot, colour, kind, size, stepLength, stepHeight, smoothing, noise;
  } rows[] = {
      {0, 4, 0, 2, 64, 0, 0, 0},   {1, 5, 1, 2, 64, 0, 0, 0},  {2, 1, 2, 2, 64, 0, 0, 0},
      {3, 2, 3, 2, 64, 0, 0, 0},   {4, 7, 4, 2, 64, 0, 0, 0},  {10, 4, 0, 3, 64, 0, 2, 0},
      {11, 9, 2, 2, 64, 0, 3, 0},  {12, 6, 3, 1, 64, 0, 0, 6}, {13, 3, 1, 2, 32, 24, 0, 0},
      {14, 8, 7, 2, 64, 40, 1, 0}, {21, 5, 0, 2, 64, 0, 0, 0}, {22, 2, 2, 3, 64, 0, 0, 0},
      {23, 7, 3, 2, 64, 0, 0, 0},  {30, 1, 1, 4, 64, 0, 0, 0}, {31, 9, 4, 0, 64, 0, 4, 0},
      {40, 6, 2, 4, 16, 8, 0, 3},
  };
  for (const Row& r : rows) {
    b.Add(r.slot, int8_t(r.colour), int8_t(r.kind), int8_t(r.size), int8_t(r.stepLength),
          int8_t(r.stepHeight), int8_t(r.smoothing), int8_t(r.noise));
    // Common envelope in the bank's units: 20 ms attack, 80 ms decay to 0.7, held until release,
    // then 300 ms to fade.
    b.SetADSSR(r.slot, 2, 8, 70, 100, 30);
  }
  // The wave bytes stay zero, as SelectSlot() does not read them for a kind 5 slot.
  b.Add(5, 0, 5, 0, 0, 0, 0, 0);
  b.SetPath(5, WriteTone("bank_bell.wav", 440), false, false);
  b.SetADSSR(5, 0, 20, 80, 100, 40);
  b.Add(6, 8, 5, 0, 0, 0, 0, 0);
  b.SetPath(6, WriteTone("bank_loop.wav", 220), true, true);
  b.SetADSSR(6, 5, 10, 90, 100, 20);
  // A pluck, a glide, a vibrato, an arpeggio and a pan sweep.
  b.SetADSSR(0, 1, 30, 40, 100, 60);
  b.SetPortamento(10, 15);
  b.SetPortamento(12, 30);
  b.SetChipFX(21, 4, 1, 1);
  b.SetChipFX(22, 3, 3, 8);
  auto down = Ramp(1.0f, 0.2f), up = Ramp(-1.0f, 1.0f), swing = Ramp(-1.0f, 1.0f);
  // Overwrites the whole ramp, which only supplied the array. The last point is at 99 x 0.19 =
  // 18.81 radians, so the swing makes almost exactly three cycles.
  for (int k = 0; k < 100; ++k) swing[size_t(k)] = std::sin(float(k) * 0.19f);
  b.SetVolumeEnv(23, 50, 0, true, down.data());
  b.SetPitchEnv(30, 40, 20, 0, true, up.data());
  b.SetPanEnv(31, 100, 100, 0, true, swing.data());
  b.SetPanEnv(0, 60, 100, 0, true, swing.data());

  // This has to follow the filling of the bank: SelectSlot() turns down an unused slot, and `slot`
  // would stay at -1.
  grid->Value(0);
  SelectSlot(0);
}

void GalleryBank::SelectSlot(int n) {
  const Tonequirk::SoundBank& b = grid->Bank;
  // The range is tested before Used is indexed. Pressing an empty cell such as 7 leaves the
  // earlier slot loaded.
  if (n < 0 || n >= Tonequirk::SoundBank::SLOTS || !b.Used[size_t(n)]) return;
  slot = n;
  const size_t s = size_t(n);
  if (b.Kind[s] == Tonequirk::Oscillator::KIND_SAMPLE) {
    oscillator->ShowWave(true);
    oscillator->SetPathWaveform(&samples, b.SamplePath[s], b.PathFlag1[s]);
  } else {
    // The oscillator is shared by all slots, so the path of a sample slot chosen earlier is
    // dropped here.
    oscillator->Path.clear();
    oscillator->CreateWave(&samples, b.Kind[s], b.WaveParam1[s], b.WaveParam2[s], b.WaveParam3[s],
                           b.WaveParam4[s], b.WaveParam5[s]);
  }
  voice.AttackLength(b.Attack[s] * 10);
  voice.DecayLength(b.Decay[s] * 10);
  voice.SustainLevel(float(std::clamp(b.SustainLevel[s] * 10, 0, 1000)));
  // 74 gives 1480 ms, while 75 and above all give 1500, the length that stands for holding; slot
  // 0's 100 is therefore not 2000.
  voice.SustainLength(b.SustainLength[s] >= 75 ? 1500 : b.SustainLength[s] * 20);
  voice.ReleaseLength(b.Release[s] * 10);
  // A negative byte counts as no glide; slot 10's 15 becomes 150 ms.
  voice.Portamento(std::max(0, int(b.Portamento[s])) * 10);
  voice.PitchMod(b.ChipFX1[s]);
  voice.PitchVal(b.ChipFX2[s]);
  voice.PitchRate(b.ChipFX3[s]);

  // The graphs are reused from slot to slot, so each is flattened first; otherwise an unused one
  // would keep the previous slot's curve. Volume is neutral at 1, pitch and pan at 0.
  volumeGraph->Points.fill(1.0f);
  volumeGraph->Used(b.VolumeGraphUsed[s]);
  if (b.VolumeGraphUsed[s]) volumeGraph->Points = b.VolumeGraph[s];
  volumeGraph->Length(b.VolumeEnv1[s] * 10);
  auto load = [](Tonequirk::MGraph& g, bool used, const std::array<float, 100>& points, int length,
                 int scale) {
    g.Points.fill(0.0f);
    g.Used(used);
    if (used) g.Points = points;
    g.Length(length * 10);
    g.Scale(float(scale) / 100.0f);
  };
  // Slot 30's bytes 40 and 20 become a 400 ms pitch graph at scale 0.2.
  load(*pitchGraph, b.PitchGraphUsed[s], b.PitchGraph[s], b.PitchEnv1[s], b.PitchEnv2[s]);
  load(*panGraph, b.PanGraphUsed[s], b.PanGraph[s], b.PanEnv1[s], b.PanEnv2[s]);
  voice.SetFXGraph(volumeGraph);
  voice.SetPitchGraph(pitchGraph);
  voice.SetPanGraph(panGraph);
  RequestRender();
}

void GalleryBank::Update() {
  if (!voice.Playing) return;
  // Passes the clock's time rather than a tick count, so the envelope follows the clock even when
  // ticks come late, and a test can script it.
  voice.Update(mojo::Millisecs());
}

std::shared_ptr<GalleryBank> GalleryBankPage() { return std::make_shared<GalleryBank>(); }

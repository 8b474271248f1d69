// One sampler voice: a sample played at a variable rate through a chain of up to ten effect
// kinds working on two accumulators, under the voice's control set and modulation.
// A voice is touched only under the synthesizer's lock: by the mixing thread for each
// fragment, by the main thread's timers and by the game's calls between fragments.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "duzozarer/synth/effectcatalogue.h"
#include "duzozarer/synth/effects_delay.h"
#include "duzozarer/synth/effects_filter.h"
#include "duzozarer/synth/effects_level.h"
#include "duzozarer/synth/effects_oscillator.h"
#include "duzozarer/synth/effects_sample.h"
#include "duzozarer/synth/modulation.h"
#include "duzozarer/synth/torvocontrols.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/audiodata.h"

namespace mojo {
class Canvas;
}

namespace audio {

class Synth;

inline constexpr int CHAIN_CELLS = 10;
inline constexpr int DRAW_POINTS = 101;

class Voice {
 public:
  explicit Voice(Synth* owner);
  Voice(const Voice&) = delete;

  // ---- notes ----
  void NoteOn(std::shared_ptr<mojo::AudioData> sample, std::shared_ptr<mojo::AudioData> layer);
  void NoteOff();
  void NoteStop() { playing = false, fadeLeft_ = 0; }
  // Stops the note over the next FADE_FRAMES frames instead of at once, so a stop does not click.
  void NoteFade() {
    if (playing && fadeLeft_ == 0) fadeLeft_ = FADE_FRAMES;
  }
  static constexpr int FADE_FRAMES = 220;  // 5 ms at 44100 Hz
  void NoteReset();
  bool SoundPlay() const { return playing; }
  float Playhead() const { return (playing && sample) ? positionIndicator : 0.0f; }
  int RunTime() const;
  // Releases the note as a note-off does (envelopes, or the echo fade).
  void ReleaseNote();
  void StartEchoFade();
  // The time the note's start, envelopes and fades are read at: the synthesizer's NoteClock,
  // or the platform's clock for a voice of none.
  int64_t Clock() const;

  // ---- pitch ----
  void Note(int n);
  void Pitch(double rate);
  void ModPitch(double value);

  // ---- levels ----
  void Volume(double v);
  void Volume2(double v);
  void Velocity(double v);
  void Pan(double v);
  float OutputLeft() const;
  float OutputRight() const;
  void VolumeLevel(double v);
  void VolumeHeight(double v);
  void VolumeDepth(double v);
  void AfterTouch(double v);

  // ---- subvoices and segment tables ----
  void Subvoice(int n);
  void SetSubvoiceStart(int i, int v);
  void SetSubvoiceEnd(int i, int v);
  void SetSubvoiceRoot(int i, int v);
  void SetSubvoiceRef(int k, int v);
  int GetSubvoiceStart(int i) const;
  int GetSubvoiceEnd(int i) const;
  int GetSubvoiceRoot(int i) const;
  int GetSubvoiceRef(int k) const;
  void SetTorvoVolumeTable(int i, float v);
  void SetTorvoTableCount(int i, int v);
  float GetTorvoVolumeTable(int i) const;
  int GetTorvoTableCount(int i) const;

  // ---- mixing ----
  // Adds `frames` (1..512) interleaved stereo frames into buffer.
  void Mix(double* buffer, int frames);
  // The same into the left and right sides of the mix held apart.
  void Mix(double* left, double* right, int frames);
  // One effect step of one kind on the accumulators (the clock is read once per Mix call).
  void FXMix(int kind);

  // ---- chain (effectchain.cpp) ----
  bool InsertFXIntoChain(int kind, int index);
  void SetChain(int index, int kind);
  int RemoveChainEnd();
  void RemoveChain(int index);
  int GetChain(int index) const;
  std::string GetChainName(int index) const;
  int GetChainLength() const { return chainEnd; }

  // ---- catalogue and inputs (effectcatalogue.cpp) ----
  static std::string GetFXName(int kind);
  static int GetFXLength() { return FX_KINDS - 1; }
  static int GetFXKind(int kind);
  static int GetFXInputCount(int kind);
  static std::string GetFXInputName(int kind, int input);
  static int GetFXInputRef(int kind, int input);
  void SetFXInput(int kind, int input, double value);
  double GetFXInput(int kind, int input) const;
  // The effect input named by a reference code (block x 10 + input); unknown codes do nothing.
  void SetFXInputRef(int ref, double value);

  // Named input setters, one per input, same conversions as SetFXInput.
  void NoiseDepth(double v);
  void NoiseStereo(double v);
  void WhiteNoise(double v);
  void Grunge(double v);
  void BitCrush(double v);
  void BitCrushAmount(double v);
  void Distort(double v);
  void DelayInput(double v);
  void DelayTime(double v);
  void DelayOutput(double v);
  void StereoDelay(double v);
  void StereoMix(double v);
  void CompressTrigger(double v);
  void CompressDecay(double v);
  void Flange(double v);
  void FlangeMix(double v);
  void Shape(double v);
  void FilterRes(double v);
  void FilterCutoff(double v);
  void FilterMix(double v);
  void LoopStart(double v);
  void LoopLength(double v);
  void LoopEnd(double v);
  void LoopXFade(double v);
  void LoopMix(double v);
  void OffsetRev(double v);
  void LoopMixRev(double v);
  void OverDrive(double v);
  void Comb(double v);
  void CombAmount(double v);
  void Osc(int k, double v);  // partial k = 0..3 of the organ
  void OscMix(int k, double v);
  void Osc0(double v) { Osc(0, v); }
  void Osc1(double v) { Osc(1, v); }
  void Osc2(double v) { Osc(2, v); }
  void Osc3(double v) { Osc(3, v); }
  void Osc0Mix(double v) { OscMix(0, v); }
  void Osc1Mix(double v) { OscMix(1, v); }
  void Osc2Mix(double v) { OscMix(2, v); }
  void Osc3Mix(double v) { OscMix(3, v); }
  void OscSmooth(double v);
  void Feedback(double v);
  void SawSize(double v);
  void SawAdd(double v);
  void SawMix(double v);
  void PWMSize(double v);
  void PWMMix(double v);
  void FM1(double v);
  void FM2(double v);
  void FMAdd(double v);
  void FMMix(double v);
  void TriSize(double v);
  void TriAdd(double v);
  void TriMix(double v);
  void PWMSTune(double v);
  void PWMSSize(double v);
  void PWMSMix(double v);
  void Bit2Crush(double v);
  void Bit2CrushAmount(double v);
  void GrainLength(double v);
  void GrainOffset(double v);
  void GrainMix(double v);
  void MixLSpread(double v);
  void MixRSpread(double v);
  void Wavetable(double v);
  void WavetableMinusMod(double v);
  void WavetablePlusMod(double v);
  void WavetableMix(double v);
  void ButterA(double v);
  void ButterB(double v);
  void ButterC(double v);
  void BoostA(double v);
  void BoostB(double v);
  void BoostC(double v);
  void FX1(double v);
  void FX2(double v);
  void FX3(double v);
  void LowpassAmount(double v);
  float LowpassAmount() const { return float(filter.lowpassAmount); }
  void EnhanceAmount(double v);
  void VectorPos(int k, double v);
  void Vector0Pos(double v) { VectorPos(0, v); }
  void Vector1Pos(double v) { VectorPos(1, v); }
  void Vector2Pos(double v) { VectorPos(2, v); }
  void Vector3Pos(double v) { VectorPos(3, v); }
  void VectorXPos(double v);
  void VectorYPos(double v);
  void VectorMix(double v);
  void TorvoMode(double v);
  // Getters of the same names: the stored input value, as GetFXInput gives it.
  double NoiseDepth() const;
  double NoiseStereo() const;
  double WhiteNoise() const;
  double Grunge() const;
  double BitCrush() const;
  double BitCrushAmount() const;
  double Distort() const;
  double DelayInput() const;
  double DelayTime() const;
  double DelayOutput() const;
  double StereoDelay() const;
  double StereoMix() const;
  double CompressTrigger() const;
  double CompressDecay() const;
  double Flange() const;
  double FlangeMix() const;
  double Shape() const;
  double FilterRes() const;
  double FilterCutoff() const;
  double FilterMix() const;
  double LoopStart() const;
  double LoopLength() const;
  double LoopEnd() const;
  double LoopXFade() const;
  double LoopMix() const;
  double OffsetRev() const;
  double LoopMixRev() const;
  double OverDrive() const;
  double Comb() const;
  double CombAmount() const;
  double Osc0() const;
  double Osc0Mix() const;
  double Osc1() const;
  double Osc1Mix() const;
  double Osc2() const;
  double Osc2Mix() const;
  double Osc3() const;
  double Osc3Mix() const;
  double OscSmooth() const;
  double Feedback() const;
  double SawSize() const;
  double SawAdd() const;
  double SawMix() const;
  double PWMSize() const;
  double PWMMix() const;
  double FM1() const;
  double FM2() const;
  double FMAdd() const;
  double FMMix() const;
  double TriSize() const;
  double TriAdd() const;
  double TriMix() const;
  double PWMSTune() const;
  double PWMSSize() const;
  double PWMSMix() const;
  double Bit2Crush() const;
  double Bit2CrushAmount() const;
  double GrainLength() const;
  double GrainOffset() const;
  double GrainMix() const;
  double ModPitch() const;
  double Volume() const;
  double Pan() const;
  double MixLSpread() const;
  double MixRSpread() const;
  double Wavetable() const;
  double WavetableMinusMod() const;
  double WavetablePlusMod() const;
  double WavetableMix() const;
  double ButterA() const;
  double ButterB() const;
  double ButterC() const;
  double BoostA() const;
  double BoostB() const;
  double BoostC() const;
  double FX1() const;
  double FX2() const;
  double FX3() const;
  double EnhanceAmount() const;
  double Vector0Pos() const;
  double Vector1Pos() const;
  double Vector2Pos() const;
  double Vector3Pos() const;
  double VectorXPos() const;
  double VectorYPos() const;
  double VectorMix() const;
  int TorvoLoopStart() const;
  int TorvoLoopEnd() const;
  int TorvoPan() const;
  int TorvoNoise() const;
  // The moving averages that the Filter kind forms over its left (span 30) and right
  // (span 31) lines, from its present parameters, lines and position; nothing changes.
  double LowPassAverage() const;
  double LowPassAverageR() const;

  // Per-buffer control values, resolved from the control set (torvocontrols).
  float TorvoVolumeVal() const;
  float TorvoVolume2Val() const;
  int TorvoLoopStartVal() const;
  int TorvoLoopMixVal() const;
  int TorvoLoopEndVal() const;
  int TorvoStartSegmentVal() const;
  float TorvoNoiseVal() const;
  float TorvoResVal() const;
  float TorvoTuningVal() const;
  float TorvoNoiseTuneVal() const;
  float TorvoRootNoteVal() const;
  float TorvoPortamentoSpeedVal() const;
  float TorvoBTuneVal() const;
  float TorvoBoostVal() const;
  float TorvoFilterVal() const;
  float TorvoEnhanceVal() const;
  float TorvoPitchBendVal() const;
  float TorvoPanVal() const;
  float TorvoStereoVal() const;
  float TorvoMixVal() const;
  float TorvoBitzVal() const;
  float TorvoDelayVal() const;
  float TorvoDelayInVal() const;
  float TorvoDelayOutVal() const;
  float TorvoFeedbackVal() const;
  float TorvoEchoVal() const;
  int TorvoEchoCode() const;

  // ---- modulation and control set by name (voicenamed.cpp) ----
  // Same as the control-input table (SetKontrolInput); getters give the stored parameter.
#define AUDIO_VOICE_PARAM(prefix, name, kind) \
  void prefix##name(double v);                \
  float prefix##name() const;
#define AUDIO_VOICE_ENV1(name, kind) AUDIO_VOICE_PARAM(Env1, name, kind)
#define AUDIO_VOICE_ENV2(name, kind) AUDIO_VOICE_PARAM(Env2, name, kind)
#define AUDIO_VOICE_ENV3(name, kind) AUDIO_VOICE_PARAM(Env3, name, kind)
#define AUDIO_VOICE_LFO1(name, kind) AUDIO_VOICE_PARAM(LFO1, name, kind)
#define AUDIO_VOICE_LFO2(name, kind) AUDIO_VOICE_PARAM(LFO2, name, kind)
#define AUDIO_VOICE_LFO3(name, kind) AUDIO_VOICE_PARAM(LFO3, name, kind)
  AUDIO_ENVELOPE_PARAMS(AUDIO_VOICE_ENV1)
  AUDIO_ENVELOPE_PARAMS(AUDIO_VOICE_ENV2)
  AUDIO_ENVELOPE_PARAMS(AUDIO_VOICE_ENV3)
  AUDIO_LFO_PARAMS(AUDIO_VOICE_LFO1)
  AUDIO_LFO_PARAMS(AUDIO_VOICE_LFO2)
  AUDIO_LFO_PARAMS(AUDIO_VOICE_LFO3)
#undef AUDIO_VOICE_ENV1
#undef AUDIO_VOICE_ENV2
#undef AUDIO_VOICE_ENV3
#undef AUDIO_VOICE_LFO1
#undef AUDIO_VOICE_LFO2
#undef AUDIO_VOICE_LFO3
#undef AUDIO_VOICE_PARAM
  void LFO1Sync(bool b);  // toggles, whatever b is
  void LFO2Sync(bool b);
  void LFO3Sync(bool b);
  bool LFO1Sync() const;
  bool LFO2Sync() const;
  bool LFO3Sync() const;
  void OutNoteOnTime(double v);
  void OutNoteOnStretch(bool b);
  void OutNoteOnHeight(double v);
  void OutNoteOnDepth(double v);
  void OutPitchDepth(double v);
  void OutPitchHeight(double v);
  float OutNoteOnTime() const;
  bool OutNoteOnStretch() const;
  float OutNoteOnHeight() const;
  float OutNoteOnDepth() const;
  float OutPitchDepth() const;
  float OutPitchHeight() const;
  void Ext1(double v);
  void Ext2(double v);
  void Ext3(double v);
  float Ext1() const;
  float Ext2() const;
  float Ext3() const;
  // Sources: each evaluation advances what it reads.
  double Env1();
  double Env2();
  double Env3();
  double LFO1();
  double LFO2();
  double LFO3();
  double OutNoteOn() const;
  double OutPitch() const;
  double GetKontrolOutput(int code);
  void SetKontrolInput(int type, int kind, double value);
  double GetKontrolInput(int type, int kind) const;
  void SetFunction(int curve, int point, double value);
  double GetFunction(int curve, int point) const;
  bool AddWire(int source, int target);
  void RemoveWire(int index);
  void TriggerWires();
  // Control setters by name (the code 0..255; see torvocontrols.h) and the getters of the
  // Double-stored codes.
#define AUDIO_VOICE_TORVO(name) void Torvo##name(double code);
  AUDIO_TORVO_VALUE_CONTROLS(AUDIO_VOICE_TORVO)
  AUDIO_TORVO_SWITCH_CONTROLS(AUDIO_VOICE_TORVO)
#undef AUDIO_VOICE_TORVO
  int TorvoRes() const;
  int TorvoRef() const;
  int TorvoPortamentoSpeed() const;
  int TorvoBoost() const;
  int TorvoBTune() const;
  int TorvoMode() const;

  // ---- displays (displays.cpp) ----
  void DrawAudio(mojo::Canvas& canvas, int x, int y, float width, float height) const;
  void DrawAudioR(mojo::Canvas& canvas, int x, int y, float width, float height) const;
  void DrawSynOsc(mojo::Canvas& canvas, int x, int y, float width, float height) const;
  void DrawOut(mojo::Canvas& canvas, int x, int y, float width, float height) const;
  void DrawPlayhead(mojo::Canvas& canvas, int x, int y, float width, int height) const;
  void DrawIcon(mojo::Canvas& canvas, int kind, int x, int y, float width, int height) const;
  // Key-zone mode (Torvo mode 4): the zone the key plays (-1: none, nothing sounds), a zone
  // unit (a 128th of the sample) and the frame the zone reads now. The step and the icon both
  // read them.
  int KeyZone() const;
  float KeyZoneUnit() const { return float(sampleLength) * (1.0f / 128.0f); }
  double KeyZoneFrame(int z) const { return double(subvoiceStart[size_t(z)]) * KeyZoneUnit() + playPos; }
  // The sample as the present fragment reads it (bound at the start of each Mix).
  const SampleView& View() const { return view_; }

  // Renders the kinds after the sample engine kind by kind over the fragment when that gives
  // the same result as frame by frame (no feedback, kinds that keep to their own state).
  // Tests turn it off to compare the two.
  bool blockRendering = true;

  // For the tail's whole-fragment forms: whether OrdinaryValues holds for the fragment's sides,
  // taken from the kind before when that one found it and gave the sides back as they were (a
  // form that did says KeptSidesOrdinary), so a run of such kinds looks at them once.
  bool SidesOrdinary(const double* L, const double* R, int n) const;
  void KeptSidesOrdinary() { sidesOrdinary_ = true; }

  // A voice's output at or beyond HELD_LEVEL on one side, with one sign, for HELD_FRAMES frames
  // in a row is held at full scale: no sound source plays so low (the half period of 43 Hz).
  static constexpr double HELD_LEVEL = 0.999;
  static constexpr int HELD_FRAMES = 512;
  // Held at any level: both sides of the output standing at one value each, not both 0, bit
  // for bit, for HELD_FRAMES frames in a row while what the chain's sound sources added to
  // either side swung by more than HELD_SWING, and the feedback holds it there. The probe: the
  // voice as clearing it leaves it (its state cleared, no feedback), made DRY_SETTLE +
  // DRY_FRAMES frames before HELD_FRAMES and played beside it while it stands. Past the
  // settling of its cleared filters, the feedback holds the output once the twin, in a window
  // of DRY_FRAMES, stood nowhere for DRY_STAND frames and stood still for fewer than DRY_STILL
  // (the note moves the chain alone all the time), or once it has come to stand (DRY_RUN
  // frames at one value) at another value than its stand before DRY_CHANGES times (the chain
  // alone steps from level to level with the note, as a low note through a clipper does). A
  // chain that stands on its own plateaus (a slow wave through a coarse Bits) crosses one or
  // two steps, smoothed by its filters, in a stand of the voice: it keeps its feedback. So does
  // a source that itself stands (a slow wave's crest, a sample's flat stretch), and a side
  // that moves still plays the note.
  static constexpr double HELD_SWING = 1.0 / 256.0;
  static constexpr int DRY_SETTLE = 4 * FILTER_CELLS;  // cleared filter lines fill well within it
  static constexpr int DRY_FRAMES = 256;
  static constexpr int DRY_STAND = DRY_FRAMES / 2;
  static constexpr int DRY_STILL = DRY_FRAMES * 3 / 4;
  static constexpr int DRY_RUN = DRY_STAND / 4;
  static constexpr int DRY_CHANGES = 3;
  static_assert(DRY_SETTLE + DRY_FRAMES < HELD_FRAMES);

  // ---- state (public: the control set, the sequencer and the displays read and write it) ----
  Synth* synth;
  Modulation modulation;
  TorvoControls controls;

  std::shared_ptr<mojo::AudioData> sample;
  std::shared_ptr<mojo::AudioData> layerSample;
  bool playing = false;
  int64_t noteOnTime = 0;
  int64_t nowTime = 0;
  int64_t elapsedTime = 0;
  float positionIndicator = 0;
  int key = 0;

  int sampleLength = 0;
  int sliceLength = 0;
  int segmentLength = 0;

  int note = 0;
  double tuning = 1;
  double basePitch = 1;
  int rootOffset = 0;
  double pitchMod = 0.5;
  double pitchModOffset = 0;
  double pitch = 1;
  double bTuneFactor = 0;
  double playPos = 0;
  double tunedPos = 0;
  int portaSource = 0;
  bool portaGate = false;
  double portaSpeed = 0;
  double portaStep = 0;
  double portaTarget = 0;

  double volume = 1;
  double volume2 = 1;
  double velocity = 1;
  double aftertouch = 0;
  float stepPan = 0.5f;
  double pan = 0.5;
  float feedback = 0;
  double accL = 0, accR = 0;
  double outL = 0, outR = 0;
  float meterL = 0, meterR = 0;
  int frameCounter = 0;
  std::array<double, DRAW_POINTS> drawL{}, drawR{};

  double volumeLevel = 1, volumeHeight = 0, volumeDepth = 1, volumeOut = 0;

  std::array<int, CHAIN_CELLS> chain{};
  int chainEnd = 0;

  uint8_t subvoice = 0;
  std::array<uint8_t, 128> subvoiceRef{};
  std::array<int, 16> subvoiceRoot{};
  std::array<int, 16> subvoiceStart{};
  std::array<int, 16> subvoiceEnd{};

  // Scratch of the sample-reading kinds.
  double sampleL = 0, sampleR = 0;
  bool stereoRead = false;

  // 31 FX
  float fx1 = 0, fx2 = 0, fx3 = 0;

  // Effect state by family, each declared beside its family's source file.
  LevelState level;
  DelayState delay;
  FilterState filter;
  OscillatorState osc;
  SampleEngineState engine;

 private:
  friend struct FXCatalogue;  // its rows name the per-frame steps
  void DrawWave(mojo::Canvas& canvas, int x, int y, float width, float height, bool reverse) const;
  void BindSample();
  void ResolveControls();
  void UpdatePortamento();
  void RunTail(double* left, double* right, int frames, float drawStep);
  bool TailIsIdle();
  struct Output {
    float n;
    double wLeft, wRight;
    float drawStep;
  };
  void OutputFrame(double* left, double* right, int i, const Output& o, float& d);
  // One frame of the frame-by-frame render: the chain from the accumulators (fed back, or from
  // 0), then the output; what the chain's sources added comes back for HeldStill.
  void FrameStep(double* left, double* right, int i, bool noFeedback, double tunedStep, const Output& out,
                 float& d, double& fromSourcesL, double& fromSourcesR);
  // The mix's values at the last frame drawn into each draw point, as the frame loop draws.
  void CopyDrawPoints(const double* left, const double* right, int frames, float drawStep);
  void OutputBlock(double* left, double* right, double* L, double* R, int frames, const Output& o);
  void MixBlocks(double* left, double* right, int frames, int split, double tunedStep, const Output& out);
  void MixFragment(double* left, double* right, int frames);
  void MixFading(double* left, double* right, int frames);
  // Runs the tail's kinds from cell j on while they can work on one side standing for two
  // equal ones; returns the first cell not run.
  int RunSameSides(int j, double* side, int n);
  // First chain cell of the part that can run kind by kind (chainEnd + 1: none; the head then
  // still ends in the whole-fragment output), or -1 for frame by frame.
  int BlockSplit() const;
  // Runs the tail's kind at cell j (with the next when the two run as one); returns the cells run.
  int RunBlockKinds(int j, double* L, double* R, const uint8_t* stereo, const double* pos, int n);
  // Clears every recursive state after a value ran away (NaN or infinity).
  void ScrubState();
  bool SwitchOn(int index) const;

  // Effect kinds, by family.
  void FxNoise();
  void FxOrgan();
  void FxSaw();
  void FxPWM();
  void FxFM1();
  void FxFM2();
  void FxTri();
  void FxPWMSub();
  void FxBits();
  void FxCrunch();
  void FxDistort();
  void FxCompress();
  void FxDrive();
  void FxBitCrush();
  void FxBoost();
  void FxDelay();
  void FxStereo();
  void FxMono();
  void FxPhase();
  void FxLStore();
  void FxRMix();
  void FxShaper();
  void FxFilter();
  void FxComb();
  void FxButter();
  void FxLowpass();
  // A forward or reverse read into the accumulators at the kind's mix, with the position shown.
  void AddRead(bool read, float mix);
  void FxSample();
  void FxSampleReverse();
  void FxGranular();
  void FxWavetable();
  void FxVector();
  void FxTorvo();
  void TorvoStep();
  // Runs the sample engine alone over the fragment; returns the frames it ran.
  // pos[i]: the play position frame i ended the engine's step with; alike: whether every frame
  // run has the same value on both sides (as a mono sample's plain runs give).
  int TorvoHead(double* L, double* R, uint8_t* stereo, double* pos, int frames, double tunedStep,
                bool& alike);
  void TorvoTail(double x);
  // After the jump of a loop from frame 0, inSegment frames into its first segment of length.
  void LoopFadeIn(double at, double inSegment, double length, double& l, double& r);

  SampleView view_;
  // The 16-bit copy an 8-bit sample plays from, and the buffer, length and format it was made
  // from (NoteOn makes it again, so a note plays the buffer as it is then).
  struct Widened {
    std::vector<int16_t> values;
    const mojo::AudioData* of = nullptr;
    int length = 0;
    mojo::AudioFormat format = mojo::AudioFormat::Unknown;
  };
  Widened widened_;
  double invSampleLength_ = 0;  // for the play-position display only
  bool ranAway_ = false;
  // What the last kind run said of the sides (KeptSidesOrdinary) and what the running kind was
  // handed of it: RunBlockKinds moves the one to the other, so it reaches the next kind only.
  bool sidesOrdinary_ = false, handedOrdinary_ = false;
  int fadeLeft_ = 0;  // frames of a fading stop still to play
  // The feedback's top is just below 1: at 1 the accumulators would keep a value for ever, and
  // a stopped voice's tail hold the mix. Past the ceiling fed-back accumulators have run away.
  static constexpr float FEEDBACK_TOP = 126.0f / 127.0f;
  static constexpr double FEEDBACK_CEILING = 8.0;
  // Halved at each runaway of a note, 0 once its output held at full scale; 1 at the next.
  float feedbackTrim_ = 1;
  // Frames in a row each side's output has stood at full scale (HeldRun), and whether either
  // has for HELD_FRAMES; the state is cleared as for a runaway then.
  int heldRunL_ = 0, heldRunR_ = 0;
  bool HeldAtFullScale();
  // The output standing at one pair of values, bit for bit (HELD_SWING): the pair, the frames
  // it has stood and the range of what the sources added to each side meanwhile.
  struct StillRun {
    double out[2] = {};
    int frames = 0;
    double low[2] = {}, high[2] = {};
  };
  StillRun still_;
  // The chain for one frame, with what its source kinds (category 0) added to each side.
  void RunChainFrame(double& fromSourcesL, double& fromSourcesR);
  bool HeldStill(double fromSourcesL, double fromSourcesR);
  bool HeldAtFullScaleOrStill(double fromSourcesL, double fromSourcesR);  // both runs move on
  // The twin that plays the voice's frames on as clearing would leave it (HeldStill), made at
  // the first probe and copied from the voice at each probe's start (when the voice's output
  // has stood DRY_SETTLE + DRY_FRAMES frames short of HELD_FRAMES); the frames it has played
  // (-1: none running; counted up to DRY_SETTLE + DRY_FRAMES). A copy of a voice keeps its own
  // probe.
  struct DryProbe {
    std::unique_ptr<Voice> twin;
    int frames = -1;
    // Past its settling: the frames its output has stood at last; in the present window of
    // DRY_FRAMES the frames seen, those it stood still and its longest stand; how often it
    // came to stand at another value than its stand before; whether it has stood (at `at`)
    // and whether a window had it moving (HeldStill). `last`: its last output.
    int run = 0, seen = 0, stood = 0, longest = 0, changes = 0;
    bool hasStood = false, movedWindow = false;
    double at[2] = {}, last[2] = {};
    // The twin's draws: a copy of the voice's generator at the probe, so the twin takes none
    // from the voices' and plays the numbers the voice cleared would draw next.
    mojo::RandomGenerator random;
    DryProbe() = default;
    DryProbe(const DryProbe&) = delete;
    DryProbe& operator=(const DryProbe&) { return *this; }
    bool Trapped() const;
  };
  DryProbe dry_;
  void StartDryTwin();
  void StepDryTwin(double tunedStep, const Output& out);
  // Only the twin is a copy: a voice belongs to its synthesizer.
  Voice& operator=(const Voice&) = default;
  double FeedbackFactor() const { return double(std::min(feedback, FEEDBACK_TOP) * feedbackTrim_); }
  // The tail: frames since the voice stopped, whether the lines were looked at since, and
  // whether they were found (and since are) all +0. Cells from delayUsed_ and stereoUsed_ on
  // are +0 for sure.
  int64_t tailFrames_ = 0;
  bool tailScanned_ = false, linesClear_ = false;
  int delayUsed_ = 0, stereoUsed_ = 0;
  // The last frame drawn into each draw point (-1: none), for the fragment length and drawing
  // step beside it.
  struct DrawFrames {
    int frames = -1;
    float step = 0;
    std::array<int, DRAW_POINTS> last{};
  };
  DrawFrames drawFrames_;
};

}  // namespace audio

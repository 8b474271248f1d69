// Effect kind 34 "Torvo IIz": the sample engine every voice chain starts with. It plays the
// voice's sample in one of five modes (segment sequence, two segments, one-shot with loop, key
// zones), adds noise, keeps a short output history for its resonance and ends the note itself at
// the sample's end, the zone's end or the end of an echo fade.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/random.h"

namespace audio {

namespace {
inline int SegIndex(int s) { return std::clamp(s, 0, 127); }
// The loop cross-fade reads the segment before the one the jump lands on, and ends where the
// jump goes on. A loop from frame 0 has no segment before it: its fade comes after the jump
// (Voice::LoopFadeIn), from the frames that would have followed the loop's end.
inline bool LoopFades(int loopStart) { return loopStart > 0; }
}  // namespace

// The first segment of a loop from frame 0 after its jump, at `inSegment` frames of `length`
// into it: the frames the loop's end would have gone on to fade into it, so the jump goes on
// from the frame before it as the sample would. Past the sample's end (a loop over all of
// it) the last frame holds.
void Voice::LoopFadeIn(double at, double inSegment, double length, double& l, double& r) {
  if (!engine.loopFading) return;
  if (!engine.loopOn || !engine.loopXOn || engine.loopStart != 0 || inSegment >= length) {
    engine.loopFading = false;
    return;
  }
  double lf, rf;
  view_.ReadFrameAt(std::min(at + engine.loopFadeShift, double(sampleLength - 1)), lf, rf);
  const double t = inSegment / length;
  l = LerpD(lf, l, t);
  r = LerpD(rf, r, t);
}

[[gnu::always_inline]] inline void Voice::TorvoTail(double x) {
  if (engine.echoFadeStep > 0) {
    engine.echoFadeGain = 1.0f - engine.echoFadeStep * float(elapsedTime - engine.echoFadeStart);
    if (elapsedTime > engine.echoFadeStart + engine.echoFadeLength || engine.echoFadeGain < 0.001f) {
      modulation.SilenceEnv1();
      playing = false;
    }
  }
  engine.prevSegPos = x;
  if (engine.noiseAmount > 0) {
    engine.noiseCounter += 1;
    if (float(engine.noiseCounter) >= engine.noisePeriod) {
      engine.noiseCounter = 0;
      engine.noiseAmount = TorvoNoiseVal();
      engine.noiseL = float(controls.Draw(-engine.noiseAmount, engine.noiseAmount));
      engine.noiseR = float(controls.Draw(-engine.noiseAmount, engine.noiseAmount));
    }
    accL = FadeAdd(accL, double(engine.noiseL) + sampleL, engine.echoFadeGain);
    accR = FadeAdd(accR, double(engine.noiseR) + sampleR, engine.echoFadeGain);
  } else {
    accL = FadeAdd(accL, sampleL, engine.echoFadeGain);
    accR = FadeAdd(accR, sampleR, engine.echoFadeGain);
  }
  engine.historyL[size_t(engine.historyPos)] = accL;
  engine.historyR[size_t(engine.historyPos)] = accR;
  engine.historyPos = (engine.historyPos + 1) & (HISTORY_CELLS - 1);
  if (engine.resonance > 0) {
    int j = mojo::Trunc(double(engine.historyPos) - 127.0 * engine.resonance);
    j = ((j % HISTORY_CELLS) + HISTORY_CELLS) % HISTORY_CELLS;
    double d = double(3.0f - float(engine.resonance));
    accL = (accL + delay.delayLineL[size_t(delay.delayPos)] + engine.historyL[size_t(j)]) / d;
    accR = (accR + delay.delayLineR[size_t(delay.delayPos)] + engine.historyR[size_t(j)]) / d;
  }
  accL *= engine.kind34Volume;
  accR *= engine.kind34Volume;
}

void Voice::TorvoStep() {
  if (playPos == 0.0 && engine.startSegment > 0) playPos += double(engine.startSegment) * segmentLength;
  if (tunedPos == 0.0 && engine.startSegment > 0) tunedPos += double(engine.startSegment) * segmentLength;
  bool loopOn = engine.loopOn;

  if (view_.busy) {
    accL = accR = 0;
    return;
  }

  double x = 0;
  double l = 0, r = 0;
  int mode = int(engine.torvoMode);
  stereoRead = view_.stereo;
  switch (mode) {
    case 0: {  // segment sequence
      int len = segmentLength;
      if (len <= 0) break;  // no valid read position: silence
      double L = len;
      x = FmodFast(playPos, L);
      if (x < engine.prevSegPos) {
        engine.loopFading = false;
        int si = SegIndex(engine.segment);
        engine.segmentCounter[size_t(si)] += 1;
        int c = engine.tableCount[size_t(si)];
        // A count of 0 ends the segment below at once, so the cross-fade step is not needed.
        if (c > 0) engine.segmentXfade += double(0.97f / float(c));
        if (engine.segmentCounter[size_t(si)] >= c) {
          engine.segmentCounter[size_t(si)] = 0;
          engine.segmentXfade = 0;
          engine.segment = std::clamp(engine.segment + 1, 0, 31);
          if (loopOn && engine.loopStart >= 0 && engine.segment > engine.loopEnd) {
            engine.loopFadeShift = double(engine.segment - engine.loopStart) * L;
            engine.loopFading = engine.loopStart == 0;
            engine.segment = engine.loopStart;
          }
        }
      }
      double la, ra, lb, rb;
      view_.ReadFrameAt(double(engine.segment) * L + x, la, ra);
      view_.ReadFrameAt(double(std::clamp(engine.segment + 1, 0, 127)) * L + x, lb, rb);
      l = LerpD(la, lb, engine.segmentXfade);
      r = LerpD(ra, rb, engine.segmentXfade);
      LoopFadeIn(double(engine.segment) * L + x, x, L, l, r);
      if (loopOn && engine.segment == engine.loopEnd && engine.loopXOn && LoopFades(engine.loopStart)) {
        double t = x / L;
        if (t > 0) {
          double lc, rc;
          view_.ReadFrameAt(double(mojo::Trunc(double(std::clamp(engine.loopStart - 1, 0, 127)) * L + x)), lc,
                            rc);
          l = LerpD(l, lc, t);
          r = LerpD(r, rc, t);
        }
      }
      float g = engine.volumeTable[size_t(SegIndex(engine.segment))];
      l = SegmentGain(l, g);
      r = SegmentGain(r, g);
      positionIndicator = float(engine.segment) / 127.0f;
      break;
    }
    case 1: {  // two segments
      int len = segmentLength;
      if (len <= 0) break;
      double L = len;
      x = FmodFast(playPos, L);
      double y = FmodFast(tunedPos, L);
      int before = engine.segment;
      if (x < engine.prevSegPos) {
        engine.segment = engine.loopStart;
        engine.segment2 = engine.loopEnd;
      }
      if (engine.segment < 0) engine.segment = 0;
      if (engine.segment2 < 0) engine.segment2 = 0;
      double la, ra, lb, rb;
      view_.ReadFrameAt(L * engine.segment + x, la, ra);
      if (engine.segment == before) {
        view_.ReadFrameAt(y + L * engine.segment2, lb, rb);
        l = LerpD(la, lb, engine.loopBlend);
        r = LerpD(ra, rb, engine.loopBlend);
      } else {
        view_.ReadFrameAt(y + L * engine.prevLoopStart, lb, rb);
        l = (la + lb) * 0.5;
        r = (ra + rb) * 0.5;
      }
      positionIndicator = float(engine.segment) / 127.0f;
      break;
    }
    case 3: {  // one-shot with loop
      if (sampleLength <= 0) break;
      float S = float(sampleLength) * (1.0f / 128.0f);
      bool jumped = false;
      double t = 0, C = 0;
      if (loopOn) {
        if (engine.loopStart >= 0 && playPos > double(engine.loopEnd) * S + S - 1) {
          const double landing = double(engine.loopStart) * S;
          engine.loopFadeShift = playPos - landing;
          engine.loopFading = engine.loopStart == 0;
          playPos = landing;
          jumped = true;
        }
        if (mojo::Trunc(playPos / S) == engine.loopEnd && engine.loopXOn && LoopFades(engine.loopStart)) {
          // The fade reads the loop segment's S frames that lead up to where the jump lands
          // (loopStart x S), so at its end it meets the frame the jump goes on from.
          double inSeg = std::fmod(playPos, double(S));
          C = double(std::clamp(engine.loopStart - 1, 0, 127)) * double(S) + inSeg;
          t = inSeg / S;
        }
      }
      x = FmodFast(playPos, double(sampleLength));
      view_.ReadFrameAt(x, l, r);
      if (t > 0) {
        double lc, rc;
        view_.ReadFrameAt(C, lc, rc);
        l = LerpD(l, lc, t);
        r = LerpD(r, rc, t);
      }
      LoopFadeIn(playPos, playPos, double(S), l, r);  // the landing is frame 0
      if (!jumped && x < engine.prevSegPos) ReleaseNote();
      double q = x / S;
      int cell = q >= 0 ? (q < 127 ? int(q) : 127) : 0;
      float g = engine.volumeTable[size_t(cell)];
      l = SegmentGain(l, g);
      r = SegmentGain(r, g);
      positionIndicator = float(x * invSampleLength_);
      break;
    }
    case 4: {  // key zones
      const int z = KeyZone();
      if (z < 0) break;
      x = KeyZoneFrame(z);
      if (x > double(subvoiceEnd[size_t(z)]) * KeyZoneUnit()) ReleaseNote();
      view_.ReadFrameAt(x, l, r);
      positionIndicator = float(x * invSampleLength_);
      break;
    }
    default:  // mode 2 reads no sample and sounds silent
      break;
  }
  sampleL = l;
  sampleR = r;
  TorvoTail(x);
}

void Voice::FxTorvo() { TorvoStep(); }

int Voice::KeyZone() const {
  const int z = (key >= 0 && key < 128) ? subvoiceRef[size_t(key)] : 0;
  return z > 14 || sampleLength <= 0 ? -1 : z;
}

}  // namespace audio

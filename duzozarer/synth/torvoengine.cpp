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
}  // namespace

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
      engine.noiseL = float(mojo::Rnd(-engine.noiseAmount, engine.noiseAmount));
      engine.noiseR = float(mojo::Rnd(-engine.noiseAmount, engine.noiseAmount));
    }
    accL += (double(engine.noiseL) + sampleL) * engine.echoFadeGain;
    accR += (double(engine.noiseR) + sampleR) * engine.echoFadeGain;
  } else {
    accL += sampleL * engine.echoFadeGain;
    accR += sampleR * engine.echoFadeGain;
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

[[gnu::always_inline]] inline void Voice::TorvoStep() {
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
        int si = SegIndex(engine.segment);
        engine.segmentCounter[size_t(si)] += 1;
        int c = engine.tableCount[size_t(si)];
        // A count of 0 ends the segment below at once, so the cross-fade step is not needed.
        if (c > 0) engine.segmentXfade += double(0.97f / float(c));
        if (engine.segmentCounter[size_t(si)] >= c) {
          engine.segmentCounter[size_t(si)] = 0;
          engine.segmentXfade = 0;
          engine.segment = std::clamp(engine.segment + 1, 0, 31);
          if (loopOn && engine.loopStart >= 0 && engine.segment > engine.loopEnd) engine.segment = engine.loopStart;
        }
      }
      double la, ra, lb, rb;
      view_.ReadFrameAt(double(engine.segment) * L + x, la, ra);
      view_.ReadFrameAt(double(std::clamp(engine.segment + 1, 0, 127)) * L + x, lb, rb);
      l = LerpD(la, lb, engine.segmentXfade);
      r = LerpD(ra, rb, engine.segmentXfade);
      if (loopOn && engine.segment == engine.loopEnd && engine.loopXOn) {
        double t = x / L;
        if (t > 0) {
          double lc, rc;
          view_.ReadFrameAt(double(mojo::Trunc(double(std::clamp(engine.loopStart - 1, 0, 127)) * L + x)), lc, rc);
          l = LerpD(l, lc, t);
          r = LerpD(r, rc, t);
        }
      }
      float g = engine.volumeTable[size_t(SegIndex(engine.segment))];
      l *= g;
      r *= g;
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
          playPos = double(engine.loopStart) * S;
          jumped = true;
        }
        if (mojo::Trunc(playPos / S) == engine.loopEnd && engine.loopXOn) {
          double inSeg = std::fmod(playPos, double(S));
          C = double(std::clamp(engine.loopStart - 1, 0, 127)) * segmentLength + inSeg;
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
      if (!jumped && x < engine.prevSegPos) ReleaseNote();
      double q = x / S;
      int cell = q >= 0 ? (q < 127 ? int(q) : 127) : 0;
      float g = engine.volumeTable[size_t(cell)];
      l *= g;
      r *= g;
      positionIndicator = float(x * invSampleLength_);
      break;
    }
    case 4: {  // key zones
      int z = (key >= 0 && key < 128) ? subvoiceRef[size_t(key)] : 0;
      if (z > 14 || sampleLength <= 0) break;
      float S = float(sampleLength) * (1.0f / 128.0f);
      x = double(subvoiceStart[size_t(z)]) * S + playPos;
      if (x > double(subvoiceEnd[size_t(z)]) * S) ReleaseNote();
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

namespace {

// What a run of plain frames reads: one-shot playing without loop, noise, fade or resonance,
// with one gain over all the segments.
struct PlainHead {
  const int16_t* data;  // the 16-bit frames
  double length;        // sampleLength
  double gain;          // the segments' gain
  double fade;          // the echo fade's gain (1 without a fade)
};

// Frames from i on while the play position does not wrap, each the engine's output before its
// volume as the full step forms it: 0 + value x gain x fade (so a -0 would come out +0; with
// both gains 1 that is the value itself, which is never -0). Returns the frame after the run;
// pos, tuned and prev follow the frames run.
template <bool STEREO, bool UNIT>
int PlainRun(const PlainHead& h, double* L, double* R, double* P, int i, int frames, double& position,
             double& tunedPosition, double& previous, double step, double tunedStep) {
  // On locals: the stores to L and R could alias the references otherwise.
  const int16_t* data = h.data;
  const double length = h.length, gain = h.gain, fade = h.fade;
  double pos = position, tuned = tunedPosition, prev = previous;
  auto frame = [&](double x) {  // 0 <= x < length
    size_t f = size_t(int64_t(x));  // as int(x): x is below the length
    double l, r;
    if (STEREO) {
      int16_t v[2];
      std::memcpy(v, data + 2 * f, 4);
      l = double(v[0]) * SAMPLE_SCALE;
      r = double(v[1]) * SAMPLE_SCALE;
    } else {
      int16_t v;
      std::memcpy(&v, data + f, 2);
      l = r = double(v) * SAMPLE_SCALE;
    }
    if (UNIT) {
      L[i] = l;
      R[i] = r;
    } else {
      double a = 0.0 + l * gain * fade;
      L[i] = a;
      R[i] = STEREO ? 0.0 + r * gain * fade : a;
    }
    prev = x;
    P[i] = pos;
    pos += step;
    tuned += tunedStep;
  };
  while (i < frames) {
    // From a position at or past a previous one that is not negative, and below the length,
    // the remainder is the position itself.
    if (prev >= 0.0 && i < frames && pos >= prev && pos < length) {
      frame(pos);
      ++i;
      // Stepping on by a step that is not negative the position stays at or past the one
      // before.
      if (step >= 0.0)
        for (; i < frames && pos < length; ++i) frame(pos);
      else
        for (; i < frames && pos >= prev && pos < length; ++i) frame(pos);
    }
    if (i >= frames) break;
    double x = FmodFast(pos, length);  // below the length, so within the sample
    if (x < prev) break;
    if (x >= 0.0) {
      frame(x);
    } else {
      L[i] = R[i] = UNIT ? 0.0 : 0.0 + 0.0 * gain * fade;  // a read outside the sample is 0
      prev = x;
      P[i] = pos;
      pos += step;
      tuned += tunedStep;
    }
    ++i;
  }
  position = pos;
  tunedPosition = tuned;
  previous = prev;
  return i;
}

// Whether every cell compares equal to the first.
bool AllLikeFirst(const std::array<float, 128>& table) {
#if defined(__SSE2__)
  const __m128 first = _mm_set1_ps(table[0]);
  __m128 same = _mm_cmpeq_ps(first, first);
  for (size_t k = 0; k < table.size(); k += 4) same = _mm_and_ps(same, _mm_cmpeq_ps(_mm_loadu_ps(&table[k]), first));
  return _mm_movemask_ps(same) == 0xF;
#else
  bool uniform = true;
  for (float g : table) uniform &= g == table[0];
  return uniform;
#endif
}

// Copies the last of `count` frames of a run into the history ring from cell `at` on (the
// ring holds the last HISTORY_CELLS of them).
void KeepHistory(std::array<double, HISTORY_CELLS>& ring, const double* run, int count, int at) {
  int keep = std::min(count, HISTORY_CELLS);
  int cell = (at + (count - keep)) & (HISTORY_CELLS - 1);
  const double* from = run + (count - keep);
  int first = std::min(keep, HISTORY_CELLS - cell);
  std::memcpy(ring.data() + cell, from, size_t(first) * sizeof(double));
  std::memcpy(ring.data(), from + first, size_t(keep - first) * sizeof(double));
}

}  // namespace

// The usual head of a chain, the sample engine alone, frame by frame into L and R.
// One-shot playing without loop, noise, fade or resonance (the common case) takes runs of
// plain frames with the same arithmetic; any frame that needs more goes through the full step.
int Voice::TorvoHead(double* L, double* R, uint8_t* stereo, double* P, int frames, double tunedStep) {
  const bool uniform = AllLikeFirst(engine.volumeTable);
  const bool plain = int(engine.torvoMode) == 3 && !engine.loopOn && !view_.busy && uniform && sampleLength > 0 &&
                     engine.startSegment <= 0 && engine.resonance <= 0;
  const uint8_t stereoByte = view_.stereo ? 1 : 0;
  const PlainHead head{view_.data, double(sampleLength), double(engine.volumeTable[0]), double(engine.echoFadeGain)};
  const double vol = engine.kind34Volume;
  // The runs work on local copies (the arrays could alias the members otherwise).
  double pos = playPos, tuned = tunedPos, prev = engine.prevSegPos;
  const double step = pitch;
  int ran = 0;
  bool lastPlain = false;
  const bool unit = head.gain == 1.0 && head.fade == 1.0;
  auto run = view_.stereo ? (unit ? &PlainRun<true, true> : &PlainRun<true, false>)
                          : (unit ? &PlainRun<false, true> : &PlainRun<false, false>);
  // The engine's last sample values after a run: the last frame's, read again.
  auto lastRead = [&] {
    double l, r;
    view_.ReadFrameAt(prev, l, r);
    sampleL = l * head.gain;
    sampleR = r * head.gain;
    stereoRead = view_.stereo;
  };
  for (int i = 0; i < frames;) {
    if (!playing) {
      L[i] = R[i] = 0;
      pos += step;
      tuned += tunedStep;
      ++i;
      continue;
    }
    if (plain && head.data && engine.noiseAmount <= 0 && engine.echoFadeStep <= 0) {
      // Nothing in a run can change these conditions; only a wrap of the position ends it.
      int from = i;
      i = run(head, L, R, P, i, frames, pos, tuned, prev, step, tunedStep);
      if (i > from) {
        // The history keeps the last 128 frames before the volume; then the volume.
        int hist = engine.historyPos;
        KeepHistory(engine.historyL, L + from, i - from, hist);
        KeepHistory(engine.historyR, R + from, i - from, hist);
        engine.historyPos = (hist + (i - from)) & (HISTORY_CELLS - 1);
        if (vol != 1.0) {  // x 1 gives every value back as it is
          ScaleBy(L + from, i - from, vol);
          ScaleBy(R + from, i - from, vol);
        }
        std::memset(stereo + from, stereoByte, size_t(i - from));
        lastPlain = true;
        ran = i;
      }
      if (i >= frames) break;
    }
    // The full step for this frame.
    playPos = pos;
    tunedPos = tuned;
    engine.prevSegPos = prev;
    if (lastPlain) lastRead();
    frameCounter = i;
    accL = accR = 0;
    TorvoStep();
    L[i] = accL;
    R[i] = accR;
    stereo[i] = stereoRead ? 1 : 0;
    P[i] = playPos;
    pos = playPos;
    tuned = tunedPos;
    prev = engine.prevSegPos;
    lastPlain = false;
    ran = i + 1;
    pos += step;
    tuned += tunedStep;
    ++i;
  }
  playPos = pos;
  tunedPos = tuned;
  engine.prevSegPos = prev;
  if (lastPlain) {
    lastRead();
    positionIndicator = float(prev * invSampleLength_);
    accL = L[ran - 1];
    accR = R[ran - 1];
  }
  return ran;
}

}  // namespace audio

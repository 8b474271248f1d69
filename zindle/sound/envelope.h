// What shapes a bank voice over time: Envelope, an attack-decay-sustain-release machine on
// the millisecond clock, and the 100-point curves FGraph (0..1, volume) and MGraph (-1..1
// with a scale, pitch or pan) that a voice reads by the time since its note began.
#pragma once
#include <array>
#include <functional>

namespace mojo {
class Canvas;
}

namespace Tonequirk {

class Envelope {
 public:
  static constexpr int ATTACK = 0, DECAY = 1, SUSTAIN = 2, RELEASE = 3, FINISHED = 4;
  // A sustain time of this or more holds until EnvelopeOff.
  static constexpr int SUSTAIN_HOLD = 1500;

  Envelope() = default;

  std::function<void()> Finished;
  float Level = 0;
  int StartTime = 0;
  int Elapsed = 0;
  int Stage = 0;
  int attackLength = 0;
  int decayLength = 0;
  float sustainLevel = 0;  // a fraction; the setter and getter speak per mille
  int sustainLength = 0;
  int releaseLength = 0;

  void AttackLength(int ms) { attackLength = ms; }
  int AttackLength() const { return attackLength; }
  void DecayLength(int ms) { decayLength = ms; }
  int DecayLength() const { return decayLength; }
  void SustainLength(int ms) { sustainLength = ms; }
  int SustainLength() const { return sustainLength; }
  void ReleaseLength(int ms) { releaseLength = ms; }
  int ReleaseLength() const { return releaseLength; }
  void SustainLevel(float perMille) { sustainLevel = perMille / 1000.0f; }
  float SustainLevel() const { return sustainLevel * 1000.0f; }
  void EnvelopeMode(int stage) { Stage = stage; }
  void EnvelopeOn();
  void EnvelopeOff();
  // Advances to clock time now (ms) and gives the level to apply.
  float Update(int now);
  void DrawEnvelope(mojo::Canvas& canvas, int x, int y, float w, float h) const;
};

// What both curves share: 100 points read over `length` ms, and whether they were drawn on.
class Graph {
 public:
  static constexpr int POINTS = 100;

  std::array<float, POINTS> Points{};
  int length = 250;
  bool used = false;

  void Used(bool flag) { used = flag; }
  bool Used() const { return used; }
  void Length(int ms);
  int Length() const { return length; }
};

class FGraph : public Graph {
 public:
  FGraph() = default;
  explicit FGraph(float value);

  void Reset(int preset);
  void DrawGraph(mojo::Canvas& canvas, int x, int y, float w, float h) const;
};

class MGraph : public Graph {
 public:
  MGraph() = default;
  explicit MGraph(float value);

  float scale = 0.01f;

  void Reset(int preset);
  void Scale(float s);
  float Scale() const { return scale; }
  void DrawGraph(mojo::Canvas& canvas, int x, int y, float w, float h) const;
};

}  // namespace Tonequirk

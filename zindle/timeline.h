// Timelines: elapsed milliseconds of the platform clock turned into a value on one of 23
// named curves, sampled into a 101-entry table. A timeline runs forward or backward, may
// carry trigger marks in its table, and draws itself as a small graph. A TimelineManager
// holds up to 64 of them and updates the running ones.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/maths.h"
#include "platform/types.h"

namespace mojo {
class Canvas;
}

namespace zindle {

// Curve kinds; several names share a value.
constexpr int TIMELINE_CURRENT = 0;
constexpr int TIMELINE_MIN = 1;
constexpr int TIMELINE_MID = 2;
constexpr int TIMELINE_MAX = 3;
constexpr int TIMELINE_RAMPUP = 4, TIMELINE_IN = 4, TIMELINE_FADEIN = 4;
constexpr int TIMELINE_RAMPDOWN = 5, TIMELINE_OUT = 5, TIMELINE_FADEOUT = 5;
constexpr int TIMELINE_EASEIN = 6;
constexpr int TIMELINE_EASEOUT = 7;
constexpr int TIMELINE_RAMPUPDOWN = 8, TIMELINE_INOUT = 8;
constexpr int TIMELINE_EASEINOUT = 9;
constexpr int TIMELINE_JUMPUP = 10;
constexpr int TIMELINE_JUMPDOWN = 11;
constexpr int TIMELINE_JUMPUPDOWN = 12;
constexpr int TIMELINE_FALLDOWN = 13;
constexpr int TIMELINE_FALLUP = 14;
constexpr int TIMELINE_FALLDOWNUP = 15;
constexpr int TIMELINE_TRIGGERRESET = 16;
constexpr int TIMELINE_HALTRAMPUP = 17, TIMELINE_HALTIN = 17;
constexpr int TIMELINE_HALTRAMPDOWN = 18, TIMELINE_HALTOUT = 18;
constexpr int TIMELINE_RAMPUPHALT = 19, TIMELINE_INHALT = 19;
constexpr int TIMELINE_RAMPDOWNHALT = 20, TIMELINE_OUTHALT = 20;
constexpr int TIMELINE_COS = 21;
constexpr int TIMELINE_SIN = 22;

extern const float Pi_2;  // 2π as a Float

// The curve of a kind at position (clamped to 0..1); kind 0 gives current, unknown kinds 0.
float GetTimelineOutput(int kind, float position, float current);

class Timeline {
 public:
  static constexpr int TABLE_SIZE = 101;

  // A kind below 0 leaves the table at zeros. A length of 0 or less makes a timeline that
  // finishes at its first update.
  Timeline(const std::string& name = "", bool start = false,
           const mojo::Color& color = mojo::Color(0, 0, 0, 0), int kind = 0, int length = 3000);

  void CreateKind(int kind);
  void Start(int kind = -1);
  void Trigger(int length = 0);
  void TriggerRev(int length = 0);
  void TriggerOffset(float offset, int length = 0);
  // The value for the clock reading now (milliseconds, compared unsigned); 0 when stopped.
  float Update(uint32_t now);
  void Stop();
  void Cancel();
  void Reset();
  void Length(int ms);
  int Length() const { return TimeLength; }
  void SetMinMax(float a, float b);
  void SetStartState(float v) { StartState = v; }
  void SetEndState(float v) { EndState = v; }
  // A mark (its value mark, 1 for 0 or less) over the entries around the place; OnTrigger
  // fires once each pass as the run reaches it, whatever the update pace, with Current
  // holding the mark's value. CreateKind removes the marks.
  void SetTriggerAtPercent(int mark, int percent);
  void SetTrigger(int mark, int ms);

  float Value() const { return Current * Range + Min; }
  float OutputRev() const { return 1.0f - Current; }
  float CurrentRev() const { return 1.0f - Current; }
  int Position() const { return mojo::Trunc(Progress * 100.0f); }
  float GetOutput(float position) const { return GetTimelineOutput(Kind, position, Current); }

  // This table becomes the shorter curve laid over the start of the longer one, summed
  // and clamped to 0..1. Kind, length and state stay.
  void Merge(const Timeline& a, const Timeline& b);

  void Draw(mojo::Canvas& canvas, const mojo::Color& color, float x, float y, float w, float h) const;
  void DrawBG(mojo::Canvas& canvas, float x, float y, float w, float h) const;
  void DrawFG(mojo::Canvas& canvas, const mojo::Color& color, float x, float y, float w, float h) const;

  std::function<void()> OnStart = [] {};
  std::function<void()> OnFinished = [] {};
  std::function<void()> OnTrigger = [] {};
  int TimeLength = 3000;
  uint32_t StartTime = 0, EndTime = 0;
  bool Running = false;
  bool Forward = true;
  bool HasTriggers = false;
  float TablePos = 0;
  float Min = 0, Max = 1, Range = 1;
  float Current = 0;
  float Previous = 0;
  float EndState = 0;
  float StartState = 0;
  std::string Name;
  mojo::Color TimelineColor{0, 0, 0, 0};
  int Kind = 0;
  std::array<float, TABLE_SIZE> Table{};
  // The trigger marks by the entries that begin and end each (its value there, 0 for none):
  // a run forward fires a mark on reaching its first entry, a run back on reaching its last.
  std::array<float, TABLE_SIZE> MarkFirst{}, MarkLast{};
  float StepMs = 30;
  float Progress = -1;

 private:
  void SetLength(int length);
  // passEnd: the entry the run ends at, where the marks not yet reached fire.
  void Begin(uint32_t now, uint32_t end, float tablePos, bool forward, int passEnd);
  void PlaceMark(int mark, float p);
  // Fires the marks between the entry reached last and `reached`, each once a pass.
  void PassMarks(int reached);
  void Fire(float mark);
  int passed_ = -1;  // the entry this pass has reached (forward: below the table at the start)
  int passEnd_ = 0;
};

class TimelineManager {
 public:
  static constexpr int MAX_TIMELINES = 64;

  TimelineManager() = default;
  // A new timeline in the next slot, coloured Steel; null (and nothing added) when all
  // 64 slots are taken. The manager keeps ownership.
  Timeline* Add(const std::string& name, int kind, int length, bool start);
  void Update(uint32_t now);

  int LastIndex = -1;
  std::array<std::unique_ptr<Timeline>, MAX_TIMELINES> Items;
};

}  // namespace zindle

/*
 * Plays precomputed curves against a millisecond clock. Start and the Trigger methods set up a run
 * through Begin, and Update turns the time since StartTime into a table entry, whose value it
 * stores in Current and returns. Trigger marks overwrite table entries and are also listed by
 * their first and last entry, so a slow update that jumps over a mark still fires it. The
 * callbacks run synchronously inside these calls, which is why the order of state changes around
 * them matters.
 */
#include "zindle/timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/maths.h"
#include "platform/strings.h"

namespace zindle {

const float Pi_2 = float(mojo::TwoPi);

float GetTimelineOutput(int kind, float position, float current) {
  const double pi = mojo::Pi;
  float x = mojo::Clamp(position, 0.0f, 1.0f);
  switch (kind) {
    case TIMELINE_CURRENT: return current;
    case TIMELINE_MIN:
    case TIMELINE_MID: return 0;
    case TIMELINE_MAX: return 1;
    case TIMELINE_RAMPUP: return x;
    case TIMELINE_RAMPDOWN: return 1.0f - x;
    // The sine runs from -pi/2 to pi/2 and is scaled to 0..1, flat at both ends: x = 0.25 gives
    // about 0.146.
    case TIMELINE_EASEIN: return float(0.5 + 0.5 * std::sin((x - 0.5f) * pi));
    case TIMELINE_EASEOUT: return float(0.5 - 0.5 * std::sin((x - 0.5f) * pi));
    case TIMELINE_RAMPUPDOWN: return x < 0.5f ? 2.0f * x : 2.0f - 2.0f * x;
    case TIMELINE_EASEINOUT: return float(0.5 + 0.5 * std::sin((2.0f * x - 0.5f) * pi));
    case TIMELINE_JUMPUP: return float(std::sin(0.5f * x * pi));
    case TIMELINE_JUMPDOWN: return float(std::cos(0.5f * x * pi));
    case TIMELINE_JUMPUPDOWN: return float(std::sin(x * pi));
    // The shifts choose which part of the sine is used: here it goes from sin(pi) = 0 to
    // sin(3pi/2) = -1, so the result falls from 1 to 0.
    case TIMELINE_FALLDOWN: return float(1.0 + std::sin((x + 2.0f) * 0.5f * pi));
    case TIMELINE_FALLUP: return float(1.0 + std::sin((x + 3.0f) * 0.5f * pi));
    case TIMELINE_FALLDOWNUP: return float(1.0 + std::sin((x + 1.0f) * pi));
    case TIMELINE_TRIGGERRESET: return 0;
    case TIMELINE_HALTRAMPUP: return x <= 0.5f ? 0.0f : 2.0f * (x - 0.5f);
    case TIMELINE_HALTRAMPDOWN: return x <= 0.5f ? 1.0f : 1.0f - 2.0f * (x - 0.5f);
    case TIMELINE_RAMPUPHALT: return x < 0.5f ? 2.0f * x : 1.0f;
    case TIMELINE_RAMPDOWNHALT: return x < 0.5f ? 1.0f - 2.0f * x : 0.0f;
    // This curve and the next one swing between 1 and -1, so table values are not confined to
    // 0..1.
    case TIMELINE_COS: return float(std::cos(double(x * float(pi))));
    case TIMELINE_SIN: return float(std::sin(double(x * Pi_2)));
    default: return 0;
  }
}

namespace {
uint32_t Now() { return uint32_t(mojo::Millisecs()); }
}  // namespace

Timeline::Timeline(const std::string& name, bool start, const mojo::Color& color, int kind, int length)
    : StartTime(Now()), Name(name), TimelineColor(color) {
  // The length comes first because Start works out EndTime from it.
  SetLength(length);
  if (kind >= 0) CreateKind(kind);
  // OnStart still holds its empty default here, so a handler assigned after construction does not
  // see this start.
  if (start) Start(-1);
}

void Timeline::SetLength(int length) {
  // EndTime stays as it was: a run in progress keeps its end but takes its position from the new
  // length.
  TimeLength = length;
  StepMs = float(length) / 100.0f;
}

void Timeline::Length(int ms) { SetLength(ms); }

void Timeline::CreateKind(int kind) {
  Kind = kind;
  // Current is passed as 0, so kind 0 fills the table with zeros.
  for (int i = 0; i < TABLE_SIZE; ++i) Table[i] = GetTimelineOutput(kind, float(i) / 100.0f, 0);
  MarkFirst.fill(0);
  MarkLast.fill(0);
  Current = Table[0];
}

void Timeline::Begin(uint32_t now, uint32_t end, float tablePos, bool forward, int passEnd) {
  TablePos = tablePos;
  Forward = forward;
  // One entry outside the table on the side the run comes from, so that a mark on the very first
  // entry still counts as newly reached.
  passed_ = forward ? -1 : TABLE_SIZE;
  passEnd_ = passEnd;
  StartTime = now;
  EndTime = end;
  // The handler sees the new times, but Running is set after it, so a Stop made inside it does not
  // prevent the run.
  if (OnStart) OnStart();
  Running = true;
}

void Timeline::Start(int kind) {
  if (kind >= 0) CreateKind(kind);
  Current = 0;
  uint32_t now = Now();
  Begin(now, now + uint32_t(TimeLength), 0, true, TABLE_SIZE - 1);
}

void Timeline::Trigger(int length) {
  if (length > 0) SetLength(length);
  Start(-1);
}

void Timeline::TriggerRev(int length) {
  if (length > 0) SetLength(length);
  uint32_t now = Now();
  Begin(now, now + uint32_t(TimeLength), 0.999f, false, 0);
}

// The run starts at entry 0 and the offset sets where it ends: 0.5 of 3000 ms ends after 1500 ms
// at entry 50.
void Timeline::TriggerOffset(float offset, int length) {
  if (length > 0) SetLength(length);
  uint32_t now = Now();
  // The run's own length in single precision, added to the clock exactly: a Float sum
  // would round the end time once the clock passes 2^24 ms.
  float span = float(TimeLength) * offset;
  constexpr float lim = 2147483520.0f;  // the largest Float below 2^31
  int spanMs = std::isnan(span) ? 0 : int(mojo::Clamp(span, -lim, lim));
  // The run reaches the table only as far as the offset.
  const float reach = 100.0f * offset;
  // For a negative or NaN offset this stays -1, equal to the starting passed_, so the finishing
  // update fires no marks.
  int last = -1;
  if (reach >= 100.0f) last = TABLE_SIZE - 1;
  else if (reach >= 0) last = int(reach);
  Begin(now, now + uint32_t(spanMs), reach, true, last);
}

void Timeline::PassMarks(int reached) {
  // Each mark fires once a pass, when the run first reaches one of its entries: going
  // forward its first entry, going back its last, however far one update moves.
  if (!HasTriggers) return;
  if (Forward) {
    // A mark over entries 49 to 51 fires at 49 when an update jumps from 40 to 60; a backward run
    // fires it at 51.
    for (int i = passed_ + 1; i <= reached && i < TABLE_SIZE; ++i) Fire(MarkFirst[size_t(i)]);
    // Never moves back within a pass, so a smaller position cannot make a mark fire again.
    passed_ = std::max(passed_, reached);
  } else {
    for (int i = passed_ - 1; i >= reached && i >= 0; --i) Fire(MarkLast[size_t(i)]);
    passed_ = std::min(passed_, reached);
  }
}

void Timeline::Fire(float mark) {
  if (!(mark > 0)) return;
  // The callback reads the mark's value in Current, as it would on the mark's entries.
  Current = mark;
  if (OnTrigger) OnTrigger();
}

float Timeline::Update(uint32_t now) {
  if (!Running) return 0;
  // The comparison is strict, so an update exactly at EndTime still reads the table. The length
  // test also keeps the divisions below from dividing by zero.
  if (now > EndTime || TimeLength <= 0) {
    // The marks the updates did not reach before the end still fire, in order.
    if (TimeLength > 0) PassMarks(passEnd_);
    // Cleared before OnFinished, so a handler that triggers the timeline again leaves it running.
    Running = false;
    Current = Forward ? EndState : 0.0f;
    Progress = -1;
    if (OnFinished) OnFinished();
    return Current;
  }
  uint32_t elapsed = now - StartTime;
  float fraction = float(elapsed) / float(TimeLength);
  // The position from the length itself, not from StepMs, whose rounding would put the end
  // of the run past entry 100.
  float steps = float(double(elapsed) * 100.0 / double(TimeLength));
  if (Forward) {
    Progress = fraction;
    TablePos = steps;
    // Reached when EndTime lies beyond the table, as with an offset of 1.5 or a length shortened
    // during the run. Current keeps its last value meanwhile.
    if (!(TablePos <= 100.0f)) return 1.0f;
    const int i = int(TablePos);
    // The value is read, and Previous saved, before the marks fire: Fire overwrites Current, and a
    // handler may rebuild the table.
    const float v = Table[size_t(i)];
    Previous = Current;
    PassMarks(i);
    Current = v;
    return v;
  }
  Progress = 1.0f - fraction;
  // Backward runs start from entry 100: 750 ms into 3000 ms gives 100 - 25 = 75.
  TablePos = 100.0f - steps;
  if (!(TablePos >= 0.0f)) return 0;
  const int i = int(TablePos);
  const float v = Table[size_t(i)];
  PassMarks(i);
  Current = v;
  return v;
}

// Calls OnFinished even when nothing was running. Progress is kept, so Draw goes on showing the
// line where the run stopped; Reset, by contrast, calls no handler.
void Timeline::Stop() {
  Running = false;
  if (OnFinished) OnFinished();
}

void Timeline::Cancel() { Stop(); }

void Timeline::Reset() {
  TablePos = 0;
  Forward = true;
  passed_ = -1;
  Current = Table[0];
  Running = false;
}

void Timeline::SetMinMax(float a, float b) {
  // Ordering the pair keeps Range from going negative. SetMinMax(10, 2) gives Min 2 and Range 8,
  // so Value is 4 at Current 0.25.
  Min = a < b ? a : b;
  Max = a < b ? b : a;
  Range = Max - Min;
}

void Timeline::PlaceMark(int mark, float p) {
  float value = float(mark <= 0 ? 1 : mark);
  Current = 0;
  const int at = int(p);
  // A mark covers the entry on either side of its place, cut off at the table's ends: 50 covers 49
  // to 51, 0 covers 0 and 1, 100 covers 99 and 100.
  const int first = p - 1.0f > -1.0f ? int(p - 1.0f) : at;
  const int last = p + 1.0f < 101.0f ? int(p + 1.0f) : at;
  for (int i = first; i <= last; ++i) Table[size_t(i)] = value;
  // One value is held per entry, so of two marks that share a first entry, such as those at 0 and
  // 1 percent, a forward run fires the one placed later.
  MarkFirst[size_t(first)] = value;
  MarkLast[size_t(last)] = value;
  HasTriggers = true;
}

void Timeline::SetTriggerAtPercent(int mark, int percent) {
  PlaceMark(mark, float(mojo::Clamp(percent, 0, 100)));
}

void Timeline::SetTrigger(int mark, int ms) {
  // Without a length there is no time scale: the mark goes to the start.
  float p = TimeLength > 0 ? float(ms) * (1.0f / float(TimeLength)) * 100.0f : 0.0f;
  if (std::isnan(p)) p = 0;
  PlaceMark(mark, mojo::Clamp(p, 0.0f, 100.0f));
}

void Timeline::Merge(const Timeline& a, const Timeline& b) {
  int la = a.Length(), lb = b.Length();
  mojo::Print(mojo::Str(la) + " " + mojo::Str(lb));
  auto overlay = [this](const Timeline& longer, const Timeline& shorter, int ratioInt, bool shorterIsA) {
    float ratio = float(ratioInt);
    // The whole-number ratio squeezes the shorter curve into the front of the table: lengths 1000
    // and 3500 give 3, so entries 0 to 33 receive the shorter curve's entries 0, 3, 6 up to 99.
    for (int k = 0; float(k) <= 100.0f / ratio && k < TABLE_SIZE; ++k) {
      int j = int(float(k) * ratio);
      if (j >= TABLE_SIZE) break;
      float sum = shorterIsA ? shorter.Table[j] + longer.Table[k] : longer.Table[k] + shorter.Table[j];
      Table[k] = mojo::Clamp(sum, 0.0f, 1.0f);
    }
  };
  if (lb > la) {
    // Just the table is taken over; marks listed in a or b do not fire from this timeline.
    Table = b.Table;
    if (la <= 0) return;  // no time scale for the shorter curve
    overlay(b, a, lb / la, true);
  } else {
    Table = a.Table;
    if (la == lb || lb <= 0) return;
    overlay(a, b, la / lb, false);
  }
}

void Timeline::DrawBG(mojo::Canvas& canvas, float x, float y, float w, float h) const {
  canvas.Alpha(1);
  canvas.Color(mojo::Color::UIDarkGrey);
  canvas.DrawRect(x, y, w, h);
  canvas.Color(TimelineColor);
  canvas.DrawRect(x, y + h - 5, w, 5);
  canvas.Color(mojo::Color::UICharcoal);
  canvas.DrawFrame(x, y, w, h);
  canvas.Color(mojo::Color::Grey);
  canvas.Alpha(0.5f);
  canvas.DrawText(Name, x + 3, y);
  canvas.DrawLine(x + 1, y + 1, x + w - 1, y + 1);
  canvas.DrawLine(x + 1, y + 1, x + 1, y + h - 1);
  canvas.Alpha(0.25f);
  canvas.DrawLine(x + 1, y + h / 2, x + w - 1, y + h / 2);
  canvas.Alpha(1);
}

void Timeline::DrawFG(mojo::Canvas& canvas, const mojo::Color& color, float x, float y, float w,
                      float h) const {
  static constexpr int kSamples[16] = {0, 1, 6, 13, 19, 26, 33, 39, 46, 53, 59, 66, 73, 79, 86, 93};
  canvas.Color(color);
  float hh = h - 8;
  // Value 0 sits at y + h - 6, just above the coloured strip, and value 1 at y + 2.
  float base = y + hh + 2;
  float step = (w - 2) / 15;
  float px = x + 1, py = base - Table[kSamples[0]] * hh;
  for (int k = 1; k < 16; ++k) {
    float nx = x + 1 + float(k) * step, ny = base - Table[kSamples[k]] * hh;
    canvas.DrawLine(px, py, nx, ny);
    px = nx;
    py = ny;
  }
}

void Timeline::Draw(mojo::Canvas& canvas, const mojo::Color& color, float x, float y, float w,
                    float h) const {
  DrawBG(canvas, x, y, w, h);
  DrawFG(canvas, color, x, y, w, h);
  // Progress is -1 before the first update and after a run has finished, which hides the position
  // line.
  if (Progress >= 0) {
    canvas.Color(mojo::Color::Yellow);
    canvas.DrawRect(x + w * Progress, y, 2, h);
  }
}

Timeline* TimelineManager::Add(const std::string& name, int kind, int length, bool start) {
  if (LastIndex + 1 >= MAX_TIMELINES) return nullptr;
  ++LastIndex;
  // Each timeline has its own allocation, so the returned pointer stays good as more are added.
  Items[LastIndex] = std::make_unique<Timeline>(name, start, mojo::Color::Steel, kind, length);
  return Items[LastIndex].get();
}

void TimelineManager::Update(uint32_t now) {
  // LastIndex is read again on each step, so a timeline added by a callback is visited in the same
  // pass.
  for (int i = 0; i <= LastIndex; ++i)
    if (Items[i] && Items[i]->Running) Items[i]->Update(now);
}

}  // namespace zindle

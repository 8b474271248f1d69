/*
 * Turns the time since a note began into a level, and holds and draws the curves that can shape a
 * voice. EnvelopeOn stamps StartTime, repeated calls to Update then carry the envelope through its
 * stages, and EnvelopeOff cuts over to the release from wherever it stands. The two graphs fill
 * their points from a flat value or a preset, and their used flag decides whether the drawing
 * still invites the user to draw.
 */
#include "zindle/sound/envelope.h"

#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/maths.h"

namespace Tonequirk {

// --- Envelope -------------------------------------------------------------------------

void Envelope::EnvelopeOn() {
  StartTime = mojo::Millisecs();
  Level = 0;
  Elapsed = 0;
  Stage = ATTACK;
}

void Envelope::EnvelopeOff() {
  // A second call during the release would restart its clock, so it is ignored.
  if (Stage > SUSTAIN) return;
  StartTime = mojo::Millisecs();
  Stage = RELEASE;
}

// Moves on by one stage at most per call, however late the call comes. Attack, decay and sustain
// are all timed from the note's start, so the later two subtract the lengths before them; the
// release has a StartTime of its own.
float Envelope::Update(int now) {
  if (Stage >= FINISHED) return 0.0f;
  // Wide enough for any lengths taken from the time since the stage began.
  int64_t elapsed = mojo::MillisSince(now, StartTime);
  float level = Level;
  switch (Stage) {
    case ATTACK:
      Elapsed = int(elapsed);
      // A length of 0 fails this test at once, so the division below is not reached with it.
      if (elapsed < attackLength) {
        Level = float(elapsed) / float(attackLength);
        return Level;
      }
      Level = 1.0f;
      Stage = DECAY;
      return 1.0f;
    case DECAY:
      elapsed -= attackLength;
      Elapsed = mojo::SaturateInt(elapsed);
      if (elapsed < decayLength) {
        // Closes part of the gap left by the call before, so the curve depends on how often Update
        // runs, and the value returned is the one before this step. From 1.0 towards 0.5 over 100
        // ms, a call at 50 stores 0.75 and returns 1.0; one at 60 stores 0.6 and returns 0.75.
        Level = level - (level - sustainLevel) * float(elapsed) / float(decayLength);
        return level;
      }
      Level = sustainLevel;
      Stage = SUSTAIN;
      return sustainLevel;
    case SUSTAIN:
      elapsed -= int64_t(attackLength) + decayLength;
      Elapsed = mojo::SaturateInt(elapsed);
      if (elapsed > sustainLength && sustainLength < SUSTAIN_HOLD) {
        // The release counts from the time being updated to, not from the wall clock.
        StartTime = now;
        Stage = RELEASE;
      }
      return level;
    default:  // release
      Elapsed = int(elapsed);
      // Level is left alone during the release, since each call scales it afresh: from 0.8 over
      // 200 ms, 50 ms in gives 0.6.
      if (elapsed < releaseLength) return level * (1.0f - float(elapsed) / float(releaseLength));
      // The stage is set before the callback runs, so a callback that calls EnvelopeOn keeps its
      // new note.
      Stage = FINISHED;
      if (Finished) Finished();
      return 0.0f;  // the release has ended: silent, not the level it started from
  }
}

void Envelope::DrawEnvelope(mojo::Canvas& canvas, int x, int y, float w, float h) const {
  float fx = float(x), fy = float(y);
  canvas.Color(mojo::Color::Black);
  canvas.DrawRect(fx, fy, w, h);
  float u = w / 5.0f, v = 0.5f * u;
  // Times are scaled by 10 / w. In a box 100 wide, an attack of 100 ms ends at 12, a decay of 200
  // at 32 and a release of 300 at 82; the 18 left over widen the sustain.
  float aX = (float(attackLength) + u) / v;
  float dX = aX + float(decayLength) / v;
  float sEnd = dX + u;
  float rX = sEnd + float(releaseLength) / v;
  float extra = w - rX;
  if (extra > 0) sEnd += extra, rX += extra;
  float sY = h - sustainLevel * h;
  // Shortens the sustain line in proportion to its time: 1350 ms keeps it whole, 675 halves it,
  // and 0 leaves none. The release moves left with it.
  float cut = (1350.0f - float(sustainLength)) * (sEnd - dX) / 1350.0f;
  sEnd -= cut;
  rX -= cut;
  canvas.Color(mojo::Color::Red);
  canvas.DrawLine(fx, fy + h, fx + aX, fy);
  canvas.Color(mojo::Color::Cyan);
  canvas.DrawLine(fx + aX, fy, fx + dX, fy + sY);
  canvas.Color(mojo::Color::Yellow);
  canvas.DrawLine(fx + dX, fy + sY, fx + sEnd, fy + sY);
  canvas.Color(mojo::Color::Magenta);
  canvas.DrawLine(fx + sEnd, fy + sY, fx + rX, fy + h);
  canvas.Color(mojo::Color::White);
  const float handles[5][2] = {{0, h}, {aX, 0}, {dX, sY}, {sEnd, sY}, {rX, h}};
  for (const auto& p : handles) canvas.DrawRect(fx + p[0] - 2, fy + p[1] - 2, 4, 4);
}

// --- graphs ---------------------------------------------------------------------------

namespace {

void DrawInvite(mojo::Canvas& canvas, float x, float y, bool used) {
  // Set even when no text is drawn, because MGraph::DrawGraph draws its middle line in this
  // colour.
  canvas.Color(mojo::Color::DarkGrey);  // itself, not a role
  if (!used) canvas.DrawText("Draw On Me", x + 10, y + 5);
}

}  // namespace

void Graph::Length(int ms) { length = std::clamp(ms, 1, 10000); }

FGraph::FGraph(float value) { Points.fill(std::clamp(value, 0.0f, 1.0f)); }

void FGraph::Reset(int preset) {
  for (int k = 0; k < POINTS; ++k) {
    float& p = Points[size_t(k)];
    switch (preset) {
      case 0: p = 1.0f; break;
      case 1: p = 0.5f; break;
      case 2: p = 0.0f; break;
      case 3: p = float(k / 100.0); break;
      case 4: p = float(1.0 - k / 100.0); break;
      // An unknown preset returns at the first point, with nothing changed.
      default: return;
    }
  }
  // The flat full curve counts as not drawn on; the other presets leave the flag as it was.
  if (preset == 0) used = false;
}

void FGraph::DrawGraph(mojo::Canvas& canvas, int x, int y, float w, float h) const {
  float fx = float(x), fy = float(y);
  canvas.Color(mojo::Color::Black);
  canvas.DrawRect(fx, fy, w, h);
  DrawInvite(canvas, fx, fy, used);
  // 100 points make 99 segments. The bottom is one pixel up, so a value of 0 is still drawn inside
  // the box.
  float dx = w / 99.0f, dy = h / 99.0f, bottom = fy + h - 1;
  for (int i = 10; i <= 90; i += 10)
    for (int j = 10; j <= 90; j += 10) canvas.DrawPoint(fx + float(i) * dx, fy + float(j) * dy);
  canvas.Color(mojo::Color::Lime);
  for (int k = 1; k < POINTS; ++k)
    canvas.DrawLine(fx + float(k - 1) * dx, bottom - Points[size_t(k - 1)] * h, fx + float(k) * dx,
                    bottom - Points[size_t(k)] * h);
}

MGraph::MGraph(float value) { Points.fill(std::clamp(value, -1.0f, 1.0f)); }

void MGraph::Reset(int preset) {
  for (int k = 0; k < POINTS; ++k) {
    float& p = Points[size_t(k)];
    switch (preset) {
      case 0: p = 1.0f; break;
      case 1: p = 0.0f; break;
      case 2: p = -1.0f; break;
      case 3: p = float(-1.0 + 0.02 * k); break;
      case 4: p = float(1.0 - 0.02 * k); break;
      default: return;
    }
  }
  // Here the neutral curve is the flat 0 of preset 1, not preset 0.
  if (preset == 1) used = false;
}

void MGraph::Scale(float s) { scale = std::clamp(s, 0.01f, 1.0f); }

void MGraph::DrawGraph(mojo::Canvas& canvas, int x, int y, float w, float h) const {
  float fx = float(x), fy = float(y);
  canvas.Color(mojo::Color::Black);
  canvas.DrawRect(fx, fy, w, h);
  // Half the height stands for 1.0, so +1 reaches the top and -1 the bottom. The scale does not
  // affect the picture.
  float m = 0.5f * h;
  DrawInvite(canvas, fx, fy, used);
  canvas.DrawLine(fx, fy + m, fx + w, fy + m);
  canvas.Color(mojo::Color::Orange);
  float dx = w / 99.0f;
  for (int k = 1; k < POINTS; ++k)
    canvas.DrawLine(fx + float(k - 1) * dx, fy + m - Points[size_t(k - 1)] * m, fx + float(k) * dx,
                    fy + m - Points[size_t(k)] * m);
}

}  // namespace Tonequirk

#include "zindle/ux/piano.h"

#include <cmath>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"

namespace zindle {

namespace {

// Semitone of each white key by its place in the octave (C D E F G A B).
constexpr int kWhiteSemitone[7] = {0, 2, 4, 5, 7, 9, 11};
// Place of each semitone's white key, -1 for the black ones.
constexpr int kWhitePlace[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
// Semitone of the black key right of white key j; -1 after E and B.
constexpr int kBlackAfter[7] = {1, 3, -1, 6, 8, 10, -1};

void Fire(const UXControl::Callback& cb) {
  if (cb) cb();
}

}  // namespace

UXPiano::UXPiano(int octaves) : Octaves(octaves > 2 ? octaves : 3) {}

void UXPiano::DrawPiano(mojo::Canvas& canvas, int oct, int nt) {
  const float a = ParentAlpha();
  canvas.Alpha(Enabled() ? a : UXRoles().disabledAlpha * a);
  const float w = OctaveWidth();
  const float k = w / 7.0f;
  const float h = float(mojo::Trunc((InnerHeight - 2) * 0.66666));
  const float x0 = Bx(), y0 = By();

  canvas.Color(WhiteKeyColor);
  canvas.DrawRect(x0, y0, float(InnerWidth), float(InnerHeight));
  int n = -1, s = -1;
  if (nt >= 0) {
    n = nt / 12;
    s = nt % 12;
  }
  canvas.Color(OctaveColor);
  canvas.DrawRect(x0 + float(oct) * w, y0, w + 1.0f, float(InnerHeight));
  if (s >= 0 && kWhitePlace[s] >= 0) {
    canvas.Color(keyColor);
    canvas.DrawRect(x0 + float(n) * w + float(kWhitePlace[s]) * k, y0, k, float(InnerHeight));
  }
  for (int i = 0; i <= Octaves; ++i) {
    float x = x0 + float(i) * w + k;
    for (int j = 0; j < 7; ++j) {
      canvas.Color(mojo::Color::DarkGrey);  // itself, not a role
      canvas.DrawLine(x, y0, x, y0 + float(InnerHeight));
      if (kBlackAfter[j] >= 0) {
        canvas.Color(12 * i + kBlackAfter[j] == 12 * n + s ? keyColor : mojo::Color::Black);
        canvas.DrawRect(x - 0.25f * k, y0, k / 1.5f, h);
      }
      x += k;
    }
  }
}

void UXPiano::OnMouseDown(mojo::MouseEvent& event) {
  (void)event;
  const double w = OctaveWidth();
  const double k = w / 7.0;
  // Keys under a pixel wide (or no width at all) cannot be told apart.
  if (k < 1.0) return;
  const double h = mojo::Trunc((InnerHeight - 2) * 0.66666);
  const double mx = MouseX - Bx(), my = MouseY - By();
  const int o = mojo::Trunc(mx / w);
  const int place = mojo::Trunc(std::fmod(mx, w) / k);
  int semitone = place >= 1 && place <= 6 ? kWhiteSemitone[place] : 0;
  if (my < h) {
    const int b = mojo::Trunc(std::fmod(mx - 0.75 * k, w));
    const double t = std::fmod(double(b), k);
    if (t >= 0.25 * k - 2.0 && t <= 0.75 * k + 2.0) {
      const int col = b / mojo::Trunc(k);
      if (col >= 0 && col < 7 && kBlackAfter[col] >= 0) semitone = kBlackAfter[col];
    }
  }
  octave = o;
  note = semitone + 12 * o;
  Fire(NoteDown);
  Fire(NoteChanged);
}

// The page keeps a press here until the button is up, so every move off the keyboard while
// held reaches OnMouseLeave, and the release comes after: a note is let go only once.
void UXPiano::OnMouseUp() {
  if (note == -1) return;
  note = -1;
  Fire(NoteUp);
  Fire(NoteChanged);
}

void UXPiano::OnMouseLeave() {
  if (note == -1) return;
  note = -1;
  Fire(NoteUp);
}

}  // namespace zindle

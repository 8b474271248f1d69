// UXPiano: a keyboard of Octaves + 1 octave blocks in the inner rectangle. A press sets the
// octave and note under the pointer; release and leave clear the note, once for a note that
// is down. It makes no sound: the owner reads Octave and Note in the callbacks.
#pragma once
#include "zindle/core/colorroles.h"
#include "zindle/core/control.h"

namespace zindle {

class UXPiano : public UXControl {
 public:
  // Fewer than three octaves give three.
  explicit UXPiano(int octaves);

  Callback NoteDown;     // after a press set Octave and Note
  Callback NoteUp;       // after a release or a leave cleared a note that was down
  Callback NoteChanged;  // after NoteDown, and after NoteUp on a release
  mojo::Color WhiteKeyColor{0.9f, 0.9f, 0.83f, 1.0f};
  mojo::Color OctaveColor{0.78f, 0.72f, 0.58f, 1.0f};
  mojo::Color keyColor = UXRoles().accent;
  int Octaves = 3;
  int octave = 5;
  int note = -1;  // 12 * octave + semitone; -1 none

  void Octave(int v) { octave = v; }
  int Octave() const { return octave; }
  void Note(int v) { note = v; }
  int Note() const { return note; }
  void KeyColor(const mojo::Color& c) { keyColor = c; }
  mojo::Color KeyColor() const { return keyColor; }

  void DrawPiano(mojo::Canvas& canvas, int octave, int note);
  void OnRender(mojo::Canvas& canvas) override { DrawPiano(canvas, octave, note); }
  void OnMouseUp() override;
  void OnMouseLeave() override;
  void OnMouseDown(mojo::MouseEvent& event) override;

 private:
  float OctaveWidth() const { return float(InnerWidth) / float(Octaves + 1); }
};

}  // namespace zindle

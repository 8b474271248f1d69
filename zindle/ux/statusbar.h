// UXStatusBar: an editor's one-line status: a band whose colour and leading text follow
// Mode, the Message, and in normal mode the cursor fields (text kind) or picture fields
// (image kind) at the right end. The owner writes the fields; the bar requests no render.
// Inactive after OnInit: its press callbacks fire once the owner makes it active.
#pragma once
#include <array>
#include <string>

#include "zindle/core/control.h"

namespace zindle {

constexpr int STATUSBAR_NORMAL = 0;
constexpr int STATUSBAR_DEBUG = 1;
constexpr int STATUSBAR_RUNNING = 2;
constexpr int STATUSBAR_BUILDING = 3;
constexpr int STATUSBAR_ERROR = 4;
constexpr int STATUSBARKIND_NONE = 0;
constexpr int STATUSBARKIND_TEXT = 1;
constexpr int STATUSBARKIND_IMAGE = 2;

class UXStatusBar : public UXControl {
 public:
  // The width of the field area at the right end, where a press fires FieldsClicked.
  static constexpr int FIELDS_WIDTH = 250;
  static constexpr int FIELDS = 3;  // of each kind

  UXStatusBar() : UXStatusBar("Ready") {}
  explicit UXStatusBar(const std::string& caption);
  UXStatusBar(const std::string& caption, int align);

  Callback TextClicked;
  Callback FieldsClicked;
  bool bold = false;
  int Mode = STATUSBAR_NORMAL;
  std::string Message = "Ready";
  float Progress = 0.0f;  // 0..1, building mode
  int Line = 0, Column = 0, Chr = 0;
  int ImageWidth = 0, ImageHeight = 0;
  float Zoom = 1.0f;
  int Kind = STATUSBARKIND_NONE;

  void Bold(bool flag) { bold = flag; }
  void TextBold(bool flag) { bold = flag; }

  void OnRender(mojo::Canvas& canvas) override;
  // Presses only, split at the field area by the x within the bar.
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnInit() override;
  void OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text,
                  int align) override;

  // The fields of Kind as drawn: their texts and where each starts. A field stands at its
  // place (Line at W - 250, Column W - 170, Chr W - 70; Width W - 290, Height W - 190, Zoom
  // W - 90) unless its text, in the bar's font, would run into the next field or past the
  // end: then it and those before it move left, and `pushed` says how far the first moved.
  struct Fields {
    bool laid = false;  // false for a kind without fields
    std::array<std::string, FIELDS> text;
    std::array<float, FIELDS> x{};
    float pushed = 0;
  };
  Fields LayFields() const;
};

}  // namespace zindle

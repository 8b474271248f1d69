#include "zindle/ux/statusbar.h"

#include <algorithm>
#include <iterator>

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "platform/strings.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {

// The band and leading text of each mode.
struct ModeRow {
  mojo::Color band;
  const char* lead;
  bool message;
};
constexpr ModeRow kModes[] = {
    {{0.1f, 0.3f, 0.6f, 1.0f}, "", true},             // normal
    {{0.7f, 0.3f, 0.0f, 1.0f}, "Debug   ", true},     // debug
    {{0.1f, 0.5f, 0.1f, 1.0f}, "Running   ", false},  // running
    {{0.1f, 0.1f, 0.6f, 1.0f}, "Building   ", true},  // building
    {{0.4f, 0.0f, 0.0f, 1.0f}, "", true},             // error
};
static_assert(sizeof(kModes) / sizeof(kModes[0]) == STATUSBAR_ERROR + 1);
constexpr mojo::Color kProgressColor{0.1f, 0.5f, 0.1f, 1.0f};
constexpr float kTextY = 6.0f;

// The fields of each kind: label and where the field starts, counted from the right end.
struct FieldRow {
  const char* label;
  int fromRight;
};
constexpr FieldRow kTextFields[] = {{"Line  ", 250}, {"Column  ", 170}, {"Chr  ", 70}};
constexpr FieldRow kImageFields[] = {{"Width  ", 290}, {"Height  ", 190}, {"Zoom  ", 90}};
static_assert(std::size(kTextFields) == UXStatusBar::FIELDS &&
              std::size(kImageFields) == UXStatusBar::FIELDS);
// Room kept after a field before the next one, and after the last before the right end.
constexpr float kFieldGap = 10.0f;

}  // namespace

UXStatusBar::Fields UXStatusBar::LayFields() const {
  Fields f;
  const FieldRow* rows = nullptr;
  if (Kind == STATUSBARKIND_TEXT) {
    rows = kTextFields;
    f.text = {mojo::Str(Line), mojo::Str(Column), mojo::Str(Chr)};
  } else if (Kind == STATUSBARKIND_IMAGE) {
    rows = kImageFields;
    f.text = {mojo::Str(ImageWidth), mojo::Str(ImageHeight), mojo::Str(Zoom) + "%"};
  } else {
    return f;
  }
  const auto font = textFont ? textFont : mojo::Font::Default();
  const float w = float(ControlWidth);
  // Each field at its place, unless its text would run into the next one (or past the end):
  // then it moves left as far as it must, and the fields before it with it.
  float limit = w;
  for (int i = FIELDS - 1; i >= 0; --i) {
    f.text[size_t(i)] = rows[i].label + f.text[size_t(i)];
    const float width = font ? font->TextWidth(f.text[size_t(i)]) : 0.0f;
    f.x[size_t(i)] = std::min(w - float(rows[i].fromRight), limit - kFieldGap - width);
    limit = f.x[size_t(i)];
  }
  f.pushed = std::max(0.0f, (w - float(rows[0].fromRight)) - f.x[0]);
  f.laid = true;
  return f;
}

UXStatusBar::UXStatusBar(const std::string& caption) {
  designFrame = true;
  OnInit();
  DesignText("StatusBar");
  Text(caption);
}

UXStatusBar::UXStatusBar(const std::string& caption, int align) : UXStatusBar(caption) { TextAlign(align); }

void UXStatusBar::OnInit() {
  IsActive(false);
  TextColor(UXRoles().text);
  FrameInset(0);
}

void UXStatusBar::OnRender(mojo::Canvas& canvas) {
  if (Mode < 0 || Mode > STATUSBAR_ERROR) return;
  const ModeRow& row = kModes[Mode];
  canvas.Alpha(ParentAlpha());
  canvas.Font(textFont);
  const float w = float(ControlWidth), h = float(ControlHeight);
  canvas.Color(row.band);
  canvas.DrawRect(0, 0, w, h);
  std::string line = row.lead;
  if (Mode == STATUSBAR_BUILDING) {
    canvas.Color(kProgressColor);
    canvas.DrawRect(0, 0, w * Progress, h);
    line += mojo::Str(mojo::Trunc(Progress * 100.0)) + "%     ";
  }
  if (row.message) line += Message;
  canvas.Color(mojo::Color::White);
  canvas.DrawText(line, 10, kTextY, 0, 0);
  if (Mode != STATUSBAR_NORMAL) return;
  const Fields f = LayFields();
  if (!f.laid) return;
  for (int i = 0; i < FIELDS; ++i) canvas.DrawText(f.text[size_t(i)], f.x[size_t(i)], kTextY, 0, 0);
}

// Presses only, and no field of the plain control's handling: the bar has no hover, held or
// pointer state to show. The split is by the x within the bar, so it holds wherever the bar
// sits on its page.
void UXStatusBar::OnMouseEvent(mojo::MouseEvent& event) {
  if (event.Type() != mojo::EventType::MouseDown) return;
  const int x = event.Location().x - ControlRect.minX;
  // Fields moved left to make room take their part of the bar with them.
  const Fields f = Mode == STATUSBAR_NORMAL ? LayFields() : Fields{};
  const Callback& fire =
      float(x) > float(ControlWidth - FIELDS_WIDTH) - f.pushed ? FieldsClicked : TextClicked;
  if (fire) fire();
}

void UXStatusBar::OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& t,
                             int align) {
  if (bold) DrawTextBold(canvas, x, y, w, h, t, align, textFont);
  else DrawText(canvas, x, y, w, h, t, align, textFont);
}

}  // namespace zindle

#include "zindle/ux/statusbar.h"

#include "platform/canvas.h"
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

}  // namespace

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
  const int right = ControlWidth;
  if (Kind == STATUSBARKIND_TEXT) {
    canvas.DrawText("Line  " + mojo::Str(Line), float(right - 250), kTextY, 0, 0);
    canvas.DrawText("Column  " + mojo::Str(Column), float(right - 170), kTextY, 0, 0);
    canvas.DrawText("Chr  " + mojo::Str(Chr), float(right - 70), kTextY, 0, 0);
  } else if (Kind == STATUSBARKIND_IMAGE) {
    canvas.DrawText("Width  " + mojo::Str(ImageWidth), float(right - 290), kTextY, 0, 0);
    canvas.DrawText("Height  " + mojo::Str(ImageHeight), float(right - 190), kTextY, 0, 0);
    canvas.DrawText("Zoom  " + mojo::Str(Zoom) + "%", float(right - 90), kTextY, 0, 0);
  }
}

// Presses only, and no field of the plain control's handling: the bar has no hover, held or
// pointer state to show. The split is by the x within the bar, so it holds wherever the bar
// sits on its page.
void UXStatusBar::OnMouseEvent(mojo::MouseEvent& event) {
  if (event.Type() != mojo::EventType::MouseDown) return;
  const int x = event.Location().x - ControlRect.minX;
  const Callback& fire = x > ControlWidth - FIELDS_WIDTH ? FieldsClicked : TextClicked;
  if (fire) fire();
}

void UXStatusBar::OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& t,
                             int align) {
  if (bold) DrawTextBold(canvas, x, y, w, h, t, align, textFont);
  else DrawText(canvas, x, y, w, h, t, align, textFont);
}

}  // namespace zindle

#include "zindle/ux/bitmapfontscore.h"

#include <string>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/arcadefont.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

UXBitmapFontScore::UXBitmapFontScore() {
  DesignText("Score");
  IsActive(false);
}

UXBitmapFontScore::UXBitmapFontScore(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ArcadeScore> score) {
  OnInit();
  if (!font || !score) return;
  Font = std::move(font);
  Score = std::move(score);
  DesignText("Score");
  IsActive(false);
}

void UXBitmapFontScore::ScoresShown(int n) { scoresShown = mojo::Clamp(n, 1, ArcadeScore::ENTRIES); }

void UXBitmapFontScore::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  canvas.Alpha(Enabled() ? a : UXRoles().disabledAlpha * a);
  FillColor(canvas, 0, 0, ControlWidth, ControlHeight, bgColor);
  if (!Font || !Score) return;
  const int shown = mojo::Clamp(scoresShown, 1, ArcadeScore::ENTRIES);
  const float fs = float(InnerWidth) / 100.0f;
  fontScale = fs;
  canvas.Color(textColor);
  int y = by;
  const int cx = mojo::Trunc((InnerRight + bx) * 0.5);
  int rowHeight;
  if (!text.empty()) {
    Font->DrawTextCentered(canvas, text, cx, y, 14.0f * fs, 1.0f, 0.0f);
    rowHeight = InnerHeight / (shown + 2);
    y += mojo::Trunc(1.5 * rowHeight);
  } else {
    rowHeight = InnerHeight / shown;
  }
  const float right = float(InnerRight);
  for (int i = 0; i < shown; ++i) {
    const int fx = Score->Scores[i] == HighlightScore ? 0 : 1;
    const auto left = [&](const std::string& s, float x, float size) {
      Font->DrawTextLeftFX(canvas, fx, s, x, float(y), size, 1.0f, 0.0f);
    };
    const std::string score = std::to_string(Score->Scores[i]);
    if (nameShown) {
      left(score, right - 53.0f * fs, 8.0f * fs);
      if (levelShown) left(std::to_string(Score->Levels[i]), right - 33.0f * fs, 8.0f * fs);
      left(Score->Names[i], right - fs, 8.0f * fs);
    } else if (levelShown) {
      left(score, right - 43.0f * fs, 10.0f * fs);
      left(std::to_string(Score->Levels[i]), right - fs, 10.0f * fs);
    } else {
      Font->DrawTextCenteredFX(canvas, fx, score, cx, y, 12.0f * fs, 1.0f, 0.0f);
    }
    y += rowHeight;
  }
}

}  // namespace zindle

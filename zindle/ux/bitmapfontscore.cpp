/*
 * Lays out a score table in units of one hundredth of the inner width, so text and columns grow
 * with the control. OnRender fills the background, draws the heading if there is one, then picks
 * one of three row layouts by which columns are shown. FittedSize shrinks numbers and NameThatFits
 * shortens names, both counting one glyph size per character.
 */
#include "zindle/ux/bitmapfontscore.h"

#include <string>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/arcadefont.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {

// Each column keeps to its width: a number too wide for it is drawn smaller, every digit
// shown; a name is cut to the letters that fit at the row's size.
float FittedSize(const std::string& text, float width, float size) {
  // Written as a negated test so that NaN is rejected along with zero and negatives.
  if (!(width > 0) || !(size > 0)) return 0;
  // Ten digits in a width of 40 at size 8 come out at size 4. The minimum length of 1 prevents a
  // division by zero for empty text.
  return mojo::Min(size, width / float(mojo::Max<size_t>(text.size(), 1)));
}

std::string NameThatFits(const std::string& name, float width, float size) {
  if (!(width > 0) || !(size > 0)) return {};
  // A hair over the quotient, so a column of exactly n letters does not lose one to rounding.
  const double letters = double(width) / double(size) + 1e-4;
  // Taking the minimum before the cast keeps the value within size_t, however large the quotient
  // is.
  return name.substr(0, size_t(mojo::Min(letters, double(name.size()))));
}

}  // namespace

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
  // scoresShown is public and can be set past ScoresShown(), so it is clamped again before it
  // divides the height and indexes the table.
  const int shown = mojo::Clamp(scoresShown, 1, ArcadeScore::ENTRIES);
  const float fs = float(InnerWidth) / 100.0f;
  fontScale = fs;
  canvas.Color(textColor);
  int y = by;
  const int cx = mojo::Trunc((InnerRight + bx) * 0.5);
  int rowHeight;
  if (!text.empty()) {
    Font->DrawTextCentered(canvas, text, cx, y, 14.0f * fs, 1.0f, 0.0f);
    // The heading takes the space of two rows: a height of 140 with 5 scores gives rows of 20,
    // starting 30 down.
    rowHeight = InnerHeight / (shown + 2);
    y += mojo::Trunc(1.5 * rowHeight);
  } else {
    rowHeight = InnerHeight / shown;
  }
  const float right = float(InnerRight), left = float(bx);
  for (int i = 0; i < shown; ++i) {
    // The match is by value, so equal scores are highlighted together.
    const int fx = Score->Scores[i] == HighlightScore ? 0 : 1;
    const std::string score = std::to_string(Score->Scores[i]);
    const std::string level = std::to_string(Score->Levels[i]);
    const auto number = [&](const std::string& s, float from, float to, float size) {
      const float fit = FittedSize(s, to - from, size);
      // A shrunken number is moved down by half the lost size to stay centred in its line: 16
      // reduced to 8 moves by 4.
      if (fit > 0) Font->DrawTextLeftFX(canvas, fx, s, to, float(y) + (size - fit) * 0.5f, fit, 1.0f, 0.0f);
    };
    if (nameShown) {
      // With the level hidden its column closes up and the name gains the room: 52 units instead
      // of 32, or 6 letters of size 8 instead of 4.
      const float scoreEnd = right - 53.0f * fs, levelEnd = levelShown ? right - 33.0f * fs : scoreEnd;
      number(score, left, scoreEnd, 8.0f * fs);
      if (levelShown) number(level, scoreEnd, levelEnd, 8.0f * fs);
      const float nameEnd = right - fs;
      const std::string name = NameThatFits(Score->Names[i], nameEnd - levelEnd, 8.0f * fs);
      Font->DrawTextLeftFX(canvas, fx, name, nameEnd, float(y), 8.0f * fs, 1.0f, 0.0f);
    } else if (levelShown) {
      number(score, left, right - 43.0f * fs, 10.0f * fs);
      number(level, right - 43.0f * fs, right - fs, 10.0f * fs);
    } else {
      const float fit = FittedSize(score, right - left, 12.0f * fs);
      if (fit > 0)
        Font->DrawTextCenteredFX(canvas, fx, score, cx, y + mojo::Trunc((12.0f * fs - fit) * 0.5f), fit, 1.0f,
                                 0.0f);
    }
    y += rowHeight;
  }
}

}  // namespace zindle

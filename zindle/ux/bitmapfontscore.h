// UXBitmapFontScore: shows a high-score table with a glyph-sheet font: an optional heading
// (the control's text), then one row per shown entry with score, level and name, the row
// whose score is HighlightScore waving. Display only: inactive when built with a font.
#pragma once
#include <memory>

#include "zindle/arcadescore.h"
#include "zindle/core/control.h"

namespace zindle {

class ArcadeFont;

class UXBitmapFontScore : public UXControl {
 public:
  // Its own default table, no font.
  UXBitmapFontScore();
  // Takes both when neither is null; otherwise keeps its own table and no font.
  UXBitmapFontScore(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ArcadeScore> score);

  std::shared_ptr<ArcadeFont> Font;
  float fontScale = 1.0f;  // recomputed from the width by every render
  std::shared_ptr<ArcadeScore> Score = std::make_shared<ArcadeScore>();
  int HighlightScore = 0;
  int scoresShown = 5;  // 1..ArcadeScore::ENTRIES
  bool levelShown = true;
  bool nameShown = true;

  // Kept within 1..10: the rows divide the height and read the table.
  void ScoresShown(int n);
  void NameShown(bool flag) { nameShown = flag; }
  void LevelShown(bool flag) { levelShown = flag; }
  void FontScale(float scale) { fontScale = scale; }

  // Without a font only the background.
  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle

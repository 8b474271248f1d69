// UXHelp: the help box. While the pointer is over a control with a help text, the page
// puts it in g_helpText, and every help box shows it word-wrapped over a translucent
// BGColor box; with no help text it draws nothing. It is inactive, so the pointer passes
// through it to the controls below.
#pragma once
#include <memory>
#include <string>

#include "zindle/core/control.h"

namespace mojo {
class Font;
}

namespace zindle {

class UXHelp : public UXControl {
 public:
  UXHelp();

  int PenX = 0, PenY = 0, LineHeight = 0;  // working state of the last block drawn

  // The text (not the caption) wrapped inside the frame; ALIGN_CENTER, ALIGN_CENTERLEFT and
  // ALIGN_CENTERRIGHT centre one line vertically, every other alignment starts at the top.
  void DrawTextBlock(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& title,
                     const std::string& text, int align, const std::shared_ptr<mojo::Font>& font);
  // w is the right margin as an x.
  void DrawWord(mojo::Canvas& canvas, const std::string& word, int x, int w, int h,
                const std::shared_ptr<mojo::Font>& font);

  void OnRender(mojo::Canvas& canvas) override;
  void OnInit() override;
};

}  // namespace zindle

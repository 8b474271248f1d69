// UXLabel: a caption over optional background (whole control) and foreground (inner
// rectangle) colours, plain or bold. Inactive: the pointer passes through to what is below.
#pragma once
#include <string>

#include "zindle/core/control.h"

namespace zindle {

class UXLabel : public UXControl {
 public:
  UXLabel();  // caption "Label"
  explicit UXLabel(const std::string& text);
  UXLabel(const std::string& text, int align);

  bool bold = false;

  void Bold(bool flag) { bold = flag; }
  void TextBold(bool flag) { bold = flag; }

  void OnRender(mojo::Canvas& canvas) override;
  void OnInit() override;
  void OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text,
                  int align) override;

 protected:
  // The caption in TextColor inside the frame; as the buttons do, the height passed on is
  // the frame's bottom edge.
  void DrawCaption(mojo::Canvas& canvas, float alpha);
};

}  // namespace zindle

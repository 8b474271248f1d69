// UXImageIconDuoButton: a button split into a left and a right half, each with its own icon
// of one sheet; a release fires the callback of the side the pointer last moved over.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "zindle/ux/imagebutton.h"

namespace zindle {

class UXImageIconDuoButton : public UXImageButton {
 public:
  // Without a sheet the button keeps IconCount 0 and draws no icons.
  UXImageIconDuoButton(const std::string& caption, const std::string& rightText, int iconNumber,
                       int rightIconNumber, std::shared_ptr<mojo::Image> sheet);
  UXImageIconDuoButton();

  Callback LeftClicked;
  Callback RightClicked;
  std::shared_ptr<mojo::Image> icon;
  int iconCount = 0;
  float division = 0.5f;  // the left part's end for the mouse, a fraction of ControlWidth
  int iconNumber = 0;
  int RightIconNumber = 0;
  bool OverRight = false;  // the pointer was last seen over the right part
  std::string RightText;

  void Icon(std::shared_ptr<mojo::Image> sheet) { icon = std::move(sheet); }
  std::shared_ptr<mojo::Image> Icon() const { return icon; }
  void IconCount(int count) { iconCount = count; }
  void IconNumber(int index) { iconNumber = index; }
  void Division(float fraction) { division = fraction; }

  void OnRender(mojo::Canvas& canvas) override;
  // Replaces the control's handler: no Clicked, no hover callback, no view hooks, and a
  // release counts even when the press was elsewhere.
  void OnMouseEvent(mojo::MouseEvent& event) override;

 private:
  void Defaults();
};

}  // namespace zindle

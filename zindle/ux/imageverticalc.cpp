#include "zindle/ux/imageverticalc.h"

namespace zindle {

UXImageVerticalC::UXImageVerticalC() {
  DesignText("Vertical");
  ThumbColor(mojo::Color::UIBlue);
  ThumbSize(20);
  CenterHole(4);
  CenterLight(3);
  Value(0);
}

}  // namespace zindle

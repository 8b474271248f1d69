/*
 * Sets the colours, sizes and starting value 0 of the centred picture fader.
 */
#include "zindle/ux/imageverticalc.h"

#include "zindle/core/colorroles.h"
namespace zindle {

UXImageVerticalC::UXImageVerticalC() {
  DesignText("Vertical");
  ThumbColor(UXRoles().accent);
  ThumbSize(20);
  CenterHole(4);
  CenterLight(3);
  Value(0);
}

}  // namespace zindle

// The widget set's colours by role. Widgets draw a role through this one table (their own
// colour fields start from it), so a role's colour is named once; a colour that is simply
// itself (a red cross, a palette swatch, a kind's designer colour) stays a named colour
// where it is drawn.
#pragma once
#include "platform/types.h"

namespace zindle {

struct UXColorRoles {
  mojo::Color accent;       // selections, press highlights, slider thumbs, the caret, checked tints
  mojo::Color hover;        // what the pointer is over
  mojo::Color face;         // a button's face
  mojo::Color text;         // captions and labels
  float hoverAlpha;         // share of the alpha a highlight that is only hovered draws at
  float focusAlpha;         // share of the alpha of the focus frame
  float disabledAlpha;      // share of the alpha a disabled widget draws at
  float disabledTextAlpha;  // share of the alpha a disabled widget's caption or picture draws at
  float checkedAlpha;       // share of the alpha of a checked button's tint
  float designAlpha;        // share of the alpha of the designer's frame rectangle
};

inline const UXColorRoles& UXRoles() {
  static const UXColorRoles roles{
      .accent = mojo::Color::UIBlue,
      .hover = mojo::Color::UIBlue,
      .face = mojo::Color::DarkGrey,
      .text = mojo::Color::LightGrey,
      .hoverAlpha = 0.5f,
      .focusAlpha = 0.5f,
      .disabledAlpha = 0.3f,
      .disabledTextAlpha = 0.2f,
      .checkedAlpha = 0.2f,
      .designAlpha = 0.3f,
  };
  return roles;
}

}  // namespace zindle

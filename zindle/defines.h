// Alignment bits and text styles that controls store and pass to their text hooks. The
// low three bits place text horizontally, the next three vertically, 64 asks for filling.
#pragma once

namespace zindle {

inline constexpr int ALIGN_NONE = 0;
inline constexpr int ALIGN_LEFT = 1;
inline constexpr int ALIGN_RIGHT = 2;
inline constexpr int ALIGN_MIDDLE = 4;
inline constexpr int ALIGN_CENTER = 4;
inline constexpr int ALIGN_HORIZONTAL = 7;
inline constexpr int ALIGN_TOP = 8;
inline constexpr int VALIGN_TOP = 8;
inline constexpr int ALIGN_BOTTOM = 16;
inline constexpr int VALIGN_BOTTOM = 16;
inline constexpr int VALIGN_MIDDLE = 32;  // not the 4 of ALIGN_MIDDLE
inline constexpr int VALIGN_CENTER = 32;
inline constexpr int ALIGN_VERTICAL = 56;
inline constexpr int ALIGN_FILL = 64;
inline constexpr int ALIGN_TOPLEFT = 9;
inline constexpr int ALIGN_TOPRIGHT = 10;
inline constexpr int ALIGN_TOPMIDDLE = 12;
inline constexpr int ALIGN_TOPCENTER = 12;
inline constexpr int ALIGN_CENTERED = 36;
inline constexpr int ALIGN_CENTERLEFT = 33;
inline constexpr int ALIGN_CENTERRIGHT = 34;
inline constexpr int ALIGN_MIDDLELEFT = 33;
inline constexpr int ALIGN_MIDDLERIGHT = 34;
inline constexpr int ALIGN_BOTTOMLEFT = 17;
inline constexpr int ALIGN_BOTTOMRIGHT = 18;
inline constexpr int ALIGN_BOTTOMMIDDLE = 20;
inline constexpr int ALIGN_BOTTOMCENTER = 20;

inline constexpr int TEXTSTYLE_NONE = 0;
inline constexpr int TEXTSTYLE_BOLD = 1;
inline constexpr int TEXTSTYLE_SHADOW = 2;
inline constexpr int TEXTSTYLE_BOLDSHADOW = 3;
inline constexpr int TEXTSTYLE_SHADOWBOLD = 3;

}  // namespace zindle

// Named colours and colour helpers.
//
//   Color::UIBlue, Color::PicoBlack, Color::None, ...   constants declared inside Color
//                                  (platform/colornames.inc); all alpha 1 but None (0,0,0,0)
//   ColorI(r, g, b, a)             a colour from 0..255 components, not clamped
//   NamedColors()                  every named colour with its name, in group order
//   FindNamedColor(name, out)      looks a name up (exact case); false when unknown
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

namespace mojo {

constexpr Color ColorI(float r, float g, float b, float a = 255.0f) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

struct NamedColor {
  const char* name;
  Color color;
};

const std::vector<NamedColor>& NamedColors();
bool FindNamedColor(const std::string& name, Color& out);

}  // namespace mojo

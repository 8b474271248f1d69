// Contact sheets: a glyph sheet scaled up on a checker (so clear, black and ink are told
// apart), with a grid and every glyph's number, to look at while drawing.
#pragma once
#include "font.h"
#include "picture.h"

namespace artgen {

Picture ContactSheet(const Picture& sheet, const Font8& font);

}  // namespace artgen

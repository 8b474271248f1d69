// The three full-screen pictures: the title (bright ink on black paper, one ink colour
// per 8x8 character cell, as the reveal paints it cell row by cell row), the loading
// message and the loader card.
#pragma once
#include "font.h"
#include "picture.h"
#include "source.h"

namespace artgen {

struct PictureContext {
  const Library& library;
  const Font8& font;
  const PaletteTable& palette;
};

Picture TitlePicture(const PictureContext& ctx);
Picture LoadTextPicture(const PictureContext& ctx);
Picture LoaderPicture(const PictureContext& ctx);

}  // namespace artgen

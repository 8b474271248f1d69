/*
 * Builds a font in memory from one solid white page whose same block serves every visible glyph.
 */
#include "support/fonts.h"

#include <vector>

#include "platform/image.h"
#include "platform/pixmap.h"

namespace marrow_test {

std::shared_ptr<mojo::Font> FixedFont(int height) {
  // Height 12 gives 8 rows; heights up to 4 still give one.
  const int h = height > 4 ? height - 4 : 1;
  mojo::Pixmap pixels(8, h);
  pixels.Clear(mojo::Color(1, 1, 1, 1));
  auto page = std::make_shared<mojo::Image>(pixels, mojo::TextureFlags::None);
  std::vector<mojo::Glyph> glyphs(256);
  for (int c = 33; c < 256; ++c) glyphs[size_t(c)] = {mojo::Recti(0, 0, 6, h), mojo::Vec2f(1, 2), 8};
  glyphs[' '] = {mojo::Recti(), mojo::Vec2f(), 4};
  return mojo::Font::FromGlyphs(std::move(page), float(height), std::move(glyphs));
}

}  // namespace marrow_test

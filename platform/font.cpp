#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gl_files.h"
#include "platform/image.h"
#include "platform/pixmap.h"

namespace mojo {

namespace {

struct FaceHolder {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~FaceHolder() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

constexpr int kPageWidth = 512;
constexpr int kCodes = 256;

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, float height, Shader* shader, int textureFlags) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes, size_t(64) << 20)) {
    std::printf("Font: cannot read %s\n", path.c_str());
    return nullptr;
  }
  int px = int(std::lround(height));
  if (px < 1 || px > 512) {
    std::printf("Font: bad height %g for %s\n", double(height), path.c_str());
    return nullptr;
  }
  FaceHolder h;
  if (FT_Init_FreeType(&h.lib) != 0 ||
      FT_New_Memory_Face(h.lib, bytes.data(), FT_Long(bytes.size()), 0, &h.face) != 0 ||
      FT_Set_Pixel_Sizes(h.face, 0, FT_UInt(px)) != 0) {
    std::printf("Font: cannot open %s\n", path.c_str());
    return nullptr;
  }
  FT_Face face = h.face;
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  font->height_ = std::ceil(face->size->metrics.height / 64.0f);
  if (font->height_ <= 0) font->height_ = float(px);
  const float ascender = std::round(face->size->metrics.ascender / 64.0f);
  font->glyphs_.assign(kCodes, Glyph{});

  // Render every glyph once, then pack them into one page.
  struct Bitmap {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
  };
  std::vector<Bitmap> bitmaps(kCodes);
  std::vector<FT_UInt> index(kCodes, 0);
  for (int c = 0; c < kCodes; ++c) {
    index[c] = FT_Get_Char_Index(face, FT_ULong(c));
    if (c < 32 || index[c] == 0) continue;
    if (FT_Load_Glyph(face, index[c], FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    Glyph& out = font->glyphs_[c];
    out.advance = float(g->advance.x) / 64.0f;
    out.offset = Vec2f(float(g->bitmap_left), ascender - float(g->bitmap_top));
    Bitmap& b = bitmaps[c];
    b.w = int(g->bitmap.width);
    b.h = int(g->bitmap.rows);
    if (b.w > kPageWidth - 2) b.w = b.h = 0;
    b.alpha.resize(size_t(b.w) * size_t(b.h));
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        uint8_t v = g->bitmap.buffer[y * g->bitmap.pitch + x];
        if (g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
          v = (g->bitmap.buffer[y * g->bitmap.pitch + x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        b.alpha[size_t(y) * b.w + x] = v;
      }
  }
  // Shelf packing with a pixel of space around each glyph.
  int x = 1, y = 1, rowH = 0;
  std::vector<Vec2i> pos(kCodes);
  for (int c = 0; c < kCodes; ++c) {
    const Bitmap& b = bitmaps[c];
    if (b.w == 0 || b.h == 0) continue;
    if (x + b.w + 1 > kPageWidth) {
      x = 1;
      y += rowH + 1;
      rowH = 0;
    }
    pos[c] = Vec2i(x, y);
    x += b.w + 1;
    rowH = std::max(rowH, b.h);
  }
  int pageH = 1;
  while (pageH < y + rowH + 1) pageH *= 2;
  Pixmap page(kPageWidth, pageH);
  for (int c = 0; c < kCodes; ++c) {
    const Bitmap& b = bitmaps[c];
    Glyph& g = font->glyphs_[c];
    g.rect = Recti(pos[c].x, pos[c].y, pos[c].x + b.w, pos[c].y + b.h);
    for (int yy = 0; yy < b.h; ++yy)
      for (int xx = 0; xx < b.w; ++xx) page.SetPixel(pos[c].x + xx, pos[c].y + yy, uint8_t(255), uint8_t(255),
                                                      uint8_t(255), b.alpha[size_t(yy) * b.w + xx]);
  }
  font->page_ = std::make_shared<Image>(page, textureFlags, shader);

  if (FT_HAS_KERNING(face)) {
    font->kerning_.assign(size_t(kCodes) * kCodes, 0.0f);
    bool any = false;
    for (int a = 32; a < kCodes; ++a) {
      if (!index[a]) continue;
      for (int b = 32; b < kCodes; ++b) {
        if (!index[b]) continue;
        FT_Vector k;
        if (FT_Get_Kerning(face, index[a], index[b], FT_KERNING_DEFAULT, &k) == 0 && k.x != 0) {
          font->kerning_[size_t(a) * kCodes + b] = float(k.x) / 64.0f;
          any = true;
        }
      }
    }
    if (!any) font->kerning_.clear();
  }
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    const char* candidates[] = {
        "asset::fonts/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
        "/usr/share/fonts/truetype/freefont/FreeMono.ttf",
    };
    std::vector<uint8_t> probe;
    for (const char* c : candidates) {
      if (!ReadFileBytes(c, probe, size_t(64) << 20)) continue;
      if (auto f = Load(c, 16)) return f;
    }
    std::printf("Font: no default font found\n");
    return std::shared_ptr<Font>();
  }();
  return font;
}

std::shared_ptr<Font> Font::FromGlyphs(std::shared_ptr<Image> page, float height, std::vector<Glyph> glyphs,
                                       std::vector<float> kerning) {
  std::shared_ptr<Font> font(new Font());
  font->height_ = height;
  font->page_ = std::move(page);
  glyphs.resize(kCodes);
  font->glyphs_ = std::move(glyphs);
  if (kerning.size() == size_t(kCodes) * kCodes) font->kerning_ = std::move(kerning);
  return font;
}

float Font::TextWidth(const std::string& text) const {
  float w = 0;
  int prev = 0;
  for (unsigned char ch : text) {
    w += GetKerning(prev, ch) + GetGlyph(ch).advance;
    prev = ch;
  }
  return w;
}

Image* Font::GetGlyphPage(int ch) const {
  if (ch < 0 || ch >= kCodes) return nullptr;
  return page_.get();
}

const Glyph& Font::GetGlyph(int ch) const {
  if (ch < 0 || ch >= int(glyphs_.size())) return none_;
  return glyphs_[size_t(ch)];
}

float Font::GetKerning(int prev, int ch) const {
  if (kerning_.empty() || prev < 0 || ch < 0 || prev >= kCodes || ch >= kCodes) return 0;
  return kerning_[size_t(prev) * kCodes + size_t(ch)];
}

}  // namespace mojo

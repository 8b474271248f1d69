#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/bytecursor.h"
#include "platform/filesystem.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/strings.h"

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

constexpr int kPageWidth = 512;  // the narrowest page; big sizes get wider ones
constexpr int kCodes = 256;

std::string Tag(uint32_t tag) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char(tag >> shift);
  return s;
}

// The sum of a TrueType table's big-endian words, the last one padded with zeros; head's
// own word at 8 (the whole file's adjustment) is left out.
uint32_t TableSum(const std::vector<uint8_t>& bytes, size_t offset, size_t length, bool head) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? bytes[offset + i + k] : 0u);
    if (!(head && i == 8)) sum += word;
  }
  return sum;
}

// What is wrong with a TrueType or OpenType file's tables, "" when nothing is (or the file
// is of another kind). FreeType opens a cut file and gives the glyphs it lost as blanks,
// and reads damaged tables as they come, so the tables are checked here.
std::string SfntDamage(const std::vector<uint8_t>& bytes) {
  ByteReader r(bytes.data(), bytes.size());
  uint32_t kind = r.U32BE();
  if (kind == 0x74746366) {  // 'ttcf': a collection; the first face is the one loaded
    r.Skip(4);
    if (r.U32BE() == 0) return "";
    r.Seek(r.U32BE());
    kind = r.U32BE();
  }
  if (kind != 0x00010000 && kind != 0x74727565 && kind != 0x4F54544F) return "";  // 1.0, 'true', 'OTTO'
  const int tables = r.U16BE();
  r.Skip(6);
  for (int i = 0; i < tables; ++i) {
    const uint32_t tag = r.U32BE(), sum = r.U32BE(), offset = r.U32BE(), length = r.U32BE();
    if (!r.Ok()) return "the file is cut short";
    if (offset > bytes.size() || length > bytes.size() - offset)
      return "the file is cut short (its " + Tag(tag) + " table is not all there)";
    if (TableSum(bytes, offset, length, tag == 0x68656164) != sum)
      return "its " + Tag(tag) + " table is damaged";
  }
  return "";
}

// Whether the loaded glyph's bitmap stays within side x side pixels, checked on the outline
// before it is rendered: a damaged or hostile outline can ask for a gigabyte of bitmap.
bool RendersWithin(FT_GlyphSlot g, int side) {
  if (g->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&g->outline, &box);
    return (int64_t(box.xMax) - box.xMin) / 64 + 2 <= side && (int64_t(box.yMax) - box.yMin) / 64 + 2 <= side;
  }
  return g->format != FT_GLYPH_FORMAT_BITMAP ||
         (g->bitmap.width <= unsigned(side) && g->bitmap.rows <= unsigned(side));
}

// A glyph's coverage, a byte a pixel.
struct Coverage {
  int w = 0, h = 0;
  std::vector<uint8_t> alpha;
};

// Reads the bitmap by its own mode: grey bytes as they are; mono strikes (a bit a pixel),
// fewer grey levels and colour glyphs through FreeType's conversion to levels of grey,
// spread to 0..255. False when the bitmap cannot be converted.
bool ReadCoverage(FT_Library lib, const FT_Bitmap& in, Coverage& out) {
  out = Coverage();
  if (in.width == 0 || in.rows == 0) return true;
  if (!in.buffer) return false;  // a damaged bitmap font can give a size without pixels
  FT_Bitmap converted;
  FT_Bitmap_Init(&converted);
  const FT_Bitmap* src = &in;
  if (in.pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(lib, &in, &converted, 1) != 0) {
      FT_Bitmap_Done(lib, &converted);
      return false;
    }
    src = &converted;
  }
  const unsigned top = src->num_grays > 1 ? unsigned(src->num_grays - 1) : 255u;
  out.w = int(src->width);
  out.h = int(src->rows);
  out.alpha.assign(size_t(out.w) * size_t(out.h), 0);
  // A negative pitch runs upwards: the top row is the last in memory.
  const uint8_t* row0 = src->pitch < 0 ? src->buffer - ptrdiff_t(src->pitch) * (out.h - 1) : src->buffer;
  for (int y = 0; y < out.h; ++y) {
    const uint8_t* row = row0 + ptrdiff_t(src->pitch) * y;
    for (int x = 0; x < out.w; ++x)
      out.alpha[size_t(y) * out.w + x] = uint8_t(std::min(255u, row[x] * 255u / top));
  }
  FT_Bitmap_Done(lib, &converted);
  return true;
}

// Glyphs packed in shelves with a pixel of space around each, on a page `width` wide and
// as high as the next power of two; empty when a glyph is wider than the page.
struct PageLayout {
  int width = 0, height = 0;
  std::vector<Vec2i> pos;
};

PageLayout Pack(const std::vector<Coverage>& glyphs, int width) {
  PageLayout page;
  page.pos.assign(glyphs.size(), Vec2i());
  int x = 1, y = 1, rowH = 0;
  for (size_t c = 0; c < glyphs.size(); ++c) {
    const Coverage& g = glyphs[c];
    if (g.w == 0 || g.h == 0) continue;
    if (g.w + 2 > width) return PageLayout();
    if (x + g.w + 1 > width) {
      x = 1;
      y += rowH + 1;
      rowH = 0;
    }
    page.pos[c] = Vec2i(x, y);
    x += g.w + 1;
    rowH = std::max(rowH, g.h);
  }
  page.width = width;
  page.height = 1;
  while (page.height < y + rowH + 1 && page.height <= Pixmap::MAX_SIDE) page.height *= 2;
  return page;
}

// The narrowest page from 512 wide up whose texture fits; empty when none does.
PageLayout LayOut(const std::vector<Coverage>& glyphs) {
  for (int width = kPageWidth; width <= Pixmap::MAX_SIDE; width *= 2) {
    PageLayout page = Pack(glyphs, width);
    if (page.width > 0 && TextureFits(page.width, page.height)) return page;
  }
  return PageLayout();
}

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, float height, Shader* shader, int textureFlags) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes, int64_t(64) << 20)) {
    Print("Font: cannot read " + path);
    return nullptr;
  }
  if (!(height >= 0.5f && height < 512.5f)) {
    Print("Font: bad height " + Str(height) + " for " + path);
    return nullptr;
  }
  const int px = int(std::lround(height));
  FaceHolder h;
  if (FT_Init_FreeType(&h.lib) != 0 ||
      FT_New_Memory_Face(h.lib, bytes.data(), FT_Long(bytes.size()), 0, &h.face) != 0) {
    Print("Font: cannot open " + path + ": not a font, or damaged");
    return nullptr;
  }
  if (FT_Set_Pixel_Sizes(h.face, 0, FT_UInt(px)) != 0) {
    Print("Font: " + path + " has no " + Str(px) + " pixel size");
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
  std::vector<Coverage> bitmaps(kCodes);
  std::vector<FT_UInt> index(kCodes, 0);
  int mapped = 0, failed = 0, drawn = 0;
  uint64_t pixels = 0;
  for (int c = 0; c < kCodes; ++c) {
    index[c] = FT_Get_Char_Index(face, FT_ULong(c));
    if (c < 32 || index[c] == 0) continue;
    ++mapped;
    if (FT_Load_Glyph(face, index[c], FT_LOAD_DEFAULT) != 0 || !RendersWithin(face->glyph, 4 * px + 16) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0 ||
        !ReadCoverage(h.lib, face->glyph->bitmap, bitmaps[c])) {
      bitmaps[c] = Coverage();
      ++failed;
      continue;
    }
    pixels += uint64_t(bitmaps[c].w) * uint64_t(bitmaps[c].h);
    if (pixels > Pixmap::MAX_PIXELS) {
      Print("Font: " + path + " at " + Str(px) + " pixels is too large for a glyph page");
      return nullptr;
    }
    FT_GlyphSlot g = face->glyph;
    Glyph& out = font->glyphs_[c];
    out.advance = float(g->advance.x) / 64.0f;
    out.offset = Vec2f(float(g->bitmap_left), ascender - float(g->bitmap_top));
    drawn += bitmaps[c].w > 0 && bitmaps[c].h > 0;
  }
  // A font whose glyphs are lost draws nothing; one that lost some says so and loads.
  const std::string damage = SfntDamage(bytes);
  if (drawn == 0) {
    Print("Font: cannot load " + path + ": " +
          (!damage.empty() ? damage
           : failed > 0    ? std::string("its glyphs are damaged")
                           : std::string("it has no glyphs for codes 32 to 255")));
    return nullptr;
  }
  if (!damage.empty() || failed > 0) {
    std::string what = damage;
    if (failed > 0)
      what += (what.empty() ? "" : ", ") + Str(failed) + " of " + Str(mapped) + " glyphs could not be drawn";
    Print("Font: " + path + " is damaged: " + what);
  }

  const PageLayout layout = LayOut(bitmaps);
  if (layout.width == 0) {
    Print("Font: " + path + " at " + Str(px) + " pixels is too large for a glyph page");
    return nullptr;
  }
  Pixmap page(layout.width, layout.height);
  for (int c = 0; c < kCodes; ++c) {
    const Coverage& b = bitmaps[c];
    const Vec2i at = layout.pos[c];
    font->glyphs_[c].rect = Recti(at.x, at.y, at.x + b.w, at.y + b.h);
    for (int yy = 0; yy < b.h; ++yy)
      for (int xx = 0; xx < b.w; ++xx)
        page.SetPixel(at.x + xx, at.y + yy, uint8_t(255), uint8_t(255), uint8_t(255),
                      b.alpha[size_t(yy) * b.w + xx]);
  }
  font->page_ = std::make_shared<Image>(std::move(page), textureFlags, shader);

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
      if (!LoadBytes(c, probe, int64_t(64) << 20)) continue;
      if (auto f = Load(c, 16)) return f;
    }
    Print("Font: no default font found");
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

namespace {
std::atomic<uint64_t> measuredChars{0};
}  // namespace

uint64_t Font::MeasuredChars() { return measuredChars.load(std::memory_order_relaxed); }

float Font::TextWidth(const std::string& text) const {
  measuredChars.fetch_add(text.size(), std::memory_order_relaxed);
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

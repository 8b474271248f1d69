#include "zindle/bitmapfont.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/canvas.h"
#include "platform/filesystem.h"
#include "platform/image.h"
#include "platform/strings.h"

namespace zindle {

namespace {
// The text between the first and last characters (the quotes) of a value.
std::string Unquote(const std::string& v) { return v.size() < 2 ? std::string() : v.substr(1, v.size() - 2); }

// The value of key with its quotes: a value that opens with a quote runs to the quote that
// a blank or the line's end follows, so a name may hold blanks (and the letter " is """).
std::string QuotedValue(const std::string& line, const std::string& key) {
  const std::string v = BitmapFont::GetString(line, key);
  if (v.empty() || v[0] != '"' || (v.size() > 1 && v.back() == '"')) return v;
  const size_t from = mojo::ToLower(line).find(mojo::ToLower(key)) + key.size();
  for (size_t q = line.find('"', from + 1); q != std::string::npos; q = line.find('"', q + 1))
    if (q + 1 == line.size() || line[q + 1] == ' ') return line.substr(from, q + 1 - from);
  return v;
}

// A character code: a whole number, so an XML description (id="65") gives none.
bool IsNumber(const std::string& v) {
  const size_t digit = !v.empty() && (v[0] == '-' || v[0] == '+') ? 1 : 0;
  return digit < v.size() && v[digit] >= '0' && v[digit] <= '9';
}
}  // namespace

BitmapFont::BitmapFont(const std::string& path) { LoadFont(path); }

std::string BitmapFont::GetString(const std::string& line, const std::string& key) {
  // Keys are matched in any case: the files write "size=", older ones "Size=".
  size_t at = mojo::ToLower(line).find(mojo::ToLower(key));
  if (at == std::string::npos) return "";
  size_t from = at + key.size();
  size_t end = line.find(' ', from);
  return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

size_t BitmapFont::TextStart(const std::string& text) {
  // Editors that save UTF-8 may open the file with the mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  return std::string_view(text).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

std::string BitmapFont::LineKind(const std::string& line) {
  constexpr const char* kBlanks = " \t";
  const size_t from = std::min(line.find_first_not_of(kBlanks), line.size());
  return line.substr(from, line.find_first_of(kBlanks, from) - from);
}

bool BitmapFont::LoadFont(const std::string& path) {
  std::string base = mojo::StripExt(path);
  const std::string description = base + ".fnt";
  if (mojo::GetFileSize(description) > MAX_DESCRIPTION_BYTES) {
    mojo::Print("unable to load text: " + description + " is too large; the font is kept");
    return false;
  }
  std::string text = mojo::LoadString(description, MAX_DESCRIPTION_BYTES);
  if (text.empty()) {
    mojo::Print("unable to load text");
    return false;
  }
  // Read into a copy, kept only when the text gave a glyph: anything else is no font.
  BitmapFont next = *this;
  if (next.ReadDescription(text, true) == 0) {
    mojo::Print("unable to load text: " + description + " gives no glyph; the font is kept");
    return false;
  }
  next.FontImage = mojo::Image::Load(base + ".png", nullptr, mojo::TextureFlags::FilterMipmap);
  *this = std::move(next);
  return true;
}

int BitmapFont::ReadDescription(const std::string& text, bool loadPages) {
  auto intOf = [](const std::string& line, const char* key) { return mojo::ToInt(GetString(line, key)); };
  int glyphs = 0;
  size_t pos = TextStart(text);
  while (pos <= text.size()) {
    // A line ends at LF, CR or CR LF (a CR LF leaves an empty line between, which is skipped).
    size_t nl = text.find_first_of("\r\n", pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    // A name or value further on ("uncommon_0.png") is no kind.
    const std::string kind = LineKind(line);
    if (kind == "info") {
      Size = float(intOf(line, "Size="));
      size_t q = line.find("face=\"");
      if (q != std::string::npos) {
        size_t e = line.find('"', q + 6);
        if (e != std::string::npos) FaceName = line.substr(q + 6, e - q - 6);
      }
    } else if (kind == "common") {
      LineHeight = mojo::ToFloat(GetString(line, "lineHeight="));
      ScaleW = mojo::ToFloat(GetString(line, "scaleW="));
      ScaleH = mojo::ToFloat(GetString(line, "scaleH="));
      PageCount = mojo::ToFloat(GetString(line, "pages="));
      int slots = std::isnan(PageCount) || PageCount < 1 ? 0
                  : PageCount > float(MAX_PAGES)         ? MAX_PAGES
                                                         : int(PageCount);
      Pages.assign(size_t(slots), nullptr);
    } else if (kind == "page") {
      if (Pages.empty()) continue;
      PageFile = Unquote(QuotedValue(line, "file="));
      if (!loadPages) continue;
      Pages[0] = mojo::Image::Load("asset::" + PageFile, nullptr, mojo::TextureFlags::FilterMipmap);
      if (!Pages[0]) mojo::Print("invalid image " + PageFile);
    } else if (kind == "chars") {
      CharCount = intOf(line, "chars count=");
    } else if (kind == "char") {
      const std::string id = GetString(line, "char id=");
      if (!IsNumber(id)) continue;
      BitmapGlyph g;
      g.Id = mojo::ToInt(id);
      g.X = intOf(line, "x=");
      g.Y = intOf(line, "y=");
      g.Width = intOf(line, "width=");
      g.Height = intOf(line, "height=");
      if (GlyphHeight < g.Height) GlyphHeight = g.Height;
      g.XOffset = float(intOf(line, "xoffset="));
      g.YOffset = float(intOf(line, "yoffset="));
      g.XAdvance = float(intOf(line, "xadvance="));
      g.Page = intOf(line, "page=");
      g.Letter = Unquote(QuotedValue(line, "letter="));
      Glyphs[g.Id] = std::move(g);
      ++glyphs;
    }
  }
  return glyphs;
}

int BitmapFont::TextWidth(const std::string& text, float scale) const {
  double sum = 0;
  for (unsigned char c : text) {
    auto it = Glyphs.find(c);
    sum += it == Glyphs.end() ? 8 : mojo::Trunc(it->second.XAdvance);  // file values saturate
  }
  double w = sum * scale;
  return mojo::Trunc(w);
}

float BitmapFont::Render(mojo::Canvas& canvas, const std::string& text, float x, float y, float scaleX,
                         float scaleY) const {
  canvas.TextureFilteringEnabled(false);
  if (!FontImage) return x;
  for (unsigned char c : text) {
    auto it = Glyphs.find(c);
    if (it == Glyphs.end()) continue;
    const BitmapGlyph& g = it->second;
    canvas.DrawRect(x + g.XOffset * scaleX, y + g.YOffset * scaleY, float(g.Width) * scaleX,
                    float(g.Height) * scaleY, FontImage.get(), float(g.X), float(g.Y), float(g.Width),
                    float(g.Height));
    x += g.XAdvance * scaleX;
  }
  return x;
}

}  // namespace zindle

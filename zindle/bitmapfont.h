// Text drawn from a glyph picture described by an AngelCode BMFont text file (.fnt): line
// height, texture size, page file and one record per character, measured and drawn glyph
// by glyph with separate horizontal and vertical scales.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/maths.h"

namespace mojo {
class Canvas;
class Image;
}  // namespace mojo

namespace zindle {

struct BitmapGlyph {
  int Id = 0, X = 0, Y = 0, Width = 0, Height = 0;
  float XOffset = 0, YOffset = 0, XAdvance = 0;
  int Page = 0;
  std::string Letter;
};

class BitmapFont {
 public:
  // Page slots beyond this are not made, whatever the common line claims (only slot 0
  // is ever filled).
  static constexpr int MAX_PAGES = 256;
  // The largest description read: a line of up to 256 bytes for each of the 65536 character
  // codes, with room left for the info, common, page and kerning lines.
  static constexpr int64_t MAX_DESCRIPTION_BYTES = int64_t(65536) * 256;

  BitmapFont() = default;
  explicit BitmapFont(const std::string& path);

  // Reads path (extension replaced by ".fnt") and the picture path + ".png". False, with
  // "unable to load text" printed and the font as it was, when the description is missing,
  // empty, gives no glyph (a char line whose id is no number gives none: the XML form of
  // the format) or is larger than MAX_DESCRIPTION_BYTES (refused unread).
  bool LoadFont(const std::string& path);
  // Reads the lines (ended by LF, CR or CR LF, each known by its LineKind: info, common,
  // page, chars, char; others are skipped) of a description already in memory; pages
  // are loaded from "asset::" only when loadPages is set. Gives the glyph lines read.
  int ReadDescription(const std::string& text, bool loadPages = true);

  int TextWidth(const std::string& text, float scale) const;
  int TextHeight(float scale) const { return mojo::Trunc(double(GlyphHeight) * scale); }
  float Height() const { return float(GlyphHeight); }
  // Draws the glyphs of text from FontImage; characters without a glyph are skipped
  // without advancing. Nothing is drawn without a picture. Gives the x after the last glyph.
  float Render(mojo::Canvas& canvas, const std::string& text, float x, float y, float scaleX,
               float scaleY) const;

  // The text after the first occurrence of key in line, up to the next blank; "" when
  // the key does not occur.
  static std::string GetString(const std::string& line, const std::string& key);
  // Where a description's first line begins: past a UTF-8 byte-order mark, if any.
  static size_t TextStart(const std::string& text);
  // A line's kind: its first word, past blanks (spaces and tabs) and up to the next one.
  static std::string LineKind(const std::string& line);

  std::map<int, BitmapGlyph> Glyphs;
  std::string FaceName;
  float Size = 0;
  float LineHeight = 0, ScaleW = 0, ScaleH = 0, PageCount = 0;
  int CharCount = 0;
  std::vector<std::shared_ptr<mojo::Image>> Pages;
  std::string PageFile;
  int GlyphHeight = 0;
  std::shared_ptr<mojo::Image> FontImage;
};

}  // namespace zindle

// The readable sources of the art: text pictures (one character a pixel, through a legend
// of colours), the palette table and the command lines of the sheet files.
//
//   # comment
//   legend <char> <colour>     colour: clear | ink | mask | p<index> | #rrggbb
//   pic <name>                 the rows that follow, up to a line "end", are the picture
//   <command> <words...>       anything else: a command for the file's builder
//
// Words are split at blanks; "a quoted text" is one word. Legends hold to the end of
// their file; every file starts with . clear, # ink and o mask.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "picture.h"

namespace artgen {

struct Command {
  std::string file;
  int line = 0;
  std::vector<std::string> words;
  std::string Where() const { return file + ":" + std::to_string(line); }
};

// The sixteen colours, read from the palette table ("<index> <r> <g> <b> <name>").
struct PaletteTable {
  std::array<uint32_t, 16> colors{};
  std::array<std::string, 16> names;
  bool Load(const std::string& path);
};

class Library {
 public:
  explicit Library(const PaletteTable& palette) : palette_(palette) {}
  // Reads one source file: its pictures join the library, its commands are returned.
  bool LoadFile(const std::string& path, std::vector<Command>& commands);
  const Picture* Find(const std::string& name) const;
  // The picture or, with a printed line, an empty one.
  const Picture& Get(const std::string& name, const std::string& where) const;
  void Add(const std::string& name, Picture pic) { pictures_[name] = std::move(pic); }
  bool ParseColor(const std::string& word, uint32_t& out) const;

 private:
  const PaletteTable& palette_;
  std::map<std::string, Picture> pictures_;
};

std::vector<std::string> SplitWords(const std::string& line);
bool ReadLines(const std::string& path, std::vector<std::string>& lines);
// "key=value" words of a command: the value, or fallback.
std::string Option(const Command& c, const std::string& key, const std::string& fallback = "");
int IntOption(const Command& c, const std::string& key, int fallback);
bool HasWord(const Command& c, const std::string& word);
int ToInt(const std::string& s, int fallback = 0);

}  // namespace artgen

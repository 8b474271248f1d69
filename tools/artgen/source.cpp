/*
 * Turns the text files of the art into named pictures, palette colours and lists of command words.
 * Library::LoadFile is the main path: ReadLines fetches the file, SplitWords cuts each line, and
 * the line then extends the legend, starts a picture or is handed back as a command. Legend
 * colours become pixel values while the file is read, so the palette table the library refers to
 * has to be loaded first. Option, IntOption and HasWord look things up in a returned command.
 */
#include "source.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/filesystem.h"
#include "platform/strings.h"

namespace artgen {

// Appends to lines without clearing it. The carriage return is dropped because LoadFile finds the
// end of a picture by comparing the whole line with "end".
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  if (!mojo::LoadBytes(path, bytes, mojo::LOAD_MAX_BYTES)) {
    mojo::Print("artgen: cannot read " + path);
    return false;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

// A quote counts only at the start of a word: "A B" is one word, while text="A B" is split at the
// blank. Without a closing quote the word runs to the end of the line.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      words.push_back(line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
      i = end == std::string::npos ? line.size() : end + 1;
      continue;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole string has to be a decimal number: 12px gives fallback, because strtol stops at the p.
// An empty string is caught first, since strtol would stop at its terminator and 0 would be
// returned.
int ToInt(const std::string& s, int fallback) {
  if (s.empty()) return fallback;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  return end && *end == 0 ? int(v) : fallback;
}

// The first match wins. Asking for '=' right after the key keeps d from matching dx=3, whose
// character at index 1 is x.
std::string Option(const Command& c, const std::string& key, const std::string& fallback) {
  for (const auto& w : c.words)
    if (w.size() > key.size() && w.compare(0, key.size(), key) == 0 && w[key.size()] == '=')
      return w.substr(key.size() + 1);
  return fallback;
}

int IntOption(const Command& c, const std::string& key, int fallback) {
  return ToInt(Option(c, key), fallback);
}

bool HasWord(const Command& c, const std::string& word) {
  // Word 0 is the command's own name, so the search starts after it.
  for (size_t i = 1; i < c.words.size(); ++i)
    if (c.words[i] == word) return true;
  return false;
}

bool PaletteTable::Load(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  int seen = 0;
  for (const auto& line : lines) {
    const auto w = SplitWords(line);
    if (w.empty() || w[0][0] == '#') continue;
    const int i = ToInt(w[0], -1);
    if (i < 0 || i > 15 || w.size() < 4) {
      mojo::Print("artgen: bad palette line: " + line);
      return false;
    }
    colors[size_t(i)] = RGBA(ToInt(w[1]), ToInt(w[2]), ToInt(w[3]));
    names[size_t(i)] = w.size() > 4 ? w[4] : "";
    // One bit for each index read: index 3 adds 8, and all of 0..15 together make 0xFFFF. A
    // repeated index overwrites the earlier colour and leaves the mask as it was.
    seen |= 1 << i;
  }
  if (seen != 0xFFFF) mojo::Print("artgen: the palette table does not give all sixteen colours");
  return seen == 0xFFFF;
}

bool Library::ParseColor(const std::string& word, uint32_t& out) const {
  if (word == "clear") return out = CLEAR, true;
  if (word == "ink") return out = INK, true;
  if (word == "mask") return out = MASK, true;
  if (word.size() > 1 && word[0] == 'p') {
    const int i = ToInt(word.substr(1), -1);
    if (i < 0 || i > 15) return false;
    out = palette_.colors[size_t(i)];
    return true;
  }
  if (word.size() == 7 && word[0] == '#') {
    const long v = std::strtol(word.c_str() + 1, nullptr, 16);
    out = RGBA(int(v >> 16), int(v >> 8), int(v));
    return true;
  }
  return false;
}

bool Library::LoadFile(const std::string& path, std::vector<Command>& commands) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  std::map<char, uint32_t> legend{{'.', CLEAR}, {'#', INK}, {'o', MASK}, {' ', CLEAR}};
  const std::string file = path.substr(path.find_last_of('/') + 1);
  // Faults in legends and pictures only clear this flag and reading goes on, so one run prints
  // them all.
  bool ok = true;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const auto w = SplitWords(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "legend") {
      uint32_t c = 0;
      if (w.size() < 3 || w[1].size() != 1 || !ParseColor(w[2], c)) {
        mojo::Print("artgen: " + file + ":" + std::to_string(n + 1) + ": bad legend");
        ok = false;
        continue;
      }
      legend[w[1][0]] = c;
      continue;
    }
    if (w[0] == "pic") {
      if (w.size() < 2) {
        mojo::Print("artgen: " + file + ":" + std::to_string(n + 1) + ": a picture needs a name");
        ok = false;
        continue;
      }
      std::vector<std::string> rows;
      size_t k = n + 1;
      // Rows are taken raw, so blank lines and lines starting with '#' are pixels here and not
      // comments.
      for (; k < lines.size() && lines[k] != "end"; ++k) rows.push_back(lines[k]);
      // Leaves n on the "end" line; the loop's own ++n then steps past it.
      n = k;
      int width = 0;
      for (const auto& r : rows) width = std::max(width, int(r.size()));
      Picture pic(width, int(rows.size()));
      for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
          const auto it = legend.find(rows[y][x]);
          if (it == legend.end()) {
            mojo::Print("artgen: " + file + ": picture " + w[1] + " uses '" + std::string(1, rows[y][x]) +
                        "', which has no legend");
            ok = false;
            continue;
          }
          pic.Set(int(x), int(y), it->second);
        }
      // A later picture of the same name replaces the earlier one, also across files.
      pictures_[w[1]] = std::move(pic);
      continue;
    }
    commands.push_back(Command{file, int(n + 1), w});
  }
  return ok;
}

const Picture* Library::Find(const std::string& name) const {
  const auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

const Picture& Library::Get(const std::string& name, const std::string& where) const {
  // Static, so that the reference returned for a missing picture stays valid after the call.
  static const Picture empty;
  const Picture* p = Find(name);
  if (!p) mojo::Print("artgen: " + where + ": no picture named " + name);
  return p ? *p : empty;
}

}  // namespace artgen

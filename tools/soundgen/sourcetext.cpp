/*
 * Splits source text into numbered lines of words and parses options and numbers strictly.
 * ReadLines drives a caller's handler over the lines from SplitLines and puts file and line in
 * front of its message through Where.
 */
#include "tools/soundgen/sourcetext.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace audio::soundgen {

std::vector<SourceLine> SplitLines(const std::string& text) {
  std::vector<SourceLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so that messages show the line as an editor does.
    ++number;
    // A comment starts at a "#" that begins a word (a sharp inside a note name does not).
    for (size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
        raw.resize(i);
        break;
      }
    std::istringstream words(raw);
    SourceLine line;
    line.number = number;
    for (std::string w; words >> w;) line.words.push_back(w);
    // Dropping empty lines lets handlers read words[0] without a check.
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

bool ReadLines(const std::string& text, const std::string& file, std::string& error,
               const std::function<bool(const SourceLine& line, std::string& message)>& each) {
  for (const SourceLine& line : SplitLines(text)) {
    std::string message;
    if (!each(line, message)) {
      error = Where(file, line.number, message);
      return false;
    }
  }
  return true;
}

bool ParseOptions(const std::vector<std::string>& words, size_t from, std::map<std::string, std::string>& out,
                  std::string& error) {
  for (size_t i = from; i < words.size(); ++i) {
    size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == words[i].size()) {
      error = "expected key=value, got \"" + words[i] + "\"";
      return false;
    }
    // Splits at the first "=", so a value may contain more of them. A repeated key keeps its last
    // value.
    out[words[i].substr(0, eq)] = words[i].substr(eq + 1);
  }
  return true;
}

bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // strtod also accepts "inf" and "nan" without setting errno, hence the isfinite test.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // The limit is tested on the long, before narrowing to int. On failure out keeps its old value.
  if (errno != 0 || end != text.c_str() + text.size() || v < -1000000 || v > 1000000) return false;
  out = int(v);
  return true;
}

std::string Where(const std::string& file, int line, const std::string& message) {
  return file + ":" + std::to_string(line) + ": " + message;
}

}  // namespace audio::soundgen

// Reading the sound sources: lines of whitespace-separated words, a word starting with "#" begins a comment,
// and "key=value" options. Both the recipe and the score readers stand on it.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace audio::soundgen {

struct SourceLine {
  int number = 0;                  // 1-based line number in its file
  std::vector<std::string> words;  // never empty
};

// The non-empty lines of a text, comments removed.
std::vector<SourceLine> SplitLines(const std::string& text);

// Calls `each` for every line in order; when it answers false, reading stops and error is
// "file:line: " + the message it left.
bool ReadLines(const std::string& text, const std::string& file, std::string& error,
               const std::function<bool(const SourceLine& line, std::string& message)>& each);

// Sets the message and answers false, for the line readers.
inline bool Fail(std::string& message, std::string text) {
  message = std::move(text);
  return false;
}

// Options "key=value" from words[from..]; a word without "=" is an error.
bool ParseOptions(const std::vector<std::string>& words, size_t from, std::map<std::string, std::string>& out,
                  std::string& error);

// Whole-string number parses; false on anything else (trailing junk, empty, out of range).
bool ParseNumber(const std::string& text, double& out);
bool ParseInt(const std::string& text, int& out);

// "file:line: message"
std::string Where(const std::string& file, int line, const std::string& message);

}  // namespace audio::soundgen

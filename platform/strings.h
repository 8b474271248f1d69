// Text helpers. Text is a std::string holding one character per byte (codes 0..255).
//
//   Chr(code)              one-character text of the low byte of code
//   Asc(text, i), Val(t)   the 16-bit code of a character: the byte taken as signed, so
//                          0x00..0x7F give 0..127 and 0x80..0xFF give 0xFF80..0xFFFF;
//                          0 outside the text. Code(text, i) gives the plain byte 0..255.
//   ToUpper/ToLower        ASCII letters only
//   Find/FindLast          index or -1; StartsWith/EndsWith/Contains
//   Split/Join/Replace/Trim
//   Slice(t, from[, to])   negative indices count from the end; out-of-range indices clamp
//   Left/Right/Mid         clamping as Slice
//   ToInt/ToLong/ToFloat/ToDouble   the leading number of a text, 0 when there is none
//   Str(int)/Str(float)/Str(double) decimal; floats with nine significant digits ("%.9g")
//   Latin1ToUtf8/Utf8ToLatin1       for the OS edges of shown text (titles, clipboard, typed
//                          text); a path is never converted: its bytes go back as they came
//   Print(text)            one line on standard output, in UTF-8: a valid UTF-8 sequence (a
//                          path, a message from the system) as it is, any other byte above
//                          0x7F as its Latin-1 character
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mojo {

std::string Chr(int code);
int Asc(const std::string& text, int index);
int Val(const std::string& text);
int Code(const std::string& text, int index);

std::string ToUpper(const std::string& text);
std::string ToLower(const std::string& text);

int Find(const std::string& text, const std::string& what, int from = 0);
int FindLast(const std::string& text, const std::string& what);
bool Contains(const std::string& text, const std::string& what);
bool StartsWith(const std::string& text, const std::string& prefix);
bool EndsWith(const std::string& text, const std::string& suffix);

// Split at every occurrence of sep (an empty sep splits into single characters);
// empty pieces are kept, so Split("a  b", " ") is {"a", "", "b"}.
std::vector<std::string> Split(const std::string& text, const std::string& sep);
std::string Join(const std::vector<std::string>& parts, const std::string& sep);
std::string Replace(const std::string& text, const std::string& find, const std::string& with);
std::string Trim(const std::string& text);  // drops bytes <= 32 at both ends

std::string Slice(const std::string& text, int from);
std::string Slice(const std::string& text, int from, int to);
std::string Left(const std::string& text, int count);
std::string Right(const std::string& text, int count);
std::string Mid(const std::string& text, int from, int count);

// Optional sign then digits; anything else ends the number. Out-of-range values saturate.
int ToInt(const std::string& text);
int64_t ToLong(const std::string& text);
// Optional sign, digits, an optional fraction and exponent.
double ToDouble(const std::string& text);
float ToFloat(const std::string& text);

std::string Str(int value);
std::string Str(int64_t value);
std::string Str(unsigned value);
std::string Str(uint64_t value);
std::string Str(float value);
std::string Str(double value);

std::string Latin1ToUtf8(const std::string& text);
// Characters above 255 (and broken sequences) become '?'.
std::string Utf8ToLatin1(const std::string& text);
// True when every byte sequence is valid UTF-8 (plain ASCII included).
bool IsValidUtf8(const std::string& text);

void Print(const std::string& text);

}  // namespace mojo

#include "platform/strings.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace mojo {

// Only the low 8 bits count: 321 gives the same character as 65.
std::string Chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

int Asc(const std::string& text, int index) {
  if (index < 0 || index >= static_cast<int>(text.size())) return 0;
  // The byte is sign-extended and then cut to 16 bits, so 0xE9 gives 65513 (0xFFE9), where Code
  // gives 233. Below 0x80 the two agree.
  return static_cast<int>(static_cast<int8_t>(text[index])) & 0xFFFF;
}

int Val(const std::string& text) { return Asc(text, 0); }

int Code(const std::string& text, int index) {
  if (index < 0 || index >= static_cast<int>(text.size())) return 0;
  return static_cast<uint8_t>(text[index]);
}

// Changes ASCII letters only; accented Latin-1 bytes stay as they are.
std::string ToUpper(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string ToLower(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

int Find(const std::string& text, const std::string& what, int from) {
  if (from < 0) from = 0;
  // A start equal to the size is allowed, so an empty search text is found at the very end.
  if (from > static_cast<int>(text.size())) return -1;
  auto i = text.find(what, static_cast<size_t>(from));
  return i == std::string::npos ? -1 : static_cast<int>(i);
}

int FindLast(const std::string& text, const std::string& what) {
  auto i = text.rfind(what);
  return i == std::string::npos ? -1 : static_cast<int>(i);
}

bool Contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}
bool StartsWith(const std::string& text, const std::string& prefix) { return text.starts_with(prefix); }
bool EndsWith(const std::string& text, const std::string& suffix) { return text.ends_with(suffix); }

// With a separator there is one more part than separators found, so "a,,b" gives "a", "" and "b",
// and an empty text gives one empty part. Without one, each byte is a part and an empty text gives
// none.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  if (sep.empty()) {
    for (char c : text) parts.emplace_back(1, c);
    return parts;
  }
  size_t start = 0;
  for (;;) {
    size_t i = text.find(sep, start);
    if (i == std::string::npos) break;
    parts.push_back(text.substr(start, i - start));
    start = i + sep.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

std::string Replace(const std::string& text, const std::string& find, const std::string& with) {
  // An empty search text would match without moving start, and the loop below would never end.
  if (find.empty()) return text;
  std::string out;
  size_t start = 0;
  for (;;) {
    // The search runs over the source, not the output, so inserted text is not replaced again:
    // "aaa" with "aa" to "b" gives "ba".
    size_t i = text.find(find, start);
    if (i == std::string::npos) break;
    out.append(text, start, i - start);
    out += with;
    start = i + find.size();
  }
  out.append(text, start, std::string::npos);
  return out;
}

// Strips spaces and all control bytes up to 32. The unsigned cast keeps bytes from 0x80 up from
// comparing as negative and being stripped too.
std::string Trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && static_cast<uint8_t>(text[a]) <= 32) ++a;
  while (b > a && static_cast<uint8_t>(text[b - 1]) <= 32) --b;
  return text.substr(a, b - a);
}

namespace {
// Negative indexes count from the end. For size 5, -2 gives 3, -9 gives 0 and 8 gives 5.
int64_t ClampIndex(int64_t i, int64_t size) {
  if (i < 0) i += size;
  if (i < 0) return 0;
  return i > size ? size : i;
}
}  // namespace

std::string Slice(const std::string& text, int from) {
  return Slice(text, from, static_cast<int>(text.size()));
}

std::string Slice(const std::string& text, int from, int to) {
  int64_t n = static_cast<int64_t>(text.size());
  // For "hello" from 1 to -1, a is 1 and b is 4, which gives "ell".
  int64_t a = ClampIndex(from, n), b = ClampIndex(to, n);
  if (b <= a) return {};
  return text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

std::string Left(const std::string& text, int count) {
  if (count <= 0) return {};
  return text.substr(0, static_cast<size_t>(count));
}

std::string Right(const std::string& text, int count) {
  if (count <= 0) return {};
  size_t n = static_cast<size_t>(count);
  return n >= text.size() ? text : text.substr(text.size() - n);
}

std::string Mid(const std::string& text, int from, int count) {
  if (count <= 0) return {};
  if (from < 0) {
    // The part before the text uses up count: Mid("hello", -2, 4) becomes from 0, count 2, and
    // gives "he".
    count += from;
    from = 0;
    if (count <= 0) return {};
  }
  // substr throws when its start is past the end, so that case must return first.
  if (static_cast<size_t>(from) >= text.size()) return {};
  return text.substr(static_cast<size_t>(from), static_cast<size_t>(count));
}

// Reads an optional sign and then digits up to the first other character, so "12ab" gives 12 and
// text without leading digits gives 0.
int64_t ToLong(const std::string& text) {
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  // Accumulate as a negative number so that INT64_MIN fits; saturate beyond.
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    int d = text[i] - '0';
    // Tests before multiplying, so nothing overflows. With v at -922337203685477580, a digit 8
    // still fits and lands on INT64_MIN, while 9 saturates. Once saturated, v stays there for the
    // remaining digits.
    if (v < (INT64_MIN + d) / 10) {
      v = INT64_MIN;
    } else {
      v = v * 10 - d;
    }
  }
  if (neg) return v;
  // INT64_MIN has no positive counterpart, so it becomes INT64_MAX instead of being negated.
  return v == INT64_MIN ? INT64_MAX : -v;
}

int ToInt(const std::string& text) {
  int64_t v = ToLong(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double ToDouble(const std::string& text) {
  // Only a leading decimal number: no hex, inf, nan or leading blanks.
  size_t i = 0, n = text.size();
  auto digit = [&](size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
  size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t k = i + 1;
    if (k < n && (text[k] == '-' || text[k] == '+')) ++k;
    // The exponent belongs to the number only if it has a digit; "2e+" is read as 2, and i stays
    // before the "e".
    if (digit(k)) {
      while (digit(k)) ++k;
      i = k;
    }
  }
  // from_chars takes no sign '+' and ignores the locale, unlike strtod.
  size_t begin = text[0] == '+' ? 1 : 0;
  double v = 0.0;
  auto r = std::from_chars(text.data() + begin, text.data() + i, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond a double: a negative exponent or a zero whole part underflows to 0,
    // anything else overflows to infinity.
    std::string number = text.substr(0, i);
    bool neg = number[0] == '-';
    size_t e = number.find_first_of("eE");
    // So "1e-400" gives 0 and "1e400" infinity. Without an exponent the whole part decides; ToLong
    // saturates on hundreds of digits instead of wrapping, so a huge number cannot look like zero.
    bool under = e != std::string::npos ? number[e + 1] == '-' : ToLong(neg ? number.substr(1) : number) == 0;
    double mag = under ? 0.0 : HUGE_VAL;
    return neg ? -mag : mag;
  }
  return v;
}

float ToFloat(const std::string& text) { return static_cast<float>(ToDouble(text)); }

std::string Str(int value) { return std::to_string(value); }
std::string Str(int64_t value) { return std::to_string(value); }
std::string Str(unsigned value) { return std::to_string(value); }
std::string Str(uint64_t value) { return std::to_string(value); }

std::string Str(double value) {
  // The printf "%.9g" form, without the locale.
  char buf[64];
  // Nine significant digits: 1234567890 comes out as "1.23456789e+09".
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
  return std::string(buf, r.ptr);
}

// Nine digits are enough to tell any two floats apart, but they show the rounding: 0.1f gives
// "0.100000001".
std::string Str(float value) { return Str(static_cast<double>(value)); }

std::string Latin1ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      // The top two bits go into the lead byte and the low six into the second: 0xE9 becomes 0xC3
      // 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

namespace {
// Decodes one code point at i; returns -1 for a broken sequence (i moves past one byte).
int32_t DecodeUtf8(const std::string& s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = b(i);
  int len;
  int32_t cp;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    // The lead byte tells the length and supplies the highest bits of the code point.
    len = 2, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07;
  } else {
    ++i;
    return -1;
  }
  if (i + len > s.size()) {
    ++i;
    return -1;
  }
  for (int k = 1; k < len; ++k) {
    uint8_t t = b(i + k);
    if ((t & 0xC0) != 0x80) {
      // Skips only the lead byte, so the byte that broke the sequence is decoded afresh: 0xC3 0x41
      // gives -1 and then "A".
      ++i;
      return -1;
    }
    cp = (cp << 6) | (t & 0x3F);
  }
  // Smallest code point that needs each length, indexed by len. It rejects overlong forms such as
  // 0xC0 0x80, which decodes to 0; surrogates and values above 0x10FFFF are refused as well.
  static const int32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += len;
  return cp;
}
}  // namespace

std::string Utf8ToLatin1(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    int32_t cp = DecodeUtf8(text, i);
    // A valid character above 0xFF gives one "?" for its whole sequence, while broken input gives
    // one for each byte skipped.
    out += (cp >= 0 && cp <= 0xFF) ? static_cast<char>(cp) : '?';
  }
  return out;
}

bool IsValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();)
    if (DecodeUtf8(text, i) < 0) return false;
  return true;
}

namespace {
// What Print writes: a valid UTF-8 sequence (a path or a message from the system, a line of
// a UTF-8 file) as it is, and any other byte above 0x7F as the Latin-1 character it is in
// the program's own text.
std::string ShownText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    if (DecodeUtf8(text, i) >= 0) {
      out.append(text, start, i - start);
    } else {
      // A failed decode moved i by one byte, so text[start] is all that needs converting. It is
      // 0x80 or above, since ASCII always decodes.
      const auto c = static_cast<uint8_t>(text[start]);
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
}  // namespace

void Print(const std::string& text) {
  std::string line = ShownText(text);
  line += '\n';
  // Writes by size, so zero bytes inside the text do not end it; the flush makes the line appear
  // at once even when stdout is buffered.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace mojo

/*
 * Keeps settings in a table of sections by keys, filled from INI text or by the setters and
 * written back as text. A value's slot is its section index times NAMES plus its key index, and
 * the same slot number serves the value array of each type, used_ and kind_. LoadText stores
 * values untyped; the first getter that can read one fixes its kind, and SaveText leaves out those
 * still untyped. Save asks CannotSave first, so that text which would read back differently is
 * refused.
 */
#include "zindle/ux/ini.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/filesystem.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "platform/strings.h"

namespace zindle {

std::string Chr(int code) { return mojo::Chr(code); }
int Val(const std::string& text) { return mojo::Val(text); }

namespace {

// Optional "-" then decimal digits, up to the first other character. False when no
// digit follows, so that a value that is not a number keeps its text, and false (with
// `tooLarge` set) for a number no Int holds, which would otherwise wrap into another one.
bool ParseInt(const std::string& text, int& out, bool& tooLarge) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // The negative range reaches one further: 2147483648 is too large, while -2147483648 is
  // accepted.
  constexpr int64_t LIMIT = int64_t(1) << 31;
  int64_t value = 0;  // stops growing past the limit
  size_t digits = 0;
  // Capping at LIMIT + 1 keeps the next multiplication by ten far inside 64 bits, however many
  // digits follow.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
    value = std::min(value * 10 + (text[i] - '0'), LIMIT + 1);
  tooLarge = digits > 0 && value > (negative ? LIMIT : LIMIT - 1);
  if (digits == 0 || tooLarge) return false;
  // The sign is applied in 64 bits, because 2147483648 has no positive int to negate.
  out = static_cast<int>(negative ? -value : value);
  return true;
}

// Optional "-", digits, optionally "." and more digits, optionally an exponent (which is
// what the writer gives for very small and very large values). False when no digit
// comes, and false (with `tooLarge` set) past the largest float, which Save could not
// write back.
bool ParseFloat(const std::string& text, float& out, bool& tooLarge) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  }
  // Digits on either side of the point are enough, so ".5" and "5." both pass. Words such as "inf"
  // and "nan", which strtof would accept, stop here.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead with j and moves i only when exponent digits follow: "1e5" is taken whole, while
    // "1e+" is read as 1.
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    size_t expDigits = 0;
    for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) ++expDigits;
    if (expDigits > 0) i = j;
  }
  // strtof gives 0 on underflow, and the infinities on overflow
  out = std::strtof(text.substr(0, i).c_str(), nullptr);
  tooLarge = !std::isfinite(out);
  return !tooLarge;
}

// The first byte of a text that would end its line in the file, or -1.
int LineEnd(const std::string& text) {
  // Unsigned, so that UTF-8 bytes above 127 do not turn negative and count as control codes.
  for (unsigned char c : text)
    if (c < 32) return c;
  return -1;
}

}  // namespace

UXIni::UXIni() = default;
UXIni::UXIni(const std::string& path) : path_(path) {}

std::string UXIni::WithIniExt(const std::string& path) {
  // The ending is compared without case: "a.INI" stays as it is, while "a.txt" becomes
  // "a.txt.ini".
  if (path.size() >= 4 && mojo::ToLower(path.substr(path.size() - 4)) == ".ini") return path;
  return path + ".ini";
}

// The value arrays keep their old contents; used_ hides them until a setter writes the slot again.
void UXIni::Reset() {
  used_.fill(false);
  for (auto& n : sectionNames_) n.clear();
  for (auto& n : keyNames_) n.clear();
  lastSection_ = lastKey_ = -1;
}

// Names match exactly, including case. A last of -1, the empty list, skips the loop and gives -1.
int UXIni::Find(const std::array<std::string, NAMES>& names, int last, const std::string& name) const {
  for (int i = 0; i <= last; ++i)
    if (names[i] == name) return i;
  return -1;
}

// Returns the section's first slot rather than its index. Were NAMES 100, section 2 would give
// 200, and key 5 in it would be slot 205.
int UXIni::GetSection(const std::string& name) const {
  int i = Find(sectionNames_, lastSection_, name);
  return i < 0 ? -1 : i * NAMES;
}

int UXIni::GetKey(const std::string& name) const { return Find(keyNames_, lastKey_, name); }

int UXIni::AddSection(const std::string& name) {
  int i = Find(sectionNames_, lastSection_, name);
  if (i < 0) {
    if (lastSection_ + 1 >= NAMES) {
      // While LoadText runs the counter is 0 or more and refusals are summed into one message; at
      // -1 each refusal prints its own.
      if (refusedNames_ >= 0) ++refusedNames_;
      else mojo::Print("ini: no room for section " + name);
      return -1;
    }
    i = ++lastSection_;
    sectionNames_[i] = name;
  }
  return i * NAMES;
}

// Key names are shared by all sections, so "width" in two sections takes one entry, and NAMES
// limits the distinct key names of the whole table.
int UXIni::AddKey(const std::string& name) {
  int i = Find(keyNames_, lastKey_, name);
  if (i < 0) {
    if (lastKey_ + 1 >= NAMES) {
      if (refusedNames_ >= 0) ++refusedNames_;
      else mojo::Print("ini: no room for key " + name);
      return -1;
    }
    i = ++lastKey_;
    keyNames_[i] = name;
  }
  return i;
}

// Adds whichever name is new. A section added here stays even when its key is then refused.
int UXIni::SetKeyPos(const std::string& section, const std::string& key) {
  int s = AddSection(section);
  if (s < 0) return -1;
  int k = AddKey(key);
  if (k < 0) return -1;
  return s + k;
}

// A slot found here may still be empty, since the key may have been added for another section; the
// getters therefore test used_ as well.
int UXIni::GetKeyPos(const std::string& section, const std::string& key) const {
  int s = GetSection(section);
  int k = GetKey(key);
  if (s < 0 || k < 0) return -1;
  return s + k;
}

void UXIni::SetString(const std::string& section, const std::string& key, const std::string& text) {
  int pos = SetKeyPos(section, key);
  if (pos < 0) return;
  stringValue_[pos] = text;
  used_[pos] = true;
  kind_[pos] = KIND_STRING;
}

// Stores text whose type is still open. SetString differs in fixing the kind at once, which is
// what makes the value part of the next save.
void UXIni::Set(const std::string& section, const std::string& key, const std::string& text) {
  int pos = SetKeyPos(section, key);
  if (pos < 0) return;
  stringValue_[pos] = text;
  used_[pos] = true;
  kind_[pos] = KIND_UNKNOWN;
}

// The new kind replaces any earlier one for this slot, so after SetInt a GetString returns its
// default.
void UXIni::SetInt(const std::string& section, const std::string& key, int value) {
  int pos = SetKeyPos(section, key);
  if (pos < 0) return;
  intValue_[pos] = value;
  used_[pos] = true;
  kind_[pos] = KIND_INT;
}

void UXIni::SetFloat(const std::string& section, const std::string& key, float value) {
  int pos = SetKeyPos(section, key);
  if (pos < 0) return;
  floatValue_[pos] = value;
  used_[pos] = true;
  kind_[pos] = KIND_FLOAT;
}

void UXIni::SetBool(const std::string& section, const std::string& key, bool value) {
  int pos = SetKeyPos(section, key);
  if (pos < 0) return;
  boolValue_[pos] = value;
  used_[pos] = true;
  kind_[pos] = KIND_BOOL;
}

std::string UXIni::GetString(const std::string& section, const std::string& key, const std::string& def) {
  int pos = GetKeyPos(section, key);
  if (pos < 0 || !used_[pos]) return def;
  // Reading as a string settles the type: for a loaded "12", GetString returns "12" and a later
  // GetInt returns its default.
  if (kind_[pos] == KIND_UNKNOWN) kind_[pos] = KIND_STRING;
  return kind_[pos] == KIND_STRING ? stringValue_[pos] : def;
}

int UXIni::GetInt(const std::string& section, const std::string& key, int def) {
  int pos = GetKeyPos(section, key);
  if (pos < 0 || !used_[pos]) return def;
  if (kind_[pos] == KIND_UNKNOWN) {
    int v = 0;
    bool tooLarge = false;
    // Leading digits are enough, so "12px" gives 12 and is saved as 12 from then on.
    if (!ParseInt(stringValue_[pos], v, tooLarge)) {  // keeps the text for the next save
      if (tooLarge)
        mojo::Print("ini: " + section + " " + key + "=" + stringValue_[pos] + " is too large a number; " +
                    mojo::Str(def) + " is used");
      return def;
    }
    intValue_[pos] = v;
    kind_[pos] = KIND_INT;
  }
  return kind_[pos] == KIND_INT ? intValue_[pos] : def;
}

float UXIni::GetFloat(const std::string& section, const std::string& key, float def) {
  int pos = GetKeyPos(section, key);
  if (pos < 0 || !used_[pos]) return def;
  if (kind_[pos] == KIND_UNKNOWN) {
    float v = 0;
    bool tooLarge = false;
    // Needs an untyped value: once GetInt has read "5", the slot is an int and GetFloat returns
    // its default.
    if (!ParseFloat(stringValue_[pos], v, tooLarge)) {
      if (tooLarge)
        mojo::Print("ini: " + section + " " + key + "=" + stringValue_[pos] + " is too large a number; " +
                    mojo::Str(def) + " is used");
      return def;
    }
    floatValue_[pos] = v;
    kind_[pos] = KIND_FLOAT;
  }
  return kind_[pos] == KIND_FLOAT ? floatValue_[pos] : def;
}

bool UXIni::GetBool(const std::string& section, const std::string& key, bool def) {
  int pos = GetKeyPos(section, key);
  if (pos < 0 || !used_[pos]) return def;
  if (kind_[pos] == KIND_UNKNOWN) {
    std::string t = mojo::ToLower(stringValue_[pos]);
    // Only these two words count, in any case. Other text, such as "1", gives the default and
    // stays untyped.
    if (t == "true") boolValue_[pos] = true;
    else if (t == "false") boolValue_[pos] = false;
    else return def;
    kind_[pos] = KIND_BOOL;
  }
  return kind_[pos] == KIND_BOOL ? boolValue_[pos] : def;
}

void UXIni::LoadText(const std::string& text) {
  // Earlier settings go first, so loading replaces the table and does not merge into it.
  Reset();
  refusedNames_ = 0;
  std::string section;
  std::string line, keyPart, valuePart;
  bool isSection = false, seenEquals = false;
  auto endLine = [&] {
    if (isSection) {
      // Drops the first and last characters: "[Audio]" becomes "Audio". The name holds for the
      // lines below until the next section line.
      section = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
    } else if (!line.empty() && seenEquals && !keyPart.empty() && (!wanted_ || wanted_(section, keyPart))) {
      // An empty value is kept too, so that an empty text reads back as written.
      Set(section, keyPart, valuePart);
    }
    line.clear();
    keyPart.clear();
    valuePart.clear();
    isSection = seenEquals = false;
  };
  // An editor may start the file with a UTF-8 byte-order mark, which would otherwise be
  // the start of the first line and hide its section.
  const std::string_view BOM = "\xEF\xBB\xBF";
  const size_t from = std::string_view(text).starts_with(BOM) ? BOM.size() : 0;
  for (unsigned char c : std::string_view(text).substr(from)) {
    // Any control code ends a line, a tab included. The line feed of a CR LF pair only ends an
    // empty line, which stores nothing.
    if (c < 32) {
      endLine();
      continue;
    }
    // A bracket opens a section only as the first character, and only the first "=" splits:
    // "a=b=c" gives key "a" and value "b=c". Spaces are kept, so "a = 1" has the key "a " with its
    // space.
    if (line.empty() && c == '[') isSection = true;
    else if (!seenEquals && c == '=') seenEquals = true;
    else if (!seenEquals) keyPart += char(c);
    else valuePart += char(c);
    line += char(c);
  }
  endLine();  // a last line without a line end counts too
  if (refusedNames_ > 0)
    mojo::Print("ini: no room for " + mojo::Str(refusedNames_) + " section and key names");
  // Back to -1, so that names refused by later setters are reported one by one.
  refusedNames_ = -1;
}

// Sections and keys come out in the order they were first added, and a section without written
// values still gets its header.
std::string UXIni::SaveText() const {
  std::string out;
  for (int s = 0; s <= lastSection_; ++s) {
    out += '\r';
    out += "[" + sectionNames_[s] + "]\r";
    for (int k = 0; k <= lastKey_; ++k) {
      int pos = GetKeyPos(sectionNames_[s], keyNames_[k]);
      if (pos < 0 || !used_[pos]) continue;
      switch (kind_[pos]) {
        case KIND_STRING: out += keyNames_[k] + "=" + stringValue_[pos] + "\r"; break;
        case KIND_INT: out += keyNames_[k] + "=" + mojo::Str(intValue_[pos]) + "\r"; break;
        case KIND_FLOAT: out += keyNames_[k] + "=" + mojo::Str(floatValue_[pos]) + "\r"; break;
        case KIND_BOOL: out += keyNames_[k] + (boolValue_[pos] ? "=TRUE" : "=FALSE") + "\r"; break;
        default: break;  // untyped: read from the file and never used
      }
    }
    out += '\r';
  }
  return out;
}

// Returns the first reason found, or an empty text when the table can be written.
std::string UXIni::CannotSave() const {
  for (int s = 0; s <= lastSection_; ++s) {
    const std::string& section = sectionNames_[s];
    // Checked before the values because the header is written even for a section without any.
    if (int c = LineEnd(section); c >= 0) return "a section name holds the control code " + mojo::Str(c);
    for (int k = 0; k <= lastKey_; ++k) {
      const int pos = s * NAMES + k;
      if (!used_[pos] || kind_[pos] == KIND_UNKNOWN) continue;  // not written
      const std::string& key = keyNames_[k];
      // LoadText skips a line with an empty key, so the value would be lost.
      if (key.empty()) return "a key of section " + section + " has no name";
      if (int c = LineEnd(key); c >= 0)
        return "a key name of section " + section + " holds the control code " + mojo::Str(c);
      // Such a line would be read back as a section header.
      if (key[0] == '[') return section + " " + key + ": a key name cannot start with [";
      // The part after "=" would be read back as the start of the value.
      if (key.find('=') != std::string::npos) return section + " " + key + ": a key name cannot hold =";
      if (kind_[pos] == KIND_STRING)
        if (int c = LineEnd(stringValue_[pos]); c >= 0)
          return section + " " + key + " holds the control code " + mojo::Str(c);
      // ParseFloat needs a digit, so a written infinity or NaN could not be read back as a number.
      if (kind_[pos] == KIND_FLOAT && !std::isfinite(floatValue_[pos]))
        return section + " " + key + "=" + mojo::Str(floatValue_[pos]) + " is not a finite number";
    }
  }
  return {};
}

bool UXIni::Load() {
  if (path_.empty()) return false;
  return Load(path_);
}

// Both failures return before LoadText, so the current settings survive a missing or unreadable
// file.
bool UXIni::Load(const std::string& path) {
  std::string file = WithIniExt(path);
  if (!mojo::IsFile(file)) return false;
  std::vector<uint8_t> bytes;
  if (!mojo::LoadBytes(file, bytes, MAX_FILE_BYTES)) return false;  // the settings kept
  LoadText(std::string(bytes.begin(), bytes.end()));
  return true;
}

bool UXIni::Save() {
  if (path_.empty()) return false;
  return Save(path_);
}

// Saving to a given path leaves path_ alone, so a later Save() still uses the one from the
// constructor.
bool UXIni::Save(const std::string& path) {
  std::string file = WithIniExt(path);
  if (std::string why = CannotSave(); !why.empty()) {
    mojo::Print("Cant save " + file + ": " + why);
    return false;
  }
  // One byte per character, as Load reads it back; SaveFile says why when it fails.
  std::string text = SaveText();
  // The same limit as in Load, so a file too big to be loaded again is not written.
  if (int64_t(text.size()) > MAX_FILE_BYTES) {
    mojo::Print("Cant save " + file + ": settings of " + std::to_string(text.size()) + " bytes, at most " +
                std::to_string(MAX_FILE_BYTES));
    return false;
  }
  // The settings folder does not exist on a fresh system; make it.
  std::string dir = mojo::ExtractDir(file);
  // The result is not looked at here; the return value comes from SaveBytes alone.
  if (!dir.empty() && !mojo::IsDir(dir)) mojo::CreateDir(dir);
  return mojo::SaveBytes(text, file);
}

}  // namespace zindle

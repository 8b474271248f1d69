// Settings files: named sections of named keys holding typed values, kept as text.
// In the toolkit's library `zindle` (layers.txt), not the widgets' `zindle_ux`.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace zindle {

// The one-character string of a character code (the low byte is kept).
std::string Chr(int code);
// The code of the first character of a text, 0..255 (0 for an empty text).
int Val(const std::string& text);

class UXIni {
 public:
  static constexpr uint8_t KIND_UNKNOWN = 0;  // text from the file, not yet read as a type
  static constexpr uint8_t KIND_INT = 1;
  static constexpr uint8_t KIND_FLOAT = 2;
  static constexpr uint8_t KIND_BOOL = 3;
  static constexpr uint8_t KIND_STRING = 4;
  static constexpr int NAMES = 32;  // section names, and key names
  // The most a settings file holds: Save refuses settings whose text is longer (the old
  // file kept), and Load refuses a larger file unread.
  static constexpr int64_t MAX_FILE_BYTES = int64_t(1) << 24;
  static constexpr int SLOTS = NAMES * NAMES;

  UXIni();
  explicit UXIni(const std::string& path);

  void Path(const std::string& path) { path_ = path; }
  const std::string& Path() const { return path_; }

  bool Load();
  bool Load(const std::string& path);
  bool Save();  // false when there is no path or the file could not be written
  // False, with a message and the old file kept, when the file could not be written, the
  // text is past MAX_FILE_BYTES or a value could not be read back (CannotSave).
  bool Save(const std::string& path);
  void Reset();

  // What a load keeps: the lines whose section and key the filter accepts (all when it is
  // empty). The others take no room in the name tables, so a file crowded with names the
  // owner never reads cannot crowd out the ones it does.
  using Wanted = std::function<bool(const std::string& section, const std::string& key)>;
  void KeepOnly(Wanted wanted) { wanted_ = std::move(wanted); }

  // Reads settings text (any line ends); what Load does once the file is open.
  void LoadText(const std::string& text);
  // The text Save writes.
  std::string SaveText() const;
  // Why Save would refuse these settings, or "": a value or name that would not read back
  // as it is (a control character ends a line, a key name holding "=" or starting with "["
  // reads as another line, a float that is not finite reads as the default).
  std::string CannotSave() const;

  void SetString(const std::string& section, const std::string& key, const std::string& text);
  void SetInt(const std::string& section, const std::string& key, int value);
  void SetFloat(const std::string& section, const std::string& key, float value);
  void SetBool(const std::string& section, const std::string& key, bool value);
  void Set(const std::string& section, const std::string& key, const std::string& text);

  std::string GetString(const std::string& section, const std::string& key, const std::string& def);
  int GetInt(const std::string& section, const std::string& key, int def);
  float GetFloat(const std::string& section, const std::string& key, float def);
  bool GetBool(const std::string& section, const std::string& key, bool def);

  // Slot of a section and key, adding the names; -1 when a name table is full.
  int SetKeyPos(const std::string& section, const std::string& key);
  // Slot of a section and key, or -1 when either is unknown.
  int GetKeyPos(const std::string& section, const std::string& key) const;
  int AddSection(const std::string& name);        // index * 32, or -1 when the table is full
  int AddKey(const std::string& name);            // index, or -1 when the table is full
  int GetSection(const std::string& name) const;  // index * 32, or -1
  int GetKey(const std::string& name) const;      // index, or -1

  static std::string Chr(int code) { return zindle::Chr(code); }
  static int Val(const std::string& text) { return zindle::Val(text); }

  // Inspection (the game and tests read these).
  bool Used(int slot) const { return slot >= 0 && slot < SLOTS && used_[slot]; }
  uint8_t Kind(int slot) const { return slot >= 0 && slot < SLOTS ? kind_[slot] : KIND_UNKNOWN; }
  // The text of a slot of kind KIND_UNKNOWN or KIND_STRING (a value the file gave that no
  // typed getter could read stays so), without converting it.
  const std::string& Text(int slot) const { return stringValue_[size_t(slot) % SLOTS]; }
  int LastSection() const { return lastSection_; }
  int LastKey() const { return lastKey_; }
  const std::string& SectionName(int i) const { return sectionNames_[i & (NAMES - 1)]; }
  const std::string& KeyName(int i) const { return keyNames_[i & (NAMES - 1)]; }

 private:
  static std::string WithIniExt(const std::string& path);
  int Find(const std::array<std::string, NAMES>& names, int last, const std::string& name) const;

  std::string path_;
  std::array<bool, SLOTS> used_{};
  std::array<uint8_t, SLOTS> kind_{};
  std::array<std::string, SLOTS> stringValue_;
  std::array<int, SLOTS> intValue_{};
  std::array<float, SLOTS> floatValue_{};
  std::array<bool, SLOTS> boolValue_{};
  std::array<std::string, NAMES> sectionNames_;
  int lastSection_ = -1;
  std::array<std::string, NAMES> keyNames_;
  int lastKey_ = -1;
  // While a file is read, names that find no room are counted and reported once.
  int refusedNames_ = -1;
  Wanted wanted_;
};

}  // namespace zindle

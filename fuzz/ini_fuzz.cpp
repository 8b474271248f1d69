// Settings text reader on any bytes, then setters given any names and values: whatever
// Save would write (CannotSave empty) reads back as it was set, and what a file gave can
// always be written; a load that keeps only some names keeps no others.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_seeds.h"
#include "zindle/ux/ini.h"

using zindle::UXIni;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(
      argc, argv,
      {"\r[Version]\rCurrent=1.01\r\r\r[Keys]\rLeft=208\rFire=TRUE\r",
       "[Window\nX=-640\nY=abc\n=x\n[A]\r\nk=1e-05", "[Keys]\r\nUp=210\r\n",
       std::string("[A]\rk=1\r\xFF\xFE") + "S\xFEkey\xFE" + "0z\r[Window]\rX=9\xFEW\xFE[x\xFE" + "1abcd"});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

namespace {

// Sets (section, key, value) triples; the value's first byte picks the kind.
void Apply(UXIni& ini, const std::string& commands) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = commands.find('\xFE', from)) != std::string::npos; from = at + 1)
    parts.push_back(commands.substr(from, at - from));
  parts.push_back(commands.substr(from));
  for (size_t i = 0; i + 2 < parts.size(); i += 3) {
    const std::string& value = parts[i + 2];
    const std::string rest = value.empty() ? std::string() : value.substr(1);
    int asInt = 0;
    float asFloat = 0;
    std::memcpy(&asInt, rest.data(), std::min(rest.size(), sizeof asInt));
    std::memcpy(&asFloat, rest.data(), std::min(rest.size(), sizeof asFloat));
    switch (value.empty() ? 0 : value[0] & 3) {
      case 0: ini.SetString(parts[i], parts[i + 1], rest); break;
      case 1: ini.SetInt(parts[i], parts[i + 1], asInt); break;
      case 2: ini.SetFloat(parts[i], parts[i + 1], asFloat); break;
      default: ini.SetBool(parts[i], parts[i + 1], !rest.empty()); break;
    }
  }
}

// The typed value of a slot read from `from` matches the one in `ini`.
bool SameValue(UXIni& ini, UXIni& from, const std::string& sec, const std::string& key, uint8_t kind) {
  switch (kind) {
    case UXIni::KIND_STRING: return from.GetString(sec, key, "\x01missing") == ini.GetString(sec, key, "");
    case UXIni::KIND_INT: {
      const int v = ini.GetInt(sec, key, 0);
      return from.GetInt(sec, key, v ^ 1) == v;
    }
    case UXIni::KIND_FLOAT: {
      const float v = ini.GetFloat(sec, key, 0), back = from.GetFloat(sec, key, 1.5f);
      return std::memcmp(&v, &back, sizeof v) == 0;
    }
    case UXIni::KIND_BOOL: {
      const bool v = ini.GetBool(sec, key, false);
      return from.GetBool(sec, key, !v) == v;
    }
    default: return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find("\xFF\xFE");
  UXIni ini;
  ini.LoadText(input.substr(0, split));
  // Read every loaded value as text, so that all of it is written out.
  for (int s = 0; s <= ini.LastSection(); ++s)
    for (int k = 0; k <= ini.LastKey(); ++k) {
      (void)ini.GetString(ini.SectionName(s), ini.KeyName(k), "");
      (void)ini.GetInt(ini.SectionName(s), ini.KeyName(k), 0);
      (void)ini.GetFloat(ini.SectionName(s), ini.KeyName(k), 0);
      (void)ini.GetBool(ini.SectionName(s), ini.KeyName(k), false);
    }
  // A load that keeps only some names holds nothing else, and keeps each of them that a plain
  // load kept (the names it drops leave it more room, never less).
  auto wanted = [](const std::string&, const std::string& key) { return key.size() % 2 == 0; };
  UXIni only;
  only.KeepOnly(wanted);
  only.LoadText(input.substr(0, split));
  for (int k = 0; k <= only.LastKey(); ++k)
    if (!wanted("", only.KeyName(k))) std::abort();
  for (int s = 0; s <= ini.LastSection(); ++s)
    for (int k = 0; k <= ini.LastKey(); ++k)
      if (ini.Used(ini.GetKeyPos(ini.SectionName(s), ini.KeyName(k))) && wanted("", ini.KeyName(k)) &&
          !only.Used(only.GetKeyPos(ini.SectionName(s), ini.KeyName(k))))
        std::abort();
  const bool loadedOnly = split == std::string::npos;
  if (!loadedOnly) Apply(ini, input.substr(split + 2));
  // What a file gave can always be written back.
  if (!ini.CannotSave().empty()) {
    if (loadedOnly) std::abort();
    return 0;
  }
  const std::string text = ini.SaveText();
  UXIni again;
  again.LoadText(text);
  for (int s = 0; s <= ini.LastSection(); ++s)
    for (int k = 0; k <= ini.LastKey(); ++k) {
      const std::string& sec = ini.SectionName(s);
      const std::string& key = ini.KeyName(k);
      const int pos = ini.GetKeyPos(sec, key);
      if (!ini.Used(pos) || ini.Kind(pos) == UXIni::KIND_UNKNOWN) continue;
      if (!SameValue(ini, again, sec, key, ini.Kind(pos))) std::abort();
    }
  return 0;
}

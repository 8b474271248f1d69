// Settings text reader on any bytes; what it keeps is written and read back the same.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "zindle/ux/ini.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(argc, argv,
                       {"\r[Version]\rCurrent=1.01\r\r\r[Keys]\rLeft=208\rFire=TRUE\r",
                        "[Window\nX=-640\nY=abc\n=x\n[A]\r\nk=1e-05", "[Keys]\r\nUp=210\r\n"});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zindle::UXIni ini;
  ini.LoadText(std::string(reinterpret_cast<const char*>(data), size));
  // Read every loaded value as text, so that all of it is written out.
  for (int s = 0; s <= ini.LastSection(); ++s)
    for (int k = 0; k <= ini.LastKey(); ++k) {
      (void)ini.GetString(ini.SectionName(s), ini.KeyName(k), "");
      (void)ini.GetInt(ini.SectionName(s), ini.KeyName(k), 0);
      (void)ini.GetFloat(ini.SectionName(s), ini.KeyName(k), 0);
      (void)ini.GetBool(ini.SectionName(s), ini.KeyName(k), false);
    }
  const std::string text = ini.SaveText();
  zindle::UXIni again;
  again.LoadText(text);
  for (int s = 0; s <= ini.LastSection(); ++s)
    for (int k = 0; k <= ini.LastKey(); ++k) {
      const std::string& sec = ini.SectionName(s);
      const std::string& key = ini.KeyName(k);
      const int pos = ini.GetKeyPos(sec, key);
      if (!ini.Used(pos) || ini.Kind(pos) != zindle::UXIni::KIND_STRING) continue;
      // Names that look like a section line or hold "=" cannot be written back.
      if (key.empty() || key[0] == '[' || key.find('=') != std::string::npos) continue;
      if (again.GetString(sec, key, "\x01missing") != ini.GetString(sec, key, "")) std::abort();
    }
  return 0;
}

// Seeds for a libFuzzer target: written into the target's corpus folder when it is
// empty, so that every run starts from valid files the target knows.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzzseeds {

inline void WriteOnce(int* argc, char*** argv, const std::vector<std::string>& seeds) {
  for (int i = 1; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (arg.empty() || arg[0] == '-') continue;
    std::filesystem::path dir(arg);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    if (!std::filesystem::is_empty(dir, ec)) return;
    for (size_t n = 0; n < seeds.size(); ++n) {
      std::ofstream out(dir / ("seed" + std::to_string(n)), std::ios::binary);
      out.write(seeds[n].data(), static_cast<std::streamsize>(seeds[n].size()));
    }
    return;
  }
}

}  // namespace fuzzseeds

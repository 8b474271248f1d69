// The map of the code (docs/ARCHITECTURE.md) opens with an index of its sections, in their
// order, and the README points to it; every heading a check's message names is one of its
// headings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace {

// The anchor a Markdown heading gets: lower case, spaces to hyphens, other punctuation gone.
std::string Anchor(const std::string& heading) {
  std::string anchor;
  for (unsigned char c : heading) {
    if (std::isalnum(c)) anchor += char(std::tolower(c));
    else if (c == ' ' || c == '-') anchor += '-';
    else if (c == '_') anchor += '_';
  }
  return anchor;
}

std::string Read(const std::string& name) {
  return marrow_test::ReadScratch((std::filesystem::path(MARROW_SOURCE_DIR) / name).string());
}

}  // namespace

TEST(ArchitectureMap, TheIndexListsEverySectionInOrderAndTheReadmePointsToIt) {
  const std::string doc = Read("docs/ARCHITECTURE.md");
  ASSERT_FALSE(doc.empty());
  std::vector<std::string> sections;
  std::vector<std::string> listed;
  std::istringstream lines(doc);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("## ")) sections.push_back(Anchor(line.substr(3)));
    // An index line: "- [Name](#anchor): what it holds", before the first section.
    const size_t open = line.find("](#");
    if (sections.empty() && line.starts_with("- [") && open != std::string::npos) {
      const size_t close = line.find(')', open);
      listed.push_back(line.substr(open + 3, close - open - 3));
    }
  }
  std::string missing;
  for (const std::string& s : sections)
    if (std::find(listed.begin(), listed.end(), s) == listed.end()) missing += " " + s;
  EXPECT_EQ(listed, sections) << "sections with no index line:" << missing;
  EXPECT_NE(Read("README.md").find("docs/ARCHITECTURE.md"), std::string::npos);
}

// A message of a check script or of a test of the tools names the map's heading it explains,
// quoted after the map's name and a comma (two joined by "and"): each is a heading of the
// map, word for word.
TEST(ArchitectureMap, EveryHeadingACheckNamesIsAHeadingOfTheMap) {
  std::set<std::string> headings;
  std::istringstream lines(Read("docs/ARCHITECTURE.md"));
  for (std::string line; std::getline(lines, line);) {
    const size_t text = line.find_first_not_of('#');
    if (text != std::string::npos && text > 0 && line[text] == ' ') headings.insert(line.substr(text + 1));
  }
  static const std::regex named(R"re(ARCHITECTURE\.md, \\?"([^"\\]+)\\?"(?: and \\?"([^"\\]+)\\?")?)re");
  int names = 0;
  const std::filesystem::path root(MARROW_SOURCE_DIR);
  for (const char* folder : {"tools", "tests/tools"}) {
    for (const auto& e : std::filesystem::directory_iterator(root / folder)) {
      if (!e.is_regular_file()) continue;
      const std::string text = marrow_test::ReadScratch(e.path().string());
      for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m) {
        for (size_t group = 1; group <= 2; ++group) {
          if (!(*m)[group].matched) continue;
          ++names;
          EXPECT_TRUE(headings.count((*m)[group]))
              << e.path().filename() << " names \"" << (*m)[group] << "\"";
        }
      }
    }
  }
  EXPECT_GT(names, 0) << "no check names a heading of the map";
}

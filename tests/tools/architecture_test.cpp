// The map of the code (docs/ARCHITECTURE.md) opens with an index of its sections, in their
// order, and the README points to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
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
  std::vector<std::string> sections{"architecture"};  // the title's section: the layers
  std::vector<std::string> listed;
  std::istringstream lines(doc);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("## ")) sections.push_back(Anchor(line.substr(3)));
    // An index line: "- [Name](#anchor): what it holds", before the first section.
    const size_t open = line.find("](#");
    if (sections.size() == 1 && line.starts_with("- [") && open != std::string::npos) {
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

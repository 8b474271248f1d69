// Private data members end in `_` (docs/ARCHITECTURE.md, "Names"): every class and struct of
// the program's sources (platform/, zindle/, duzozarer/, marrowfest/, tools/), read from
// the text, so a class added later is held without anyone listing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace {

// The text with comments, literals and preprocessor lines blanked, its layout kept.
std::string CodeOnly(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size();) {
    const bool lineStart = i == 0 || out[i - 1] == '\n';
    if (lineStart && out.find_first_not_of(" \t", i) != std::string::npos &&
        out[out.find_first_not_of(" \t", i)] == '#') {
      // A directive, with its continued lines.
      for (; i < out.size() && !(out[i] == '\n' && out[i - 1] != '\\'); ++i) out[i] = ' ';
    } else if (out.compare(i, 2, "//") == 0) {
      for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const size_t end = std::min(out.size(), out.find("*/", i + 2) + 2);
      for (; i < end; ++i)
        if (out[i] != '\n') out[i] = ' ';
    } else if (out[i] == 'R' && i + 1 < out.size() && out[i + 1] == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_'))) {
      // A raw string: R"delim( ... )delim".
      const size_t open = out.find('(', i);
      const std::string close = ")" + out.substr(i + 2, open - i - 2) + "\"";
      const size_t end = std::min(out.size(), out.find(close, open) + close.size());
      for (i += 2; i < end - 1; ++i)
        if (out[i] != '\n') out[i] = ' ';
      ++i;
    } else if (out[i] == '"' ||
               (out[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1]))))) {
      // A literal (a digit separator, 1'000, is no quote).
      const char quote = out[i++];
      for (; i < out.size() && out[i] != quote; ++i) {
        if (out[i] == '\\') out[i++] = ' ';
        if (i < out.size()) out[i] = ' ';
      }
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// Removes each balanced run from `open` to `close` (template arguments, initialisers).
std::string WithoutRuns(const std::string& text, char open, char close) {
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == open) ++depth;
    else if (c == close && depth > 0) --depth;
    else if (depth == 0) out += c;
  }
  return out;
}

// The names a member declaration at the top of a class body declares as data; none for a
// function, a type, a using, a friend, a constant (ALL_CAPS) or an assertion.
std::vector<std::string> DataNames(std::string decl) {
  static const std::regex skip(
      R"(^\s*(using|typedef|friend|static_assert|template|enum|class|struct|union|namespace|operator)\b)");
  static const std::regex operatorName(R"(\boperator\b)");
  if (std::regex_search(decl, skip) || std::regex_search(decl, operatorName)) return {};
  // Annotations (GUARDED_BY(x), alignas(n)), attributes and template arguments go.
  static const std::regex annotations(R"(\b(?:[A-Z][A-Z0-9_]*|alignas)\s*\([^()]*\)|\[\[[^\]]*\]\])");
  decl = WithoutRuns(std::regex_replace(decl, annotations, " "), '<', '>');
  // A pointer to a function is data under its own name.
  static const std::regex functionPointer(R"(\(\s*\*\s*(\w+)\s*\)\s*\([^)]*\))");
  decl = std::regex_replace(decl, functionPointer, " $1");
  // The declarators, each without what initialises it (a value, a default, a deletion).
  std::vector<std::string> parts{""};
  int depth = 0;
  for (char c : decl) {
    depth += c == '(' || c == '{' ? 1 : c == ')' || c == '}' ? -1 : 0;
    if (c == ',' && depth == 0) parts.emplace_back();
    else parts.back() += c;
  }
  std::vector<std::string> names;
  static const std::regex lastName(R"((\w+)\s*(?::\s*\w+\s*)?$)");
  for (std::string part : parts) {
    part = part.substr(0, std::min(part.find('='), part.find('{')));
    if (part.find('(') != std::string::npos) return {};  // a function
    part = WithoutRuns(part, '[', ']');
    std::smatch m;
    if (!std::regex_search(part, m, lastName)) continue;
    const std::string name = m[1];
    if (std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    bool constant = true;
    for (char c : name) constant = constant && !std::islower(static_cast<unsigned char>(c));
    if (!constant) names.push_back(name);
  }
  return names;
}

// "<class>::<member>" for each private data member of the text's classes whose name does not
// end in `_`.
std::vector<std::string> Breaches(const std::string& source) {
  const std::string text = CodeOnly(source);
  static const std::regex head(
      R"(\b(class|struct)\s+(?:(?:\[\[[^\]]*\]\]|alignas\s*\([^)]*\)|[A-Z][A-Z0-9_]*\b(?:\s*\([^)]*\))?)\s*)*(?!final\b)(\w+)\s*(?:final\s*)?(?::[^{;()]*)?\{)");
  static const std::regex access(R"(^\s*(public|protected|private)\s*:(?!:))");
  std::vector<std::string> found;
  for (std::sregex_iterator m(text.begin(), text.end(), head), end; m != end; ++m) {
    // `enum class X {`: no class.
    const size_t at = size_t(m->position());
    const size_t before = text.find_last_not_of(" \t\n", at == 0 ? 0 : at - 1);
    if (at > 0 && before != std::string::npos && before >= 3 && text.compare(before - 3, 4, "enum") == 0)
      continue;
    const std::string name = (*m)[2];
    bool isPrivate = (*m)[1] == "class";
    std::string decl;
    for (size_t i = size_t(m->position() + m->length()); i < text.size(); ++i) {
      const char c = text[i];
      if (c == '{') {
        // A body (a function's, a nested type's) ends the declaration; an initialiser
        // ({0}) is part of it.
        static const std::regex initialised(R"((\w|>|\]|=)\s*$)");
        static const std::regex type(R"(\b(class|struct|union|enum)\b)");
        const bool body = decl.find('(') != std::string::npos || std::regex_search(decl, type) ||
                          !std::regex_search(decl, initialised);
        int inner = 1;
        size_t j = i + 1;
        for (; j < text.size() && inner > 0; ++j) inner += text[j] == '{' ? 1 : text[j] == '}' ? -1 : 0;
        if (body) {
          decl.clear();
        } else {
          decl += "{}";
        }
        i = j - 1;
        continue;
      }
      if (c == '}') break;  // the class's own end
      if (c == ';') {
        if (isPrivate)
          for (const std::string& member : DataNames(decl))
            if (!member.ends_with('_')) found.push_back(name + "::" + member);
        decl.clear();
        continue;
      }
      decl += c;
      std::smatch label;
      if (c == ':' && std::regex_search(decl, label, access) &&
          (i + 1 >= text.size() || text[i + 1] != ':')) {
        isPrivate = label[1] == "private";
        decl.clear();
      }
    }
  }
  return found;
}

}  // namespace

// The finder reads each form a member is declared in, and passes what is not a private
// data member: public and protected fields, functions, types, constants.
TEST(MemberNames, TheFinderReadsEveryFormOfDeclaration) {
  struct Case {
    const char* source;
    std::vector<std::string> breaches;
  };
  const Case cases[] = {
      {"class A { int count; };", {"A::count"}},
      {"class A { int count_; };", {}},
      {"struct B { int open; private: std::string path; };", {"B::path"}},
      {"class C { public: int shown; protected: int held; };", {}},
      {"class D final : public Base { std::map<int, std::pair<int, int>> rows{}; };", {"D::rows"}},
      {"class E { int a_ = 1, b{2}, c[4]; };", {"E::b", "E::c"}},
      {"class F { mutable std::mutex lock GUARDED_BY(other_); };", {"F::lock"}},
      {"class G { std::function<void(int)> done; void Run(int n) { n = 1; } int Rows() const; };",
       {"G::done"}},
      {"class H { void (*hook)(int); static constexpr int MAX_ROWS = 4; using Row = int; };", {"H::hook"}},
      {"class I { struct Inner { int open; } inner_; int Inner::*member_; };", {}},
      {"enum class J { a, b }; class K { friend class L; enum Mode { on, off } mode; };", {"K::mode"}},
      {"class M { // int hidden;\n const char* text = \"a;b\"; };", {"M::text"}},
      {"class N { std::atomic<bool> ready{false}; alignas(64) int counter; unsigned bits : 3; };",
       {"N::ready", "N::counter", "N::bits"}},
      {"class O { public:\n  O() : size(0) {}\n private:\n  int size;\n};", {"O::size"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Breaches(c.source), c.breaches);
  }
}

TEST(MemberNames, PrivateDataMembersEndInAnUnderscore) {
  const std::filesystem::path root(MARROW_SOURCE_DIR);
  int files = 0;
  for (const char* folder : {"platform", "zindle", "duzozarer", "marrowfest", "tools"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".inc") continue;
      ++files;
      for (const std::string& breach : Breaches(marrow_test::ReadScratch(e.path().string())))
        ADD_FAILURE() << std::filesystem::relative(e.path(), root).string() << ": " << breach
                      << " is private data, so its name ends in _";
    }
  }
  EXPECT_GT(files, 100) << "the sources under " MARROW_SOURCE_DIR " were not read";
}

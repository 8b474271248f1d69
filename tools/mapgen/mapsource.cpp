/*
 * Reads the room templates and the world grids from text, checks that they agree, and writes them
 * into a layered character map. ReadTemplates and ReadWorld both draw their lines from Lines,
 * which skips blanks and comments and knows the position for error messages, and both fill the
 * same Source. Check needs the results of both, since it compares rooms with the templates they
 * are built from. Fill does no checking of its own, so it belongs after a successful Check.
 * Reading and checking stop at the first fault and leave its text in error.
 */
#include "tools/mapgen/mapsource.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/filesystem.h"
#include "zindle/fontmap.h"

namespace mapgen {

namespace {

// Codes that keep the hero out of a cell whatever the room's colour: void, walls and blocks.
bool Blocker(int code) {
  // The letter J is not in the list, and neither are codes such as 128, so a cell holding them
  // counts as open unless Furniture names it.
  return code == 0 || (code >= 'A' && code <= 'I') || code == 'K' || code == 'L' ||
         (code >= '0' && code <= '9') || (code >= 'a' && code <= 'k');
}
// Furniture codes: they block part of a cell.
bool Furniture(int code) {
  // Kept apart from Blocker because Check accepts these codes in one of the two rows of a doorway,
  // where a wall would be refused.
  return code == 130 || code == 131 || (code >= 144 && code <= 147) || code == 160 || code == 161 ||
         code == 172 || code == 176 || code == 177;
}
bool Open(int code) { return !Blocker(code) && !Furniture(code); }
// Codes that make a wall or block sprite in every room colour ("G", "H", "I" are void in some).
bool AlwaysBox(int code) { return Blocker(code) && code != 0 && (code < 'G' || code > 'I'); }

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  // For a string of blanks both searches give npos, and substr would throw on that start position.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A directive line without its trailing comment.
std::string Directive(const std::string& line) {
  // The blank before '#' is part of the mark, so a '#' inside a word does not start a comment.
  const size_t hash = line.find(" #");
  return Trim(hash == std::string::npos ? line : line.substr(0, hash));
}

// A cursor over the lines of one file. Next moves it forward, and a caller may save and restore at
// to look ahead.
struct Lines {
  std::vector<std::string> text;
  std::string path;
  size_t at = 0;
  bool Load(const std::string& p, std::string& error) {
    path = p;
    std::vector<uint8_t> bytes;
    if (!mojo::LoadBytes(p, bytes, mojo::LOAD_MAX_BYTES)) {
      error = p + ": cannot be read";
      return false;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      text.push_back(l);
    }
    return true;
  }
  // The next line that is neither blank nor a comment; false at the end.
  bool Next(std::string& line) {
    while (at < text.size()) {
      const std::string& l = text[at++];
      // Grid rows come through here too: a row that starts with '#' or consists of blanks is
      // skipped and does not count as a row. Only a '#' in the first column makes a comment; an
      // indented one is returned as a line.
      if (Trim(l).empty() || l[0] == '#') continue;
      line = l;
      return true;
    }
    return false;
  }
  // Next has already moved at past the line it returned, so this zero-based index equals that
  // line's number counted from one.
  std::string Where() const { return path + ":" + std::to_string(at) + ": "; }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Rows are kept as they stand, without Directive or Trim, so a trailing blank or comment makes a
// row too wide. Callers can index count rows of width characters once this returns true.
bool ReadRows(Lines& lines, int count, size_t width, std::vector<std::string>& rows, std::string& error) {
  rows.clear();
  for (int r = 0; r < count; ++r) {
    std::string l;
    if (!lines.Next(l)) {
      error = lines.Where() + "the file ends inside a grid";
      return false;
    }
    if (l.size() != width) {
      error = lines.Where() + "a grid row must be " + std::to_string(width) + " characters";
      return false;
    }
    rows.push_back(l);
  }
  return true;
}

}  // namespace

// Goes by layer and block alone; the template's kinds list is not consulted, and Check makes sure
// that the two agree. The pointer leads into the templates vector, so it must not be kept while
// templates are still being added.
const Template* Source::TemplateOf(int kind) const {
  const TemplatePlace p = PlaceOfKind(kind);
  for (const Template& t : templates)
    if (t.layer == p.layer && t.block == p.block) return &t;
  return nullptr;
}

bool ReadTemplates(const std::string& path, Source& out, std::string& error) {
  Lines lines;
  if (!lines.Load(path, error)) return false;
  // Holds for the whole file and grows as it is read, so a legend line has to come before the
  // templates that use its character.
  std::map<char, int> legend;
  std::string line;
  while (lines.Next(line)) {
    std::istringstream words(Directive(line));
    std::string word;
    words >> word;
    if (word == "legend") {
      // "legend C CODE text": the character is the one after the word and a blank.
      if (line.size() < 9 || line[6] != ' ') {
        error = lines.Where() + "a legend line is: legend <character> <code> <meaning>";
        return false;
      }
      // Taken from the raw line, because the character itself may be '#' or a blank. For "legend #
      // 48 wall" Directive leaves just "legend", while line[7] is still '#' and the code 48 is
      // read from index 8 on.
      const char c = line[7];
      std::istringstream rest(line.substr(8));
      int code = -1;
      if (!(rest >> code) || code < 0 || code > 255) {
        error = lines.Where() + "a legend code is 0..255";
        return false;
      }
      legend[c] = code;
      continue;
    }
    if (word != "template") {
      error = lines.Where() + "expected a legend or a template, not \"" + word + "\"";
      return false;
    }
    Template t;
    if (!(words >> t.layer >> t.block) || (t.layer != 0 && t.layer != 1 && t.layer != 3 && t.layer != 4) ||
        t.block < 0 || t.block > 8) {
      error = lines.Where() + "a template is named by its layer (0, 1, 3, 4) and block (0..8)";
      return false;
    }
    const size_t hash = line.find(" #");
    if (hash != std::string::npos) t.note = Trim(line.substr(hash + 2));
    // Two templates in one place would write the same map cells in Fill, and TemplateOf would find
    // just the first.
    for (const Template& o : out.templates) {
      if (o.layer == t.layer && o.block == t.block) {
        error = lines.Where() + "the template is drawn twice";
        return false;
      }
    }
    std::string l;
    if (!lines.Next(l) || Directive(l).rfind("kinds", 0) != 0) {
      error = lines.Where() + "a template's kinds line comes first";
      return false;
    }
    std::istringstream ks(Directive(l).substr(5));
    // Reading stops at the first word that is not a number. An empty list is accepted.
    for (int k; ks >> k;) t.kinds.push_back(k);
    if (!lines.Next(l) || Directive(l).rfind("exits", 0) != 0) {
      error = lines.Where() + "a template's exits line follows its kinds";
      return false;
    }
    for (char c : Trim(Directive(l).substr(5))) {
      const char* s = std::strchr(kSideLetters, c);
      // strchr also finds the terminator, so a zero character would give index 4, one past the end
      // of exits; hence the test of c. The letters stand together without blanks, and an empty
      // list means a room with no doorways.
      if (!s || c == 0) {
        error = lines.Where() + "exits are letters of NESW";
        return false;
      }
      // The letter's position is the Side value: S is at index 2, which is kSouth.
      t.exits[size_t(s - kSideLetters)] = true;
    }
    std::vector<std::string> rows;
    if (!ReadRows(lines, kRoomCells, kRoomCells, rows, error)) return false;
    for (int y = 0; y < kRoomCells; ++y) {
      for (int x = 0; x < kRoomCells; ++x) {
        const char c = rows[size_t(y)][size_t(x)];
        auto it = legend.find(c);
        int code = -1;
        // The legend comes first, so it can give a letter or digit another meaning. Without an
        // entry a letter or digit stands for its own character code, A for 65.
        if (it != legend.end()) code = it->second;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) code = c;
        if (code < 0) {
          error = lines.Where() + "\"" + std::string(1, c) + "\" is not in the legend";
          return false;
        }
        t.code[size_t(y)][size_t(x)] = code;
        // Level floor, which stays when no height grid follows.
        t.height[size_t(y)][size_t(x)] = 15;
      }
    }
    // An optional height grid follows.
    const size_t mark = lines.at;
    if (lines.Next(l) && Directive(l) == "heights") {
      if (!ReadRows(lines, kRoomCells, kRoomCells, rows, error)) return false;
      for (int y = 0; y < kRoomCells; ++y) {
        for (int x = 0; x < kRoomCells; ++x) {
          const int h = HexDigit(rows[size_t(y)][size_t(x)]);
          if (h < 0) {
            error = lines.Where() + "heights are hex digits 0..F";
            return false;
          }
          t.height[size_t(y)][size_t(x)] = h;
        }
      }
    } else {
      // The line just read belongs to the next legend or template, or the file has ended. Going
      // back lets the outer loop read it again.
      lines.at = mark;
    }
    out.templates.push_back(t);
  }
  return true;
}

bool ReadWorld(const std::string& path, Source& out, std::string& error) {
  Lines lines;
  if (!lines.Load(path, error)) return false;
  std::string line;
  // One flag per section, in the order kinds, colours, monsters, extras. The sections themselves
  // may come in any order.
  bool seen[4] = {};
  while (lines.Next(line)) {
    const std::string section = Directive(line);
    std::vector<std::string> rows;
    if (section == "kinds") {
      seen[0] = true;
      for (int y = 0; y < kWorldRooms; ++y) {
        std::string l;
        if (!lines.Next(l)) {
          error = lines.Where() + "the kinds grid has 16 rows";
          return false;
        }
        std::istringstream words(l);
        for (int x = 0; x < kWorldRooms; ++x) {
          std::string w;
          if (!(words >> w)) {
            error = lines.Where() + "a kinds row has 16 rooms";
            return false;
          }
          // The room keeps kind 0, which means no room here.
          if (w == ".") continue;
          int k = 0;
          try {
            k = std::stoi(w);
          } catch (...) {
            // stoi throws on a word that is no number or too large for an int; -1 sends both cases
            // to the range error below.
            k = -1;
          }
          if (k < 164 || k > 220) {
            error = lines.Where() + "a room kind is 164..220 or \".\"";
            return false;
          }
          out.rooms[size_t(y)][size_t(x)].kind = k;
        }
      }
      continue;
    }
    // A pointer to the member to fill, so that one loop serves the three grids with one character
    // per room. It stays null for an unknown section name.
    int Room::*field = nullptr;
    int which = 0;
    if (section == "colours") field = &Room::colour, which = 1;
    else if (section == "monsters") field = &Room::monsters, which = 2;
    else if (section == "extras") field = &Room::extra, which = 3;
    if (!field) {
      error = lines.Where() + "expected a section: kinds, colours, monsters or extras";
      return false;
    }
    seen[which] = true;
    if (!ReadRows(lines, kWorldRooms, kWorldRooms, rows, error)) return false;
    for (int y = 0; y < kWorldRooms; ++y) {
      for (int x = 0; x < kWorldRooms; ++x) {
        const char c = rows[size_t(y)][size_t(x)];
        // A dot stores 0. In colours and monsters the digit 0 does the same, and C gives 12.
        int v = 0;
        if (c != '.') {
          if (which == 3) {
            static const std::map<char, int> extras = {{'1', 140}, {'2', 156}, {'3', 141}, {'4', 157},
                                                       {'5', 142}, {'6', 158}, {'7', 143}, {'8', 159},
                                                       {'b', 158}, {'p', 142}, {'m', 12},  {'M', 14}};
            // Some characters share a code: 6 and b both give 158, 5 and p both give 142.
            auto it = extras.find(c);
            v = it == extras.end() ? -1 : it->second;
          } else {
            v = HexDigit(c);
          }
          if (v < 0) {
            error = lines.Where() + "\"" + std::string(1, c) + "\" means nothing in this grid";
            return false;
          }
        }
        out.rooms[size_t(y)][size_t(x)].*field = v;
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (!seen[i]) {
      error = path + ": the kinds, colours, monsters and extras grids are all needed";
      return false;
    }
  }
  return true;
}

// Templates are checked before rooms, so the room loop can rely on exits that match the drawing.
bool Check(const Source& s, std::string& error) {
  auto fail = [&error](const std::string& what) {
    error = what;
    return false;
  };
  for (const Template& t : s.templates) {
    for (int k : t.kinds) {
      const TemplatePlace p = PlaceOfKind(k);
      if (p.layer != t.layer || p.block != t.block)
        return fail("kind " + std::to_string(k) + " is not built from template " + std::to_string(t.layer) +
                    " " + std::to_string(t.block));
    }
    // The drawn edges must say what the exits line says. A back side (north, west) needs its
    // first two rows closed beside a doorway: a hero on an odd position steps past the wall
    // row into the next room wherever the row inside it is open. A front side is closed by
    // its edge row alone.
    for (int side = 0; side < kSides; ++side) {
      const bool back = side == kNorth || side == kWest;
      // Corners are left out: k runs from 1 to 8 along the side, and a doorway takes positions 4
      // and 5.
      for (int k = 1; k < kRoomCells - 1; ++k) {
        // Depth counts inwards from the side, so one set of tests serves all four. With k = 4,
        // depth 1 is column 4, row 1 on the north side and column 8, row 4 on the east side.
        auto cell = [&](int depth) {
          const int x = side == kWest ? depth : side == kEast ? 9 - depth : k;
          const int y = side == kNorth ? depth : side == kSouth ? 9 - depth : k;
          return t.code[size_t(y)][size_t(x)];
        };
        // On a back side the inner row must be open, while the edge row may be void or furniture:
        // with a north exit, code[1][4] = 128 passes with 0 or 172 in code[0][4], but not with A.
        // On a front side the edge row must be open and furniture may stand in the row behind it.
        // Away from doorways the test reads one row, the second on a back side and the edge row on
        // a front side.
        const bool door = (k == 4 || k == 5) && t.exits[size_t(side)];
        // The hero arrives in the first open row: the doorway there is clear; a gate may
        // stand one row further in, but not in the row he arrives in.
        bool ok = door ? (back ? Open(cell(1)) && (!Blocker(cell(0)) || cell(0) == 0)
                               : Open(cell(0)) && !Blocker(cell(1)))
                       : Blocker(cell(back ? 1 : 0));
        // A doorway is flanked by boxes in the rows the hero crosses, so that he crosses it at
        // the same places as the doorway he comes out of.
        if ((k == 3 || k == 6) && t.exits[size_t(side)])
          ok = ok && AlwaysBox(cell(0)) && (!back || AlwaysBox(cell(1)));
        if (!ok)
          return fail("template " + std::to_string(t.layer) + " " + std::to_string(t.block) + ": side " +
                      std::string(1, kSideLetters[side]) + " is not drawn as its exits line says (at " +
                      std::to_string(k) + ")");
      }
    }
  }
  // Steps to the neighbour, indexed by Side; y grows to the south.
  const int dx[kSides] = {0, 1, 0, -1}, dy[kSides] = {-1, 0, 1, 0};
  for (int y = 0; y < kWorldRooms; ++y) {
    for (int x = 0; x < kWorldRooms; ++x) {
      const Room& r = s.At(x, y);
      const std::string at = "room " + std::to_string(x) + "," + std::to_string(y);
      if (r.kind == 0) {
        // Fill writes contents and extras without looking at the kind, so leftovers here would
        // reach the map.
        if (r.colour || r.monsters || r.extra)
          return fail(at + " is no room but has a colour, monsters or extras");
        continue;
      }
      const Template* t = s.TemplateOf(r.kind);
      if (!t) return fail(at + ": kind " + std::to_string(r.kind) + " has no template");
      for (int side = 0; side < kSides; ++side) {
        const int nx = x + dx[side], ny = y + dy[side];
        const bool inside = nx >= 0 && ny >= 0 && nx < kWorldRooms && ny < kWorldRooms;
        // Null beyond the world's edge and for an empty neighbour. Both count as having no exit,
        // so a doorway leading there is refused.
        const Template* n = inside && s.At(nx, ny).kind ? s.TemplateOf(s.At(nx, ny).kind) : nullptr;
        // Two steps round the four sides give the opposite one: east (1) meets west (3), and west
        // (3) meets (3 + 2) % 4 = 1, east.
        const bool theirs = n && n->exits[size_t((side + 2) % kSides)];
        if (t->exits[size_t(side)] != theirs)
          return fail(at + ": the exit " + std::string(1, kSideLetters[side]) +
                      " does not meet its neighbour's");
      }
    }
  }
  return true;
}

void Fill(const Source& s, zindle::FontMap& map) {
  map.NewGrids(8);
  for (int layer = 0; layer < 8; ++layer) {
    const bool templates = layer == 0 || layer == 1 || layer == 3 || layer == 4;
    map.LayerWidth[size_t(layer)] = map.LayerHeight[size_t(layer)] = templates ? kTemplateSpan : kWorldRooms;
  }
  for (const Template& t : s.templates) {
    // Blocks lie three to a row: block 5 starts at column 2 * 10 = 20, row 1 * 10 = 10.
    const int ox = (t.block % 3) * kRoomCells, oy = (t.block / 3) * kRoomCells;
    for (int y = 0; y < kRoomCells; ++y) {
      for (int x = 0; x < kRoomCells; ++x) {
        const int code = t.code[size_t(y)][size_t(x)];
        map.Glyph(t.layer, ox + x, oy + y) = int16_t(code);
        // The colour grid of a template layer carries the cell's height. Void cells get 0 there,
        // whatever height they were given.
        map.Color(t.layer, ox + x, oy + y) = int16_t(code ? t.height[size_t(y)][size_t(x)] : 0);
      }
    }
  }
  for (int y = 0; y < kWorldRooms; ++y) {
    for (int x = 0; x < kWorldRooms; ++x) {
      const Room& r = s.At(x, y);
      // Both layers get the same kinds and colours, so a change to one has to be made in the
      // other.
      for (int layer : {2, 5}) {
        map.Glyph(layer, x, y) = int16_t(r.kind);
        map.Color(layer, x, y) = int16_t(r.colour);
      }
      // Contents are rolled at every new game; the stored code only marks the room.
      map.Glyph(6, x, y) = int16_t(r.monsters > 0 ? 10 : 0);
      // The monster colour is kept beside the mark; a room without monsters has 0 in both grids.
      map.Color(6, x, y) = int16_t(r.monsters);
      map.Glyph(7, x, y) = int16_t(r.extra);
      map.Color(7, x, y) = int16_t(r.extra ? 7 : 0);
    }
  }
}

}  // namespace mapgen

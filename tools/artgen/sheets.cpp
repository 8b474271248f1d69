/*
 * Builds square glyph sheets of 16 x 16 cells from lists of parsed text commands. BuildSheet runs
 * a list in order onto one sheet, so later commands draw over earlier ones and a copy sees only
 * what is already there. Pictures come from the library, letters from the font, and generated art
 * from a table of named pieces whose functions read their options from the command and draw into a
 * scratch block. A command that can't be carried out is reported and skipped, and the rest still
 * run.
 */
#include "sheets.h"

#include <functional>

#include "iso.h"
#include "pieces.h"
#include "platform/strings.h"

namespace artgen {

const SheetSpec SHEETS[] = {
    {"glyphs8.txt", "spectrum8x8_font.png", 128},    {"glyphs16.txt", "spectrum16x16_font.png", 256},
    {"dressing.txt", "dressing16x16_font.png", 256}, {"heads.txt", "heads16x16_font.png", 256},
    {"critter.txt", "critter16x16_font.png", 256},   {"mon.txt", "mon16x16_font.png", 256},
    {"assets.txt", "assets16x16_font.png", 256},     {"skulls.txt", "skulls16x16_font.png", 256},
    {"finish.txt", "finish16x16_font.png", 256},
};
// The table's length comes from its rows, so adding or removing one stops the build until
// SHEET_COUNT follows.
static_assert(sizeof(SHEETS) / sizeof(SHEETS[0]) == SHEET_COUNT);

namespace {

// One kind of generated art: a gen command picks it by name with its fifth word, and draw gets the
// whole command to read its own options from.
struct Piece {
  const char* name;
  // Draws into a block of the command's size.
  std::function<void(Picture&, const Command&)> draw;
};

// Sides left out of the command keep BoxLook's own defaults; mask and edges are on unless given as
// 0.
BoxLook LookOf(const Command& c) {
  BoxLook look;
  look.top = IntOption(c, "top", look.top);
  look.left = IntOption(c, "left", look.left);
  look.right = IntOption(c, "right", look.right);
  look.mask = IntOption(c, "mask", 1) != 0;
  look.edges = IntOption(c, "edges", 1) != 0;
  return look;
}

const Piece PIECES[] = {
    {"floor",  // a 2:1 diamond filling the block's width
     [](Picture& p, const Command& c) {
       const int w = IntOption(c, "w", p.Width());
       Diamond(p, IntOption(c, "cx", p.Width() / 2), IntOption(c, "ty", 0), w, IntOption(c, "pattern", 2),
               IntOption(c, "edge", 1) != 0, IntOption(c, "mask", 0) != 0);
     }},
    {"box",  // an isometric box: footprint w, top vertex at (cx, ty), sides h high
     [](Picture& p, const Command& c) {
       Box(p, IntOption(c, "cx", p.Width() / 2), IntOption(c, "ty", 0), IntOption(c, "w", 32),
           IntOption(c, "h", 16), LookOf(c));
     }},
    {"shadow",
     [](Picture& p, const Command& c) {
       // The default size leaves a margin of 2 pixels left and right and 3 above and below; a
       // given w or h is centred again.
       const int w = IntOption(c, "w", p.Width() - 4), h = IntOption(c, "h", p.Height() - 6);
       Shadow(p, IntOption(c, "x", (p.Width() - w) / 2), IntOption(c, "y", (p.Height() - h) / 2), w, h,
              IntOption(c, "density", 12));
     }},
    {"dissolve",  // step n of sixteen: (n + 1) / 16 of the pixels, ordered
     [](Picture& p, const Command& c) {
       // Thresholds run 0..15, so each step keeps the pixels of the one before: step 0 sets one
       // pixel in sixteen and step 15 fills the block.
       const int step = IntOption(c, "step", 0);
       for (int y = 0; y < p.Height(); ++y)
         for (int x = 0; x < p.Width(); ++x)
           if (Bayer4(x, y) <= step) p.Set(x, y, INK);
     }},
    {"stipple",  // every other pixel
     [](Picture& p, const Command& c) {
       // Phases 0 and 1 set complementary pixels, so the two together cover the block.
       const int phase = IntOption(c, "phase", 0);
       for (int y = 0; y < p.Height(); ++y)
         for (int x = 0; x < p.Width(); ++x)
           if (((x + y + phase) & 1) == 0) p.Set(x, y, INK);
     }},
    {"fill", [](Picture& p, const Command&) { p.Fill(INK); }},
    {"panel", [](Picture& p, const Command&) { DrawPanel(p); }},
    {"bubble", [](Picture& p, const Command&) { DrawBubble(p); }},
    {"speaker", [](Picture& p, const Command&) { DrawSpeakerHead(p); }},
    {"jaw", [](Picture& p, const Command&) { DrawSpeakerJaw(p); }},
    {"eye", [](Picture& p, const Command&) { DrawSpeakerEye(p); }},
    {"face", [](Picture& p, const Command& c) { DrawHealthFace(p, IntOption(c, "mood", 0)); }},
    {"pit", [](Picture& p, const Command& c) { DrawPit(p, IntOption(c, "cx", 32), IntOption(c, "cy", 24)); }},
    {"hatch",
     [](Picture& p, const Command& c) {
       DrawHatch(p, IntOption(c, "cx", 32), IntOption(c, "cy", 16), IntOption(c, "open", 0) != 0);
     }},
    {"flap",
     [](Picture& p, const Command& c) {
       DrawFlap(p, IntOption(c, "x0", 0), IntOption(c, "y0", 0), IntOption(c, "x1", 0), IntOption(c, "y1", 0),
                IntOption(c, "lx", 0), IntOption(c, "ly", 0));
     }},
    {"plate",
     [](Picture& p, const Command& c) {
       DrawPlate(p, IntOption(c, "rim", 0) != 0, IntOption(c, "h", p.Height()));
     }},
    {"blob",  // a stand-in creature: a round body with two eyes, outlined
     [](Picture& p, const Command& c) {
       const int w = IntOption(c, "w", p.Width() - 8), h = IntOption(c, "h", p.Height() - 8);
       const int x = (p.Width() - w) / 2, y = IntOption(c, "y", (p.Height() - h) / 2);
       p.Ellipse(x, y, w, h, INK, IntOption(c, "pattern", 0));
       const int ex = x + w / 2, ey = y + h / 3;
       p.FillRect(ex - w / 4 - 1, ey, 3, 3, MASK);
       p.FillRect(ex + w / 4 - 1, ey, 3, 3, MASK);
       // Legs are spaced (w - 4) / 3 apart, so four span the body: with w = 24 they start at x +
       // 2, 8, 15 and 22. Each foot lies 2 pixels left of its top and below the body.
       for (int k = 0; k < IntOption(c, "legs", 0); ++k)
         p.Line(x + 2 + k * (w - 4) / 3, y + h - 2, x + k * (w - 4) / 3, y + h + 3, INK);
       // Comes last so that the legs get the outline as well as the body.
       p.Outline();
     }},
    {"frame",  // a rectangle border, optionally rounded
     [](Picture& p, const Command& c) {
       // Thickness is built from nested one-pixel frames: in a 16 x 16 block, t = 2 and inset = 1
       // give 14 x 14 at (1, 1) and 12 x 12 at (2, 2).
       const int t = IntOption(c, "t", 1), inset = IntOption(c, "inset", 0);
       for (int k = 0; k < t; ++k)
         p.Frame(inset + k, inset + k, p.Width() - 2 * (inset + k), p.Height() - 2 * (inset + k), INK);
     }},
};
constexpr int PIECE_COUNT = 18;
static_assert(sizeof(PIECES) / sizeof(PIECES[0]) == PIECE_COUNT);

// Exact match on the name; the result points into the constant table, and null means there is no
// such piece.
const Piece* FindPiece(const std::string& name) {
  for (const auto& p : PIECES)
    if (name == p.name) return &p;
  return nullptr;
}

// Leaves over and recolor at their defaults, so clear pixels of the source keep what the sheet
// already has.
Placing PlacingOf(const Command& c) {
  Placing how;
  how.mirror = HasWord(c, "mirror");
  how.flip = HasWord(c, "flip");
  how.turns = IntOption(c, "turn", 0);
  how.scale = IntOption(c, "scale", 1);
  return how;
}

// Half the width: each pair of columns becomes one, ink winning over mask over clear.
Picture Squashed(const Picture& src) {
  Picture p(src.Width() / 2, src.Height());
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      // Ink in either column survives, so a one-pixel upright line isn't lost; mask beside clear
      // gives mask.
      const uint32_t a = src.At(2 * x, y), b = src.At(2 * x + 1, y);
      p.Set(x, y, a == INK || b == INK ? INK : (a >> 24) ? a : b);
    }
  return p;
}

// Grows the picture by one pixel on each side to make room for the outline, so the caller must
// draw it one pixel up and left.
Picture Outlined(const Picture& src) {
  Picture p(src.Width() + 2, src.Height() + 2);
  p.Draw(src, 1, 1);
  p.Outline();
  return p;
}

}  // namespace

// Replaces whatever sheet held with a clear one. Returns false if any command failed, though the
// sheet then still holds the work of the others.
bool BuildSheet(const SheetSpec& spec, const std::vector<Command>& commands, const SheetContext& ctx,
                Picture& sheet) {
  const int cell = spec.size / 16;
  sheet = Picture(spec.size, spec.size);
  bool ok = true;
  auto fail = [&](const Command& c, const std::string& why) {
    mojo::Print("artgen: " + c.Where() + ": " + why);
    ok = false;
  };
  for (const auto& c : commands) {
    const auto& w = c.words;
    // A command of fewer than two words gets -1 and is turned away below, which also ensures that
    // w[0] exists for the tests that follow.
    const int g = w.size() > 1 ? ToInt(w[1], -1) : -1;
    if (g < 0 || g > 255) {
      fail(c, "needs a glyph number 0..255");
      continue;
    }
    // Glyph 37 on a 256 sheet starts at (80, 32): column 5, row 2, cells of 16. dx and dy nudge by
    // pixels and may reach into neighbouring cells.
    const int gx = (g % 16) * cell + IntOption(c, "dx", 0), gy = (g / 16) * cell + IntOption(c, "dy", 0);
    if (w[0] == "font" && w.size() >= 3) {
      // The range includes its last code and stops at 255; each glyph goes to the cell of its own
      // code, so dx and dy have no effect here.
      for (int code = g; code <= ToInt(w[2], g) && code < 256; ++code)
        sheet.Draw(ctx.font.Glyph(code), (code % 16) * cell, (code / 16) * cell);
    } else if (w[0] == "put" && w.size() >= 3) {
      const Picture* pic = ctx.library.Find(w[2]);
      if (!pic) {
        fail(c, "no picture named " + w[2]);
        continue;
      }
      Placing how = PlacingOf(c);
      // crop=x,y,w,h: only that part of the picture.
      Picture part;
      const std::string crop = Option(c, "crop");
      if (!crop.empty()) {
        // Starts as the whole picture, so fields left off the end keep their values: crop=8,0,16
        // takes 16 columns from x = 8 at full height.
        int r[4] = {0, 0, pic->Width(), pic->Height()};
        size_t at = 0;
        for (int k = 0; k < 4 && at != std::string::npos; ++k) {
          r[k] = ToInt(crop.substr(at, crop.find(',', at) - at), r[k]);
          at = crop.find(',', at);
          if (at != std::string::npos) ++at;
        }
        part = pic->Crop(r[0], r[1], r[2], r[3]);
        // part is declared outside this block because pic points at it until the drawing below.
        pic = &part;
      }
      if (HasWord(c, "outline")) {
        // Transformed before outlining, so the outline stays one pixel thick at any scale; how
        // must not be applied again when drawing.
        const Picture t = pic->Transformed(how);
        sheet.Draw(Outlined(t), gx - 1, gy - 1);
      } else {
        sheet.Draw(*pic, gx, gy, how);
      }
    } else if (w[0] == "text" && w.size() >= 5) {
      const int cw = ToInt(w[2], 1), ch = ToInt(w[3], 1);
      Font8::Style style;
      style.scale = IntOption(c, "scale", 2);
      style.tight = HasWord(c, "tight");
      style.gap = IntOption(c, "gap", 1);
      // Text gets its own block so that the outline follows the letters alone and not art already
      // on the sheet.
      Picture block(cw * cell, ch * cell);
      const int tw = ctx.font.TextWidth(w[4], style);
      const int x = HasWord(c, "left") ? 1 : (block.Width() - tw) / 2;
      // Centres letters counted as 7 rows high: at scale 2 in a 16-pixel block, (16 - 14) / 2 = 1.
      const int y = IntOption(c, "ty", (block.Height() - 7 * style.scale) / 2);
      ctx.font.Text(block, w[4], x, y, style);
      if (HasWord(c, "outline")) block.Outline();
      sheet.Draw(block, gx, gy);
    } else if (w[0] == "gen" && w.size() >= 5) {
      const Piece* piece = FindPiece(w[4]);
      if (!piece) {
        fail(c, "no piece named " + w[4]);
        continue;
      }
      const bool squash = HasWord(c, "squash");  // drawn twice as wide, for blocks the game stretches
      // With squash, a 2 x 1 piece on a 256 sheet is drawn at 64 x 16 and halved to 32 x 16 before
      // any turn or mirror.
      Picture block(ToInt(w[2], 1) * cell * (squash ? 2 : 1), ToInt(w[3], 1) * cell);
      piece->draw(block, c);
      if (squash) block = Squashed(block);
      sheet.Draw(block, gx, gy, PlacingOf(c));
    } else if (w[0] == "copy" && w.size() >= 5) {
      // Here w[1] is the target and w[2] the source, with the size in cells after them. The crop
      // is a separate picture, so source and target may overlap.
      const int from = ToInt(w[2], -1);
      if (from < 0 || from > 255) {
        fail(c, "copy needs a source glyph");
        continue;
      }
      const Picture block =
          sheet.Crop((from % 16) * cell, (from / 16) * cell, ToInt(w[3], 1) * cell, ToInt(w[4], 1) * cell);
      sheet.Draw(block, gx, gy, PlacingOf(c));
    } else {
      // Known commands with too few words end up here too, since each branch tests its word count
      // along with the name.
      fail(c, "unknown or short command " + w[0]);
    }
  }
  return ok;
}

}  // namespace artgen

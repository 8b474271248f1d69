// Glyph-sheet font on the canvas's recorded batch: corners, corner order and texture
// coordinates, without GL.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "support/batch.h"
#include "support/scratch.h"
#include "zindle/arcadefont.h"

using namespace mojo;
using zindle::ArcadeFont;

namespace {

using marrow_test::Quad;

// googletest builds a new fixture for each test, so no quads carry over between tests. Members are
// initialised in declaration order: target must stay above canvas and sheet above font, because
// each is passed to the one after it.
struct FontFixture : ::testing::Test {
  std::shared_ptr<Image> target = std::make_shared<Image>(256, 192, TextureFlags::Dynamic);
  Canvas canvas{target};
  // 128 pixels over 16 columns and 16 rows make 8 x 8 cells, so glyph g sits at x = (g % 16) * 8
  // and y = (g / 16) * 8.
  std::shared_ptr<Image> sheet = std::make_shared<Image>(128, 128, TextureFlags::None);
  ArcadeFont font{sheet};

  // Reads back what the canvas has recorded since the last DiscardBatch, one entry per glyph
  // drawn. Corner k of a quad runs 0 to 3 through the source's top-left, top-right, bottom-right
  // and bottom-left, wherever these land on screen.
  std::vector<Quad> Quads() const { return marrow_test::Quads(canvas); }
};

// The source rectangle in sheet pixels, taking the inset off when the quad has one.
std::array<float, 4> Source(const Quad& q, bool pure) {
  // The inset is in texture coordinates, about 0.19 of a pixel on this sheet. It pulls the
  // top-left corner in by adding and the bottom-right by subtracting, so undoing it swaps the
  // signs.
  const float in = pure ? 0.0f : 0.0015f;
  return {(q.s[0] - in) * 128, (q.t[0] - in) * 128, (q.s[2] + in) * 128, (q.t[2] + in) * 128};
}

}  // namespace

TEST_F(FontFixture, CellsOfTheSheet) {
  EXPECT_EQ(font.CellWidth(), 8);
  EXPECT_EQ(font.CellHeight(), 8);
  // 65 = 4 * 16 + 1, so column 1 and row 4: the cell starts at (8, 32).
  EXPECT_EQ(font.GlyphRect(65), (std::array<int, 4>{8, 32, 16, 40}));
  EXPECT_EQ(font.GlyphRect(255), (std::array<int, 4>{120, 120, 128, 128}));
  EXPECT_EQ(font.Width(), 128);
  ArcadeFont odd(std::make_shared<Image>(100, 100, TextureFlags::None));
  EXPECT_EQ(odd.CellWidth(), 6);  // 100 / 16 truncated
  // Cell positions are multiples of the truncated size, so glyph 17 starts at 6 and not at 6.25.
  EXPECT_EQ(odd.GlyphRect(17), (std::array<int, 4>{6, 6, 12, 12}));
  EXPECT_FALSE(font.Reload());  // no file behind the sheet

  // A sheet with a file: Reload reports a newer file, and reloads nothing.
  const std::filesystem::path file = marrow_test::ScratchDir("arcadefont") + "/font_sheet.png";
  // One byte is enough, as the test relies only on the file's time.
  std::ofstream(file) << "x";
  auto named = std::make_shared<Image>(128, 128, TextureFlags::None);
  named->FilePath(file.string());
  ArcadeFont watched(named);
  EXPECT_EQ(watched.FilePath(), file.string());
  EXPECT_FALSE(watched.Reload());
  // The time is moved by hand, since rewriting the file at once could leave it with the same
  // timestamp on a coarse filesystem clock.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  EXPECT_TRUE(watched.Reload());
  // Three characters, each stepping 8 * 1.25 = 10 pixels.
  EXPECT_FLOAT_EQ(font.TextWidth("abc", 8, 1.25f), 30.0f);
}

TEST_F(FontFixture, TwelveShapesCornerOrderAndTexCoords) {
  // Glyph 17 is the cell (8, 8)-(16, 16). Squares at (10, 20), size 8, skew 0.5 (shift 4);
  // rectangles at (10, 20), 16 x 8.
  struct Case {
    const char* name;
    std::function<void(Canvas&, const ArcadeFont&)> draw;
    // True when the form samples the exact cell edges, false when it pulls them in by the inset.
    bool pure;
    std::array<float, 8> corners;  // the screen corners of source TL, TR, BR, BL
  };
  // Skew moves the top edge right by skew * size, so the square's top runs from 14 to 22 and its
  // bottom from 10 to 18. The 90 and 270 forms turn opposite ways in the two families: DrawChar90
  // puts the source top on the left, DrawChar90SizeWH on the right.
  const Case cases[] = {
      {"upright square",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharPure(c, 17, 10, 20, 8, 0.5f); },
       true,
       {14, 20, 22, 20, 18, 28, 10, 28}},
      {"mirrored square",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharRPure(c, 17, 10, 20, 8, 0.5f); },
       true,
       {22, 20, 14, 20, 10, 28, 18, 28}},
      {"flipped square",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharIPure(c, 17, 10, 20, 8, 0.5f); },
       true,
       {10, 28, 18, 28, 22, 20, 14, 20}},
      {"half-turned square",
       [](Canvas& c, const ArcadeFont& f) { f.DrawChar180(c, 17, 10, 20, 8, 0.5f); },
       false,
       {18, 28, 10, 28, 14, 20, 22, 20}},
      {"square, top on the left",
       [](Canvas& c, const ArcadeFont& f) { f.DrawChar90(c, 17, 10, 20, 8, 0.5f); },
       false,
       {10, 28, 14, 20, 22, 20, 18, 28}},
      {"square, top on the right",
       [](Canvas& c, const ArcadeFont& f) { f.DrawChar270(c, 17, 10, 20, 8, 0.5f); },
       false,
       {22, 20, 18, 28, 10, 28, 14, 20}},
      {"upright rectangle",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharPureSizeWH(c, 17, 10.0f, 20.0f, 16.0f, 8.0f); },
       true,
       {10, 20, 26, 20, 26, 28, 10, 28}},
      {"mirrored rectangle",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharRPureSizeWH(c, 17, 1, 1, 10, 20, 16, 8); },
       true,
       {26, 20, 10, 20, 10, 28, 26, 28}},
      {"flipped rectangle",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharVPureSizeWH(c, 17, 10.0f, 20.0f, 16.0f, 8.0f); },
       true,
       {10, 28, 26, 28, 26, 20, 10, 20}},
      {"rectangle, top on the right",
       [](Canvas& c, const ArcadeFont& f) { f.DrawChar90SizeWH(c, 17, 1, 1, 10, 20, 16, 8); },
       false,
       {26, 20, 26, 28, 10, 28, 10, 20}},
      {"half-turned rectangle",
       [](Canvas& c, const ArcadeFont& f) { f.DrawChar180SizeWH(c, 17, 1, 1, 10, 20, 16, 8); },
       false,
       {26, 28, 10, 28, 10, 20, 26, 20}},
      {"rectangle, top on the left",
       [](Canvas& c, const ArcadeFont& f) { f.DrawChar270SizeWH(c, 17, 1, 1, 10, 20, 16, 8); },
       false,
       {10, 28, 10, 20, 26, 20, 26, 28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The batch keeps growing across draws; without this the single-quad check would fail from the
    // second case on.
    canvas.DiscardBatch();
    c.draw(canvas, font);
    const auto q = Quads();
    ASSERT_EQ(q.size(), 1u);
    const float in = c.pure ? 0 : 0.0015f;
    // Glyph 17 lies in column 1 and row 1, so the same two values serve for s and t: 8 / 128 =
    // 0.0625 and 16 / 128 = 0.125, each moved inwards by the inset.
    const float s0 = 8 / 128.0f + in, s1 = 16 / 128.0f - in;
    const float st[4][2] = {{s0, s0}, {s1, s0}, {s1, s1}, {s0, s1}};
    // Texture coordinates stay in source order in every case; a mirror or turn shows up only in
    // the screen corners paired with them.
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(q[0].x[k], c.corners[2 * k]) << "corner " << k;
      EXPECT_FLOAT_EQ(q[0].y[k], c.corners[2 * k + 1]) << "corner " << k;
      EXPECT_NEAR(q[0].s[k], st[k][0], 1e-6) << "corner " << k;
      EXPECT_NEAR(q[0].t[k], st[k][1], 1e-6) << "corner " << k;
    }
  }
}

TEST_F(FontFixture, SourceAndTexCoordsOfEveryGlyphOperation) {
  // Glyph 17 alone is (8, 8)-(16, 16); the 2 x 3 block from it is (8, 8)-(24, 32).
  using Fn = std::function<void(Canvas&, const ArcadeFont&)>;
  struct Case {
    const char* name;
    Fn draw;
    // Whether the quad is expected without the inset; Source uses it to undo the right amount.
    bool pure;
    // Whether the form draws the 2 x 3 block of cells instead of the single glyph.
    bool block;
  };
  // Only the part of the sheet is checked here, so the screen arguments are arbitrary. A name does
  // not settle the inset: DrawCharRPureSizeWH has none in its block form but keeps it in its
  // single-glyph form.
  const Case cases[] = {
      {"DrawChar", [](Canvas& c, const ArcadeFont& f) { f.DrawChar(c, 17, 0, 0, 8, 0); }, false, false},
      {"DrawCharR", [](Canvas& c, const ArcadeFont& f) { f.DrawCharR(c, 17, 0, 0, 8, 0); }, false, false},
      {"DrawCharI", [](Canvas& c, const ArcadeFont& f) { f.DrawCharI(c, 17, 0, 0, 8, 0); }, false, false},
      {"DrawCharIR", [](Canvas& c, const ArcadeFont& f) { f.DrawCharIR(c, 17, 0, 0, 8, 0); }, false, false},
      {"DrawCharSize", [](Canvas& c, const ArcadeFont& f) { f.DrawCharSize(c, 17, 2, 3, 0, 0, 8, 0); }, false,
       true},
      {"DrawCharPureSize",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharPureSize(c, 17, 2, 3, 0, 0, 8, 0); }, true, true},
      {"DrawCharRSize", [](Canvas& c, const ArcadeFont& f) { f.DrawCharRSize(c, 17, 2, 3, 0, 0, 8, 0); },
       false, true},
      {"DrawCharRPureSize",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharRPureSize(c, 17, 2, 3, 0, 0, 8, 0); }, true, true},
      {"DrawCharISize", [](Canvas& c, const ArcadeFont& f) { f.DrawCharISize(c, 17, 2, 3, 0, 0, 8, 0); },
       false, true},
      {"DrawCharIRSize", [](Canvas& c, const ArcadeFont& f) { f.DrawCharIRSize(c, 17, 2, 3, 0, 0, 8, 0); },
       false, true},
      {"DrawChar180Size", [](Canvas& c, const ArcadeFont& f) { f.DrawChar180Size(c, 17, 2, 3, 0, 0, 8, 0); },
       false, true},
      {"DrawChar90Size", [](Canvas& c, const ArcadeFont& f) { f.DrawChar90Size(c, 17, 2, 3, 0, 0, 8, 0); },
       false, true},
      {"DrawChar270Size", [](Canvas& c, const ArcadeFont& f) { f.DrawChar270Size(c, 17, 2, 3, 0, 0, 8, 0); },
       false, true},
      {"DrawCharSizeWH",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharSizeWH(c, 17, 0.0f, 0.0f, 8.0f, 8.0f); }, false, false},
      {"DrawCharSizeWH block",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharSizeWH(c, 17, 2, 3, 0, 0, 8, 8); }, false, true},
      {"DrawCharPureSizeWH block",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharPureSizeWH(c, 17, 2, 3, 0, 0, 8, 8); }, true, true},
      {"DrawCharRSizeWH",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharRSizeWH(c, 17, 0.0f, 0.0f, 8.0f, 8.0f); }, false,
       false},
      {"DrawCharRSizeWH block",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharRSizeWH(c, 17, 2, 3, 0, 0, 8, 8); }, false, true},
      // the single-glyph form keeps the inset
      {"DrawCharRPureSizeWH",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharRPureSizeWH(c, 17, 0.0f, 0.0f, 8.0f, 8.0f); }, false,
       false},
      {"DrawCharVPureSizeWH block",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharVPureSizeWH(c, 17, 2, 3, 0, 0, 8, 8); }, true, true},
      {"DrawCharWH", [](Canvas& c, const ArcadeFont& f) { f.DrawCharWH(c, 17, 0, 0, 8, 8); }, false, false},
      {"DrawCharRWH", [](Canvas& c, const ArcadeFont& f) { f.DrawCharRWH(c, 17, 0, 0, 8, 8); }, false, false},
      {"DrawCharQuad", [](Canvas& c, const ArcadeFont& f) { f.DrawCharQuad(c, 17, 0, 0, 8, 0, 8, 8, 0, 8); },
       false, false},
      {"DrawCharRQuad",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharRQuad(c, 17, 0, 0, 8, 0, 8, 8, 0, 8); }, false, false},
      {"DrawCharQuadSize",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharQuadSize(c, 17, 2, 3, 0, 0, 8, 0, 8, 8, 0, 8); }, false,
       true},
      {"DrawCharSizeRot", [](Canvas& c, const ArcadeFont& f) { f.DrawCharSizeRot(c, 17, 2, 3, 4, 4, 8, 0); },
       false, true},
      {"DrawCharSizeWHOffset",
       [](Canvas& c, const ArcadeFont& f) { f.DrawCharSizeWHOffset(c, 17, 2, 3, 8, 8, 0, 0, 0, 0, 0); },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.DiscardBatch();
    c.draw(canvas, font);
    const auto q = Quads();
    ASSERT_EQ(q.size(), 1u);
    // Corners 0 and 2 are the source's top-left and bottom-right even in mirrored or turned forms,
    // so the rectangle comes out the right way round without special cases.
    const auto src = Source(q[0], c.pure);
    // From (8, 8), two cells across reach 8 + 16 = 24 and three down reach 8 + 24 = 32.
    const std::array<float, 4> want =
        c.block ? std::array<float, 4>{8, 8, 24, 32} : std::array<float, 4>{8, 8, 16, 16};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(src[i], want[i], 1e-4) << i;
  }
  // A fractional block and an animation frame.
  canvas.DiscardBatch();
  // One and a half cells are 12 pixels, so the source runs from x 8 to 20.
  font.DrawCharSizePure(canvas, 17, 1.5f, 1, 0, 0, 8, 0);
  // Frame 2 lies two frame widths along from glyph 32, whose cell is (0, 16): 2 * 1.5 * 8 = 24,
  // and the frame ends at 36.
  font.DrawCharFrame(canvas, 32, 2, 1.5f, 1, 0, 0, 8);
  const auto q = Quads();
  ASSERT_EQ(q.size(), 2u);
  // Exact comparison works because these coordinates are multiples of 1/128, which a float holds
  // without rounding, and no inset is involved.
  EXPECT_EQ(Source(q[0], true), (std::array<float, 4>{8, 8, 20, 16}));
  EXPECT_EQ(Source(q[1], true), (std::array<float, 4>{24, 16, 36, 24}));
}

TEST_F(FontFixture, GlyphCodesOutsideTheSheetDrawNothing) {
  // The sheet has codes 0 to 255; -1 and 256 are the nearest codes beyond either end.
  for (int g : {-1, 256, 300, 65535}) {
    SCOPED_TRACE(g);
    canvas.DiscardBatch();
    font.DrawChar(canvas, g, 0, 0, 8, 0);
    font.DrawCharPure(canvas, g, 0, 0, 8, 0);
    font.DrawChar90(canvas, g, 0, 0, 8, 0);
    font.DrawCharSize(canvas, g, 1, 1, 0, 0, 8, 0);
    font.DrawCharSizePure(canvas, g, 1.0f, 1, 0, 0, 8, 0);
    font.DrawCharSizeWH(canvas, g, 0.0f, 0.0f, 8.0f, 8.0f);
    font.DrawCharPureSizeWH(canvas, g, 1, 1, 0, 0, 8, 8);
    font.DrawCharRPureSizeWH(canvas, g, 1, 1, 0, 0, 8, 8);
    font.DrawChar270SizeWH(canvas, g, 1, 1, 0, 0, 8, 8);
    font.DrawCharWH(canvas, g, 0, 0, 8, 8);
    font.DrawCharQuad(canvas, g, 0, 0, 1, 0, 1, 1, 0, 1);
    font.DrawCharQuadSize(canvas, g, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1);
    font.DrawCharBold(canvas, g, 0, 0, 16, 0);
    font.DrawCharBlock(canvas, g, 0, 0, 16, 0);
    font.DrawCharSizeRot(canvas, g, 1, 1, 0, 0, 8, 1);
    font.DrawCharSizeWHOffset(canvas, g, 1, 1, 8, 8, 0, 0, 4, 4, 1);
    font.DrawCharFrame(canvas, g, 1, 1, 1, 0, 0, 8);
    // Nothing is discarded between the calls above, so this one check covers them all: a single
    // quad from one of them would remain in the batch.
    EXPECT_TRUE(canvas.Vertices().empty());
  }
  // Code 1 is valid in itself, so here it is the absent sheet that stops the drawing, for single
  // glyphs and for text.
  ArcadeFont empty;  // no sheet yet
  empty.DrawChar(canvas, 1, 0, 0, 8, 0);
  empty.DrawText(canvas, "abc", 0, 0, 8, 1, 0);
  EXPECT_TRUE(canvas.Vertices().empty());
}

TEST_F(FontFixture, SkewBlocksAndTurns) {
  // The shift is 0.5 * 8 = 4: the top edge runs from 4 to 12 while the bottom edge stays at 0 to
  // 8.
  font.DrawChar(canvas, 0, 0, 0, 8, 0.5f);
  auto q = Quads();
  EXPECT_EQ((std::vector<float>{q[0].x[0], q[0].x[1], q[0].x[2], q[0].x[3]}),
            (std::vector<float>{4, 12, 8, 0}));

  // Bold: a second quad Int(size / 10) to the right.
  struct Bold {
    float size;
    float shift;
  };
  // 8 / 10 truncates to 0, so the small size still records two quads, one exactly over the other;
  // 16 gives 1 and 32 gives 3.
  for (Bold b : {Bold{8, 0}, Bold{16, 1}, Bold{32, 3}}) {
    canvas.DiscardBatch();
    font.DrawCharBold(canvas, 1, 10, 0, b.size, 0);
    q = Quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].x[0] - q[0].x[0], b.shift) << b.size;
  }
  canvas.DiscardBatch();
  font.DrawCharBlock(canvas, 1, 10, 10, 28, 0);  // n = 2
  q = Quads();
  ASSERT_EQ(q.size(), 4u);
  // The four copies go to the diagonals, in the order top-left, top-right, bottom-right,
  // bottom-left. The loop reads each copy's left edge from corner 3 and its top from corner 0.
  const float off[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q[i].x[3], 10 + off[i][0]);
    EXPECT_FLOAT_EQ(q[i].y[0], 10 + off[i][1]);
  }

  // A quarter turn clockwise puts the source top edge on the right.
  canvas.DiscardBatch();
  // The position given is the centre: an 8-pixel glyph at (50, 50) covers 46 to 54 both ways,
  // turned or not.
  font.DrawCharSizeRot(canvas, 1, 1, 1, 50, 50, 8, ArcadeFont::PIHALF);
  font.DrawCharSizeRot(canvas, 1, 1, 1, 50, 50, 8, 0);
  q = Quads();
  // Source top-left and top-right land on (54, 46) and (54, 54), which is the right-hand edge.
  const float turned[8] = {54, 46, 54, 54, 46, 54, 46, 46};
  const float upright[8] = {46, 46, 54, 46, 54, 54, 46, 54};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(q[0].x[k], turned[2 * k], 1e-4);
    EXPECT_NEAR(q[0].y[k], turned[2 * k + 1], 1e-4);
    EXPECT_NEAR(q[1].x[k], upright[2 * k], 1e-4);
    EXPECT_NEAR(q[1].y[k], upright[2 * k + 1], 1e-4);
  }
  // Turned by a positive angle about a pivot: anticlockwise on screen. A quarter turn of
  // the 8 x 4 rectangle at (10, 10) about its top-left corner.
  canvas.DiscardBatch();
  // The same positive angle turns the other way here than in DrawCharSizeRot. With a pivot offset
  // of (0, 0) the top-left corner stays put, and the top-right goes from (18, 10) to (10, 2),
  // which is up the screen as y grows downwards.
  font.DrawCharSizeWHOffset(canvas, 1, 1, 1, 8, 4, 10, 10, 0, 0, ArcadeFont::PIHALF);
  q = Quads();
  const float pivoted[8] = {10, 10, 10, 2, 14, 2, 14, 10};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(q[0].x[k], pivoted[2 * k], 1e-4);
    EXPECT_NEAR(q[0].y[k], pivoted[2 * k + 1], 1e-4);
  }
}

TEST_F(FontFixture, TextRowsStartAndStep) {
  // Returns the left edge of each quad in the order drawn. The batch is emptied first, so a call
  // sees only its own row.
  auto startsOf = [&](const std::function<void()>& draw) {
    canvas.DiscardBatch();
    draw();
    std::vector<float> xs;
    for (const Quad& q : Quads()) xs.push_back(q.x[3]);  // bottom-left: unskewed left edge
    return xs;
  };
  using V = std::vector<float>;
  EXPECT_EQ(startsOf([&] { font.DrawText(canvas, "AB", 10, 0, 8, 1.25f, 0); }), (V{10, 20}));
  // The row ends at x: 100 - 2 * 8 = 84.
  EXPECT_EQ(startsOf([&] { font.DrawTextLeft(canvas, "AB", 100, 0, 8, 1, 0); }), (V{84, 92}));
  EXPECT_EQ(startsOf([&] { font.DrawTextCentered(canvas, "ABC", 100, 0, 8, 1, 0); }), (V{88, 96, 104}));
  // The row is 25 wide, and its half, 12.5, is cut to 12 before it is taken off: 100 - 12 = 88.
  // The bold row below keeps the fraction and starts at 87.5.
  EXPECT_EQ(startsOf([&] { font.DrawTextCentered(canvas, "ABCDE", 100, 0, 5, 1, 0); })[0], 88);
  // At size 8 the bold shift is 0, so each start appears twice.
  EXPECT_EQ(startsOf([&] { font.DrawTextCenteredBold(canvas, "ABC", 100, 0, 8, 1, 0); }),
            (V{88, 88, 96, 96, 104, 104}));
  EXPECT_EQ(startsOf([&] { font.DrawTextCenteredBold(canvas, "ABCDE", 100, 0, 5, 1, 0); })[0], 87.5f);
  EXPECT_EQ(startsOf([&] { font.DrawTextCenteredBlock(canvas, "A", 100, 0, 8, 1, 0); }), (V{96, 96, 96, 96}));
  // The step is the width times the spacing, 6 * 2 = 12; the height plays no part in it.
  EXPECT_EQ(startsOf([&] { font.DrawTextWH(canvas, "AB", 0, 0, 6, 8, 2); }), (V{0, 12}));
  // Half of 15 is kept as 7.5 here, unlike in DrawTextCentered.
  EXPECT_EQ(startsOf([&] { font.DrawTextCenteredWH(canvas, "ABC", 100, 0, 5, 8, 1); })[0], 92.5f);
  // The second copy is one pixel to the right although the width is 8, where DrawCharBold would
  // shift by 0.
  EXPECT_EQ(startsOf([&] { font.DrawTextBoldWH(canvas, "AB", 0, 0, 8, 8, 1); }), (V{0, 1, 8, 9}));
  // This form takes its step in pixels, 10, while the left and centred FX rows below take a
  // multiple of the size.
  EXPECT_EQ(startsOf([&] { font.DrawTextFX(canvas, 1, "AB", 0, 0, 8, 10, 0); }), (V{0, 10}));
  EXPECT_EQ(startsOf([&] { font.DrawTextLeftFX(canvas, 1, "AB", 100, 0, 8, 1, 0); }), (V{84, 92}));
  EXPECT_EQ(startsOf([&] { font.DrawTextCenteredFX(canvas, 1, "ABC", 100, 0, 8, 1, 0); }), (V{88, 96, 104}));
  EXPECT_EQ(startsOf([&] { font.DrawTextSin(canvas, "AB", 0, 0, 8, 0, 0, 5); }), (V{0, 8}));
  // each character's code is its glyph
  canvas.DiscardBatch();
  // The byte 0xFF has to be read as 255. As a signed char it would be -1, which lies outside the
  // sheet and draws nothing, and the count of two below would fail.
  font.DrawText(canvas, std::string("A\xFF"), 0, 0, 8, 1, 0);
  auto q = Quads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(Source(q[0], false), (std::array<float, 4>{8, 32, 16, 40}));
  EXPECT_NEAR(Source(q[1], false)[0], 120, 1e-4);
  // an outline is eight copies around the place, none at it
  canvas.DiscardBatch();
  font.DrawTextOutline(canvas, "A", 10, 10, 8, 1, 0);
  q = Quads();
  ASSERT_EQ(q.size(), 8u);
  // Corner 3 gives the left edge and corner 0 the top; both must equal 10 for a copy to sit on the
  // place itself, so copies straight above or beside it pass.
  for (const Quad& k : q) EXPECT_FALSE(k.x[3] == 10 && k.y[0] == 10);
}

TEST_F(FontFixture, WavingRowFollowsTheClock) {
  // A clock that moves only on request makes the phase exact: at 0 ms the first character's phase
  // is 0.
  ScopedManualClock clock(0);
  font.DrawTextFX(canvas, 0, "ABC", 0, 10, 8, 8, 0);
  auto q = Quads();
  ASSERT_EQ(q.size(), 3u);
  // the phase grows by 0, 0.5, 1.5 over the first characters
  EXPECT_NEAR(q[0].y[0], 10 + std::cos(0.0), 1e-5);
  EXPECT_NEAR(q[1].y[0], 10 + std::cos(0.5), 1e-5);
  EXPECT_NEAR(q[2].y[0], 10 + std::cos(1.5), 1e-5);
  // The phase gains one radian per 100 ms, so the first character goes from cos(0) to cos(1).
  clock->AdvanceMillis(100);  // one radian later
  canvas.DiscardBatch();
  font.DrawTextFX(canvas, 0, "A", 0, 10, 8, 8, 0);
  EXPECT_NEAR(Quads()[0].y[0], 10 + std::cos(1.0), 1e-5);
  EXPECT_EQ(ArcadeFont::GetY(0, 50, 0, 1, 10), 50);
  // 10 * sin(2) is 9.09, and the offset is cut to 9 before it is added, giving 59.
  EXPECT_EQ(ArcadeFont::GetY(0, 50, 2, 1, 10), 50 + int(10 * std::sin(2.0)));
}

// A saturated half width at a far-off x: the start is worked out without wrapping (the
// sanitizer build stops on a signed overflow), at the exact 64-bit difference.
TEST_F(FontFixture, CentredRowsAtTheEndsOfIntDoNotWrap) {
  // A size of 1e30 makes the half width saturate at INT_MAX, and -1e30 at INT_MIN. The last row
  // has an ordinary half width of 12, but an x that leaves no room below it.
  const struct {
    int x;
    float size;
    double start;
  } cases[] = {
      {-100, 1e30f, -100.0 - INT_MAX},
      {INT_MIN, 1e30f, double(INT_MIN) - INT_MAX},
      {INT_MAX, -1e30f, double(INT_MAX) - INT_MIN},
      {INT_MIN, 8, double(INT_MIN) - 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // The value -1 selects the plain centred row and 1 the FX row with that effect, so both are
    // held to the same start.
    for (int fx : {-1, 1}) {
      canvas.DiscardBatch();
      if (fx < 0) font.DrawTextCentered(canvas, "ABC", c.x, 0, c.size, 1, 0);
      else font.DrawTextCenteredFX(canvas, fx, "ABC", c.x, 0, c.size, 1, 0);
      const auto q = Quads();
      ASSERT_FALSE(q.empty());
      // The expected start is rounded to float like the recorded corner. Around 2^31 that loses
      // the low digits, but a wrapped result would still show: -100 - INT_MAX would turn up as a
      // large positive number.
      EXPECT_EQ(q[0].x[3], float(c.start));
    }
  }
  // A wave row that starts near the end of int steps on past it.
  canvas.DiscardBatch();
  font.DrawTextSin(canvas, "AB", INT_MAX, 0, 8, INT_MAX, 0, 5);
  const auto q = Quads();
  ASSERT_EQ(q.size(), 2u);
  // The second glyph is one step of 8 beyond INT_MAX; the sum is made in double, as it does not
  // fit an int.
  EXPECT_EQ(q[1].x[3], float(double(INT_MAX) + 8));
}

TEST_F(FontFixture, ConsecutiveGlyphsShareOneDrawOp) {
  // Masking with 255 keeps every code on the sheet, since codes beyond it would draw nothing and
  // lower the count. 32 glyphs of 8 pixels fill the target's width of 256, and the 16 rows end at
  // 128, inside its height of 192.
  for (int i = 0; i < 500; ++i) font.DrawChar(canvas, i & 255, float(i % 32) * 8, float(i / 32) * 8, 8, 0);
  EXPECT_EQ(canvas.DrawOps().size(), 1u);
  // The count is in quads, one per glyph, not in vertices.
  EXPECT_EQ(canvas.DrawOps()[0].count, 500);
}

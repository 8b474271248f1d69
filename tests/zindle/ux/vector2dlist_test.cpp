// The shape list: adding, removing and swapping rows, the click zones, the rows drawn on the
// recorded batch, and the shape file with its damaged forms and the entity built from it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/filesystem.h"
#include "platform/image.h"
#include "support/batch.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "zindle/ux/vector2dlist.h"
#include "zindle/zn1entity.h"

namespace {

using marrow_test::LE32;
using marrow_test::LEF32;
using marrow_test::Printed;
using zindle::UXVector2dList;
using zindle::Vector2d;

const std::vector<float> kTriangle = {0, -1, 1, 1, -1, 1, 0, -1};
const std::vector<float> kLine = {-1, 0, 1, 0};

// A file of the slot count and the records given.
std::string ShapeFile(int slots, const std::vector<std::vector<float>>& shapes) {
  std::string bytes = LE32(slots);
  for (const auto& s : shapes) {
    bytes += std::string(1, '\1') + LE32(int(s.size()));
    for (float v : s) bytes += LEF32(v);
  }
  return bytes;
}

TEST(Vector2dListTest, AddInsertsAtTheSelection) {
  UXVector2dList list;
  EXPECT_EQ(list.ItemHeight(), 40);
  ASSERT_TRUE(list.Add(kLine, 4, false));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.ItemSelected(), 0);
  list.Flags[0] = true;
  ASSERT_TRUE(list.Add(kTriangle, 8, true));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemSelected(), 0);
  EXPECT_EQ(list.Shape(0)->Count, 8);
  EXPECT_FALSE(list.Flags[0]);
  EXPECT_EQ(list.Shape(1)->Count, 4);  // the first shape moved down with its flag
  EXPECT_TRUE(list.Flags[1]);

  // A shape Transfer would refuse adds no row (and copies none).
  EXPECT_FALSE(list.Add(kLine, 3, false));
  EXPECT_FALSE(list.Add({}, 4, false));
  EXPECT_EQ(list.Count(), 1);

  // The copy is the list's own.
  std::vector<float> pts = kLine;
  list.Transfer(pts, 4, false);
  pts[0] = 9;
  EXPECT_EQ((*list.Shape(0)->Points)[0], -1);

  while (list.Count() < 99) ASSERT_TRUE(list.Add(kLine, 4, false));
  EXPECT_FALSE(list.Add(kLine, 4, false));
  EXPECT_EQ(list.Count(), 99);
}

TEST(Vector2dListTest, RemoveAndInsert) {
  UXVector2dList list;
  for (int i = 2; i >= 0; --i) list.Add(std::vector<float>{float(i), 0, 1, 1}, 4, false);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ((*list.Shape(2)->Points)[0], 2);

  // Swapping rows 2 and 0.
  list.ItemSelected(2);
  list.Insert(0);
  EXPECT_EQ((*list.Shape(0)->Points)[0], 2);
  EXPECT_EQ((*list.Shape(2)->Points)[0], 0);
  // An empty row or one outside the list is not swapped.
  list.Shapes[1].reset();
  list.Insert(1);
  list.Insert(7);
  EXPECT_EQ((*list.Shape(2)->Points)[0], 0);

  list.ItemSelected(2);
  list.Remove();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemSelected(), -1);
  list.Remove();
  EXPECT_EQ(list.Count(), 1);
  list.ItemSelected(0);
  list.Remove();
  EXPECT_EQ(list.Shape(0), nullptr);  // row 1 (empty) moved up
  EXPECT_EQ(list.Count(), 0);
}

TEST(Vector2dListTest, ClickZones) {
  UXVector2dList list;
  for (int i = 0; i < 5; ++i) list.Add(kLine, 4, false);
  list.ListWidth = 300;
  int flag = 0, body = 0, end = 0;
  list.FlagToggled = [&] { ++flag; };
  list.ShapeSelected = [&] { ++body; };
  list.EndIconClicked = [&] { ++end; };
  // What the scroller does for a press on a row.
  auto press = [&](int row, int x) {
    list.OnPreMouseClicked(x);
    list.ItemSelected(row);
    list.OnMouseClicked(x);
  };
  struct Zone {
    int x, flag, body, end;
  } zones[] = {{39, 1, 0, 0}, {40, 0, 1, 0}, {260, 0, 1, 0}, {261, 0, 0, 1}};
  for (const Zone& z : zones) {
    flag = body = end = 0;
    press(2, z.x);
    EXPECT_EQ(flag, z.flag) << z.x;
    EXPECT_EQ(body, z.body) << z.x;
    EXPECT_EQ(end, z.end) << z.x;
  }
  // A flag click flips the pressed row and keeps the selection.
  list.Flags.fill(false);
  list.ItemSelected(1);
  press(3, 10);
  EXPECT_TRUE(list.Flags[3]);
  EXPECT_EQ(list.ItemSelected(), 1);
  list.ItemSelected(-1);
  press(3, 10);
  EXPECT_FALSE(list.Flags[3]);
  EXPECT_EQ(list.ItemSelected(), 3);
}

TEST(Vector2dListTest, RowsOnTheBatch) {
  auto target = std::make_shared<mojo::Image>(320, 200, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  UXVector2dList list(std::make_shared<mojo::Image>(64, 2, mojo::TextureFlags::Dynamic));
  list.Add(kTriangle, 8, false);
  list.OnRenderSelectedItem(canvas, 0, 40, 300);
  EXPECT_EQ(list.ShownShape, 0);
  auto fills = marrow_test::Fills(canvas);
  ASSERT_GE(fills.size(), 2u);
  EXPECT_EQ(fills[0].color, marrow_test::PackedColor(list.RowColor));
  EXPECT_EQ(fills[1].x, 40);  // the thumbnail ground
  EXPECT_EQ(fills[1].y, 40);
  // The flag and end icons (2 x 2 each on a 64-pixel strip of 32) before the caption.
  const auto icons = marrow_test::Fills(canvas, true);
  ASSERT_GE(icons.size(), 2u);
  EXPECT_EQ(icons[0].x, 4);
  EXPECT_EQ(icons[0].y, 42);
  EXPECT_EQ(icons[0].w, 2);
  EXPECT_EQ(icons[0].color, marrow_test::PackedColor(mojo::Color::Grey));  // selected, not flagged
  EXPECT_EQ(icons[1].x, 264);
  EXPECT_EQ(icons[1].color, marrow_test::PackedColor(mojo::Color::LightGrey));
  // Two row lines and the thumbnail's three edges, fitted to (40, 40)-(80, 80).
  ASSERT_EQ(marrow_test::Primitives(canvas, 2), 5);
  EXPECT_FLOAT_EQ(marrow_test::Corners(canvas, 2, 0)[2].x, 60);
  EXPECT_FLOAT_EQ(marrow_test::Corners(canvas, 2, 0)[2].y, 40);
  canvas.DiscardBatch();

  list.OnRenderItem(canvas, 1, 80, 300);  // an empty row: no thumbnail lines
  EXPECT_EQ(marrow_test::Fills(canvas)[0].color, marrow_test::PackedColor(mojo::Color::DarkGrey));
  EXPECT_EQ(marrow_test::Primitives(canvas, 2), 2);
  canvas.DiscardBatch();

  for (auto [over, colour] :
       {std::pair{1, mojo::Color::UIBlue}, {0, list.RowColor}, {-1, mojo::Color::DarkGrey}}) {
    list.ItemOver(over);
    list.OnRenderFooter(canvas, 120, 300);
    EXPECT_EQ(marrow_test::Fills(canvas)[0].color, marrow_test::PackedColor(colour)) << over;
    canvas.DiscardBatch();
  }
}

TEST(Vector2dListFileTest, EmptyRowsKeepTheirPlaces) {
  // A folder of its own: emptying it must not take the other file tests' files, which
  // may run at the same time in another process.
  const std::string dir = marrow_test::SaveScratchDir("vector2dlist_rows");
  UXVector2dList empty;
  bool answer = true;
  EXPECT_EQ(Printed([&] { answer = empty.Save(dir + "none.shp"); }), "");
  EXPECT_FALSE(answer);
  EXPECT_FALSE(mojo::IsFile(dir + "none.shp"));

  UXVector2dList list;
  list.Add(kLine, 4, false);
  list.Add(kLine, 4, false);
  list.Add(kTriangle, 8, true);
  list.Shapes[1].reset();
  ASSERT_TRUE(list.Save(dir + "rows.shp"));
  const std::string bytes = mojo::LoadString(dir + "rows.shp");
  EXPECT_EQ(bytes.substr(0, 4), LE32(3));
  EXPECT_EQ(bytes.size(), 4u + (5 + 32) + 5 + (5 + 16));
  EXPECT_EQ(bytes.substr(4 + 37, 5), std::string(5, '\0'));

  UXVector2dList back;
  back.Flags.fill(true);
  bool answer2 = false;
  const std::string said = Printed([&] { answer2 = back.Load(dir + "rows.shp"); });
  ASSERT_TRUE(answer2);
  EXPECT_EQ(said, "vector 0\nvector 1\nvector 2\n");
  EXPECT_EQ(back.Count(), 2);
  ASSERT_NE(back.Shape(0), nullptr);
  EXPECT_TRUE(back.Shape(0)->Filled);
  EXPECT_EQ(*back.Shape(0)->Points, kTriangle);
  EXPECT_EQ(back.Shape(1), nullptr);
  ASSERT_NE(back.Shape(2), nullptr);
  EXPECT_FALSE(back.Flags[0] || back.Flags[1] || back.Flags[2]);
  EXPECT_TRUE(back.Flags[3]);  // rows past the file are left alone

  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("vector2dlist_save"), "whole.shp",
                                    [&](const std::string& p) { return list.Save(p); });
}

// Shapes at the limits the list takes (the fewest points Transfer takes, the editor's 30,
// far more, the largest and smallest Floats, a full list of 100 rows), saved and loaded,
// come back field by field; a list the file would not give back is refused.
TEST(Vector2dListFileTest, WhatTheListTakesLoadsBackAsItIs) {
  std::vector<float> thirty(60), many(5000),
      extremes = {FLT_MAX, -FLT_MAX, FLT_TRUE_MIN, -0.0f, 0.1f, -1e-30f};
  for (size_t i = 0; i < thirty.size(); ++i) thirty[i] = float(i) * 0.1f - 3.0f;
  for (size_t i = 0; i < many.size(); ++i) many[i] = float(i) * 0.001f;
  UXVector2dList list;
  for (int i = 0; i < 100; ++i) {
    list.ItemSelected(0);  // each new shape goes in at the top
    const std::vector<float>& points = i % 4 == 0   ? kLine
                                       : i % 4 == 1 ? thirty
                                       : i % 4 == 2 ? many
                                                    : extremes;
    ASSERT_TRUE(list.Add(points, int(points.size()), i % 3 == 0)) << i;
  }
  EXPECT_FALSE(list.Add(kLine, 4, false)) << "a 101st row is not added";
  EXPECT_FALSE(list.Transfer(kLine, 3, false)) << "one point is no shape";
  list.Shapes[50].reset();  // an empty row keeps its place
  const std::string dir = marrow_test::SaveScratchDir("vector2dlist_limits");
  bool saved = false, loaded = false;
  UXVector2dList back;
  Printed([&] {
    saved = list.Save(dir + "limits.shp");
    loaded = back.Load(dir + "limits.shp");
  });
  ASSERT_TRUE(saved && loaded);
  EXPECT_EQ(back.Count(), list.Count());
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    const Vector2d* a = list.Shape(i);
    const Vector2d* b = back.Shape(i);
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a) continue;
    EXPECT_EQ(b->Filled, a->Filled);
    EXPECT_EQ(b->Count, a->Count);
    EXPECT_EQ(b->Segments, a->Segments);
    ASSERT_EQ(b->Points->size(), a->Points->size());
    EXPECT_EQ(std::memcmp(b->Points->data(), a->Points->data(), a->Points->size() * sizeof(float)), 0);
  }

  struct Refused {
    const char* name;
    std::function<void(UXVector2dList&)> set;
    const char* why;
  } refused[] = {
      {"a count past its Floats", [](UXVector2dList& l) { l.Shapes[0]->Count = 5; },
       "counts 5 Floats and holds 4"},
      {"a negative count", [](UXVector2dList& l) { l.Shapes[0]->Count = -1; }, "counts -1"},
      {"a shape of no Floats", [](UXVector2dList& l) { l.Shapes[0] = std::make_unique<Vector2d>(); },
       "counts 0"},
      {"101 rows", [](UXVector2dList& l) { l.Count(100); }, "101 rows"},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.name);
    UXVector2dList small;
    small.Add(kLine, 4, false);
    c.set(small);
    marrow_test::ExpectRefusedAndKept(
        dir, "refused.shp", [&](const std::string& p) { return small.Save(p); }, c.why);
  }
}

TEST(Vector2dListFileTest, DamagedFilesLeaveTheList) {
  const std::string dir = marrow_test::ScratchDir("vector2dlist");
  UXVector2dList list;
  list.Add(kTriangle, 8, false);

  const std::string huge = LE32(1) + std::string(1, '\1') + LE32(1000000000) + LEF32(1);
  const std::string cut = ShapeFile(2, {kLine}) + std::string(1, '\1') + LE32(4) + LEF32(0);
  for (const std::string& bytes : {huge, cut, std::string("ab")}) {
    const std::string path = marrow_test::WriteScratch("vector2dlist", "bad.shp", bytes);
    bool ok = true;
    const std::string said = Printed([&] { ok = list.Load(path); });
    EXPECT_FALSE(ok) << said;
    EXPECT_NE(said.find("no shape file"), std::string::npos) << said;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Shape(0)->Count, 8);
  }
  bool answer = true;
  EXPECT_EQ(Printed([&] { answer = list.Load(dir + "/missing.shp"); }), "file not opened\n");
  EXPECT_FALSE(answer);

  // Only the slot count: no rows.
  ASSERT_TRUE(list.Load(marrow_test::WriteScratch("vector2dlist", "slots.shp", LE32(5))));
  EXPECT_EQ(list.Count(), -1);

  // 101 records: the first 100 are read and the rest reported.
  std::vector<std::vector<float>> many(101, kLine);
  many[100] = kTriangle;
  const std::string path = marrow_test::WriteScratch("vector2dlist", "many.shp", ShapeFile(101, many));
  bool answer2 = false;
  const std::string said = Printed([&] { answer2 = list.Load(path); });
  EXPECT_TRUE(answer2);
  EXPECT_EQ(list.Count(), 99);
  EXPECT_NE(said.find("only the first 100"), std::string::npos);
}

TEST(Vector2dListFileTest, EntityFromTheLoadedSlotMatchesTheArray) {
  const std::vector<float> square = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  UXVector2dList built;
  built.Add(square, 10, true);
  built.Add(kLine, 4, false);
  const std::string path = marrow_test::ScratchDir("vector2dlist") + "/entity.shp";
  ASSERT_TRUE(built.Save(path));
  UXVector2dList loaded;
  ASSERT_TRUE(loaded.Load(path));

  zindle::Vector2dZn1Entity a(built, 1), b(loaded, 1);
  EXPECT_EQ(a.Segments, b.Segments);
  EXPECT_EQ(a.FloatCount, b.FloatCount);
  a.Recalc(0.5f, 20, 10);
  b.Recalc(0.5f, 20, 10);
  EXPECT_EQ(a.MinX, b.MinX);
  EXPECT_EQ(a.MaxX, b.MaxX);
  EXPECT_EQ(a.MinY, b.MinY);
  EXPECT_EQ(a.MaxY, b.MaxY);
  for (float px = -30; px <= 30; px += 2.5f)
    for (float py = -30; py <= 30; py += 2.5f) {
      EXPECT_EQ(a.CollidePointHitPoly(5, 5, px, py), b.CollidePointHitPoly(5, 5, px, py));
      EXPECT_EQ(a.CollidePointHitBounds(5, 5, px, py), b.CollidePointHitBounds(5, 5, px, py));
    }
  EXPECT_TRUE(b.CollidePointHitPoly(0, 0, 6.4f, 9.2f));  // the turned centre
}

}  // namespace

// A smaller library read under a selection: a selection past its rows is dropped and Add
// appends; one within them inserts there. Nothing is lost, and no empty row is saved.
TEST(Vector2dListFileTest, AddAfterReadingASmallerLibraryLosesNoShape) {
  const std::string small =
      marrow_test::WriteScratch("vector2dlist", "small.shp", ShapeFile(2, {{7, 0, 1, 1}, {8, 0, 1, 1}}));
  const std::string dir = marrow_test::SaveScratchDir("vector2dlist_small");
  const struct {
    int picked;
    const char* want;
  } rows[] = {{0, "9 7 8 sel 0"}, {1, "7 9 8 sel 1"}, {2, "7 8 9 sel 2"}, {5, "7 8 9 sel 2"}};
  const auto order = [](const UXVector2dList& l) {
    std::string o;
    for (int i = 0; i <= l.Count(); ++i)
      o += (l.Shape(i) ? std::to_string(int((*l.Shape(i)->Points)[0])) : std::string("-")) + " ";
    return o + "sel " + std::to_string(l.ItemSelected());
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.picked);
    UXVector2dList list;
    for (int i = 5; i >= 0; --i) list.Add(std::vector<float>{float(i), 0, 1, 1}, 4, false);
    list.ItemSelected(r.picked);
    Printed([&] { ASSERT_TRUE(list.Load(small)); });
    EXPECT_EQ(list.ItemSelected(), r.picked < 2 ? r.picked : -1);
    ASSERT_TRUE(list.Add(std::vector<float>{9, 0, 1, 1}, 4, false));
    EXPECT_EQ(order(list), r.want);
    ASSERT_TRUE(Printed([&] { ASSERT_TRUE(list.Save(dir + "back.shp")); }).size() > 0);
    UXVector2dList back;
    Printed([&] { ASSERT_TRUE(back.Load(dir + "back.shp")); });
    back.ItemSelected(list.ItemSelected());
    EXPECT_EQ(order(back), r.want);
  }
}

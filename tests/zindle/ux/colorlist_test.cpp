// The named-colour list: its rows as groups open and close, the picked row's name and
// colour (nothing with no row picked), entries added later, and how rows are painted.
#include <gtest/gtest.h>

#include "cell_support.h"
#include "platform/canvas.h"
#include "platform/colors.h"
#include "zindle/ux/colorlist.h"

namespace {

using marrow_test::PackedColor;
using mojo::Color;
using zindle::UXColorList;

std::string RowName(const UXColorList& l, int row) { return l.Names[size_t(l.RowEntry[size_t(row)])]; }

void Toggle(UXColorList& l, int row) {
  l.ItemSelected(row);
  l.CheckOpen();
}

TEST(ColorList, GroupsOpenAndClose) {
  UXColorList l;
  EXPECT_EQ(l.EntryCount, 197);
  EXPECT_EQ(l.Count(), 40);
  EXPECT_EQ(l.HeaderHeight(), 0);
  EXPECT_EQ(RowName(l, 0), "None");
  EXPECT_EQ(RowName(l, 34), "Platinum");
  const char* headers[] = {"User Interface", "Pico", "qevolin", "Vic", "Extended", "CIELab"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(RowName(l, 35 + k), headers[k]);

  Toggle(l, 36);
  EXPECT_EQ(l.Count(), 56);
  EXPECT_EQ(RowName(l, 37), "PicoBlack");
  EXPECT_EQ(RowName(l, 52), "PicoSkin");
  EXPECT_EQ(RowName(l, 53), "qevolin");
  l.ItemSelected(37);
  EXPECT_EQ(l.Name(), "PicoBlack");
  EXPECT_FALSE(l.IsHeader());
  EXPECT_EQ(l.Col(), Color::PicoBlack);
  Toggle(l, 36);
  EXPECT_EQ(l.Count(), 40);

  // Every group open, from the last header up so the rows above stay put.
  for (int row = 40; row >= 35; --row) Toggle(l, row);
  EXPECT_EQ(l.Count(), 196);
}

TEST(ColorList, ColoursOfTheRows) {
  UXColorList l;
  l.ItemSelected(0);
  EXPECT_EQ(l.Col(), Color(0, 0, 0, 1));  // "None" is opaque black in the list
  EXPECT_FALSE(l.IsHeader());
  l.ItemSelected(35);
  EXPECT_TRUE(l.IsHeader());
  // Every entry: opaque; named colours as the platform has them, but the list's own rows.
  const std::string own[] = {"None",     "UIDarkOrange", "UIMango",  "UICyan",  "UIPaleBlue", "VicWhite",
                             "VicGreen", "VicBlue",      "VicCandy", "ExPeach", "ExKhaki"};
  int named = 0;
  for (int e = 0; e < l.EntryCount; ++e) {
    const size_t u = size_t(e);
    EXPECT_EQ(l.Colors[u].a, 1.0f);
    if (l.Headers[u] || std::find(std::begin(own), std::end(own), l.Names[u]) != std::end(own)) continue;
    Color c;
    ASSERT_TRUE(mojo::FindNamedColor(l.Names[u], c)) << l.Names[u];
    EXPECT_EQ(l.Colors[u], Color(c.r, c.g, c.b, 1)) << l.Names[u];
    ++named;
  }
  EXPECT_EQ(named, 191 - 11);
  const auto lemon = std::find(l.Names.begin(), l.Names.end(), "VicLemon") - l.Names.begin();
  EXPECT_FLOAT_EQ(l.Colors[size_t(lemon)].r, 0.96f);
  const auto mango = std::find(l.Names.begin(), l.Names.end(), "UIMango") - l.Names.begin();
  EXPECT_EQ(l.Colors[size_t(mango)], Color(0.94f, 0.78f, 0.1f, 1));
}

TEST(ColorList, NoSelectionGivesNothing) {
  UXColorList l;
  l.ItemSelected(-1);
  EXPECT_EQ(l.Name(), "");
  EXPECT_FALSE(l.IsHeader());
  EXPECT_EQ(l.Col(), Color::None);
  l.CheckOpen();
  EXPECT_EQ(l.Count(), 40);
  // A selection left past the last row after a group closed reads as the last row.
  Toggle(l, 36);
  l.ItemSelected(56);
  l.itemSelected = 36;
  l.CheckOpen();
  l.itemSelected = 56;
  EXPECT_EQ(l.Name(), "CIELab");
}

TEST(ColorList, EntriesAddedLaterAppend) {
  UXColorList l;
  EXPECT_TRUE(l.Add("Extra", 0.1f, 0.2f, 0.3f, false));
  EXPECT_EQ(l.EntryCount, 198);
  EXPECT_EQ(l.Count(), 40);  // in the closed last group
  Toggle(l, 40);
  EXPECT_EQ(RowName(l, l.Count()), "Extra");
  while (l.EntryCount < UXColorList::ENTRIES) ASSERT_TRUE(l.Add("More", 0, 0, 0, false));
  EXPECT_FALSE(l.Add("Full", 0, 0, 0, false));
  EXPECT_EQ(l.EntryCount, UXColorList::ENTRIES);
  EXPECT_EQ(l.Count(), 40 + 24 + 1 + 74);
}

TEST(ColorList, IconStrip) {
  UXColorList l;
  l.FGImage(std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic));
  EXPECT_EQ(l.IconCount, 4);
  l.FGImage(std::make_shared<mojo::Image>(0, 0, mojo::TextureFlags::Dynamic));
  EXPECT_EQ(l.IconCount, 0);
  zindle::UXColorListView bare;
  EXPECT_EQ(bare.ColorList->FGImage(), nullptr);
  EXPECT_EQ(bare.List(), bare.ColorList);
}

TEST(ColorList, RowPainting) {
  zindle::UXColorListView view(std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic));
  view.SetIcons(0, 1, 2);
  UXColorList& l = *view.ColorList;
  mojo::Canvas canvas(300, 300);

  l.OnRenderItem(canvas, 1, 40, 200);  // "Black", ungrouped
  auto fills = marrow_test::Fills(canvas);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_FLOAT_EQ(fills[0].x, 15);
  EXPECT_FLOAT_EQ(fills[0].y, 41);
  EXPECT_FLOAT_EQ(fills[0].w, 20);
  EXPECT_FLOAT_EQ(fills[0].h, 14);

  canvas.DiscardBatch();
  l.OnRenderSelectedItem(canvas, 35, 40, 200);  // the closed "User Interface" header
  fills = marrow_test::Fills(canvas);
  ASSERT_GE(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, PackedColor({0.1f, 0.3f, 0.6f, 1}));
  EXPECT_FLOAT_EQ(fills[0].y, 39);
  EXPECT_FLOAT_EQ(fills[0].w, 200);
  const auto textured = marrow_test::Quads(canvas);
  std::vector<marrow_test::Quad> icons;
  for (const auto& q : textured)
    if (q.textured && q.x[1] - q.x[0] == 16) icons.push_back(q);
  ASSERT_GE(icons.size(), 2u);
  EXPECT_FLOAT_EQ(icons[0].x[0], 13);  // the header icon
  EXPECT_FLOAT_EQ(icons[0].y[0], 32);
  EXPECT_FLOAT_EQ(icons[1].x[0], -4);  // closed: icon 2
  EXPECT_NEAR(icons[1].s[0], 0.5f, 1e-4f);

  Toggle(l, 36);
  canvas.DiscardBatch();
  l.OnRenderItem(canvas, 37, 40, 200);  // "PicoBlack", indented under its header
  fills = marrow_test::Fills(canvas);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_FLOAT_EQ(fills[0].x, 35);
}

}  // namespace

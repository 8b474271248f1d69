#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/stream.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "zindle/ux/colorlumo.h"

using marrow_test::LE32;
using marrow_test::LEF32;
using zindle::ColorTags;

namespace {

std::string Scratch(const std::string& name) {
  return marrow_test::ScratchDir("colorlumo_test") + "/" + name;
}

std::string Header(uint32_t last, uint32_t kind2 = 8873) {
  return std::string("zt5lumo", 8) + LE32(last) + LE32(9947) + LE32(kind2);
}

// A zt5palette file of the given RGB bytes, opaque.
std::string PaletteFile(const std::vector<int>& rgb, int w, int h) {
  std::string s = std::string("zt5palette", 11) + LE32(int64_t(rgb.size() / 3)) + LE32(w) + LE32(h);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    s += LEF32(rgb[i] / 255.0f) + LEF32(rgb[i + 1] / 255.0f) + LEF32(rgb[i + 2] / 255.0f) + LEF32(1.0f);
  return s;
}

struct Rgb {
  int r, g, b;
};
Rgb Shade(const ColorTags& t, int tag, int shade) {
  return {t.ShadeRed[tag][shade], t.ShadeGreen[tag][shade], t.ShadeBlue[tag][shade]};
}
bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& o, Rgb c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace

TEST(ColorTags, FileRoundTrip) {
  ColorTags empty;
  ASSERT_TRUE(empty.Save(Scratch("empty")));
  const std::string bytes = marrow_test::ReadScratch(Scratch("empty.zt5lumo"));
  EXPECT_EQ(bytes, Header(0xFFFFFFFFu));
  ColorTags back;
  back.AddTag();
  EXPECT_TRUE(back.Load(Scratch("empty.zt5lumo")));
  EXPECT_EQ(back.LastTag, -1);
  EXPECT_EQ(back.Path, Scratch("empty.zt5lumo"));

  ColorTags grey;
  grey.Path = "old";
  grey.Clear();
  EXPECT_EQ(grey.Path, "");
  ASSERT_TRUE(grey.Save(Scratch("grey.ZT5Lumo")));  // the extension in any case is kept
  EXPECT_EQ(
      marrow_test::ReadScratch(Scratch("grey.ZT5Lumo")),
      Header(0) + marrow_test::Bytes({30, 30, 30, 80, 80, 80, 130, 130, 130, 180, 180, 180, 230, 230, 230}));

  // Unused shades are written too and read back as used; Save leaves Path alone.
  ColorTags t;
  t.AddTag();
  t.AddTagColor(1, 0, 10, 20, 30);
  t.AddTagColor(2, 4, 1, 2, 3);
  ASSERT_TRUE(t.Save(Scratch("three.txt")));
  EXPECT_EQ(t.Path, "");
  EXPECT_EQ(marrow_test::ReadScratch(Scratch("three.txt.zt5lumo")).size(), 20u + 3 * 15);
  ColorTags r;
  ASSERT_TRUE(r.Load(Scratch("three.txt.zt5lumo")));
  EXPECT_EQ(r.LastTag, 2);
  EXPECT_EQ(Shade(r, 1, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(Shade(r, 2, 4), (Rgb{1, 2, 3}));
  EXPECT_TRUE(r.ShadeUsed[2][1]);
  EXPECT_FALSE(r.ShadeUsed[3][0]);
}

// The store at its limits (no tag, all 256, shade bytes 0 and 255) saved and loaded comes
// back field by field; the adders keep within the table, and a last tag set past it is
// refused by the save with the old file kept.
TEST(ColorTags, WhatTheStoreHoldsLoadsBackAsItIs) {
  ColorTags full;
  for (int t = 0; t < 257; ++t)
    full.AddTag(0, 0, 0, 255, 255, 255, uint8_t(t), 0, 255, 1, 2, 3, 254, 253, 252);
  EXPECT_EQ(full.LastTag, 255) << "a 257th tag is not added";
  EXPECT_FALSE(full.AddTagColor(256, 1, 1, 1));
  EXPECT_FALSE(full.AddTagColor(-1, 0, 1, 1, 1));
  ColorTags none;
  for (const ColorTags* store : {&none, &full}) {
    SCOPED_TRACE(store->LastTag);
    ASSERT_TRUE(store->Save(Scratch("limits")));
    ColorTags back;
    ASSERT_TRUE(back.Load(Scratch("limits.zt5lumo")));
    EXPECT_EQ(back.LastTag, store->LastTag);
    for (int t = 0; t <= store->LastTag; ++t)
      for (int sh = 0; sh < ColorTags::SHADES; ++sh) {
        ASSERT_EQ(Shade(back, t, sh), Shade(*store, t, sh)) << t << " " << sh;
        ASSERT_TRUE(back.ShadeUsed[t][sh]);
      }
  }
  const std::string dir = marrow_test::SaveScratchDir("colorlumo-refused");
  for (int last : {256, -2}) {
    ColorTags t;
    t.LastTag = last;
    marrow_test::ExpectRefusedAndKept(
        dir, "past.zt5lumo", [&](const std::string& p) { return t.Save(p); }, "outside -1..255");
  }
}

TEST(ColorTags, DamagedFilesLeaveTheStore) {
  struct Case {
    const char* name;
    std::string bytes;
    bool result;
    bool pathSet;
    int lastTag;  // after the load of a store holding two grey tags
  };
  const std::string records = std::string(15, '\x40');
  const Case cases[] = {
      {"second kind wrong", Header(0, 8874) + records, false, true, 1},
      {"header cut inside the kinds", Header(0).substr(0, 14), false, true, 1},
      {"records cut after 25 bytes", (Header(2) + records + records + records).substr(0, 25), false, false,
       1},
      {"last index 256, records for it all", Header(256) + std::string(257 * 15, '\x40'), false, false, 1},
      {"last index 300", Header(300) + records, false, false, 1},
      {"last index -2", Header(0xFFFFFFFEu) + records, false, false, 1},
      {"another header text", std::string("zt5lumox", 8) + LE32(0) + LE32(9947) + LE32(8873) + records, false,
       false, 1},
      {"empty file", "", false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorTags t;
    t.AddTag();
    t.AddTag();
    const std::string path = marrow_test::WriteScratch("colorlumo_test", "bad.zt5lumo", c.bytes);
    EXPECT_EQ(t.Load(path), c.result);
    EXPECT_EQ(t.Path, c.pathSet ? path : "");
    EXPECT_EQ(t.LastTag, c.lastTag);
    EXPECT_EQ(Shade(t, 0, 0), (Rgb{30, 30, 30}));
  }
  ColorTags t;
  EXPECT_FALSE(t.Load(Scratch("missing.zt5lumo")));
}

// Every last index a file can carry: 0..255 load that many tags and their bytes, -1 is the
// empty store, and every other is refused with the store as it was (a refused file saved
// back would have written an empty one).
TEST(ColorTags, EveryLastIndexLoadsOrIsRefused) {
  std::string records;
  for (int t = 0; t < 256; ++t)
    for (int k = 0; k < 15; ++k) records += char((t * 7 + k) & 0xFF);
  std::vector<uint32_t> lasts;
  for (uint32_t last = 0; last <= 300; ++last) lasts.push_back(last);
  for (uint32_t last : {65535u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) lasts.push_back(last);
  for (uint32_t last : lasts) {
    SCOPED_TRACE(last);
    const int tags = last <= 255 ? int(last) + 1 : last == 0xFFFFFFFFu ? 0 : -1;
    mojo::MemoryStream file(Header(last) + records.substr(0, size_t(std::max(tags, 0)) * 15));
    ColorTags t;
    t.AddTag();
    t.AddTag();
    t.Path = "before";
    bool loaded = false;
    const std::string said = marrow_test::Printed([&] { loaded = t.Read(file, "every.zt5lumo"); });
    ASSERT_EQ(loaded, tags >= 0);
    if (tags < 0) {
      EXPECT_NE(said.find("past 255"), std::string::npos) << said;
      EXPECT_EQ(t.LastTag, 1);
      EXPECT_EQ(t.Path, "before");
      EXPECT_EQ(Shade(t, 1, 4), (Rgb{230, 230, 230}));
      continue;
    }
    EXPECT_EQ(t.LastTag, tags - 1);
    for (int tag = 0; tag < tags; ++tag)
      for (int sh = 0; sh < ColorTags::SHADES; ++sh) {
        const size_t at = size_t(tag * 15 + sh * 3);
        ASSERT_EQ(Shade(t, tag, sh),
                  (Rgb{uint8_t(records[at]), uint8_t(records[at + 1]), uint8_t(records[at + 2])}))
            << tag << " " << sh;
      }
  }
}

TEST(ColorTags, RangesAndAdding) {
  ColorTags t;
  t.AddTag();
  t.SetShade(0, 3, 100, 20, 240);
  t.Range(0, 3);
  const Rgb want[] = {{20, 0, 160}, {50, 0, 190}, {100, 20, 240}, {150, 70, 255}, {180, 100, 255}};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(Shade(t, 0, s), want[s]) << s;

  t.SetShade(0, 0, 40, 40, 40);
  t.Range(0, 0);  // shade 2 takes the old shade 0
  const int grey[] = {0, 0, 40, 90, 120};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(Shade(t, 0, s), (Rgb{grey[s], grey[s], grey[s]})) << s;

  // Into the first free shade; a full tag refuses.
  ColorTags a;
  a.AddTagColor(3, 0, 1, 1, 1);
  a.AddTagColor(3, 1, 1, 1, 1);
  EXPECT_TRUE(a.AddTagColor(3, 9, 8, 7));
  EXPECT_TRUE(a.ShadeUsed[3][2]);
  EXPECT_EQ(Shade(a, 3, 2), (Rgb{9, 8, 7}));
  a.AddTag();  // tag 4, all used
  EXPECT_FALSE(a.AddTagColor(4, 9, 9, 9));
  EXPECT_EQ(Shade(a, 4, 0), (Rgb{30, 30, 30}));
  EXPECT_FALSE(a.AddTagColor(-1, 9, 9, 9));
  EXPECT_FALSE(a.AddTagColor(256, 9, 9, 9));

  ColorTags b;
  EXPECT_FALSE(b.AddTagColor(5, 0, 0, 0));  // black: stored, but reported false
  EXPECT_TRUE(b.ShadeUsed[5][0]);
  EXPECT_EQ(b.LastTag, 5);
  EXPECT_FALSE(b.AddTagColor(5, 5, 1, 2, 3));  // shade out of range
  EXPECT_FALSE(b.AddTagRange(6, 0, 0, 0));
  EXPECT_EQ(b.LastTag, 5);

  // A range past the last tag takes the tag into use, so that it is saved.
  EXPECT_TRUE(b.AddTagRange(8, 100, 100, 100));
  EXPECT_EQ(b.LastTag, 8);
  EXPECT_EQ(Shade(b, 8, 4), (Rgb{180, 180, 180}));
  EXPECT_TRUE(b.ShadeUsed[8][4]);

  // A full store takes no more tags.
  ColorTags full;
  for (int i = 0; i < 300; ++i) full.AddTag();
  EXPECT_EQ(full.LastTag, 255);
}

TEST(ColorTags, DeleteFlipAndCheckLast) {
  ColorTags t;
  t.AddTag(1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5);
  t.AddTagColor(1, 0, 50, 0, 0);  // tag 1: only shade 0 used
  t.AddTag(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
  t.DeleteTag(0);
  EXPECT_EQ(t.LastTag, 1);
  EXPECT_EQ(Shade(t, 0, 0), (Rgb{50, 0, 0}));
  EXPECT_FALSE(t.ShadeUsed[0][1]);  // the flags moved with their colours
  EXPECT_TRUE(t.ShadeUsed[1][4]);
  EXPECT_EQ(Shade(t, 1, 2), (Rgb{9, 9, 9}));
  t.DeleteTag(2);  // past the last tag
  EXPECT_EQ(t.LastTag, 1);

  t.AddTag(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  t.Flip(2);
  EXPECT_EQ(Shade(t, 2, 0), (Rgb{13, 14, 15}));
  EXPECT_EQ(Shade(t, 2, 3), (Rgb{4, 5, 6}));
  t.Flip(2);
  EXPECT_EQ(Shade(t, 2, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(Shade(t, 2, 4), (Rgb{13, 14, 15}));

  // Blue alone keeps a tag; an all-black last tag goes, one a call.
  ColorTags c;
  c.AddTag(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  c.AddTag(0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  c.CheckLast();
  EXPECT_EQ(c.LastTag, 1);
  c.SetShade(1, 0, 0, 0, 0);
  c.CheckLast();
  EXPECT_EQ(c.LastTag, 0);
  c.CheckLast();
  c.CheckLast();
  EXPECT_EQ(c.LastTag, -1);

  EXPECT_EQ(t.GetColor(2, 0), mojo::Color(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1.0f));
  EXPECT_EQ(t.GetColor(256, 0), mojo::Color::None);
  EXPECT_EQ(t.GetModifyColor(2, 4, 250), mojo::Color(1, 1, 1, 1));
  t.SetModifyColor(2, 0, -2);
  EXPECT_EQ(Shade(t, 2, 0), (Rgb{0, 0, 1}));
  EXPECT_EQ(t.GetFreeTagColor(2), -1);
  EXPECT_EQ(t.GetFreeTagColor(7), 0);
  EXPECT_EQ(t.GetFreeTagColor(-3), -1);
}

TEST(ColorTags, FilledFromPalettes) {
  // Colours 5-9 black: the third group is written over them.
  std::vector<int> rgb;
  for (int i = 0; i < 12; ++i) {
    const int v = i >= 5 && i <= 9 ? 0 : 10 + i;
    rgb.insert(rgb.end(), {v, v, v});
  }
  ColorTags t;
  const std::string path =
      marrow_test::WriteScratch("colorlumo_test", "twelve.zt5palette", PaletteFile(rgb, 12, 1));
  t.LoadPalette(path);
  EXPECT_EQ(t.Path, path);
  EXPECT_EQ(t.LastTag, 1);
  EXPECT_EQ(Shade(t, 0, 4), (Rgb{14, 14, 14}));
  EXPECT_EQ(Shade(t, 1, 0), (Rgb{20, 20, 20}));
  EXPECT_EQ(Shade(t, 1, 1), (Rgb{21, 21, 21}));

  // A last group of blacks is dropped by CheckLast.
  std::vector<int> tail(rgb.begin(), rgb.begin() + 15);
  tail.insert(tail.end(), 15, 0);
  ColorTags u;
  u.LoadPalette(marrow_test::WriteScratch("colorlumo_test", "tail.zt5palette", PaletteFile(tail, 10, 1)));
  EXPECT_EQ(u.LastTag, 0);

  // A shorter palette never lowers the tags already in use.
  ColorTags v;
  for (int i = 0; i < 5; ++i) v.AddTag();
  v.LoadPalette(path);
  EXPECT_EQ(v.LastTag, 4);
  EXPECT_EQ(Shade(v, 1, 0), (Rgb{20, 20, 20}));

  // A 32 x 32 palette holds 256 colours: no tags from repeats of the last one.
  std::vector<int> big;
  for (int i = 0; i < 1024; ++i) big.insert(big.end(), {i % 250 + 1, 7, 7});
  ColorTags w;
  w.LoadPalette(marrow_test::WriteScratch("colorlumo_test", "big.zt5palette", PaletteFile(big, 32, 32)));
  EXPECT_EQ(w.LastTag, 51);

  // JASC-PAL text; an unreadable palette changes nothing.
  ColorTags j;
  j.LoadPal(marrow_test::WriteScratch("colorlumo_test", "p.pal",
                                      "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 0 255\r\n"));
  EXPECT_EQ(j.LastTag, 0);
  EXPECT_EQ(Shade(j, 0, 1), (Rgb{0, 0, 255}));
  EXPECT_FALSE(j.ShadeUsed[0][2]);
  j.LoadPal(Scratch("missing.pal"));
  j.LoadPalette(marrow_test::WriteScratch("colorlumo_test", "not.zt5palette", "zt5lumo"));
  EXPECT_EQ(j.LastTag, 0);
  EXPECT_NE(j.Path, Scratch("missing.pal"));
}

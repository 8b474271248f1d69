/*
 * Shows a fixed table of named colours as a list with sections that open and close. The
 * constructor adds the table to parallel arrays indexed by entry, and BuildRows derives RowEntry,
 * which maps each visible row to its entry. Selection and drawing work with row numbers and go
 * through RowEntry to reach a name or colour. Whatever changes the entries or their open state
 * therefore has to call BuildRows before rows are used again. The view class at the end creates
 * such a list and hands it to its base.
 */
#include "zindle/ux/colorlist.h"

#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

namespace {

// One line of the source table. The name pointers refer to string literals, and Add copies them
// into Names.
struct ColorRow {
  const char* name;
  Color color;
  bool header;
};

ColorRow Entry(const char* name, const Color& c) { return {name, c, false}; }
// The black is a filler that is not drawn, since header rows are painted white. Col() does return
// it while a header is selected, so IsHeader is needed to tell a header from a black colour.
ColorRow Header(const char* name) { return {name, Color::Black, true}; }

// Made on first use, once the named colours exist. Every colour is the named colour of the
// same name but the eleven written out ("None" is opaque black here).
const std::vector<ColorRow>& ColorTable() {
  // The order matters. A row's position here becomes its entry index, and a header owns the rows
  // after it up to the next header. Rows before the first header belong to no section and are
  // always shown. A colour added to that first block moves every later index, so PLAIN, which
  // OnRenderItem compares with the entry index, has to move with it.
  static const std::vector<ColorRow> rows = {
      Entry("None", {0, 0, 0}),
      Entry("Black", Color::Black),
      Entry("DarkGrey", Color::DarkGrey),  // itself, not a role
      Entry("Grey", Color::Grey),
      Entry("LightGrey", Color::LightGrey),  // itself, not a role
      Entry("White", Color::White),
      Entry("Blood", Color::Blood),
      Entry("Red", Color::Red),
      Entry("Brown", Color::Brown),
      Entry("Orange", Color::Orange),
      Entry("Yellow", Color::Yellow),
      Entry("Lime", Color::Lime),
      Entry("Green", Color::Green),
      Entry("SeaGreen", Color::SeaGreen),
      Entry("Pine", Color::Pine),
      Entry("Aqua", Color::Aqua),
      Entry("Cyan", Color::Cyan),
      Entry("Sky", Color::Sky),
      Entry("Blue", Color::Blue),
      Entry("Steel", Color::Steel),
      Entry("Violet", Color::Violet),
      Entry("Magenta", Color::Magenta),
      Entry("Puce", Color::Puce),
      Entry("Skin", Color::Skin),
      Entry("Pink", Color::Pink),
      Entry("HotPink", Color::HotPink),
      Entry("Silver", Color::Silver),
      Entry("Aluminum", Color::Aluminum),
      Entry("Gold", Color::Gold),
      Entry("Copper", Color::Copper),
      Entry("Chromium", Color::Chromium),
      Entry("Nickel", Color::Nickel),
      Entry("Titanium", Color::Titanium),
      Entry("Cobalt", Color::Cobalt),
      Entry("Platinum", Color::Platinum),
      Header("User Interface"),
      Entry("UIDarkGrey", Color::UIDarkGrey),
      Entry("UICharcoal", Color::UICharcoal),
      Entry("UISilver", Color::UISilver),
      Entry("UITeal", Color::UITeal),
      Entry("UILightGreen", Color::UILightGreen),
      Entry("UIVibrantGreen", Color::UIVibrantGreen),
      Entry("UIGreen", Color::UIGreen),
      Entry("UILeaf", Color::UILeaf),
      Entry("UILime", Color::UILime),
      Entry("UIOrange", Color::UIOrange),
      Entry("UIBurntOrange", Color::UIBurntOrange),
      Entry("UIDarkOrange", {0.42f, 0.16f, 0.09f}),
      Entry("UIBrown", Color::UIBrown),
      Entry("UIMango", {0.94f, 0.78f, 0.1f}),
      Entry("UIYellow", Color::UIYellow),
      Entry("UIRed", Color::UIRed),
      Entry("UIMagenta", Color::UIMagenta),
      Entry("UIPink", Color::UIPink),
      Entry("UIPurple", Color::UIPurple),
      Entry("UILavender", Color::UILavender),
      Entry("UICyan", {0.24f, 0.63f, 0.83f}),
      Entry("UIBlue", Color::UIBlue),  // itself, not a role
      Entry("UIFontBlue", Color::UIFontBlue),
      Entry("UIPaleBlue", {0.57f, 0.77f, 0.86f}),
      Header("Pico"),
      Entry("PicoBlack", Color::PicoBlack),
      Entry("PicoBrown", Color::PicoBrown),
      Entry("PicoRed", Color::PicoRed),
      Entry("PicoCyan", Color::PicoCyan),
      Entry("PicoBlue", Color::PicoBlue),
      Entry("PicoDirt", Color::PicoDirt),
      Entry("PicoOrange", Color::PicoOrange),
      Entry("PicoPurple", Color::PicoPurple),
      Entry("PicoMaroon", Color::PicoMaroon),
      Entry("PicoSilver", Color::PicoSilver),
      Entry("PicoYellow", Color::PicoYellow),
      Entry("PicoPink", Color::PicoPink),
      Entry("PicoGreen", Color::PicoGreen),
      Entry("PicoWhite", Color::PicoWhite),
      Entry("PicoLime", Color::PicoLime),
      Entry("PicoSkin", Color::PicoSkin),
      Header("qevolin"),
      Entry("QevCoral", Color::QevCoral),
      Entry("QevPink", Color::QevPink),
      Entry("QevPurple", Color::QevPurple),
      Entry("QevViolet", Color::QevViolet),
      Entry("QevBlue", Color::QevBlue),
      Entry("QevSky", Color::QevSky),
      Entry("QevWater", Color::QevWater),
      Entry("QevAqua", Color::QevAqua),
      Entry("QevPine", Color::QevPine),
      Entry("QevGreen", Color::QevGreen),
      Entry("QevMint", Color::QevMint),
      Entry("QevLime", Color::QevLime),
      Entry("QevYellow", Color::QevYellow),
      Entry("QevPeach", Color::QevPeach),
      Entry("QevOrange", Color::QevOrange),
      Entry("QevEmber", Color::QevEmber),
      Entry("QevBrown", Color::QevBrown),
      Entry("QevSilver", Color::QevSilver),
      Entry("QevSteel", Color::QevSteel),
      Header("Vic"),
      Entry("VicBlack", Color::VicBlack),
      Entry("VicGrey", Color::VicGrey),
      Entry("VicWhite", {0.98f, 0.98f, 0.98f}),
      Entry("VicRed", Color::VicRed),
      Entry("VicLiver", Color::VicLiver),
      Entry("VicBlush", Color::VicBlush),
      Entry("VicPink", Color::VicPink),
      Entry("VicDirt", Color::VicDirt),
      Entry("VicBrown", Color::VicBrown),
      Entry("VicKhaki", Color::VicKhaki),
      Entry("VicOrange", Color::VicOrange),
      Entry("VicFire", Color::VicFire),
      Entry("VicLemon", Color::VicLemon),
      Entry("VicPeach", Color::VicPeach),
      Entry("VicPine", Color::VicPine),
      Entry("VicGreen", {0.26f, 0.53f, 0.1f}),
      Entry("VicLime", Color::VicLime),
      Entry("VicOil", Color::VicOil),
      Entry("VicSea", Color::VicSea),
      Entry("VicAqua", Color::VicAqua),
      Entry("VicRoyal", Color::VicRoyal),
      Entry("VicBlue", {0, 0.34f, 0.52f}),
      Entry("VicSky", Color::VicSky),
      Entry("VicSteel", Color::VicSteel),
      Entry("VicPurple", Color::VicPurple),
      Entry("VicViolet", Color::VicViolet),
      Entry("VicCandy", {0.96f, 0.55f, 0.83f}),
      Entry("VicSkin", Color::VicSkin),
      Header("Extended"),
      Entry("ExLightGrey", Color::ExLightGrey),
      Entry("ExDarkGrey", Color::ExDarkGrey),
      Entry("ExBrown", Color::ExBrown),
      Entry("ExTreeTrunk", Color::ExTreeTrunk),
      Entry("ExLime", Color::ExLime),
      Entry("ExMango", Color::ExMango),
      Entry("ExOrange", Color::ExOrange),
      Entry("ExPink", Color::ExPink),
      Entry("ExPurple", Color::ExPurple),
      Entry("ExLeaf", Color::ExLeaf),
      Entry("ExYolk", Color::ExYolk),
      Entry("ExPeach", {1, 0.8f, 1}),
      Entry("ExSand", Color::ExSand),
      Entry("ExWetSand", Color::ExWetSand),
      Entry("ExNavy", Color::ExNavy),
      Entry("ExMorello", Color::ExMorello),
      Entry("ExTeal", Color::ExTeal),
      Entry("ExSky", Color::ExSky),
      Entry("ExSlime", Color::ExSlime),
      Entry("ExMint", Color::ExMint),
      Entry("ExSilver", Color::ExSilver),
      Entry("ExGold", Color::ExGold),
      Entry("ExForest", Color::ExForest),
      Entry("ExPlum", Color::ExPlum),
      Entry("ExWatermellon", Color::ExWatermellon),
      Entry("ExAvocado", Color::ExAvocado),
      Entry("ExBubblegum", Color::ExBubblegum),
      Entry("ExMaroon", Color::ExMaroon),
      Entry("ExCoffee", Color::ExCoffee),
      Entry("ExLavender", Color::ExLavender),
      Entry("ExPowder", Color::ExPowder),
      Entry("ExPigeon", Color::ExPigeon),
      Entry("ExUmber", Color::ExUmber),
      Entry("ExBuff", Color::ExBuff),
      Entry("ExCobble", Color::ExCobble),
      Entry("ExAqua", Color::ExAqua),
      Entry("ExSewer", Color::ExSewer),
      Entry("ExDragon", Color::ExDragon),
      Entry("ExEmber", Color::ExEmber),
      Entry("ExOlive", Color::ExOlive),
      Entry("ExCorn", Color::ExCorn),
      Entry("ExHoney", Color::ExHoney),
      Entry("ExPhlox", Color::ExPhlox),
      Entry("ExKhaki", {0.56f, 0.56f, 0.39f}),
      Entry("ExNougat", Color::ExNougat),
      Header("CIELab"),
      Entry("LabWhite", Color::LabWhite),
      Entry("LabNeutral8", Color::LabNeutral8),
      Entry("LabNeutral65", Color::LabNeutral65),
      Entry("LabNeutral5", Color::LabNeutral5),
      Entry("LabNeutral36", Color::LabNeutral36),
      Entry("LabBlack", Color::LabBlack),
      Entry("LabBlue", Color::LabBlue),
      Entry("LabGreen", Color::LabGreen),
      Entry("LabRed", Color::LabRed),
      Entry("LabYellow", Color::LabYellow),
      Entry("LabMagenta", Color::LabMagenta),
      Entry("LabCyan", Color::LabCyan),
      Entry("LabOrange", Color::LabOrange),
      Entry("LabPurpleRed", Color::LabPurpleRed),
      Entry("LabModerateRed", Color::LabModerateRed),
      Entry("LabPurple", Color::LabPurple),
      Entry("LabYellowGreen", Color::LabYellowGreen),
      Entry("LabOrangeYellow", Color::LabOrangeYellow),
      Entry("LabDarkSkin", Color::LabDarkSkin),
      Entry("LabLightSkin", Color::LabLightSkin),
      Entry("LabBlueSky", Color::LabBlueSky),
      Entry("LabFoliage", Color::LabFoliage),
      Entry("LabBlueFlower", Color::LabBlueFlower),
      Entry("LabBluishGreen", Color::LabBluishGreen),
  };
  return rows;
}

}  // namespace

UXColorList::UXColorList() {
  // Entries that are not added later keep None.
  Colors.fill(Color::None);
  HeaderHeight(0);
  // Add's result is not looked at here, so ENTRIES has to be at least the table's length; rows
  // beyond it would be left out. Add also sets alpha to 1, whatever alpha the table's colour has.
  for (const ColorRow& row : ColorTable()) Add(row.name, row.color.r, row.color.g, row.color.b, row.header);
  BuildRows();
}

// Appends one entry and rebuilds the visible rows. A colour added after a header joins that
// header's section and stays hidden while the section is closed. When the arrays are full it
// returns false and changes nothing.
bool UXColorList::Add(const std::string& name, float r, float g, float b, bool isHeader) {
  // Entries append whatever rows are shown; the visible rows follow.
  if (EntryCount >= ENTRIES) return false;
  const size_t e = size_t(EntryCount++);
  Names[e] = name;
  Colors[e] = Color(r, g, b, 1.0f);
  Headers[e] = isHeader;
  // Sections start closed, so after construction the list shows the ungrouped colours and the
  // header names.
  if (isHeader) Opened[e] = false;
  BuildRows();
  return true;
}

// Stores positions in the icon strip given to FGImage. They are read when a header row is drawn,
// and have no effect while there is no image.
void UXColorList::SetIcons(int header, int open, int closed) {
  HeaderIcon = header;
  OpenIcon = open;
  ClosedIcon = closed;
}

void UXColorList::FGImage(std::shared_ptr<mojo::Image> image) {
  fgImage = std::move(image);
  // The strip is one row of square icons, so its width divided by its height gives their number:
  // 256 x 32 holds 8. A missing image or one of zero height gives 0, which also avoids dividing by
  // zero.
  IconCount = fgImage && fgImage->Height() > 0 ? fgImage->Width() / fgImage->Height() : 0;
}

// Lists the entries that are visible now, in table order. A header always gets a row; a colour
// gets one only while the last header before it is open. For example, take entries 0 to 2
// ungrouped, 3 a closed header, 4 and 5 its colours, 6 an open header and 7 its colour. RowEntry
// becomes 0, 1, 2, 3, 6, 7.
void UXColorList::BuildRows() {
  // Starts true so that colours ahead of the first header are shown.
  bool open = true;
  int j = 0;
  for (int i = 0; i < EntryCount; ++i) {
    if (Headers[size_t(i)]) {
      RowEntry[size_t(j++)] = i;
      open = Opened[size_t(i)];
    } else if (open) {
      RowEntry[size_t(j++)] = i;
    }
  }
  // Count takes the last row's index, not the number of rows: the six rows of the example give 5,
  // and an empty list gives -1.
  Count(j - 1);
}

// Turns the selected row into an entry index, or -1 when no row is selected. The other accessors
// build on it, because a row number used directly on Names or Colors would be off by the entries
// hidden above it.
int UXColorList::SelectedEntry() const {
  const int row = ItemSelected();
  return row >= 0 ? RowEntry[size_t(row)] : -1;
}

// No selection gives an empty string.
std::string UXColorList::Name() const {
  const int e = SelectedEntry();
  return e >= 0 ? Names[size_t(e)] : std::string();
}

// False both for a colour and for no selection; Name or Col can tell these two apart.
bool UXColorList::IsHeader() const {
  const int e = SelectedEntry();
  return e >= 0 && Headers[size_t(e)];
}

Color UXColorList::Col() const {
  const int e = SelectedEntry();
  // Without a selection this is Color::None, which differs from the table's "None" entry: that one
  // is opaque black.
  return e >= 0 ? Colors[size_t(e)] : Color::None;
}

// Opens or closes the selected header's section. Only rows below the header appear or vanish, so
// the header keeps its own row number. On a colour entry the flag flips too, but BuildRows reads
// the flags of headers alone, so the visible rows stay the same.
void UXColorList::CheckOpen() {
  const int e = SelectedEntry();
  if (e < 0) return;
  Opened[size_t(e)] = !Opened[size_t(e)];
  BuildRows();
}

void UXColorList::OnRenderItem(mojo::Canvas& canvas, int row, int y, int width) {
  (void)width;
  // Count() is the last valid row, so a row equal to it is still drawn. The check has to come
  // before RowEntry is read.
  if (row < 0 || row > Count()) return;
  const size_t e = size_t(RowEntry[size_t(row)]);
  if (Headers[e]) {
    canvas.Color(Color::White);
    // Without an image the header is still drawn, with its name alone at the same place.
    if (fgImage) {
      canvas.DrawImageIcon(fgImage.get(), 13, float(y - 8), HeaderIcon, IconCount, 0.0f);
      // The second icon shows the section's state and is picked afresh on each draw, so a toggle
      // in CheckOpen needs no other update here.
      canvas.DrawImageIcon(fgImage.get(), -4, float(y - 8), Opened[e] ? OpenIcon : ClosedIcon, IconCount,
                           0.0f);
    }
    DrawTextBold(canvas, Names[e], 45, y);
    return;
  }
  // Grouped colours sit indented under their header.
  const int indent = e < size_t(PLAIN) ? 0 : 20;
  canvas.Color(Colors[e]);
  // The swatch is 20 wide and the name starts 10 after it: 15 to 35 and then 45, or 35 to 55 and
  // then 65 when indented. With an item height of 20 the swatch is 16 high.
  canvas.DrawRect(float(15 + indent), float(y + 1), 20, float(ItemHeight() - 4));
  canvas.Color(UXRoles().text);
  canvas.DrawText(Names[e], float(45 + indent), float(y));
}

// Paints the bar first and then draws the row as usual on top; in the other order the bar would
// hide the swatch and name. The bar starts one pixel above y and is a full item high, so it
// reaches beyond the swatch at top and bottom.
void UXColorList::OnRenderSelectedItem(mojo::Canvas& canvas, int row, int y, int width) {
  canvas.Color(Color(0.1f, 0.3f, 0.6f, 1.0f));
  canvas.DrawRect(0, float(y - 1), float(width), float(ItemHeight()));
  OnRenderItem(canvas, row, y, width);
}

// The view keeps its own shared pointer to the list besides passing it to List, so the
// colour-specific methods can be reached through ColorList.
UXColorListView::UXColorListView() : ColorList(std::make_shared<UXColorList>()) { List(ColorList); }

// Delegates first, so that ColorList exists by the time the image is handed to it.
UXColorListView::UXColorListView(std::shared_ptr<mojo::Image> image) : UXColorListView() {
  ColorList->FGImage(std::move(image));
}

}  // namespace zindle

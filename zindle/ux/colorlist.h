// The named-colour list: the framework's named colours in seven groups, six of them under
// collapsible headers. UXColorList is the model and row painter (a UXList): colour rows show a
// swatch and the name, header rows an icon, an open/closed icon and the group's name in bold.
// UXColorListView is the scroller that shows it. The owner reads the picked row's name and
// colour and opens or closes a group with CheckOpen; with no row selected they give nothing.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/types.h"
#include "zindle/ux/list.h"
#include "zindle/ux/scrolllist.h"

namespace mojo {
class Image;
}

namespace zindle {

class UXColorList : public UXList {
 public:
  static constexpr int ENTRIES = 272;
  static constexpr int PLAIN = 35;  // the group without a header: entries 0..34

  // The 197 entries of the table; every group closed.
  UXColorList();

  std::array<std::string, ENTRIES> Names;
  std::array<int, ENTRIES> RowEntry{};  // the entry shown by each visible row
  std::array<mojo::Color, ENTRIES> Colors;
  std::array<bool, ENTRIES> Headers{};
  std::array<bool, ENTRIES> Opened{};  // for a header: its group is shown
  int EntryCount = 0;
  std::shared_ptr<mojo::Image> fgImage;  // the icon strip, square icons side by side
  int IconCount = 0;
  int HeaderIcon = 0, OpenIcon = 0, ClosedIcon = 0;

  // Appends an entry (opaque) and shows it if its group is open; false once the table is full.
  bool Add(const std::string& name, float r, float g, float b, bool isHeader);
  void SetIcons(int header, int open, int closed);
  void FGImage(std::shared_ptr<mojo::Image> image);
  std::shared_ptr<mojo::Image> FGImage() const { return fgImage; }

  // The entry of the selected row: "", false and None when no row is selected.
  std::string Name() const;
  bool IsHeader() const;
  mojo::Color Col() const;
  // Opens or closes the selected row's group.
  void CheckOpen();

  void OnRenderSelectedItem(mojo::Canvas& canvas, int row, int y, int width) override;
  void OnRenderItem(mojo::Canvas& canvas, int row, int y, int width) override;

 private:
  // Visible rows: entries before the first header, every header, and the entries of open groups.
  void BuildRows();
  // The entry of the selected row, or -1.
  int SelectedEntry() const;
};

class UXColorListView : public UXVerticalScroller {
 public:
  UXColorListView();
  explicit UXColorListView(std::shared_ptr<mojo::Image> image);

  std::shared_ptr<UXColorList> ColorList;

  void SetIcons(int header, int open, int closed) { ColorList->SetIcons(header, open, closed); }
  std::string Name() const { return ColorList->Name(); }
  bool IsHeader() const { return ColorList->IsHeader(); }
  mojo::Color Col() const { return ColorList->Col(); }
  void CheckOpen() { ColorList->CheckOpen(); }
};

}  // namespace zindle

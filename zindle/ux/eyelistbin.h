// The layer list: rows for the layers of a tile map, each with an eye button (shown or
// hidden), a thumbnail of the layer's colours (a swatch when no map is bound), its name and
// number, optional up and down buttons and a bin button. UXEyeList is the list model that
// draws and clicks the rows; UXEyeListView is the scroller that owns one and shows it. The
// list keeps its own eye flags, colours and names; it changes the bound map only when a
// layer is binned, and the owner reacts to the callbacks to keep the map in step.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/types.h"
#include "zindle/ux/list.h"
#include "zindle/ux/scrolllist.h"

namespace mojo {
class Image;
}

namespace zindle {

class UXTileMap;

class UXEyeList : public UXList {
 public:
  static constexpr int ROWS = 32;
  static constexpr int COLORS = 20;
  static constexpr int UP_ICON = 15, DOWN_ICON = 16;
  // A second press on a bin within this time of the first, at the same row, is the second
  // half of a double click: it removes nothing more.
  static constexpr int DOUBLE_CLICK_MS = 500;

  using Callback = std::function<void()>;

  UXEyeList();

  Callback LayerSelected;              // a row was picked (also after a move up or down)
  Callback LayerMovedUp;               // the picked row was swapped with the one above
  Callback LayerMovedDown;             // the picked row was swapped with the one below
  Callback EyeToggled;                 // a row's eye flag was flipped
  Callback LayerBinned;                // a row and its layer were removed
  std::shared_ptr<UXTileMap> TileMap;  // shared: a program may replace the map it shows
  std::array<mojo::Color, COLORS> Colors{};
  std::array<bool, ROWS> Eyes{};
  std::array<int, ROWS> LayerColors{};
  std::array<std::string, ROWS> Names;
  bool showEye = true;
  bool showUpDown = false;
  int MouseX = 0, MouseY = 0;
  std::shared_ptr<mojo::Image> fgImage;
  int IconCount = 0;
  int EyeIcon = 0, BinIcon = 0;
  int SelectedRow = 0;  // the picked row: set by the clicks and keys that pick it, and by a render
  int LastRowWidth = 0;
  // The bottom of the last row: set by its render, and by the view at every mouse event
  // from the rows as they are then, so a click below them after a bin finds no row.
  int RowsBottom = 0;

  // The swatch colours and the row names.
  void Init();
  // A new last row with its eye on, named `name` unless that is empty; nothing on a full list.
  void AddLayer(const std::string& name);
  void Reset();
  // Removes a row (never the only one) and, with a map bound, its layer.
  void BinLayer(int first);
  void SwapLayer(int a, int b);

  void ShowUpDown(bool flag) { showUpDown = flag; }
  bool ShowUpDown() const { return showUpDown; }
  void ShowEye(bool flag) { showEye = flag; }
  bool ShowEye() const { return showEye; }
  void SetMouseXY(int x, int y) {
    MouseX = x;
    MouseY = y;
  }
  // Row operations ignore rows outside 0..31; GetEye gives false there.
  void SetLayerColor(int row, int number);
  void SetIcons(int eyeIcon, int binIcon) {
    EyeIcon = eyeIcon;
    BinIcon = binIcon;
  }
  void SetEye(int row, bool flag);
  bool GetEye(int row) const;
  // Entry Clamp(number, 0, 19) becomes the colour, fully opaque.
  void SetColor(int number, const mojo::Color& colour);
  void LayerText(const std::string& name) { Names[size_t(SelectedRow)] = name; }
  const std::string& LayerText() const { return Names[size_t(SelectedRow)]; }
  void LayerColor(int number) { LayerColors[size_t(SelectedRow)] = number; }
  int LayerColor() const { return LayerColors[size_t(SelectedRow)]; }
  // The icon strip: square icons side by side.
  void FGImage(std::shared_ptr<mojo::Image> image);
  const std::shared_ptr<mojo::Image>& FGImage() const { return fgImage; }

  void OnRenderSelectedItem(mojo::Canvas& canvas, int row, int y, int width) override;
  void OnRenderItem(mojo::Canvas& canvas, int row, int y, int width) override;
  void OnMouseClicked(int x, int y) override;
  using UXList::OnMouseClicked;
  // The selected row becomes the picked one; LayerSelected fires.
  void Pick();

 private:
  static bool InRows(int row) { return row >= 0 && row < ROWS; }
  // The bin click on the selected row: the row goes, the picked layer stays picked.
  void BinClicked(int row);
  int64_t lastBinMs_ = 0;
  int lastBinRow_ = -1;
  void DrawThumbnail(mojo::Canvas& canvas, int row, int x0, int y) const;
};

class UXEyeListView : public UXVerticalScroller {
 public:
  UXEyeListView(std::shared_ptr<UXTileMap> map, std::shared_ptr<mojo::Image> image, int eyeIcon, int binIcon);
  UXEyeListView(std::shared_ptr<mojo::Image> image, int eyeIcon, int binIcon);
  UXEyeListView(std::shared_ptr<UXTileMap> map, std::shared_ptr<mojo::Image> image);
  explicit UXEyeListView(std::shared_ptr<UXTileMap> map);
  UXEyeListView();

  Callback LayerSelected;
  Callback EyeToggled;
  Callback LayerMovedUp;
  Callback LayerMovedDown;
  Callback LayerBinned;
  std::shared_ptr<UXEyeList> EyeList = std::make_shared<UXEyeList>();

  // Shows the list and relays each of its callbacks to the view's of the same name.
  void Setup();

  void ShowUpDown(bool flag) { EyeList->ShowUpDown(flag); }
  bool ShowUpDown() const { return EyeList->ShowUpDown(); }
  void ShowEye(bool flag) { EyeList->ShowEye(flag); }
  bool ShowEye() const { return EyeList->ShowEye(); }
  void SetLayerColor(int row, int number) { EyeList->SetLayerColor(row, number); }
  void SetIcons(int eyeIcon, int binIcon) { EyeList->SetIcons(eyeIcon, binIcon); }
  void SetEye(int row, bool flag) { EyeList->SetEye(row, flag); }
  void SetColor(int number, const mojo::Color& colour) { EyeList->SetColor(number, colour); }
  void Reset() { EyeList->Reset(); }
  void LayerText(const std::string& name) { EyeList->LayerText(name); }
  const std::string& LayerText() const { return EyeList->LayerText(); }
  void LayerColor(int number) { EyeList->LayerColor(number); }
  int LayerColor() const { return EyeList->LayerColor(); }
  bool GetEye(int row) const { return EyeList->GetEye(row); }
  void AddLayer(const std::string& name) { EyeList->AddLayer(name); }
  // Both the index of the last row.
  int Current() const { return EyeList->Count(); }
  int Count() const { return EyeList->Count(); }

  // Passes the pointer to the list for its hover highlights, with the rows' width and
  // bottom as they are at this event.
  void SetMouseXY(int x, int y) override;
  // Up and Down go on from the picked row and pick the row they reach, as a click does.
  void OnKeyEvent(mojo::KeyEvent& event) override;

 private:
  void Bind(std::shared_ptr<UXTileMap> map, std::shared_ptr<mojo::Image> image, int eyeIcon, int binIcon);
};

}  // namespace zindle

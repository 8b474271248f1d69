// UXSoundGrid: the editor view of a sound bank. Cell n shows slot n (its colour, a wave-kind
// icon, its number and a portamento marker); every setter acts on the selected cell's slot.
#pragma once
#include <memory>
#include <string>

#include "platform/image.h"
#include "zindle/sound/soundbank.h"
#include "zindle/ux/grid.h"

namespace Tonequirk {

class UXSoundGrid : public zindle::UXBaseGrid {
 public:
  UXSoundGrid();
  UXSoundGrid(int gridX, int gridY);
  UXSoundGrid(int gridX, int gridY, std::shared_ptr<mojo::Image> icons, int iconCount, int iconIndex);

  SoundBank Bank;
  mojo::Color EmptyColor{0.08f, 0.08f, 0.08f, 1.0f};
  std::shared_ptr<mojo::Image> IconImage;
  int IconCount = 0;
  int IconIndex = 0;
  bool useIcons = true;

  void SetADSSR(int8_t attack, int8_t decay, int8_t sustainLevel, int8_t sustainLength, int8_t release) {
    Bank.SetADSSR(Slot(), attack, decay, sustainLevel, sustainLength, release);
  }
  void SetChipFX(int8_t a, int8_t b, int8_t c) { Bank.SetChipFX(Slot(), a, b, c); }
  void SetColor(int8_t code) { Bank.SetColor(Slot(), code); }
  void SetPortamento(int8_t value) { Bank.SetPortamento(Slot(), value); }
  void SetPath(const std::string& path, bool flag1, bool flag2);
  void SetVolumeEnv(int8_t a, int8_t b, bool used, const float* graph) {
    Bank.SetVolumeEnv(Slot(), a, b, used, graph);
  }
  void SetPitchEnv(int8_t a, int8_t b, int8_t c, bool used, const float* graph) {
    Bank.SetPitchEnv(Slot(), a, b, c, used, graph);
  }
  void SetPanEnv(int8_t a, int8_t b, int8_t c, bool used, const float* graph) {
    Bank.SetPanEnv(Slot(), a, b, c, used, graph);
  }
  void Add(int8_t colour, int8_t kind, int8_t w1, int8_t w2, int8_t w3, int8_t w4, int8_t w5) {
    Bank.Add(Slot(), colour, kind, w1, w2, w3, w4, w5);
  }
  bool Load(const std::string& path) { return Bank.Load(path); }
  bool Save(const SampleBank* sampleBank, const std::string& path) { return Bank.Save(sampleBank, path); }
  std::string FilePath() const { return Bank.FilePath; }
  void Bin();
  void BinAll() { Bank.Used.fill(false); }
  void UseIcons(bool flag) { useIcons = flag; }

  void OnRenderCellDown(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX,
                        int selY, int cell) override;
  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;

 private:
  // The slot the selected cell shows: that of its first physical cell, also with column
  // spans (where the logical index, Value(), names another). A cell past the bank's 50 slots
  // edits nothing (-1).
  int Slot() const {
    int v = PhysicalStart[size_t(SelectedCell)];
    return v >= 0 && v < SoundBank::SLOTS ? v : -1;
  }
};

}  // namespace Tonequirk

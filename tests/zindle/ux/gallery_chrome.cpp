// The gallery's chrome page: a faux-3-D tree in a shaded panel, the strip of its four
// frames, a score table on a glyph-block plate, a piano with a marked key, and a status
// bar naming the widget under the pointer. The sprite-stack sheet and the glyph sheet are
// painted here, saved in the scratch folder and loaded back as a program loads them.
#include <cmath>
#include <string>

#include "gallery.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/imageslice.h"
#include "platform/pixmap.h"
#include "support/scratch.h"
#include "zindle/arcadefont.h"
#include "zindle/arcadescore.h"
#include "zindle/core/pageview.h"
#include "zindle/ux/bitmapfontpanel.h"
#include "zindle/ux/bitmapfontscore.h"
#include "zindle/ux/faux3dframes.h"
#include "zindle/ux/panel.h"
#include "zindle/ux/piano.h"
#include "zindle/ux/statusbar.h"

namespace {

using mojo::Color;

// 3 x 5 letters and digits, row by row ('#' ink).
struct Glyph {
  char ch;
  const char* rows;
};
constexpr Glyph LETTERS[] = {
    {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"}, {'3', "###..#.##..####"},
    {'4', "#.##.####..#..#"}, {'5', "####..###..####"}, {'6', "####..####.####"}, {'7', "###..#.#..#..#."},
    {'8', "####.#####.####"}, {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."},
    {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
    {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."},
    {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"},
    {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
    {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."},
    {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"},
};
static_assert(sizeof(LETTERS) / sizeof(LETTERS[0]) == 36);

// The plate of the score panel: a 4 x 4 cell block from glyph 192 on.
constexpr int PLATE_GLYPH = 192;

// A 128 x 128 sheet of 8-px cells: each letter at its character code, drawn two columns
// in and a row down, and a bevelled 32 x 32 plate (white rim, grey bevel, dark face).
mojo::Pixmap GlyphSheet() {
  mojo::Pixmap pm(128, 128);
  for (const Glyph& g : LETTERS) {
    const int x0 = (g.ch % 16) * 8 + 2, y0 = (g.ch / 16) * 8 + 1;
    for (int i = 0; i < 15; ++i)
      if (g.rows[i] == '#') pm.SetPixel(x0 + i % 3, y0 + i / 3, Color::White);
  }
  const int px = (PLATE_GLYPH % 16) * 8, py = (PLATE_GLYPH / 16) * 8;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int ring = std::min(std::min(x, y), std::min(31 - x, 31 - y));
      const float v = ring == 0 ? 1.0f : ring == 1 ? 0.7f : ring == 2 ? 0.45f : 0.22f;
      pm.SetPixel(px + x, py + y, Color(v, v, v, 1.0f));
    }
  return pm;
}

// A tree on a tuft of grass as a stack of twelve 10 x 10 slices, in four frames that sway
// the crown a little in the wind. One column of slices a frame, the bottom slice first.
constexpr int TREE_SIZE = 10, TREE_SLICES = 12, TREE_FRAMES = 4;

mojo::Pixmap TreeSheet() {
  mojo::Pixmap pm(TREE_SIZE * TREE_FRAMES, TREE_SIZE * TREE_SLICES);
  const Color grass{0.35f, 0.7f, 0.3f, 1.0f}, soil{0.25f, 0.45f, 0.2f, 1.0f};
  const Color bark{0.55f, 0.35f, 0.2f, 1.0f}, leaf{0.3f, 0.8f, 0.35f, 1.0f},
      leafEdge{0.15f, 0.5f, 0.25f, 1.0f};
  const Color fruit = Color::PicoRed;
  // The crown's radius from slice 4 up.
  constexpr float CROWN[] = {2.6f, 3.8f, 4.6f, 4.8f, 4.5f, 3.8f, 2.8f, 1.6f};
  constexpr float SWAY[TREE_FRAMES] = {0.0f, 0.6f, 0.0f, -0.6f};
  for (int f = 0; f < TREE_FRAMES; ++f)
    for (int s = 0; s < TREE_SLICES; ++s)
      for (int y = 0; y < TREE_SIZE; ++y)
        for (int x = 0; x < TREE_SIZE; ++x) {
          const int px = f * TREE_SIZE + x, py = s * TREE_SIZE + y;
          const float cx = 4.5f, cy = 4.5f;
          if (s == 0) {
            const bool edge = x == 0 || y == 0 || x == TREE_SIZE - 1 || y == TREE_SIZE - 1;
            pm.SetPixel(px, py, edge ? soil : grass);
          } else if (s < 4) {
            if (std::abs(x - cx) <= 1.0f && std::abs(y - cy) <= 1.0f) pm.SetPixel(px, py, bark);
          } else {
            const float lift = float(s - 4) / float(TREE_SLICES - 5);
            const float dx = x - cx - SWAY[f] * lift, dy = y - cy - SWAY[f] * lift * 0.5f;
            const float r = CROWN[s - 4], d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            const bool apple = s == 7 && ((x == 1 && y == 4) || (x == 7 && y == 8) || (x == 5 && y == 1));
            pm.SetPixel(px, py, apple ? fruit : d > r - 1.0f ? leafEdge : leaf);
          }
        }
  return pm;
}

std::string SaveSheet(const mojo::Pixmap& pm, const std::string& name) {
  const std::string path = marrow_test::ScratchDir("gallery") + "/" + name;
  pm.Save(path);
  return path;
}

// Names the widget under the pointer (the page's hot control), else its own message.
class HoverStatusBar : public zindle::UXStatusBar {
 public:
  void OnRender(mojo::Canvas& canvas) override {
    const zindle::UXControl* hot = parentView ? parentView->HotControl : nullptr;
    Message = hot && !hot->designText.empty() ? "Over " + hot->designText : "Ready";
    UXStatusBar::OnRender(canvas);
  }
};

template <typename T>
std::shared_ptr<T> Put(zindle::UXPageView& page, std::shared_ptr<T> control, int x, int y, int w, int h) {
  control->SetPixelLayout(x, y, w, h);
  page.AddControl(control);
  return control;
}

}  // namespace

std::shared_ptr<zindle::UXPageView> GalleryChromePage() {
  auto page = std::make_shared<zindle::UXPageView>("Chrome");
  page->PageColor(Color(0.10f, 0.11f, 0.16f));

  auto glyphs = std::make_shared<zindle::ArcadeFont>(
      mojo::Image::Load(SaveSheet(GlyphSheet(), "chrome_glyphs.png"), nullptr, mojo::TextureFlags::None));
  const std::string treePath = SaveSheet(
      TreeSheet(), "chrome_tree_" + std::to_string(TREE_SIZE) + "x" + std::to_string(TREE_SIZE) + "x" +
                       std::to_string(TREE_SLICES) + "f" + std::to_string(TREE_FRAMES) + ".png");
  auto tree = std::make_shared<mojo::ImageSlice>(treePath);

  // The single viewer on a shaded panel, turned a little off its default angle.
  auto backdrop = Put(*page, std::make_shared<zindle::UXPanel>(), 10, 10, 300, 250);
  backdrop->FGColor(Color(0.24f, 0.33f, 0.48f));
  backdrop->DrawRight(true), backdrop->DrawBottom(true), backdrop->DrawLeft(true), backdrop->DrawTop(true);
  auto viewer = Put(*page, std::make_shared<zindle::UXFaux3dFrame>(tree), 12, 12, 296, 246);
  viewer->DesignText("Faux3D frame viewer");
  viewer->Core.SetAngle(30);
  viewer->TextFont(mojo::Font::Load("asset::robotomono-regular.ttf", 11));  // the hint fits the width

  // The score table on a glyph-block plate, a new entry highlighted.
  auto plate =
      Put(*page, std::make_shared<zindle::UXBitmapFontPanel>(glyphs, PLATE_GLYPH, 4, 4), 320, 10, 310, 250);
  plate->FGColor(Color(0.62f, 0.45f, 0.85f));
  auto table = std::make_shared<zindle::ArcadeScore>();
  table->Add(7500, 7, "you");
  auto scores = Put(*page, std::make_shared<zindle::UXBitmapFontScore>(glyphs, table), 335, 24, 280, 226);
  scores->Text("SCORES");
  scores->TextColor(Color::PicoYellow);
  scores->ScoresShown(7);
  scores->HighlightScore = 7500;

  // Every frame of the tree, frame 1 picked.
  auto stripPanel = Put(*page, std::make_shared<zindle::UXPanel>(), 10, 270, 620, 134);
  stripPanel->FGColor(Color(0.16f, 0.17f, 0.24f));
  stripPanel->DrawTop(true);
  auto strip = Put(*page, std::make_shared<zindle::UXFaux3dFrames>(tree), 12, 272, 616, 130);
  strip->DesignText("Faux3D frame strip");
  strip->CurrentFrame(1);

  // Five octave blocks with F sharp of octave 3 held.
  auto piano = Put(*page, std::make_shared<zindle::UXPiano>(4), 10, 410, 620, 44);
  piano->DesignText("Piano");
  piano->Octave(3);
  piano->Note(3 * 12 + 6);

  Put(*page, std::make_shared<HoverStatusBar>(), 0, 458, 640, 22);
  return page;
}

// The display-only picture widgets: where each draws its picture, with which tint and alpha,
// and which of them take mouse events.
#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/batch.h"
#include "support/printed.h"
#include "support/scratch.h"
#include "support/ui_stage.h"
#include "zindle/ux/backgroundimage.h"
#include "zindle/ux/imageicon.h"
#include "zindle/ux/imagepure.h"
#include "zindle/ux/imageshow.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::Quad;
using mojo::Color;

// A picture of one solid colour is enough, as the tests compare rectangles, tints and texture
// coordinates, not texels.
std::shared_ptr<mojo::Image> Picture(int w, int h) {
  mojo::Pixmap pm(w, h);
  pm.Clear(Color::Red);
  return std::make_shared<mojo::Image>(pm);
}

// The fixture is itself a stage, so tests use Put and canvas directly. OnRender is called on the
// widget alone, so quads come out in the widget's own coordinates: one put at (10, 10) still draws
// its inner rectangle at (2, 2).
struct PlainImages : marrow_test::UiStage, ::testing::Test {
  std::vector<Quad> Draw(zindle::UXControl& w) {
    canvas.DiscardBatch();
    w.OnRender(canvas);
    return marrow_test::Quads(canvas);
  }
};

// Corner 0 is the top left and corner 2 the bottom right. The differences are signed, so a
// mirrored quad fails the size checks too.
void ExpectQuad(const Quad& q, float x, float y, float w, float h, const char* what) {
  EXPECT_FLOAT_EQ(q.x[0], x) << what;
  EXPECT_FLOAT_EQ(q.y[0], y) << what;
  EXPECT_FLOAT_EQ(q.x[2] - q.x[0], w) << what;
  EXPECT_FLOAT_EQ(q.y[2] - q.y[0], h) << what;
}

// The border of 2 takes 4 from each dimension: 100 x 60 leaves 96 x 56. The 8 x 4 picture fills
// that whole area, so its 2 to 1 shape is not kept.
TEST_F(PlainImages, ShowAndPureStretchOverTheInnerRectangle) {
  auto pic = Picture(8, 4);
  auto show = Put(std::make_shared<zindle::UXImageShow>(), 10, 10, 100, 60);
  EXPECT_TRUE(Draw(*show).empty());
  show->image = pic;
  auto q = Draw(*show);
  ASSERT_EQ(q.size(), 1u);
  ExpectQuad(q[0], 2, 2, 96, 56, "show");
  EXPECT_EQ(q[0].color[0], PackedColor(Color::White));
  EXPECT_TRUE(show->isActive);

  auto pure = Put(std::make_shared<zindle::UXImagePure>(pic), 10, 10, 100, 60);
  EXPECT_EQ(pure->designText, "Image");
  EXPECT_FALSE(pure->isActive);
  EXPECT_EQ(pure->ImageWidth(), 8);
  pure->ImageColor(Color::Yellow);
  pure->ImageAlpha(0.5f);
  q = Draw(*pure);
  ASSERT_EQ(q.size(), 1u);
  ExpectQuad(q[0], 2, 2, 96, 56, "pure");
  EXPECT_EQ(q[0].color[0], PackedColor(Color::Yellow, 0.5f));
  // Disabling leaves the tint and scales the alpha that was set: 0.5 x 0.3 = 0.15.
  pure->Enabled(false);
  EXPECT_EQ(Draw(*pure)[0].color[0], PackedColor(Color::Yellow, 0.15f)) << "dimmed when disabled";

  // Declared outside the lambda so that the widget outlives the capture of its output and can be
  // examined below.
  std::shared_ptr<zindle::UXImagePure> missing;
  const std::string out = marrow_test::Printed([&] {
    missing = std::make_shared<zindle::UXImagePure>(marrow_test::ScratchDir("zindle_ux") + "/none.png");
  });
  // Counts every occurrence of the message, resuming one character past the last hit, so a load
  // that reported its failure twice would be caught.
  size_t lines = 0;
  for (size_t at = out.find("problem loading image"); at != std::string::npos;
       at = out.find("problem loading image", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << out;
  EXPECT_EQ(missing->designText, "ImagePure");
  EXPECT_EQ(missing->ImageWidth(), 0);
  EXPECT_TRUE(Draw(*Put(missing, 0, 0, 50, 50)).empty());
}

TEST_F(PlainImages, BackgroundCoversTheWholeControlOnceTinted) {
  const std::string path = marrow_test::ScratchDir("zindle_ux") + "/bg.png";
  mojo::Pixmap pm(20, 10);
  pm.Clear(Color::Blue);
  ASSERT_TRUE(pm.Save(path));
  auto bg = Put(std::make_shared<zindle::UXBackgroundImage>(path), 0, 0, 200, 150);
  EXPECT_EQ(bg->imagePath, path);
  EXPECT_FALSE(bg->isActive);
  EXPECT_TRUE(Draw(*bg).empty()) << "unset BGColor: nothing";
  // BGColor doubles as the picture's tint, and while it is unset the widget draws nothing, even
  // with a picture loaded.
  bg->BGColor(Color::White);
  auto q = Draw(*bg);
  ASSERT_EQ(q.size(), 1u);
  ExpectQuad(q[0], 0, 0, 200, 150, "border included");

  // A constructor that loads its picture turns isActive off. When the load fails, isActive stays
  // on and the path is left empty.
  auto missing = Put(std::make_shared<zindle::UXBackgroundImage>(path + ".no"), 0, 0, 200, 150);
  EXPECT_TRUE(missing->isActive);
  EXPECT_EQ(missing->imagePath, "");
  // The colour is set first so that the empty result can only come from the absent picture, not
  // from the unset tint seen above.
  missing->BGColor(Color::White);
  EXPECT_TRUE(Draw(*missing).empty());
  missing->ImagePath(path);
  EXPECT_EQ(missing->ImageHeight(), 10);
  EXPECT_TRUE(missing->isActive) << "a later load leaves it as it was";

  // A picture with no pixels gives no scale: nothing is drawn.
  missing->image = std::make_shared<mojo::Image>(*Picture(4, 4), mojo::Recti(0, 0, 0, 4));
  EXPECT_TRUE(Draw(*missing).empty());
  EXPECT_FALSE(zindle::UXBackgroundImage().isActive);
}

TEST_F(PlainImages, IconShowsItsPictureIconAndCaption) {
  // Inner height 40: g = 6, side = 28.
  auto pic = Picture(8, 8);
  auto strip = Picture(64, 16);
  // The icon count comes from the strip's shape: 64 / 16 = 4 square cells. Icon 3 is the last of
  // them and spans 0.75 to 1 across the texture.
  auto ic = Put(std::make_shared<zindle::UXImageIcon>(3, strip), 0, 0, 120, 44);
  EXPECT_FALSE(ic->isActive);
  EXPECT_EQ(ic->iconCount, 4);
  EXPECT_EQ(ic->designText, "ImageIcon");
  EXPECT_EQ(ic->DesignColor(), Color::UIPurple);
  EXPECT_FLOAT_EQ(ic->frameInset, 0.05f);
  EXPECT_EQ(ic->text, "");
  ic->image = pic;
  auto q = Draw(*ic);
  // The picture is drawn before the icon, so index 0 is the picture and index 1 the icon. The
  // count is only a lower bound, leaving room for further quads.
  ASSERT_GE(q.size(), 2u);
  ExpectQuad(q[0], 2 + 6, 2 + 6, 28, 28, "picture at the left");
  ExpectQuad(q[1], float(ic->FrameX), float(ic->FrameY + 2), 16, 16, "icon at the frame's corner");
  EXPECT_FLOAT_EQ(q[1].s[0], 0.75f) << "icon 3 of 4";
  EXPECT_FLOAT_EQ(q[1].s[1], 1.0f);

  struct Align {
    int align;
    float x, y, w, h;
  };
  // The inner width is 120 - 4 = 116. Right alignment puts the picture at 2 + 116 - 28 - 6 = 84,
  // and centring at 2 + (116 - 28) / 2 = 46. Both keep the side of 28 and y = 2 + 6 = 8, while
  // fill ignores side and gap and takes the whole frame.
  for (const Align a : {Align{zindle::ALIGN_RIGHT, 2 + 116 - 28 - 6, 8, 28, 28},
                        Align{zindle::ALIGN_CENTER, 2 + 44, 8, 28, 28},
                        Align{zindle::ALIGN_FILL, float(ic->FrameX), float(ic->FrameY), float(ic->FrameWidth),
                              float(ic->FrameHeight)}}) {
    ic->ImageAlign(a.align);
    ExpectQuad(Draw(*ic)[0], a.x, a.y, a.w, a.h, "aligned picture");
  }

  auto go = Put(std::make_shared<zindle::UXImageIcon>("Go", 0, nullptr), 0, 0, 120, 44);
  EXPECT_TRUE(go->isActive) << "a null strip keeps it clickable";
  EXPECT_EQ(go->text, "Go");
  EXPECT_FALSE(go->icon);
  EXPECT_FALSE(zindle::UXImageIcon("x").isActive);
  // Without arguments the caption is a placeholder, whereas the constructor given just an index
  // and a strip left it empty.
  EXPECT_EQ(zindle::UXImageIcon().text, "ICON");
  // Unlike the constructor, which worked out 4 for this same strip, the setter does no counting,
  // so the 0 from the null strip remains.
  go->Icon(strip);
  EXPECT_EQ(go->iconCount, 0) << "storing a strip keeps the count";
}

}  // namespace

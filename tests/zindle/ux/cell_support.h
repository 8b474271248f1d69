// Helpers for the grid-kind tests: the lines and fills on the batch, colour comparison, and a
// grid that records the texts it draws instead of drawing them.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/batch.h"

namespace ux_test {

struct Line {
  float x0, y0, x1, y1;
  uint32_t color;
};

inline std::vector<Line> Lines(const mojo::Canvas& canvas) {
  const auto a = marrow_test::Corners(canvas, 2, 0), b = marrow_test::Corners(canvas, 2, 1);
  std::vector<Line> out;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    out.push_back({a[i].x, a[i].y, b[i].x, b[i].y, a[i].color});
  return out;
}

inline int CountLines(const mojo::Canvas& canvas, uint32_t color) {
  int n = 0;
  for (const Line& l : Lines(canvas)) n += l.color == color;
  return n;
}

inline int CountFills(const mojo::Canvas& canvas, uint32_t color) {
  int n = 0;
  for (const auto& f : marrow_test::Fills(canvas)) n += f.color == color;
  return n;
}

// All four components to float precision.
inline void ExpectColor(const mojo::Color& got, const mojo::Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f);
  EXPECT_NEAR(got.g, want.g, 1e-5f);
  EXPECT_NEAR(got.b, want.b, 1e-5f);
  EXPECT_NEAR(got.a, want.a, 1e-5f);
}

struct DrawnText {
  int x, y, w, h;
  std::string text;
};

// A grid kind whose cell texts are recorded, in drawing order.
template <typename Grid>
struct TextRecorder : Grid {
  using Grid::Grid;
  std::vector<DrawnText> texts;
  void OnDrawText(mojo::Canvas&, int x, int y, int w, int h, const std::string& t, int) override {
    texts.push_back({x, y, w, h, t});
  }
};

}  // namespace ux_test

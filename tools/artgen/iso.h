// Isometric pieces drawn by code: the 2:1 floor diamonds and the boxes that walls, blocks
// and platforms are made of, in 1-bit ink with black masks so that nearer pieces hide
// what stands behind them on the sprite layer.
#pragma once
#include "picture.h"

namespace artgen {

// Face textures by number: 0 none, 1 bricks, 2 dots, 3 rows, 4 checker, 5 planks, 6 solid.
struct BoxLook {
  int top = 2, left = 1, right = 3;
  bool mask = true;   // fill the body with MASK before the textures
  bool edges = true;  // ink along the silhouette and the front edges
};

// The rows of a diamond w wide (w / 2 high) with its top vertex at (cx, ty): for row r,
// the pixels cx - Half(r) .. cx + Half(r) - 1.
int DiamondHalf(int w, int r);
void Diamond(Picture& p, int cx, int ty, int w, int pattern, bool edge, bool mask);
// A box standing on a diamond w wide whose top face has its top vertex at (cx, ty) and
// whose sides drop h pixels.
void Box(Picture& p, int cx, int ty, int w, int h, const BoxLook& look);
// The soft shadow under a standing figure: a dithered ellipse.
void Shadow(Picture& p, int x, int y, int w, int h, int density);

}  // namespace artgen

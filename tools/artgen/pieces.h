// The larger pieces drawn by code rather than as text pictures: the HUD panel, the speech
// bubble and the menu plate. Each draws into a block the size of its glyph cells.
#pragma once
#include "picture.h"

namespace artgen {

// The HUD panel, 256 x 128 (drawn at half size by the game): designed at 128 x 64 and
// doubled, so that every detail is two pixels wide. Its right end is half of the skull
// between the two panels; the game mirrors the panel for the right side.
void DrawPanel(Picture& block);
// The speech bubble, 112 x 64: room for two text lines at rows 32..47 from column 24.
void DrawBubble(Picture& block);
// The menu plate in the top `height` rows of its 176 x 48 block (the rows below stay clear, so
// the bobbing plate never covers the first menu line): a plaque with notched corners; rim is
// the outline only.
void DrawPlate(Picture& block, bool rim, int height);

}  // namespace artgen

namespace artgen {

// The speaking head, 64 x 48: a skull in a flowered hat, without its lower jaw, with
// black sockets where the game lays the eyes (16 x 16 at (15, 20) and (36, 20)).
void DrawSpeakerHead(Picture& block);
// Its jaw, 32 x 32: teeth along the top, laid at (16, 32 + drop) under the head.
void DrawSpeakerJaw(Picture& block);
// One glowing eye, 16 x 16.
void DrawSpeakerEye(Picture& block);
// A health face, 48 x 32 (drawn 38 x 24): mood 0 grinning .. 4 cracked and broken.
void DrawHealthFace(Picture& block, int mood);

}  // namespace artgen

namespace artgen {

// Diamond openings in the floor, 64 wide around (cx, cy): the pit (rings going down),
// the shut trap door (planks) and the open one (a frame round the dark).
void DrawPit(Picture& block, int cx, int cy);
void DrawHatch(Picture& block, int cx, int cy, bool open);
// The trap door's flap swinging up on its hinge from (x0, y0) to (x1, y1): its free
// edge lies (lx, ly) from the hinge.
void DrawFlap(Picture& block, int x0, int y0, int x1, int y1, int lx, int ly);

}  // namespace artgen

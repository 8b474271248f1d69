// Reading what a page drew into the two layers, on the fixture assets: every glyph cell of the
// fixture sheets is a solid square whose grey level is its own code, so a character drawn in a
// known palette colour can be read back from the centre of its cell.
#pragma once
#include <memory>
#include <string>

#include "marrowfest/mywindow.h"
#include "platform/pixmap.h"

namespace marrow_test {

// The layer's pixels now (the batch is flushed first).
std::shared_ptr<mojo::Pixmap> MainLayer(my2dApp::MyWindow& w);
std::shared_ptr<mojo::Pixmap> SpriteLayer(my2dApp::MyWindow& w);

// The text of an 8x8 line whose first character is at (x, y), drawn in a colour whose red
// component is `red` (0.8 for the fixture's normal colours, 1 for the bright ones). Reading
// stops at the first cell whose centre is black, or after `max` characters. At 0.8 two
// neighbouring codes can give the same level: a cell that reads as the character `expected`
// holds at that place is taken as it.
std::string ReadLine(const mojo::Pixmap& pm, int x, int y, float red = 0.8f, int max = 32,
                     const std::string& expected = "");

// The red channel at (x, y), 0..255 (-1 outside).
int Red(const mojo::Pixmap& pm, int x, int y);

}  // namespace marrow_test

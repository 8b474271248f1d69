// Reading back pixels: an off-screen render under GL, one pixel as 0xRRGGBBAA, and a
// channel-wise closeness test.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/canvas.h"
#include "platform/pixmap.h"
#include "platform/types.h"

namespace marrow_test {

// Draws into a w x h off-screen image cleared to `clear` and reads it back; null without a
// GL context.
std::shared_ptr<mojo::Pixmap> RenderOffscreen(int w, int h, const std::function<void(mojo::Canvas&)>& draw,
                                              mojo::Color clear = mojo::Color::Black);

// 0 outside the pixmap.
uint32_t RGBA(const mojo::Pixmap& pm, int x, int y);
bool Near(uint32_t a, uint32_t b, int tolerance = 2);
// An opaque colour as RGBA() reads it back: 0xRRGGBBFF, channels rounded.
uint32_t OpaqueRGBA(const mojo::Color& c);

}  // namespace marrow_test

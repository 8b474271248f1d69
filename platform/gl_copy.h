// Internal: the copies of Canvas::DrawRectCopy written without shading a pixel. The software GL
// shades every pixel of a stretched texture, a window's worth a frame; a copy of whole pixels
// from a framebuffer of its own is a row copy. So the texels are scaled on the CPU, each pixel
// taking the texel the draw itself gives it (learnt once a shape by drawing a texture of texel
// numbers the same way), and blitted 1:1.
#pragma once
#include <cstdint>

namespace mojo {

class Image;
struct DrawRun;
struct GLVertex;

// Writes the copy run (its program, blend, scissor and unit 0 set, its vertices in the bound
// vertex buffer) by a blit, where it is an upright rectangle of whole pixels in white with one
// nearest-sampled texture and the draw gives each of its pixels one texel column by column and
// row by row. Leaves the target's framebuffer bound, the scissor as the run set it and
// runTexture bound on unit 0. False: draw the run as usual.
bool GLCopyRun(Image* target, int width, int height, const DrawRun& run, const GLVertex* vertices,
               uint32_t runTexture);
// Copies written by a blit, for tests and measurements.
uint64_t GLCopyBlits();

}  // namespace mojo

// Internal: the GL side of the canvas.
#pragma once
#include <vector>

#include "platform/canvas.h"

namespace mojo {

// Draws the batch into the image (its framebuffer) or, when target is null, into the
// current window's framebuffer of the given size.
void GLSubmitBatch(Image* target, int width, int height, const std::vector<Vertex2f>& vertices,
                   const std::vector<DrawOp>& ops);
// Reads the rectangle rr of the target into pm, whose top-left is at (originX, originY).
void GLReadPixels(Image* target, int height, const Recti& rr, int originX, int originY, Pixmap& pm);

}  // namespace mojo

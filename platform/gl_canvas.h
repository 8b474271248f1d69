// Internal: the GL side of the canvas.
#pragma once
#include <cstdint>

#include "platform/batchplan.h"

namespace mojo {

// Draws the planned batch into the image (its framebuffer) or, when target is null, into the
// current window's framebuffer of the given size.
void GLSubmitBatch(Image* target, int width, int height, const BatchPlan& plan);
// Reads the rectangle rr of the target into pm, whose top-left is at (originX, originY).
void GLReadPixels(Image* target, int height, const Recti& rr, int originX, int originY, Pixmap& pm);
// The texture units a default-shader draw may use under the current context (with none,
// BATCH_TEXTURE_UNITS, so a batch plans the same without GL).
int GLBatchUnits();
// Every draw the canvas has issued (a glDrawArrays, or a copy run written by a blit), for tests
// and measurements.
uint64_t GLDrawCalls();

}  // namespace mojo

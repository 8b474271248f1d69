/*
 * Forwards unqualified helper calls to their marrow_test counterparts and keeps no state of its
 * own.
 */
#include "gfx_support.h"

#include "support/app.h"
#include "support/pixels.h"
#include "support/scratch.h"

mojo::AppInstance& TestApp() { return marrow_test::TestApp(); }

bool HasGL() { return marrow_test::HasGL(); }

// The trailing slash lets callers append a bare file name, as in ScratchDir() + "missing.ttf".
std::string ScratchDir() { return marrow_test::ScratchDir("gfx") + "/"; }

uint32_t RGBA(const mojo::Pixmap& pm, int x, int y) { return marrow_test::RGBA(pm, x, y); }

bool Near(uint32_t a, uint32_t b, int tolerance) { return marrow_test::Near(a, b, tolerance); }

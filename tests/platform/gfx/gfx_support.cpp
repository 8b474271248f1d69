#include "gfx_support.h"

#include "support/app.h"
#include "support/pixels.h"

mojo::AppInstance& TestApp() { return support::TestApp(); }

bool HasGL() { return support::HasGL(); }

std::string ScratchDir() { return support::ScratchDir("gfx"); }

uint32_t RGBA(const mojo::Pixmap& pm, int x, int y) { return support::RGBA(pm, x, y); }

bool Near(uint32_t a, uint32_t b, int tolerance) { return support::Near(a, b, tolerance); }

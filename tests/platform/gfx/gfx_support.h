// Shared by the drawing and loop tests: one application (with its GL context) per test
// program, and a scratch folder.
#pragma once
#include <string>

#include "platform/app.h"
#include "platform/pixmap.h"

// The application of this test program, made on first use. A test that needs GL asserts
// on HasGL(); a missing context fails the test rather than skipping it.
mojo::AppInstance& TestApp();
bool HasGL();
// MARROW_TEST_TMP (or a temp folder) + "/gfx/", created.
std::string ScratchDir();

// Pixel helpers: the pixel as 0xRRGGBBAA and a channel-wise closeness test.
uint32_t RGBA(const mojo::Pixmap& pm, int x, int y);
bool Near(uint32_t a, uint32_t b, int tolerance = 2);

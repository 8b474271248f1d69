// Shared by the drawing and loop tests: the test program's application (with its GL
// context), pixel reads, and a scratch folder. A test that needs GL asserts on HasGL(); a
// missing context fails the test rather than skipping it.
#pragma once
#include <string>

#include "support/app.h"
#include "support/pixels.h"
#include "support/scratch.h"

using marrow_test::HasGL;
using marrow_test::Near;
using marrow_test::RGBA;
using marrow_test::TestApp;

// <scratch>/gfx/, created.
inline std::string ScratchDir() { return marrow_test::ScratchDir("gfx") + "/"; }

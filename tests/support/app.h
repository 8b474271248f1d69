// The one application of a test program.
#pragma once
#include "platform/app.h"

namespace marrow_test {

// Made on first use and never destroyed: tearing the GL context down leaves allocations
// inside Mesa that the leak checker cannot trace to a library it knows.
mojo::AppInstance& TestApp();
// True when the application has a current GL context.
bool HasGL();

}  // namespace marrow_test

// The one application of a test program, and its scratch folder.
#pragma once
#include <string>

#include "platform/app.h"

namespace support {

// Made on first use and never destroyed: tearing the GL context down leaves allocations
// inside Mesa that the leak checker cannot trace to a library it knows.
mojo::AppInstance& TestApp();
// True when the application has a current GL context.
bool HasGL();
// MARROW_TEST_TMP (or a temp folder) + "/" + sub + "/", created.
std::string ScratchDir(const std::string& sub);

}  // namespace support

// A bare eight-layer world map for rules tests: every cell 0, written cell by cell after.
#pragma once
#include <memory>

#include "zindle/fontmap.h"

namespace marrow_test {

std::shared_ptr<zindle::FontMap> EmptyMap();

}  // namespace marrow_test

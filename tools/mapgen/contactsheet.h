// A picture of the whole world to look at while designing it: every room drawn from its
// template as coloured blocks, seen from above, with the fixed rooms framed.
#pragma once
#include <memory>

namespace mojo {
class Pixmap;
}

namespace mapgen {

struct Source;

std::shared_ptr<mojo::Pixmap> DrawWorld(const Source& source);

}  // namespace mapgen

// Internal: the one shared GL context. Only platform/ includes this.
#pragma once
#include <cstdint>

namespace mojo::gl {

// True while a GL context exists and is current on this thread.
bool Current();
// Changes whenever a context is made or destroyed; 0 when there is none. GL objects made
// under an older serial are gone.
uint64_t Serial();
void ContextCreated();
void ContextDestroyed();

}  // namespace mojo::gl

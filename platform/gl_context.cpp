/*
 * Holds one current flag and a serial drawn from a growing counter, so each context made differs
 * from those before.
 */
#include "platform/gl_context.h"

namespace mojo::gl {

namespace {
bool current = false;
uint64_t serial = 0;
uint64_t nextSerial = 1;
}  // namespace

bool Current() { return current; }
uint64_t Serial() { return current ? serial : 0; }
void ContextCreated() {
  current = true;
  serial = nextSerial++;
}
void ContextDestroyed() {
  current = false;
  serial = 0;
}

}  // namespace mojo::gl

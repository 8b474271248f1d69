#include "platform/mouse.h"

namespace mojo {

MouseDevice Mouse;

}  // namespace mojo

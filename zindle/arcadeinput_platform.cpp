// The platform's joysticks seen through JoystickDevice.
#include <memory>

#include "zindle/arcadeinput.h"

namespace zindle {

std::shared_ptr<JoystickDevice> OpenPlatformJoystick(int /*index*/) { return nullptr; }

}  // namespace zindle

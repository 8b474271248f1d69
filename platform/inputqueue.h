// Input placed in the system's own event queue, as the devices would put it there: the next
// AppInstance::Step takes it with every other waiting event. Tests drive the real run loop
// through it, several events a turn, as a fast hand gives them.
#pragma once
#include <string>

namespace mojo {

class Window;

namespace InputQueue {

// Window pixels; `held` is the mask of buttons down during a move (MouseButton bits).
bool PushMove(const Window& window, int x, int y, int dx, int dy, unsigned held);
bool PushButton(const Window& window, int button, bool down, int x, int y);
bool PushWheel(const Window& window, int dx, int dy);
// Platform key codes: below 128 the character, else 128 + scancode; modifiers as reported.
bool PushKey(const Window& window, bool down, int key, int modifiers);
// Latin-1 text, handed over as the system gives it (UTF-8).
bool PushText(const Window& window, const std::string& latin1);
bool PushPointerLeft(const Window& window);
bool PushFocusLost(const Window& window);
// The mask bit the system gives a held button.
unsigned ButtonMask(int button);
// Empties the queue of input left waiting; counts what waits.
void FlushInput();
int Waiting();
// The system's last error text, for a refused push.
std::string LastError();

}  // namespace InputQueue
}  // namespace mojo

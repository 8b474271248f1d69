// The platform's joysticks seen through JoystickDevice.
#include <map>
#include <memory>

#include "platform/joystick.h"
#include "zindle/arcadeinput.h"

namespace zindle {

namespace {

class PlatformJoystick : public JoystickDevice {
 public:
  explicit PlatformJoystick(std::shared_ptr<mojo::Joystick> j) : j_(std::move(j)) {}
  bool Attached() override { return j_->Attached(); }
  void Close() override { j_->Close(); }
  std::string Name() override { return j_->Name(); }
  int NumAxes() override { return j_->NumAxes(); }
  int NumButtons() override { return j_->NumButtons(); }
  int NumHats() override { return j_->NumHats(); }
  float GetAxis(int axis) override { return j_->GetAxis(axis); }
  int GetHat(int hat) override { return j_->GetHat(hat); }
  bool ButtonDown(int button) override { return j_->ButtonDown(button); }
  bool ButtonPressed(int button) override { return j_->ButtonPressed(button); }
  const mojo::Joystick& Device() const { return *j_; }

 private:
  std::shared_ptr<mojo::Joystick> j_;
};

}  // namespace

std::shared_ptr<JoystickDevice> OpenPlatformJoystick(int index) {
  auto j = mojo::Joystick::Open(index);
  if (!j) return nullptr;
  // The platform gives the same joystick for a pad while it is open; so does this, so the
  // poller can tell a pad it holds from a new one.
  static std::map<const mojo::Joystick*, std::weak_ptr<PlatformJoystick>> wrapped;
  for (auto it = wrapped.begin(); it != wrapped.end();) it = it->second.expired() ? wrapped.erase(it) : ++it;
  if (auto w = wrapped[j.get()].lock()) return w;
  auto w = std::make_shared<PlatformJoystick>(std::move(j));
  wrapped[&w->Device()] = w;
  return w;
}

int PlatformJoystickCount() { return mojo::Joystick::Count(); }

}  // namespace zindle

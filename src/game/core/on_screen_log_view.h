#pragma once

namespace Korvane {

/// A view that shows the process's log lines on screen. It lives with the screens; a server role that must not show
/// it finds it on its own object through this interface and switches it off.
class IOnScreenLogView {
public:
    virtual ~IOnScreenLogView() = default;
    virtual void SwitchOff() = 0;
};

}  // namespace Korvane

#pragma once

namespace Korvane {

/// The title's tween on a list entry's object, which fades the entry in when it is enabled. Entries look for it
/// on their own object and skip the fade without one.
class IUIEntryCutIn {
public:
    virtual ~IUIEntryCutIn() = default;
    /// Starts the fade in at once: the object is activated, not destroyed, and no animation is forced.
    virtual void StartEntryCutIn() = 0;
};

}  // namespace Korvane

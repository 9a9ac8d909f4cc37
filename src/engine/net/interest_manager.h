#pragma once

#include "engine/base/ref.h"
#include "engine/net/network_types.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {

class NetworkIdentity;
class NetworkManager;

/// Decides, on the server, which objects each player sees. Put one on the manager's object: the manager
/// finds it when the server starts, calls Setup once, then UpdateInterestManagement with the elapsed
/// seconds on every server update. Without one every ready player sees every spawned object. Whatever
/// it decides, a player always sees the objects it owns: the manager subscribes an owner at spawn.
class InterestManager : public Component {
public:
    float defaultVisibleRange = 80;

    virtual void Setup(NetworkManager& manager) { _manager = Ref<NetworkManager>(manager); }
    virtual void UpdateInterestManagement(float deltaTime) {}

    Ref<NetworkManager> Manager() const { return _manager; }
    /// The range an object is seen from: its own when above 0, else the default.
    float VisibleRangeOf(const NetworkIdentity& target) const;

protected:
    InterestManager() = default;

    /// Whether `subscriber` (an object owned by a player) may see `target`: refused when a force-hide
    /// predicate says so or the subscriber has no connection, accepted for its own objects, and, when
    /// `checkDistance`, only within the target's visible range.
    bool ShouldSubscribe(const NetworkIdentity& subscriber, const NetworkIdentity& target, bool checkDistance) const;

private:
    Ref<NetworkManager> _manager;
};

/// The base of components that tell visibility on an object; it carries nothing itself.
class VisibleChecker : public Component {
protected:
    VisibleChecker() = default;
};

}  // namespace Engine

#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class Selectable;
}

namespace Korvane {

class NavigationGroup;

/// Marks the selectable on its own object as a member of a NavigationGroup (the given one, else the nearest on its
/// object or above, found when it starts). A disabled child stays listed and is only skipped when the selection is
/// passed on.
class NavigationChild : public Engine::Component {
public:
    Engine::Ref<NavigationGroup> group;
    bool shouldBeFirstSelected = false;
    bool vertical = true;
    bool horizontal = true;

    /// The selectable on this object, taken when the component is created.
    const Engine::Ref<Engine::Selectable>& Selectable() const { return _selectable; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int _dirtySiblingIndex = 0;

private:
    Engine::Ref<Engine::Selectable> _selectable;
};

}  // namespace Korvane

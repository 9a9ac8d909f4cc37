#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

/// An optic on a weapon model or attachment: it switches its objects between the normal and the aiming-down-sight
/// view and gives the weapon the transform to aim through. Client side only. The first-person hands model calls
/// SetAdsOn every late update while the scope is current.
class ScopeEntity : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> Optic;                            ///< Shown while not aiming; optional.
    Engine::Ref<Engine::SceneObject> Lens;                             ///< Shown while aiming; optional.
    std::vector<Engine::Ref<Engine::SceneObject>> OptionalObjectHide;  ///< Hidden while aiming.
    Engine::Ref<Engine::Transform> adsTransform;

    void SetAdsOn(bool isOn);
    /// OptionalObjectHide, then the weapon's own objects to hide while a scope is attached.
    std::vector<Engine::Ref<Engine::SceneObject>> ObjectsToHide() const;

protected:
    void OnEnable() override;
};

}  // namespace Korvane

#pragma once

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <string_view>
#include <vector>

namespace Engine {

/// One family of contact callbacks (the 3D triggers, the 2D collisions...): the component method for each phase and
/// the name a failure is logged under. Raise calls it on every active and enabled component of an object; an
/// exception from one is logged and the others still run.
template <class Argument>
struct ContactHandlers {
    using Method = void (Component::*)(Argument);

    Method enter;
    Method stay;
    Method exit;
    const char* enterName;
    const char* stayName;
    const char* exitName;

    void Raise(ContactPhase phase, SceneObject& object, Argument argument) const
    {
        const Method method = phase == ContactPhase::Enter ? enter : phase == ContactPhase::Stay ? stay : exit;
        const std::string_view where = phase == ContactPhase::Enter  ? enterName
                                       : phase == ContactPhase::Stay ? stayName
                                                                     : exitName;
        std::vector<Ref<Component>> components = object.GetComponents<Component>();
        for (const Ref<Component>& component : components) {
            if (!component || !component->IsActiveAndEnabled())
                continue;
            try {
                ((*component).*method)(argument);
            } catch (...) {
                Log::Exception(component.Get(), where);
            }
        }
    }
};

}  // namespace Engine

#pragma once

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <array>
#include <span>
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
        // The components as they are now: a handler may add or remove some. Most objects have few, so the list is
        // kept on the stack; contacts are raised for every pair of every physics step.
        constexpr std::size_t inlineCount = 16;
        const std::size_t count = object.ComponentCount();
        std::array<Ref<Component>, inlineCount> inlineComponents;
        std::vector<Ref<Component>> manyComponents;
        std::span<Ref<Component>> components;
        if (count <= inlineCount) {
            for (std::size_t i = 0; i < count; ++i)
                inlineComponents[i] = RefTo(object.ComponentAt(i));
            components = std::span<Ref<Component>>(inlineComponents.data(), count);
        } else {
            manyComponents.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                manyComponents.push_back(RefTo(object.ComponentAt(i)));
            components = manyComponents;
        }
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

#pragma once

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/component_class.h"
#include "engine/scene/scene_object.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

/// One family of contact callbacks (the 3D triggers, the 2D collisions...): the component method for each phase and
/// the name a failure is logged under. Raise calls it on every active and enabled component of an object whose class
/// may have a body for it; an exception from one is logged and the others still run.
template <class Argument>
struct ContactHandlers {
    using Method = void (Component::*)(Argument);

    Method enter;
    Method stay;
    Method exit;
    const char* enterName;
    const char* stayName;
    const char* exitName;
    /// The enter callback's slot in the class records; stay and exit follow it.
    Detail::ComponentClass::Contact enterSlot;

    /// True when some component's callback ran (a body of its own, or one whose class was not known yet).
    bool Raise(ContactPhase phase, SceneObject& object, Argument argument) const
    {
        using Overrides = Detail::ComponentClass::Overrides;
        const Method method = phase == ContactPhase::Enter ? enter : phase == ContactPhase::Stay ? stay : exit;
        const std::string_view where = phase == ContactPhase::Enter  ? enterName
                                       : phase == ContactPhase::Stay ? stayName
                                                                     : exitName;
        const auto slot =
            static_cast<Detail::ComponentClass::Contact>(static_cast<int>(enterSlot) + static_cast<int>(phase));
        // The components as they are now, less those whose class is known to leave this callback empty: a handler
        // may add or remove some. Most objects have few, so the list is kept on the stack; contacts are raised for
        // every pair of every physics step.
        constexpr std::size_t inlineCount = 16;
        const std::size_t count = object.ComponentCount();
        std::array<Ref<Component>, inlineCount> inlineComponents;
        std::vector<Ref<Component>> manyComponents;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Component& component = object.ComponentAt(i);
            if (Detail::ComponentClass::Of(component).ContactOverridesOf(slot) == Overrides::No)
                continue;
            if (kept < inlineCount) {
                inlineComponents[kept++] = RefTo(component);
                continue;
            }
            if (manyComponents.empty())
                manyComponents.assign(inlineComponents.begin(), inlineComponents.end());
            manyComponents.push_back(RefTo(component));
            ++kept;
        }
        const std::span<Ref<Component>> components = kept <= inlineCount
                                                         ? std::span<Ref<Component>>(inlineComponents.data(), kept)
                                                         : std::span<Ref<Component>>(manyComponents);
        bool ran = false;
        for (const Ref<Component>& component : components) {
            if (!component || !component->IsActiveAndEnabled())
                continue;
            ran = true;
            Detail::ComponentClass& componentClass = Detail::ComponentClass::Of(*component);
            const bool probe = componentClass.ContactOverridesOf(slot) == Overrides::Unknown;
            if (probe)
                Detail::TakeDefaultCallbackReached();
            try {
                ((*component).*method)(argument);
            } catch (...) {
                Log::Exception(component.Get(), where);
            }
            // The first delivery to a class tells whether it has its own body: the default one marks that it ran.
            if (probe)
                componentClass.SetContactOverrides(
                    slot, Detail::TakeDefaultCallbackReached() ? Overrides::No : Overrides::Yes);
        }
        return ran;
    }
};

}  // namespace Engine

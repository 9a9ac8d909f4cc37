/*
 * Delivers one contact event to the components of one object. Each public method wraps its
 * callback in a small lambda and hands it to Raise, which does the filtering, the ordering and the
 * exception handling for all of them. Raise works from a list taken before the first call, and
 * checks each component again just before its turn, because callbacks may change the object while
 * the event is being delivered.
 */
#include "engine/scene/contact_events.h"

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace Engine {

// `where` names the callback in the log when it throws. `call` is run before Raise returns, so the
// lambdas may capture the event's arguments by reference.
template <class Call>
void ContactEvents::Raise(SceneObject& object, const char* where, const Call& call)
{
    if (!object.IsAlive() || !object.ActiveInHierarchy())
        return;
    // A callback may add or remove components, which would upset a walk over the object's own
    // list. Components added during delivery are not in this list and miss this event.
    std::vector<Ref<Component>> components;
    components.reserve(object.ComponentCount());
    // Starts at 1: the component at index 0 gets no contact callbacks.
    for (std::size_t i = 1; i < object.ComponentCount(); ++i)
        components.emplace_back(object.ComponentAt(i));
    for (const Ref<Component>& each : components) {
        Component* component = each.Get();
        // An earlier callback may have destroyed this component or deactivated the object, and
        // deactivation ends delivery for the rest of the list. Whether the component is enabled is
        // deliberately not part of the test.
        if (component == nullptr || !component->_awoken || component->_destroyed || !object.ActiveInHierarchy())
            continue;
        // The try block sits inside the loop, so that a throwing component costs the others
        // nothing.
        try {
            call(*component);
        } catch (...) {
            Log::Exception(component, where);
        }
    }
}

void ContactEvents::TriggerEnter(SceneObject& object, Collider& other)
{
    Raise(object, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
}
void ContactEvents::TriggerStay(SceneObject& object, Collider& other)
{
    Raise(object, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(other); });
}
void ContactEvents::TriggerExit(SceneObject& object, Collider& other)
{
    Raise(object, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
}
void ContactEvents::CollisionEnter(SceneObject& object, const Collision& collision)
{
    Raise(object, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(collision); });
}
void ContactEvents::CollisionStay(SceneObject& object, const Collision& collision)
{
    Raise(object, "OnCollisionStay", [&](Component& c) { c.OnCollisionStay(collision); });
}
void ContactEvents::CollisionExit(SceneObject& object, const Collision& collision)
{
    Raise(object, "OnCollisionExit", [&](Component& c) { c.OnCollisionExit(collision); });
}
void ContactEvents::TriggerEnter2D(SceneObject& object, Collider2D& other)
{
    Raise(object, "OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(other); });
}
void ContactEvents::TriggerStay2D(SceneObject& object, Collider2D& other)
{
    Raise(object, "OnTriggerStay2D", [&](Component& c) { c.OnTriggerStay2D(other); });
}
void ContactEvents::TriggerExit2D(SceneObject& object, Collider2D& other)
{
    Raise(object, "OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(other); });
}
void ContactEvents::CollisionEnter2D(SceneObject& object, const Collision2D& collision)
{
    Raise(object, "OnCollisionEnter2D", [&](Component& c) { c.OnCollisionEnter2D(collision); });
}
void ContactEvents::CollisionStay2D(SceneObject& object, const Collision2D& collision)
{
    Raise(object, "OnCollisionStay2D", [&](Component& c) { c.OnCollisionStay2D(collision); });
}
void ContactEvents::CollisionExit2D(SceneObject& object, const Collision2D& collision)
{
    Raise(object, "OnCollisionExit2D", [&](Component& c) { c.OnCollisionExit2D(collision); });
}

}  // namespace Engine

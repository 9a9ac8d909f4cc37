/*
 * Derives the active state of some objects, or of a canvas, from the state of others by polling
 * each frame. The components hold little but their lists and share the helpers below: a test gives
 * one bool, and the state is written only where it differs. The four plain kinds run in Update,
 * the group and canvas kinds in LateUpdate.
 */
#include "client/components/activate_object_if_any.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"

DESCRIBE(Korvane::ActivateObjectIfAnyActivated, Engine::Component, FIELDS(anyObjects, activateObjects));
DESCRIBE(Korvane::ActivateObjectIfAnyDeactivated, Engine::Component, FIELDS(anyObjects, activateObjects));
DESCRIBE(Korvane::DeactivateObjectIfAnyActivated, Engine::Component, FIELDS(anyObjects, deactivateObjects));
DESCRIBE(Korvane::DeactivateObjectIfAnyDeactivated, Engine::Component, FIELDS(anyObjects, deactivateObjects));
DESCRIBE(Korvane::ActivateGroupIfAnyChildActivated, Engine::Component, FIELDS(groups));
DESCRIBE(Korvane::DisableCanvasIfAnyObjectsActivated, Engine::Component, FIELDS(canvas, objects));

namespace Korvane {
namespace activate_object_if_any {

using Objects = std::vector<Engine::Ref<Engine::SceneObject>>;

// Tests the state in the hierarchy, so an object that is itself set active under an inactive
// parent does not count as shown. Null entries are skipped.
bool AnyShown(const Objects& objects)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object && object->ActiveInHierarchy())
            return true;
    return false;
}

// Not the negation of AnyShown: with one object shown and one hidden both return true, and with an
// empty list both return false.
bool AnyHidden(const Objects& objects)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object && !object->ActiveInHierarchy())
            return true;
    return false;
}

void SetAll(const Objects& objects, bool active)
{
    // Loops over a copy, so the iteration stays valid even if switching an object leads to a
    // change of the component's own list.
    for (const Engine::Ref<Engine::SceneObject>& object : Objects(objects))
        if (object && object->ActiveSelf() != active)
            object->SetActive(active);
}

// Reads each child's own flag, not its state in the hierarchy. Under an inactive group no child is
// active in the hierarchy, so that test could never bring the group back.
bool AnyChildSetActive(const Engine::SceneObject& group)
{
    const Engine::Transform& transform = group.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        if (transform.GetChild(i).Owner().ActiveSelf())
            return true;
    return false;
}

}  // namespace activate_object_if_any

void ActivateObjectIfAnyActivated::Update()
{
    activate_object_if_any::SetAll(activateObjects, activate_object_if_any::AnyShown(anyObjects));
}

void ActivateObjectIfAnyDeactivated::Update()
{
    activate_object_if_any::SetAll(activateObjects, activate_object_if_any::AnyHidden(anyObjects));
}

void DeactivateObjectIfAnyActivated::Update()
{
    // The negation makes an empty or all-null `anyObjects` set the targets active, where the
    // "Activate" kinds set them inactive.
    activate_object_if_any::SetAll(deactivateObjects, !activate_object_if_any::AnyShown(anyObjects));
}

void DeactivateObjectIfAnyDeactivated::Update()
{
    activate_object_if_any::SetAll(deactivateObjects, !activate_object_if_any::AnyHidden(anyObjects));
}

void ActivateGroupIfAnyChildActivated::LateUpdate()
{
    for (const Engine::Ref<Engine::SceneObject>& group : activate_object_if_any::Objects(groups)) {
        if (!group)
            continue;
        // A group without children gives false and is switched off.
        const bool active = activate_object_if_any::AnyChildSetActive(*group);
        if (group->ActiveSelf() != active)
            group->SetActive(active);
    }
}

void DisableCanvasIfAnyObjectsActivated::Start()
{
    if (canvas)
        return;
    Engine::Log::Error("DisableCanvasIfAnyObjectsActivated", "[DisableCanvasIfAnyObjectsActivated] {}, canvas is empty",
                       Owner().Name());
    // Stays set for good, so a canvas assigned after start is not picked up.
    _idle = true;
}

void DisableCanvasIfAnyObjectsActivated::LateUpdate()
{
    if (_idle || !canvas)
        return;
    const bool enabled = !activate_object_if_any::AnyShown(objects);
    if (canvas->Enabled() != enabled)
        canvas->SetEnabled(enabled);
}

}  // namespace Korvane

/*
 * Goes from the current event system to its selected object and stops at the first focused input
 * field there; with no system or no selection the answer is false.
 */
#include "client/ui/framework/ui_focus.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace Korvane::GenericUtils {

bool IsFocusInputField()
{
    const Engine::Ref<Engine::EventSystem> system = Engine::EventSystem::Current();
    if (!system)
        return false;
    const Engine::Ref<Engine::SceneObject> selected = system->CurrentSelectedGameObject();
    if (!selected)
        return false;
    for (const Engine::Ref<Engine::InputFieldBase>& field : selected->GetComponents<Engine::InputFieldBase>())
        if (field && field->IsFocused())
            return true;
    return false;
}

}  // namespace Korvane::GenericUtils

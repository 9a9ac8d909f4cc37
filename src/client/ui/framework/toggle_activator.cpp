/*
 * Turns a toggle's change event into activation of two object lists, one following the value and
 * the other its inverse. The subscription lasts from OnEnable to OnDisable, so changes made in
 * between two enabled periods are not caught up on.
 */
#include "client/ui/framework/toggle_activator.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"

DESCRIBE(Korvane::ToggleActivator, Engine::Component, FIELDS(toggle, turnOnObjects, turnOffObjects));

namespace Korvane {

void ToggleActivator::OnEnable()
{
    if (toggle)
        toggle->onValueChanged.AddListener(*this, &ToggleActivator::OnToggle);
    else
        Engine::Log::Error("ToggleActivator", "{} has no toggle", DebugName());
}

void ToggleActivator::OnDisable()
{
    if (toggle)
        toggle->onValueChanged.RemoveListener(*this, &ToggleActivator::OnToggle);
}

void ToggleActivator::OnToggle(bool isOn)
{
    // An object present in both lists ends with !isOn, because the second loop runs last.
    for (const Engine::Ref<Engine::SceneObject>& object : turnOnObjects)
        if (object)
            object->SetActive(isOn);
    for (const Engine::Ref<Engine::SceneObject>& object : turnOffObjects)
        if (object)
            object->SetActive(!isOn);
}

}  // namespace Korvane

/*
 * Switches the listed objects on or off by whether an MMO client instance exists, polling between
 * enable and disable so that a change is picked up without an event.
 */
#include "client/ui/mmo/ui_show_with_user_services.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "services/mmo/instances/mmo_client_instance.h"

DESCRIBE(Korvane::MMO::UIShowWithUserServices, Engine::Component, FIELDS(objects), METHODS(Refresh));

namespace Korvane::MMO {

void UIShowWithUserServices::OnEnable()
{
    Refresh();
    InvokeRepeating(&UIShowWithUserServices::Refresh, 1.0f, 1.0f);
}

void UIShowWithUserServices::OnDisable()
{
    CancelInvoke();
}

void UIShowWithUserServices::Refresh()
{
    const bool online = static_cast<bool>(MMOClientInstance::Singleton());
    // Empty slots are skipped, and SetActive is called only on a real change.
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object && object->ActiveSelf() != online)
            object->SetActive(online);
}

}  // namespace Korvane::MMO

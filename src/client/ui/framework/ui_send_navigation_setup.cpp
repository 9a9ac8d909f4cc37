/*
 * Keeps one process-wide list of objects whose component is enabled and derives the event system's
 * navigation switch from whether that list is empty. Enabling and disabling edit the list first
 * and apply the switch afterwards, so the switch already reflects the change. When no event system
 * is found, a flag makes Update try again in later frames.
 */
#include "client/ui/framework/ui_send_navigation_setup.h"

#include "client/ui/framework/event_system_manager.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"

#include <algorithm>

DESCRIBE(Korvane::UISendNavigationSetup, Engine::Component);

namespace Korvane {

namespace ui_send_navigation_setup {

void Reset()
{
    UISendNavigationSetup::EnabledComponents().clear();
}

const Engine::ProcessReset::Registration reset{"Korvane.UISendNavigationSetup", &Reset};

}  // namespace ui_send_navigation_setup

std::vector<Engine::Ref<Engine::SceneObject>>& UISendNavigationSetup::EnabledComponents()
{
    // Built on the first call, so it is ready whatever order the program's static objects are set
    // up in.
    static std::vector<Engine::Ref<Engine::SceneObject>> list;
    return list;
}

bool UISendNavigationSetup::IsBlockController()
{
    return !EnabledComponents().empty();
}

void UISendNavigationSetup::OnEnable()
{
    EnabledComponents().emplace_back(Owner());
    UpdateSendNavigationEvents();
}

void UISendNavigationSetup::OnDisable()
{
    auto& list = EnabledComponents();
    const Engine::Ref<Engine::SceneObject> self(Owner());
    // Only the first match goes, so an object listed twice stays listed once until its other
    // component is disabled too.
    if (auto found = std::find(list.begin(), list.end(), self); found != list.end())
        list.erase(found);
    UpdateSendNavigationEvents();
}

void UISendNavigationSetup::Update()
{
    if (cannotFindEventSystem)
        UpdateSendNavigationEvents();
}

void UISendNavigationSetup::UpdateSendNavigationEvents()
{
    const Engine::Ref<Engine::EventSystem> current = EventSystemManager::CurrentEventSystem();
    if (!current) {
        cannotFindEventSystem = true;
        return;
    }
    auto& list = EnabledComponents();
    // Walks from the back, so an erase shifts only entries that were already checked.
    for (std::size_t i = list.size(); i-- > 0;)
        if (!list[i])
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    current->SetSendNavigationEvents(!list.empty());
}

}  // namespace Korvane

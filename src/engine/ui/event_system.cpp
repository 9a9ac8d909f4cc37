/*
 * Keeps a list of the enabled event systems, whose front entry is the current one, and lets that
 * system's input module run each frame. Enabling appends to the list, disabling removes from it,
 * and SetCurrent moves an entry to the front. Update chooses the module first and then processes
 * it only when its own system is current. A selection change ends up in the SetSelectedGameObject
 * overload that takes event data, which calls the deselect and select handlers around the switch.
 */
#include "engine/ui/event_system.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/input_module.h"

#include <algorithm>

DESCRIBE(Engine::EventSystem, Engine::Component,
         PROPERTIES((sendNavigationEvents, SendNavigationEvents, SetSendNavigationEvents),
                    (pixelDragThreshold, PixelDragThreshold, SetPixelDragThreshold),
                    (firstSelected, FirstSelectedGameObject, SetFirstSelectedGameObject)));

namespace Engine {

namespace event_system_cpp {

std::vector<Ref<EventSystem>>& Systems()
{
    // Built on the first call, so code in other source files may use the list during static
    // initialisation.
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

void Prune()
{
    auto& systems = Systems();
    // Entries whose object is gone test false and are dropped. The rest keep their order, so the
    // next system in line moves to the front.
    std::erase_if(systems, [](const Ref<EventSystem>& system) { return !system; });
}

[[maybe_unused]] const bool registered = [] {
    ProcessReset::Register("event systems", [] { Systems().clear(); });
    return true;
}();

}  // namespace event_system_cpp

Ref<SceneObject> BaseEventData::SelectedObject() const
{
    Ref<EventSystem> system = EventSystem::Current();
    return system ? system->CurrentSelectedGameObject() : Ref<SceneObject>();
}

void BaseEventData::SetSelectedObject(const Ref<SceneObject>& object)
{
    if (Ref<EventSystem> system = EventSystem::Current())
        system->SetSelectedGameObject(object, *this);
}

Ref<EventSystem> EventSystem::Current()
{
    // Pruning comes first, or a destroyed system could sit at the front and hide a live one behind
    // it.
    event_system_cpp::Prune();
    auto& systems = event_system_cpp::Systems();
    return systems.empty() ? Ref<EventSystem>() : systems.front();
}

void EventSystem::SetCurrent(const Ref<EventSystem>& system)
{
    auto& systems = event_system_cpp::Systems();
    auto found = std::find(systems.begin(), systems.end(), system);
    if (found == systems.end())
        return;
    // Only the part up to the found entry turns: with A, B, C and C found the list becomes C, A,
    // B. A is therefore current again once C is disabled.
    std::rotate(systems.begin(), found, found + 1);
}

void EventSystem::OnEnable()
{
    event_system_cpp::Systems().emplace_back(*this);
    if (!_selected && _firstSelected)
        SetSelectedGameObject(_firstSelected);
}

void EventSystem::OnDisable()
{
    // The module is let go here but the selection is kept, so enabling the system again does not
    // select the first object over it.
    if (_module) {
        _module->DeactivateModule();
        _module = nullptr;
    }
    auto& systems = event_system_cpp::Systems();
    std::erase(systems, Ref<EventSystem>(*this));
}

void EventSystem::SetSelectedGameObject(const Ref<SceneObject>& object)
{
    BaseEventData data;
    SetSelectedGameObject(object, data);
}

void EventSystem::SetSelectedGameObject(const Ref<SceneObject>& object, BaseEventData& eventData)
{
    if (_selecting) {
        Log::Error("ui", "cannot select {} while a selection is being made", object ? object->Name() : "nothing");
        return;
    }
    // Selecting the same object again sends no events. An empty object goes on regardless, so
    // clearing always reaches the assignment below.
    if (object == _selected && object)
        return;
    // Set while the handlers run, so a handler that tries to change the selection is turned away
    // by the check above instead of recursing.
    _selecting = true;
    // Deselect handlers still see the old object as selected, because the member changes only
    // after they have run. Select handlers see the new one.
    const Ref<SceneObject> old = _selected;
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& handler) { handler.OnDeselect(eventData); });
    _selected = object;
    ExecuteEvents::Execute<ISelectHandler>(_selected, [&](ISelectHandler& handler) { handler.OnSelect(eventData); });
    _selecting = false;
}

void EventSystem::UpdateModules()
{
    Ref<BaseInputModule> next;
    for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
        auto* module = dynamic_cast<BaseInputModule*>(&Owner().ComponentAt(i));
        if (module != nullptr && module->IsActiveAndEnabled()) {
            next = Ref<BaseInputModule>(*module);
            break;
        }
    }
    // An empty result falls through, so a module that was disabled or removed is deactivated and
    // forgotten even when no other replaces it.
    if (next == _module && next)
        return;
    if (_module)
        _module->DeactivateModule();
    _module = next;
    if (_module)
        _module->ActivateModule();
}

void EventSystem::Update()
{
    UpdateModules();
    // A system that is not current still keeps its module up to date above, but sends no events
    // through it.
    if (Current().Get() != this || !_module)
        return;
    _module->Process();
}

bool EventSystem::IsPointerOverGameObject(std::int64_t pointerId) const
{
    return _module && _module->IsPointerOverGameObject(pointerId);
}

bool EventSystem::IsPointerOverUI()
{
    Ref<EventSystem> system = Current();
    if (!system)
        return false;
    // Shared by all the raycasts below: a hit returns at once, so the list is still empty when the
    // next point is tried.
    std::vector<UIRaycastHit> hits;
    if (Input::MousePresent()) {
        const glm::vec3 mouse = Input::MousePosition();
        RaycastAll({mouse.x, mouse.y}, hits);
        if (!hits.empty())
            return true;
    }
    for (const Touch& touch : Input::Touches()) {
        RaycastAll(touch.position, hits);
        if (!hits.empty())
            return true;
    }
    return false;
}

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<UIRaycastHit>& hits)
{
    UIRaycast::RaycastAll(screenPoint, hits);
}

namespace ExecuteEvents::Detail {

std::vector<Ref<Component>> ActiveComponents(const SceneObject& object)
{
    // A snapshot of references, so components added to or removed from the object later do not
    // change the list being walked.
    std::vector<Ref<Component>> components;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsActiveAndEnabled())
            components.emplace_back(component);
    }
    return components;
}

void ReportHandlerError(const Component& component) noexcept
{
    Log::Exception(&component, "UI event handler");
}

}  // namespace ExecuteEvents::Detail

}  // namespace Engine

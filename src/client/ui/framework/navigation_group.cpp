/*
 * Takes part in navigation as a single selectable and hands the selection it receives to one of
 * its children. OnSelect prefers the child that held it last, then the first usable one in list
 * order, and DelaySelect makes the hand-over after a short wait. A group selected while empty sets
 * _selectedOnNoChild, so the next AddChild does the hand-over. A group selected while disabled is
 * remembered in one slot shared by all groups, and its OnEnable selects it.
 */
#include "client/ui/framework/navigation_group.h"

#include "client/ui/framework/navigation_child.h"
#include "client/ui/framework/navigation_neighbours.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"

#include <algorithm>

DESCRIBE(Korvane::NavigationGroup, Engine::Selectable,
         FIELDS(selectDisabledSelectable, upSelectables, downSelectables, leftSelectables, rightSelectables, childs,
                forceUpdateChildNavigation));

namespace Korvane {

namespace navigation_group {

// A static inside the function is built on first use, so it does not depend on the order in which
// source files are initialised. There is one slot, so a later Select on another disabled group
// replaces the earlier one.
Engine::Ref<NavigationGroup>& LastSelectedWhileDisabled()
{
    static Engine::Ref<NavigationGroup> group;
    return group;
}

void Reset()
{
    LastSelectedWhileDisabled() = nullptr;
}

// Registers Reset under a name, so a process reset can empty the slot and no group from before it
// stays remembered.
const Engine::ProcessReset::Registration reset{"Korvane.NavigationGroup", &Reset};

// The reference is tested first, since a child may be gone. What counts is the NavigationChild
// component's own state; whether its control is interactable is not looked at.
bool IsUsable(const Engine::Ref<NavigationChild>& child)
{
    return child && child->IsActiveAndEnabled();
}

}  // namespace navigation_group

void NavigationGroup::Awake()
{
    Engine::Selectable::Awake();
    // The list is a described field and may arrive filled. It starts empty here and is built by
    // the AddChild calls the children make when they start.
    childs.clear();
}

void NavigationGroup::OnEnable()
{
    Engine::Selectable::OnEnable();
    Engine::Ref<NavigationGroup>& remembered = navigation_group::LastSelectedWhileDisabled();
    if (remembered.Get() == this) {
        // Emptied before Select, which writes the slot again if the group does not yet count as
        // active and enabled.
        remembered = nullptr;
        Select();
    }
}

void NavigationGroup::OnDestroy()
{
    for (auto* list : {&upSelectables, &downSelectables, &leftSelectables, &rightSelectables})
        list->clear();
    childs.clear();
    _lastSelectedChild = nullptr;
    Engine::Selectable::OnDestroy();
}

void NavigationGroup::AddChild(NavigationChild& child)
{
    // A child already listed is ignored, so adding it twice neither repeats nor moves it.
    const Engine::Ref<NavigationChild> entry(child);
    if (std::find(childs.begin(), childs.end(), entry) != childs.end())
        return;
    // A child marked as first goes to the very front, so of two marked children the one added
    // later leads.
    if (child.shouldBeFirstSelected)
        childs.insert(childs.begin(), entry);
    else
        childs.push_back(entry);
    if (!_selectedOnNoChild)
        return;
    // The pending hand-over is used up by the first child added after the group was selected
    // empty.
    _selectedOnNoChild = false;
    for (const Engine::Ref<NavigationChild>& candidate : childs) {
        if (navigation_group::IsUsable(candidate)) {
            StartDelaySelect(candidate->Selectable());
            break;
        }
    }
}

void NavigationGroup::RemoveChild(NavigationChild& child)
{
    const Engine::Ref<NavigationChild> entry(child);
    const auto found = std::find(childs.begin(), childs.end(), entry);
    if (found == childs.end())
        return;
    // Found out before the child leaves the list, by comparing the selected object with the owner
    // of the child's control. Without an event system or a control, the child counts as not
    // holding it.
    bool heldSelection = false;
    if (const Engine::Ref<Engine::EventSystem> system = Engine::EventSystem::Current(); system && child.Selectable())
        heldSelection = system->CurrentSelectedGameObject().Get() == &child.Selectable()->Owner();
    // The place is saved as a number because erasing makes the iterator invalid.
    const auto removedIndex = static_cast<std::ptrdiff_t>(found - childs.begin());
    childs.erase(found);
    if (!heldSelection)
        return;
    if (childs.empty()) {
        // Selecting the group itself leads to OnSelect with an empty list, which sets the flag
        // that lets the next added child take over.
        Select();
        return;
    }
    // Starts with the child that moved into the gap, or the new last one. Removing B from A, B, C
    // gives index 1, which is now C; removing C gives min(2, 1) = 1, which is B. From there the
    // search goes only towards the front.
    std::ptrdiff_t index = std::min(removedIndex, static_cast<std::ptrdiff_t>(childs.size()) - 1);
    for (; index >= 0; --index) {
        const Engine::Ref<NavigationChild>& candidate = childs[static_cast<std::size_t>(index)];
        if (navigation_group::IsUsable(candidate)) {
            StartDelaySelect(candidate->Selectable());
            return;
        }
    }
}

void NavigationGroup::SetLastSelectedChild(NavigationChild& child)
{
    // Only a listed child is remembered, so OnSelect does not return to one that never joined this
    // group.
    const Engine::Ref<NavigationChild> entry(child);
    if (std::find(childs.begin(), childs.end(), entry) != childs.end())
        _lastSelectedChild = entry;
}

void NavigationGroup::AddUpSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
{
    AddSelectable(upSelectables, selectable, prioritize);
}

void NavigationGroup::AddDownSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
{
    AddSelectable(downSelectables, selectable, prioritize);
}

void NavigationGroup::AddLeftSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
{
    AddSelectable(leftSelectables, selectable, prioritize);
}

void NavigationGroup::AddRightSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
{
    AddSelectable(rightSelectables, selectable, prioritize);
}

void NavigationGroup::AddSelectable(std::vector<Engine::Ref<Engine::Selectable>>& list,
                                    const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
{
    NavigationNeighbours::AddSelectable(list, selectable, prioritize);
}

void NavigationGroup::Clear()
{
    upSelectables.clear();
    downSelectables.clear();
    leftSelectables.clear();
    rightSelectables.clear();
}

Engine::Ref<Engine::Selectable> NavigationGroup::GetFirstSelectable(
    const std::vector<Engine::Ref<Engine::Selectable>>& list, const Engine::Ref<Engine::Selectable>& defaultExplicit)
{
    return NavigationNeighbours::GetFirstSelectable(list, defaultExplicit);
}

// The base search is an argument, so it runs on each call, even when the list supplies the
// neighbour. The other three directions work alike.
Engine::Ref<Engine::Selectable> NavigationGroup::FindSelectableOnLeft() const
{
    return NavigationNeighbours::Pick(leftSelectables, Engine::Selectable::FindSelectableOnLeft(),
                                      selectDisabledSelectable);
}

Engine::Ref<Engine::Selectable> NavigationGroup::FindSelectableOnRight() const
{
    return NavigationNeighbours::Pick(rightSelectables, Engine::Selectable::FindSelectableOnRight(),
                                      selectDisabledSelectable);
}

Engine::Ref<Engine::Selectable> NavigationGroup::FindSelectableOnUp() const
{
    return NavigationNeighbours::Pick(upSelectables, Engine::Selectable::FindSelectableOnUp(),
                                      selectDisabledSelectable);
}

Engine::Ref<Engine::Selectable> NavigationGroup::FindSelectableOnDown() const
{
    return NavigationNeighbours::Pick(downSelectables, Engine::Selectable::FindSelectableOnDown(),
                                      selectDisabledSelectable);
}

void NavigationGroup::Select()
{
    if (IsActiveAndEnabled())
        Engine::Selectable::Select();
    else
        navigation_group::LastSelectedWhileDisabled() = Engine::Ref<NavigationGroup>(*this);
}

void NavigationGroup::OnSelect(Engine::BaseEventData& eventData)
{
    // The base handling runs first, so the group is treated as selected before a child is chosen.
    // If no child is usable, the group keeps the selection.
    Engine::Selectable::OnSelect(eventData);
    if (childs.empty()) {
        _selectedOnNoChild = true;
        return;
    }
    _selectedOnNoChild = false;
    if (navigation_group::IsUsable(_lastSelectedChild)) {
        StartDelaySelect(_lastSelectedChild->Selectable());
        return;
    }
    for (const Engine::Ref<NavigationChild>& candidate : childs) {
        if (navigation_group::IsUsable(candidate)) {
            StartDelaySelect(candidate->Selectable());
            return;
        }
    }
}

void NavigationGroup::StartDelaySelect(const Engine::Ref<Engine::Selectable>& selectable)
{
    // AddChild and RemoveChild can get here while the group is inactive. The wait is then started
    // as a detached task instead of a routine of this component.
    if (IsActiveAndEnabled())
        StartRoutine(DelaySelect(selectable, 0.1f));
    else
        DelaySelect(selectable, 0.1f).Forget();
}

// The reference is taken by value, so the coroutine holds its own copy after the caller has
// returned. Frame times are subtracted until the delay is used up: 0.1 s with frames of 0.04 s
// goes to 0.06, 0.02 and -0.02, three waits. A delay of 0 or less selects at once. A new request
// does not cancel one already waiting.
Engine::Task<> NavigationGroup::DelaySelect(Engine::Ref<Engine::Selectable> selectable, float delay)
{
    while (delay > 0.0f) {
        delay -= Engine::Time::DeltaTime();
        co_await Engine::Wait::NextFrame();
    }
    // The control may have been destroyed while we waited.
    if (selectable)
        selectable->Select();
}

}  // namespace Korvane

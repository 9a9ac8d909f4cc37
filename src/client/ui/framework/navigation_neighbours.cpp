/*
 * Keeps ordered lists of candidate neighbours and picks the first usable one, with Pick adding a
 * last check on top of GetFirstSelectable.
 */
#include "client/ui/framework/navigation_neighbours.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/selectable.h"

namespace Korvane::NavigationNeighbours {

void AddSelectable(std::vector<Engine::Ref<Engine::Selectable>>& list,
                   const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
{
    // List order is priority order, so of two prioritized additions the later one is tried first.
    if (prioritize)
        list.insert(list.begin(), selectable);
    else
        list.push_back(selectable);
}

Engine::Ref<Engine::Selectable> GetFirstSelectable(const std::vector<Engine::Ref<Engine::Selectable>>& list,
                                                   const Engine::Ref<Engine::Selectable>& defaultExplicit)
{
    for (const Engine::Ref<Engine::Selectable>& entry : list)
        if (entry && entry->IsInteractable() && entry->Owner().ActiveInHierarchy())
            return entry;
    // The default is returned untested, so it may be empty or inactive.
    return defaultExplicit;
}

Engine::Ref<Engine::Selectable> Pick(const std::vector<Engine::Ref<Engine::Selectable>>& list,
                                     const Engine::Ref<Engine::Selectable>& fallback, bool selectDisabled)
{
    Engine::Ref<Engine::Selectable> candidate = GetFirstSelectable(list, fallback);
    // This also covers the fallback, whose interactable flag has not been looked at before.
    if (candidate && !candidate->Interactable() && !selectDisabled)
        return {};
    return candidate;
}

}  // namespace Korvane::NavigationNeighbours

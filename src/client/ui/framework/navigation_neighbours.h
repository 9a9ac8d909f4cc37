#pragma once

#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class Selectable;
}

namespace Korvane::NavigationNeighbours {

/// At the front when prioritize, else at the end.
void AddSelectable(std::vector<Engine::Ref<Engine::Selectable>>& list,
                   const Engine::Ref<Engine::Selectable>& selectable, bool prioritize);
/// The first entry that exists, is interactable (the wider test) and whose object is active; else defaultExplicit.
Engine::Ref<Engine::Selectable> GetFirstSelectable(const std::vector<Engine::Ref<Engine::Selectable>>& list,
                                                   const Engine::Ref<Engine::Selectable>& defaultExplicit);
/// The neighbour rule of navigable controls: the first usable entry of `list`, else `fallback`; a result whose own
/// interactable flag is off becomes none unless selectDisabled.
Engine::Ref<Engine::Selectable> Pick(const std::vector<Engine::Ref<Engine::Selectable>>& list,
                                     const Engine::Ref<Engine::Selectable>& fallback, bool selectDisabled);

}  // namespace Korvane::NavigationNeighbours

/*
 * Keeps the entry pool behind Generate, which calls BeginGenerate, then reuses or creates the
 * entry at each position, and finishes with EndGenerate. _uis and _uiTemplates run in parallel:
 * one index gives an entry and the template it came from. _childPrefabsCount shifts entries past
 * the authored children, so it is taken before the first entry is made.
 */
#include "client/ui/framework/ui_list.h"

#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

DESCRIBE(Korvane::UIList, Engine::Component,
         FIELDS(uiPrefab, uiContainer, doNotRemoveContainerChildren, reuseOnlySameTemplate),
         METHODS(HideAll, RemoveContainerChildren));

namespace Korvane {

void UIList::RemoveContainerChildren()
{
    // A later count would take the list's own entries for authored children.
    if (!_childPrefabsCount)
        _childPrefabsCount = uiContainer ? static_cast<int>(uiContainer->ChildCount()) : 0;
    if (doNotRemoveContainerChildren || !uiContainer)
        return;
    // Something else may have taken children away since they were counted: skip the positions that are gone.
    for (int i = 0; i < *_childPrefabsCount && static_cast<std::size_t>(i) < uiContainer->ChildCount(); ++i)
        uiContainer->GetChild(static_cast<std::size_t>(i)).Owner().SetActive(false);
}

void UIList::HideAll()
{
    RemoveContainerChildren();
    for (const Engine::Ref<Engine::SceneObject>& entry : _uis)
        if (entry)
            entry->SetActive(false);
}

void UIList::BeginGenerate()
{
    RemoveContainerChildren();
    _visibleUIs.clear();
}

bool UIList::HasPooledEntry(int index) const noexcept
{
    return index >= 0 && static_cast<std::size_t>(index) < _uis.size();
}

void UIList::DropPooledEntryOfOtherTemplate(int index, const Engine::Ref<Engine::SceneObject>& prefab)
{
    const auto at = static_cast<std::size_t>(index);
    if (at < _uiTemplates.size() && _uiTemplates[at] == prefab)
        return;
    // Everything from this position on goes, because new entries are only appended: with five
    // entries and a mismatch at 2, entries 2 to 4 are destroyed.
    for (std::size_t i = at; i < _uis.size(); ++i)
        if (_uis[i]) {
            _uis[i]->SetActive(false);
            Engine::Destroy(*_uis[i]);
        }
    _uis.resize(at);
    // A plain resize could lengthen a shorter template list with empty references.
    _uiTemplates.resize(std::min(_uiTemplates.size(), at));
}

Engine::Ref<Engine::SceneObject> UIList::ReusePooledEntry(int index)
{
    Engine::Ref<Engine::SceneObject> entry = _uis[static_cast<std::size_t>(index)];
    if (entry) {
        // With 2 authored children, entry 0 becomes sibling 2.
        entry->SetSiblingIndex(index + _childPrefabsCount.value_or(0));
        entry->SetActive(true);
    }
    _visibleUIs.push_back(entry);
    return entry;
}

Engine::Ref<Engine::SceneObject> UIList::CreateEntry(int index, const Engine::Ref<Engine::SceneObject>& prefab)
{
    if (!prefab || !uiContainer)
        return {};
    Engine::SceneObject& made = Engine::Instantiate(*prefab, *uiContainer, false);
    Engine::Transform& transform = made.GetTransform();
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::identity<glm::quat>());
    transform.SetLocalScale(glm::vec3(1.0f));
    made.SetSiblingIndex(index + _childPrefabsCount.value_or(0));
    Engine::Ref<Engine::SceneObject> entry(made);
    _uis.push_back(entry);
    // Brings the template list to one short of the entries, so the push puts the prefab at its
    // entry's index.
    _uiTemplates.resize(_uis.size() - 1);
    _uiTemplates.push_back(prefab);
    made.SetActive(true);
    _visibleUIs.push_back(entry);
    return entry;
}

void UIList::EndGenerate(int count)
{
    _listCount = count;
    // After five entries, a list of three leaves entries 3 and 4 inactive but still pooled.
    for (std::size_t i = static_cast<std::size_t>(count); i < _uis.size(); ++i)
        if (_uis[i])
            _uis[i]->SetActive(false);
}

void UIList::OnDestroy()
{
    onGenerateEntry = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    for (Engine::Ref<Engine::SceneObject>& entry : _visibleUIs)
        entry = nullptr;
    _visibleUIs.clear();
    for (Engine::Ref<Engine::SceneObject>& entry : _uis)
        entry = nullptr;
    _uis.clear();
    _uiTemplates.clear();
}

}  // namespace Korvane

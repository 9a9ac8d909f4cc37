#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"

#include <optional>

namespace Korvane {

/// What the crafting, formula and queue list panels share: their pooled list and single-selection manager on the
/// panel's own object, and one regeneration that keeps the selection by an entry's id.
namespace UICraftList {

/// Made on first use from the entry template's object and the container.
template <class TUI>
UIList& Cache(Engine::Ref<UIList>& cache, Engine::SceneObject& owner, const Engine::Ref<TUI>& prefab,
              const Engine::Ref<Engine::Transform>& container)
{
    if (!cache) {
        UIList& list = owner.AddComponent<UIList>();
        list.uiPrefab = prefab ? Engine::Ref<Engine::SceneObject>(prefab->Owner()) : nullptr;
        list.uiContainer = container;
        cache = Engine::Ref<UIList>(list);
    }
    return *cache;
}

/// Found or added on first use; every access puts it in `mode` (single selection unless told).
template <class TManager>
TManager& Cache(Engine::Ref<TManager>& cache, Engine::SceneObject& owner,
                UISelectionMode mode = UISelectionMode::SelectSingle)
{
    if (!cache) {
        cache = owner.GetComponent<TManager>();
        if (!cache)
            cache = Engine::Ref<TManager>(owner.AddComponent<TManager>());
    }
    cache->selectionMode = mode;
    return *cache;
}

/// Remembers the selected entry's id (`idOf(data)`), clears the manager, makes one entry per element (`setup`
/// fills it before it is shown and added), then selects the first entry (when asked) or the one with the
/// remembered id, the later match winning. When none is chosen the detail view is hidden, since the cleared
/// manager no longer knows the entry it showed.
template <class TUI, class TManager, class Range, class IdOf, class Setup>
void Regenerate(UIList& list, TManager& manager, const Range& data, bool selectFirstEntryByDefault,
                const Engine::Ref<UIBase>& dialog, IdOf&& idOf, Setup&& setup)
{
    using T = std::ranges::range_value_t<Range>;
    std::optional<decltype(idOf(std::declval<const T&>()))> remembered;
    if (const Engine::Ref<TUI>& selected = manager.SelectedUI())
        remembered = idOf(selected->Data());
    manager.Clear();
    Engine::Ref<TUI> chosen;
    list.Generate(data, [&](int index, const T& item, const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<TUI> ui = entry ? entry->GetComponent<TUI>() : Engine::Ref<TUI>();
        if (!ui)
            return;
        setup(index, item, *ui);
        ui->Show();
        manager.Add(ui);
        if ((index == 0 && selectFirstEntryByDefault) || (remembered && *remembered == idOf(item)))
            chosen = ui;
    });
    if (chosen) {
        manager.Select(Engine::Ref<Engine::Object>(chosen));
        return;
    }
    manager.DeselectSelectedUI();
    if (dialog && dialog->IsVisible())
        dialog->Hide();
}

/// Regenerate for the offer lists: an empty list also deselects, hides the detail view and every entry and shows
/// `listEmptyObject`, which is hidden otherwise.
template <class TUI, class TManager, class Range, class IdOf, class Setup>
void RegenerateOrShowEmpty(UIList& list, TManager& manager, const Range& data, bool selectFirstEntryByDefault,
                           const Engine::Ref<UIBase>& dialog, const Engine::Ref<Engine::SceneObject>& listEmptyObject,
                           IdOf&& idOf, Setup&& setup)
{
    if (listEmptyObject)
        listEmptyObject->SetActive(std::ranges::empty(data));
    if (std::ranges::empty(data)) {
        manager.DeselectSelectedUI();
        manager.Clear();
        if (dialog)
            dialog->Hide();
        list.HideAll();
        return;
    }
    Regenerate<TUI>(list, manager, data, selectFirstEntryByDefault, dialog, std::forward<IdOf>(idOf),
                    std::forward<Setup>(setup));
}

}  // namespace UICraftList

}  // namespace Korvane

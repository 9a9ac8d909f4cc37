#pragma once

#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"

#include <cstdint>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class UIList;

/// The screen on which the player picks the frame, icon or title shown beside the name. Each enabling asks the
/// server which ones are unlocked, lists every registered one (unlocked first, the rest marked locked), highlights
/// the one in use and shows the highlighted one in the preview entries. A set request (on highlight, or from a
/// confirm control) makes the server's answer the one in use and the client's user handle takes it. Filling the
/// list highlights nothing that is sent: only the final highlight sends. Defined for the three kinds below only.
template <class T, class TUI, class TManager>
class UIPlayerCosmeticEditing : public UIBase {
public:
    using CosmeticEditingBase = UIPlayerCosmeticEditing<T, TUI, TManager>;

    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<TUI> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    /// Preview entries of the highlighted one (the content names them after the kind).
    std::vector<Engine::Ref<TUI>> selectedEntries;
    std::vector<Engine::Ref<Engine::SceneObject>> selectedSignObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notSelectedSignObjects;
    bool updateSelectedOnSelect = false;

    Engine::Ref<UIList> CacheList();
    /// Every read puts it in Toggle mode.
    Engine::Ref<TManager> CacheSelectionManager();
    /// The id in use as far as the screen knows it (0: none).
    std::int32_t SelectedDataId() const { return _selectedDataId; }
    const std::vector<std::int32_t>& AvailableIds() const { return _availableIds; }

    void LoadAvailable();
    /// Rebuilds the list and highlights the entry of the id in use (the first unlocked one for 0).
    void UpdateData(std::int32_t selectedDataId);
    /// Rebuilds the list keeping the highlight; the id in use stays.
    void UpdateData();
    void UpdateSelectedEntries();
    /// Sends the highlighted one; nothing without a highlight.
    void UpdateSelected();

protected:
    UIPlayerCosmeticEditing() = default;

    void OnEnable() override;
    void OnDestroy() override;
    virtual void OnSelect(Engine::Ref<TUI> ui);

private:
    void Fill(std::int32_t selectedDataId, std::int32_t highlightDataId);

    std::vector<std::int32_t> _availableIds;
    std::vector<Engine::Ref<T>> _list;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<TManager> _cacheSelectionManager;
    std::int32_t _selectedDataId = 0;
    bool _filling = false;
};

class UIPlayerFrameEditing final
    : public UIPlayerCosmeticEditing<PlayerFrame, UIPlayerFrame, UIPlayerFrameSelectionManager> {};
class UIPlayerIconEditing final
    : public UIPlayerCosmeticEditing<PlayerIcon, UIPlayerIcon, UIPlayerIconSelectionManager> {};
class UIPlayerTitleEditing final
    : public UIPlayerCosmeticEditing<PlayerTitle, UIPlayerTitle, UIPlayerTitleSelectionManager> {};

}  // namespace Korvane

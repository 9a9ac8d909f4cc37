#pragma once

#include "client/ui/character/ui_unlockable_content.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/ref.h"

#include <functional>
#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {

class UIList;

class UIUnlockableContentSelectionManager : public UISelectionManager<UIUnlockableContentData, UIUnlockableContent> {};

namespace UIUnlockableContentsUtils {
using GetFilteredListDelegate = std::function<std::vector<UIUnlockableContentData>(
    const std::vector<UIUnlockableContentData>&, const std::vector<UnlockableContentType>&)>;
/// The entries whose content type is in the filter, in order; an empty filter keeps every entry.
std::vector<UIUnlockableContentData> GetFilteredList(const std::vector<UIUnlockableContentData>& list,
                                                     const std::vector<UnlockableContentType>& filter);
}  // namespace UIUnlockableContentsUtils

/// A list of unlockable contents, filtered by kind, with the selected one in uiDialog. A rebuild keeps the selection
/// on the content of the same id; when it is gone, nothing stays selected and the dialog is hidden. In multiple
/// selection mode selecting opens no dialog; a change of selection mode deselects everything.
class UIUnlockableContents : public UIBase {
public:
    std::vector<UnlockableContentType> filterUnlockableContentTypes;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIUnlockableContent> uiDialog;
    Engine::Ref<UIUnlockableContent> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    /// Told of each entry's data as the entry is generated.
    std::function<void(const UIUnlockableContentData&)> onGenerateEntry;
    /// Replaces the kind filter when set.
    UIUnlockableContentsUtils::GetFilteredListDelegate overrideGetFilteredListFunction;

    const std::vector<UIUnlockableContentData>& LoadedList() const { return _loadedList; }
    Engine::Ref<UIUnlockableContentSelectionManager> CacheSelectionManager();

    /// Each content with its requirement as the game instance knows it.
    void UpdateData(const std::vector<UnlockableContent>& unlockables);
    void UpdateData(const std::vector<UIUnlockableContentData>& unlockables);
    virtual void GenerateList();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UIUnlockableContent> ui);
    virtual void OnDeselect(Engine::Ref<UIUnlockableContent> ui);

private:
    Engine::Ref<UIList> CacheList();
    void HideDialogQuietly();
    bool OpensDialog();

    std::vector<UIUnlockableContentData> _loadedList;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIUnlockableContentSelectionManager> _cacheSelectionManager;
    UISelectionMode _dirtySelectionMode = UISelectionMode::SelectSingle;
};

}  // namespace Korvane

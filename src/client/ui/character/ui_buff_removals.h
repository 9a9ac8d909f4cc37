#pragma once

#include "client/ui/character/ui_game_data_elements.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "client/ui/framework/ui_selection_manager_show_on_select.h"
#include "game/data/buff_removal.h"
#include "game/data/game_data_helpers.h"
#include "game/instance/ui_locale_key_setting.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Korvane {

class TextWrapper;
class UIList;

/// One removal and its total chance at the removing buff's level (1 = 100 %).
struct UIBuffRemovalData {
    BuffRemoval removal;
    float amount = 0.0f;

    UIBuffRemovalData() = default;
    UIBuffRemovalData(BuffRemoval removal, float amount);
};

/// One buff that a buff may remove: its source's block and the chance per level of the removed buff.
class UIBuffRemoval : public UISelectionEntry<UIBuffRemovalData> {
public:
    UILocaleKeySetting formatKeyEntry{UIFormatKeys::UI_FORMAT_BUFF_REMOVAL_ENTRY};
    UILocaleKeySetting formatKeyEntriesOnly{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyTitleWithEntries{UIFormatKeys::UI_FORMAT_BUFF_REMOVAL_ENTRIES};
    UILocaleKeySetting formatKeyTitleWithoutEntries{UIFormatKeys::UI_FORMAT_BUFF_REMOVAL_NO_ENTRIES};
    std::string entriesSeparator = ", ";
    UIGameDataElements uiGameDataElements;
    Engine::Ref<TextWrapper> uiTextEntriesOnly;
    Engine::Ref<TextWrapper> uiTextTitleWithEntries;
    Engine::Ref<TextWrapper> uiTextTitleWithoutEntries;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

class UIBuffRemovalSelectionManager : public UISelectionManager<UIBuffRemovalData, UIBuffRemoval> {};

/// Every removal of a buff: one entry each (the first selected and shown in uiDialog after every refresh) and one
/// combined line each, "+" before each line when isBonus. Without a template or container the entries are left
/// alone; the combined text is built all the same.
class UIBuffRemovals : public UIBase {
public:
    UILocaleKeySetting formatKeyEntry{UIFormatKeys::UI_FORMAT_BUFF_REMOVAL_ENTRY};
    UILocaleKeySetting formatKeyEntries{UIFormatKeys::UI_FORMAT_BUFF_REMOVAL_ENTRIES};
    std::string entriesSeparator = ", ";
    Engine::Ref<UIBuffRemoval> uiDialog;
    Engine::Ref<UIBuffRemoval> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<TextWrapper> uiTextAllEntries;
    bool isBonus = false;

    virtual void UpdateData(const BuffRemovalMap& amounts);
    /// Found on or added to this object; single selection.
    Engine::Ref<UIBuffRemovalSelectionManager> CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIBuffRemovalSelectionManager> _cacheSelectionManager;
    UISelectionManagerShowOnSelectEventManager<UIBuffRemovalData, UIBuffRemoval> _listEventSetupManager;
};

}  // namespace Korvane

/*
 * Declares a panel that lists quests, the filter it applies and the selection manager that links
 * its entries to the detail view. The filter is a free function that gets its settings as
 * arguments, so it can be used on a vector of records without a panel. The panel keeps those
 * settings as fields: a setter stores a changed value and rebuilds at once, while a direct write
 * shows only at the next UpdateData.
 */
#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/items/ui_character_quest.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/net/network_types.h"
#include "game/character/character_quest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class UIList;

class CharacterQuestEvent : public Engine::AuthoredEvent<CharacterQuest> {};
class UICharacterQuestEvent : public Engine::AuthoredEvent<Engine::Ref<UICharacterQuest>> {};
// Ties the record, its view and the two event types together. The panel's handlers take the view,
// from which they read the record and its index.
class UICharacterQuestSelectionManager
    : public UISelectionManager<CharacterQuest, UICharacterQuest, CharacterQuestEvent, UICharacterQuestEvent> {};

namespace UICharacterQuestsUtils {
/// The records whose quest is known, in list order, that pass the category, tracking and completion filters.
/// Trims and lower-cases `filterCategories` in place.
std::vector<CharacterQuest> GetFilteredList(const std::vector<CharacterQuest>& list, bool showOnlyTrackingQuests,
                                            bool showAllWhenNoTrackedQuests, bool hideCompleteQuest,
                                            std::vector<std::string>& filterCategories);
}  // namespace UICharacterQuestsUtils

/// The playing character's quests as a list with a detail view; it follows the quest list while enabled.
class UICharacterQuests : public UIBase {
public:
    // Empty means no category filter. A refresh rewrites the texts trimmed and in lower case, so
    // reading them back can differ from what was assigned.
    std::vector<std::string> filterCategories;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UICharacterQuest> uiDialog;
    Engine::Ref<UICharacterQuest> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    bool hideCompleteQuest = false;
    bool showOnlyTrackingQuests = false;
    // Has an effect only while showOnlyTrackingQuests is set.
    bool showAllWhenNoTrackedQuests = false;

    bool HideCompleteQuest() const noexcept { return hideCompleteQuest; }
    void SetHideCompleteQuest(bool value);
    bool ShowOnlyTrackingQuests() const noexcept { return showOnlyTrackingQuests; }
    void SetShowOnlyTrackingQuests(bool value);
    bool ShowAllWhenNoTrackedQuests() const noexcept { return showAllWhenNoTrackedQuests; }
    void SetShowAllWhenNoTrackedQuests(bool value);

    void UpdateData();
    virtual void OnSelect(const Engine::Ref<UICharacterQuest>& entry);
    virtual void OnDeselect(const Engine::Ref<UICharacterQuest>& entry);
    // Both Cache methods may add a component to the panel's object on first use, so calling them
    // is more than a plain read.
    Engine::Ref<UIList> CacheList();
    Engine::Ref<UICharacterQuestSelectionManager> CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnQuestsOperation(Engine::ListOperation operation, std::int32_t index);

    Engine::Ref<UIList> _list;
    Engine::Ref<UICharacterQuestSelectionManager> _selectionManager;
    // The entity listened to between OnEnable and OnDisable; null outside that span, or when no
    // entity was playing on enabling.
    Engine::Ref<BasePlayerCharacterEntity> _boundEntity;
};

}  // namespace Korvane

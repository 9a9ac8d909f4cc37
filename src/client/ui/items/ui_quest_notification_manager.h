#pragma once

#include "engine/base/ref.h"
#include "engine/net/network_types.h"
#include "engine/scene/component.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class BasePlayerCharacterEntity;
class TextWrapper;
class UIGameMessageHandler;
struct CharacterQuest;

struct QuestTaskRecord {
    std::int32_t progress = 0;
    bool isComplete = false;
};

struct QuestRecord {
    std::int32_t dataId = 0;
    bool isComplete = false;
    std::vector<QuestTaskRecord> tasks;
};

/// Short notices of the playing character's quests: accepted, a task advanced or done, completed. It keeps a
/// snapshot of every quest's progress, one record per entry of the quest list, and compares each change of the
/// quest list or the inventory with it. A snapshot that no longer matches the list is rebuilt silently.
class UIQuestNotificationManager : public Engine::Component {
public:
    UILocaleKeySetting formatKeyQuestAccept{UIFormatKeys::UI_FORMAT_QUEST_TITLE_ON_GOING};
    UILocaleKeySetting formatKeyQuestTaskUpdateKillMonster{UIFormatKeys::UI_FORMAT_QUEST_TASK_KILL_MONSTER};
    UILocaleKeySetting formatKeyQuestTaskUpdateKillMonsterComplete{
        UIFormatKeys::UI_FORMAT_QUEST_TASK_KILL_MONSTER_COMPLETE};
    UILocaleKeySetting formatKeyQuestTaskUpdateCollectItem{UIFormatKeys::UI_FORMAT_QUEST_TASK_COLLECT_ITEM};
    UILocaleKeySetting formatKeyQuestTaskUpdateCollectItemComplete{
        UIFormatKeys::UI_FORMAT_QUEST_TASK_COLLECT_ITEM_COMPLETE};
    UILocaleKeySetting formatKeyQuestTaskUpdateTalkToNpc{UIFormatKeys::UI_FORMAT_QUEST_TASK_TALK_TO_NPC};
    UILocaleKeySetting formatKeyQuestTaskUpdateTalkToNpcComplete{
        UIFormatKeys::UI_FORMAT_QUEST_TASK_TALK_TO_NPC_COMPLETE};
    UILocaleKeySetting formatKeyQuestComplete{UIFormatKeys::UI_FORMAT_QUEST_TITLE_COMPLETE};
    Engine::Ref<TextWrapper> questAcceptMessagePrefab;
    Engine::Ref<TextWrapper> questTaskUpdateMessagePrefab;
    Engine::Ref<TextWrapper> questCompleteMessagePrefab;
    Engine::Ref<UIGameMessageHandler> messageHandler;
    float delayBeforeShowingMessages = 1.0f;
    std::vector<QuestRecord> comparingQuests;
    float awakenTime = 0.0f;

    /// Takes the snapshot and follows the playing character's quests and inventory; runs at every enabling.
    void Setup();
    void Desetup();
    QuestRecord MakeRecord(const CharacterQuest& record) const;
    void MakeComparingQuests();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnQuestsOperation(Engine::ListOperation operation, std::int32_t index);
    void OnNonEquipItemsOperation(Engine::ListOperation operation, std::int32_t index);
    void Notify(const Engine::Ref<TextWrapper>& prefab, const std::string& text);
    /// Whether the snapshot record at `index` is the record's, with as many tasks as its quest has.
    bool Matches(std::int32_t index, const CharacterQuest& record) const;

    Engine::Ref<BasePlayerCharacterEntity> _boundEntity;
};

}  // namespace Korvane

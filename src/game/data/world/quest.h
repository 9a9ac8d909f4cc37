#pragma once

#include "engine/assets/data_asset.h"
#include "game/data/amounts.h"
#include "game/data/base_game_data.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/item_drop.h"
#include "game/instance/language.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvane {

class IPlayerCharacterData;
class PlayerCharacter;
class Faction;
class Quest;
class BaseNpcDialog;

enum class QuestTaskType : std::uint8_t { KillMonster = 0, CollectItem = 1, TalkToNpc = 2, Custom = 254 };
enum class QuestRepeatType : std::uint8_t { None = 0, AnyTime = 1, Daily = 2, Weekly = 3 };

/// A task of the game's own kind: it describes and measures itself. Authored, not registered.
class BaseCustomQuestTask : public Engine::DataAsset {
public:
    virtual std::string GetTaskDescription(const IPlayerCharacterData& character, std::int32_t progress) = 0;
    /// The current progress; the outs give the target's title, the target count and whether the task is done.
    virtual std::int32_t GetTaskProgress(const IPlayerCharacterData& character, const Quest& quest,
                                         std::int32_t taskIndex, std::string& targetTitle, std::int32_t& targetProgress,
                                         bool& isComplete) = 0;
};

struct QuestTask {
    QuestTaskType taskType = QuestTaskType::KillMonster;
    MonsterCharacterAmount monsterCharacterAmount;
    ItemAmount itemAmount;  ///< Counted outside equipment.
    bool doNotDecreaseItemsOnQuestComplete = false;
    std::int32_t npcEntityId = 0;
    std::string npcEntityTitle;
    std::vector<LanguageData> npcEntityTitles;
    Engine::Ref<BaseNpcDialog> talkToNpcDialog;
    bool completeAfterTalked = false;
    Engine::Ref<BaseCustomQuestTask> customQuestTask;
    bool useCustomDescription = false;
    std::string defaultDescription;
    std::vector<LanguageData> languageSpecificDescriptions;
    bool useCustomCompletedDescription = false;
    std::string defaultCompletedDescription;
    std::vector<LanguageData> languageSpecificCompletedDescriptions;

    std::string CustomDescription() const;
    std::string CustomCompletedDescription() const;
    std::string NpcEntityTitle() const;
};

struct QuestTasks {
    std::vector<QuestTask> tasks;
};

/// Who may receive a quest; empty references allow anyone.
struct QuestRequirement {
    Engine::Ref<PlayerCharacter> character;
    Engine::Ref<Faction> faction;
    std::int32_t level = 0;
    std::vector<Engine::Ref<Quest>> completedQuests;
};

/// A quest an NPC gives: its requirement, alternative task sets (one is drawn when it is given), repetition and
/// abandoning, and what completing it gives. Progress lives in the character's quest record.
class Quest : public BaseGameData {
public:
    QuestRequirement requirement;
    std::vector<QuestTask> tasks;  ///< Older single task list; validation moves it into `randomTasks`.
    std::vector<QuestTasks> randomTasks;
    std::vector<Engine::Ref<Quest>> abandonQuests;
    bool resetAttributes = false;
    bool resetSkills = false;
    Engine::Ref<PlayerCharacter> changeCharacterClass;
    Engine::Ref<Faction> changeCharacterFaction;
    std::int32_t rewardExp = 0;
    std::int32_t rewardSoftCurrency = 0;
    std::int32_t rewardStatPoints = 0;
    std::int32_t rewardSkillPoints = 0;
    std::vector<CurrencyAmount> rewardCurrencies;
    std::vector<ItemAmount> rewardItems;
    std::vector<ItemAmount> selectableRewardItems;
    std::vector<ItemRandomByWeight> randomRewardItems;
    QuestRepeatType repeatType = QuestRepeatType::None;
    bool canAbandon = true;
    std::vector<Engine::Ref<Quest>> nextAssignQuests;
    bool autoTrackQuest = false;

    static const std::vector<QuestTask> EmptyTasks;

    Quest();
    ~Quest() override;

    /// The task set at the index (0 for an index out of range); empty without task sets.
    const std::vector<QuestTask>& GetTasks(std::int32_t randomTasksIndex) const;
    /// Monsters of every kill task with an amount above 0; built once.
    const std::set<std::int32_t>& CacheKillMonsterIds();
    const CurrencyMap& CacheRewardCurrencies();

    /// Repeat rules on a completed record (local calendar days; weeks start on Sunday), level, class, faction and
    /// the quests to complete first. A record in progress does not stop it.
    bool CanReceiveQuest(const IPlayerCharacterData& character) const;
    bool CanReceiveQuest(const IPlayerCharacterData& character, std::int64_t nowUnixSeconds) const;
    /// The first talk task to that NPC entity id of the character's unfinished record of this quest, done or not.
    bool HaveToTalkToNpc(const IPlayerCharacterData& character, std::int32_t npcEntityId, std::int32_t randomTasksIndex,
                         std::int32_t& taskIndex, Engine::Ref<BaseNpcDialog>& dialog, bool& completeAfterTalked) const;

    bool Validate() override;
    void PrepareRelatesData() override;

private:
    std::optional<std::set<std::int32_t>> _cacheKillMonsterIds;
    std::optional<CurrencyMap> _cacheRewardCurrencies;
};

}  // namespace Korvane

/*
 * Implements the log listener and the scripted conversation partner that the world data tests use.
 * The listener copies warnings into a list under a lock until its destructor unregisters it. The
 * fake user answers dialog queries from plain fields and writes each larger request to its call
 * log as a line of text. Accepting a quest also updates the character's records, while abandoning
 * and completing leave them alone.
 */
#include "world_fixtures.h"

#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/data/world/quest.h"

namespace Korvane::Testing {

// The listener holds this, so the object has to stay at its address until the destructor has run.
WarningCapture::WarningCapture()
    : _id(Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
          if (level != Engine::LogLevel::Warning)
              return;
          // Guards the list against a message arriving on another thread while Lines() copies it.
          std::lock_guard lock(_mutex);
          // Makes a string of its own, since the view need not outlive the call.
          _lines.emplace_back(text);
      }))
{}

// Runs before the members are destroyed, so the listener is gone before the list and mutex it
// uses.
WarningCapture::~WarningCapture()
{
    Engine::Log::RemoveListener(_id);
}

// Returns a copy, so the caller can compare it while more warnings arrive.
std::vector<std::string> WarningCapture::Lines()
{
    std::lock_guard lock(_mutex);
    return _lines;
}

// An id not yet held starts at 0, and repeated entries for one item add up. Each entry must name
// an item, as its data id is the key.
void FakeDialogUser::IncreaseItems(std::span<const ItemAmount> list)
{
    for (const ItemAmount& entry : list)
        items[entry.item->DataId()] += entry.amount;
}

// Stops at the first shortage. The message is set on both paths, so NONE replaces whatever the
// caller had in it. Holding 3 where 3 are required is enough.
bool FakeDialogUser::HasEnoughNonEquipItemAmounts(const ItemAmountMap& required, UITextKeys& gameMessage) const
{
    for (const auto& [item, amount] : required) {
        const auto found = items.find(item->DataId());
        if (found == items.end() || found->second < amount) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
            return false;
        }
    }
    gameMessage = UITextKeys::NONE;
    return true;
}

// Subtracts without a check of its own, so the matching HasEnough call has to come first. An item
// used up stays in the map with 0.
void FakeDialogUser::DecreaseItems(const ItemAmountMap& list)
{
    for (const auto& [item, amount] : list)
        items[item->DataId()] -= amount;
}

bool FakeDialogUser::HasEnoughCurrencyAmounts(const CurrencyMap& required, UITextKeys& gameMessage) const
{
    for (const auto& [currency, amount] : required) {
        const auto found = currencies.find(currency->DataId());
        if (found == currencies.end() || found->second < amount) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
            return false;
        }
    }
    gameMessage = UITextKeys::NONE;
    return true;
}

void FakeDialogUser::DecreaseCurrencies(const CurrencyMap& list)
{
    for (const auto& [currency, amount] : list)
        currencies[currency->DataId()] -= amount;
}

// Drops an existing record of this quest and appends a fresh one. Accepting again thus restarts
// the quest, and there is one record for it.
void FakeDialogUser::AcceptQuest(std::int32_t questDataId)
{
    calls.push_back("accept " + std::to_string(questDataId));
    std::vector<CharacterQuest> quests;
    for (int i = 0; i < character.Quests().Count(); ++i) {
        if (character.Quests().Get(i).dataId != questDataId)
            quests.push_back(character.Quests().Get(i));
    }
    quests.push_back(CharacterQuest::Create(questDataId));
    character.SetQuests(quests);
}

// Logs the request only. The quest record stays on the character.
void FakeDialogUser::AbandonQuest(std::int32_t questDataId)
{
    calls.push_back("abandon " + std::to_string(questDataId));
}

// Answers with the result the test has set. The reward index is promoted to int, so the log shows
// a number and not a character.
bool FakeDialogUser::CompleteQuest(std::int32_t questDataId, std::uint8_t selectedRewardIndex)
{
    calls.push_back("complete " + std::to_string(questDataId) + " " + std::to_string(selectedRewardIndex));
    return completeQuestResult;
}

// Leaves currentDialog as it is. A missing dialog is logged as "none".
void FakeDialogUser::SetServerDialogAfterSelectRewardItem(Engine::Ref<Engine::Object>,
                                                          Engine::Ref<BaseNpcDialog> dialog)
{
    calls.push_back("after reward " + (dialog ? dialog->Name() : std::string("none")));
}

void FakeDialogUser::SetCompletingQuest(Engine::Ref<Quest> quest)
{
    calls.push_back("completing " + (quest ? quest->Id() : std::string("none")));
}

void FakeDialogUser::CallOwnerShowQuestRewardItemSelection(std::int32_t questDataId)
{
    calls.push_back("choose reward " + std::to_string(questDataId));
}

// The line holds the portal type's number and then the map name. Position and rotation are not
// recorded.
void FakeDialogUser::WarpCharacter(WarpPortalType portalType, const std::string& mapName, const glm::vec3&, bool,
                                   const glm::vec3&)
{
    calls.push_back("warp " + std::to_string(static_cast<int>(portalType)) + " " + mapName);
}

// A guild storage needs hasGuild, and on failure storageId is left untouched. In all other cases
// the owner is the character's own id, for a guild storage too.
bool FakeDialogUser::TryGetStorageId(StorageType storageType, StorageId& storageId) const
{
    if (storageType == StorageType::Guild && !hasGuild)
        return false;
    storageId.storageType = storageType;
    storageId.storageOwnerId = character.Id();
    return true;
}

void FakeDialogUser::OpenStorage(Engine::Ref<Engine::Object>, const StorageId& storageId)
{
    calls.push_back("storage " + std::to_string(static_cast<int>(storageId.storageType)));
}

}  // namespace Korvane::Testing

#pragma once

#include "engine/base/ref.h"
#include "game/data/game_data_helpers.h"
#include "game/data/settings/warp_portal_database.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>

namespace Engine {
class Object;
}

namespace Korvane {

class IPlayerCharacterData;
class BaseNpcDialog;
class Quest;
struct CharacterQuest;
struct ItemAmount;
struct StorageId;
enum class StorageType : std::uint8_t;
enum class UITextKeys : std::uint16_t;

/// A player character as NPC conversations see it: its records, the inventory and currency rules over them, its
/// quest operations, and the conversation state that its NPC action component keeps (the current NPC and
/// dialog). The player character entity implements it, on the server and on the owning client; a dialog keeps
/// none, so a reference is for the length of one call. NPC entities travel as opaque handles.
class INpcDialogUser {
public:
    virtual ~INpcDialogUser() = default;

    virtual IPlayerCharacterData& Character() = 0;
    virtual const IPlayerCharacterData& Character() const = 0;
    /// A networked player character entity: only such a user receives refusal messages.
    virtual bool IsPlayerCharacterEntity() const = 0;
    /// Sends a text key to the user's own connection.
    virtual void SendGameMessage(UITextKeys message) = 0;

    /// The soft currency that pays, the user's or the character's by the game's store mode.
    virtual std::int64_t SoftCurrency() const = 0;
    /// Adds (negative: takes) soft currency, held to the 64-bit range.
    virtual void ChangeSoftCurrency(std::int64_t amount) = 0;
    virtual bool IncreasingItemsWillOverwhelming(std::span<const ItemAmount> items) const = 0;
    virtual void IncreaseItems(std::span<const ItemAmount> items) = 0;
    /// Over the items not equipped, multiplier 1; a shortfall names UI_ERROR_NOT_ENOUGH_ITEMS.
    virtual bool HasEnoughNonEquipItemAmounts(const ItemAmountMap& required, UITextKeys& gameMessage) const = 0;
    virtual void DecreaseItems(const ItemAmountMap& items) = 0;
    /// Multiplier 1; a shortfall names UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS.
    virtual bool HasEnoughCurrencyAmounts(const CurrencyMap& required, UITextKeys& gameMessage) const = 0;
    virtual void DecreaseCurrencies(const CurrencyMap& currencies) = 0;

    /// Every task of the record's task set is done.
    virtual bool IsAllQuestTasksDone(const CharacterQuest& record) const = 0;
    /// All tasks done, and every talk task that completes after talking targets the NPC this user targets.
    virtual bool IsAllQuestTasksDoneAndIsCompletingTarget(const CharacterQuest& record) const = 0;
    virtual void AcceptQuest(std::int32_t questDataId) = 0;
    virtual void AbandonQuest(std::int32_t questDataId) = 0;
    /// True when the quest was completed.
    virtual bool CompleteQuest(std::int32_t questDataId, std::uint8_t selectedRewardIndex) = 0;

    // The conversation state, server side.
    virtual Engine::Ref<Engine::Object> CurrentNpc() const = 0;
    virtual Engine::Ref<BaseNpcDialog> CurrentDialog() const = 0;
    /// The current dialog, the dialog after the reward choice and the completing quest become none.
    virtual void ClearNpcDialogData() = 0;
    /// Makes the NPC and the dialog (or none) current, without any check.
    virtual void SetCurrentNpcAndDialog(Engine::Ref<Engine::Object> npc, Engine::Ref<BaseNpcDialog> dialog) = 0;
    virtual void SetServerDialogAfterSelectRewardItem(Engine::Ref<Engine::Object> npc,
                                                      Engine::Ref<BaseNpcDialog> dialog) = 0;
    virtual void SetCompletingQuest(Engine::Ref<Quest> quest) = 0;
    virtual void CallOwnerShowQuestRewardItemSelection(std::int32_t questDataId) = 0;
    virtual void CallOwnerShowNpcRefineItem() = 0;
    virtual void CallOwnerShowNpcDismantleItem() = 0;
    virtual void CallOwnerShowNpcRepairItem() = 0;

    virtual void WarpCharacter(WarpPortalType portalType, const std::string& mapName, const glm::vec3& position,
                               bool overrideRotation, const glm::vec3& rotation) = 0;
    /// False when the user has no such storage (a guild storage without a guild).
    virtual bool TryGetStorageId(StorageType storageType, StorageId& storageId) const = 0;
    /// Opens the storage to the user's connection, bound to the NPC entity.
    virtual void OpenStorage(Engine::Ref<Engine::Object> npc, const StorageId& storageId) = 0;
};

}  // namespace Korvane

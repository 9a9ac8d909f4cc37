/*
 * Gives NPC dialogs what they need from the player: messages, currency, items, quests, warping and
 * storage. Most methods look up the player entity that owns the component and pass the call on to
 * the shared character helpers, so the state lives in the character and not here. The component
 * itself keeps the NPC being talked to, which the quest check for a completing target reads.
 * Checks and changes are separate calls: the methods that take or give do not test first, so a
 * dialog has to ask before it acts.
 */
#include "game/entities/npc/player_character_npc_action_component.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_quest.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/storage_ids.h"
#include "game/data/world/quest.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/server_storage_handlers_extensions.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"

#include <stdexcept>

namespace Korvane {

namespace NpcActionDialogUser {
// Turns a missing player into an exception instead of a null dereference. Methods that use the
// character data or the quests go through here, whereas WarpCharacter and OpenStorage test for the
// player themselves and quietly do nothing.
BasePlayerCharacterEntity& Checked(const Engine::Ref<BasePlayerCharacterEntity>& entity)
{
    if (!entity)
        throw std::logic_error("the NPC action component has no player character entity");
    return *entity;
}
}  // namespace NpcActionDialogUser

IPlayerCharacterData& PlayerCharacterNpcActionComponent::Character()
{
    return NpcActionDialogUser::Checked(Entity());
}

const IPlayerCharacterData& PlayerCharacterNpcActionComponent::Character() const
{
    // The cast is needed to call Entity() from a const method; the character goes out as const, so
    // callers of this overload cannot change it.
    return NpcActionDialogUser::Checked(const_cast<PlayerCharacterNpcActionComponent*>(this)->Entity());
}

// Sends to the connection of this component's owner. If no message handlers are installed, the
// message is dropped.
void PlayerCharacterNpcActionComponent::SendGameMessage(UITextKeys message)
{
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->SendGameMessage(ConnectionId(), message);
}

int64_t PlayerCharacterNpcActionComponent::SoftCurrency() const
{
    return PlayerCharacterDataExtensions::GetCharacterSoftCurrency(Character());
}

// The amount is passed on unchecked and is not compared with SoftCurrency() here, so a caller that
// charges a price compares first.
void PlayerCharacterNpcActionComponent::ChangeSoftCurrency(int64_t amount)
{
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(Character(), amount);
}

// To be asked before IncreaseItems, which adds the items without testing for room.
bool PlayerCharacterNpcActionComponent::IncreasingItemsWillOverwhelming(std::span<const ItemAmount> items) const
{
    return CharacterDataExtensions::IncreasingItemsWillOverwhelming(Character(), items);
}

void PlayerCharacterNpcActionComponent::IncreaseItems(std::span<const ItemAmount> items)
{
    CharacterDataExtensions::IncreaseItems(Character(), items);
    // Runs after the change, here and in DecreaseItems, so that it works on the final contents of
    // the item list.
    CharacterDataExtensions::FillEmptySlots(Character());
}

bool PlayerCharacterNpcActionComponent::HasEnoughNonEquipItemAmounts(const ItemAmountMap& required,
                                                                     UITextKeys& gameMessage) const
{
    // The helper also reports the amounts the character holds. They are not part of this
    // interface, so the map is dropped and the caller gets only the result and gameMessage.
    ItemAmountMap current;
    return CharacterDataExtensions::HasEnoughNonEquipItemAmounts(&Character(), required, gameMessage, current);
}

void PlayerCharacterNpcActionComponent::DecreaseItems(const ItemAmountMap& items)
{
    CharacterDataExtensions::DecreaseItems(Character(), items);
    CharacterDataExtensions::FillEmptySlots(Character());
}

bool PlayerCharacterNpcActionComponent::HasEnoughCurrencyAmounts(const CurrencyMap& required,
                                                                 UITextKeys& gameMessage) const
{
    CurrencyMap current;
    return PlayerCharacterDataExtensions::HasEnoughCurrencyAmounts(Character(), required, gameMessage, current);
}

// Takes the amounts without testing them; HasEnoughCurrencyAmounts is the check that belongs
// before it.
void PlayerCharacterNpcActionComponent::DecreaseCurrencies(const CurrencyMap& currencies)
{
    PlayerCharacterDataExtensions::DecreaseCurrencies(Character(), currencies);
}

bool PlayerCharacterNpcActionComponent::IsAllQuestTasksDone(const CharacterQuest& record) const
{
    // Demanded by the call but not passed on: the caller learns whether the tasks are done, not
    // whether one of them completes after a talk.
    bool hasCompleteAfterTalkedTask = false;
    return record.IsAllTasksDone(&Character(), hasCompleteAfterTalkedTask);
}

// The answer depends on the NPC set last by SetCurrentNpcAndDialog, so the same quest record can
// give another result at another NPC.
bool PlayerCharacterNpcActionComponent::IsAllQuestTasksDoneAndIsCompletingTarget(const CharacterQuest& record) const
{
    return NpcEntity::IsAllTasksDoneAndIsCompletingTarget(Character(), record, _currentNpcEntity);
}

void PlayerCharacterNpcActionComponent::AcceptQuest(int32_t questDataId)
{
    NpcActionDialogUser::Checked(Entity()).AcceptQuest(questDataId);
}

void PlayerCharacterNpcActionComponent::AbandonQuest(int32_t questDataId)
{
    NpcActionDialogUser::Checked(Entity()).AbandonQuest(questDataId);
}

bool PlayerCharacterNpcActionComponent::CompleteQuest(int32_t questDataId, uint8_t selectedRewardIndex)
{
    return NpcActionDialogUser::Checked(Entity()).CompleteQuest(questDataId, selectedRewardIndex);
}

Engine::Ref<Engine::Object> PlayerCharacterNpcActionComponent::CurrentNpc() const
{
    return _currentNpcEntity.As<Engine::Object>();
}

void PlayerCharacterNpcActionComponent::SetCurrentNpcAndDialog(Engine::Ref<Engine::Object> npc,
                                                               Engine::Ref<BaseNpcDialog> dialog)
{
    // The NPC is stored before the dialog is set, so anything that runs while the dialog changes
    // already finds the new NPC.
    _currentNpcEntity = npc.As<NpcEntity>();
    SetCurrentNpcDialog(std::move(dialog));
}

void PlayerCharacterNpcActionComponent::SetServerDialogAfterSelectRewardItem(Engine::Ref<Engine::Object> npc,
                                                                             Engine::Ref<BaseNpcDialog> dialog)
{
    // Kept on the server only, and apart from the current NPC and dialog, which stay as they are
    // until the reward has been selected.
    if (!IsServer())
        return;
    _npcEntityAfterSelectRewardItem = npc.As<NpcEntity>();
    SetNpcDialogAfterSelectRewardItem(std::move(dialog));
}

void PlayerCharacterNpcActionComponent::WarpCharacter(WarpPortalType portalType, const std::string& mapName,
                                                      const glm::vec3& position, bool overrideRotation,
                                                      const glm::vec3& rotation)
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    if (manager && player)
        manager->WarpCharacter(portalType, *player, mapName, position, overrideRotation, rotation);
}

// The result tells whether the character has such a storage; the id is handed back through
// storageId for OpenStorage.
bool PlayerCharacterNpcActionComponent::TryGetStorageId(StorageType storageType, StorageId& storageId) const
{
    return ServerStorageHandlersExtensions::GetStorageId(Character(), storageType, 0, storageId);
}

void PlayerCharacterNpcActionComponent::OpenStorage(Engine::Ref<Engine::Object> npc, const StorageId& storageId)
{
    // The storage service opens it: it checks the access rule, records this connection as a user of the storage
    // bound to the NPC (so that walking away closes it) and sends what the storage holds.
    const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers();
    const Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    // With no storage service or no player the call ends without a message to the client.
    if (!storages || !player)
        return;
    storages->OpenStorage(ConnectionId(), *player, Engine::Ref<IActivatableEntity>(npc.As<NpcEntity>()), storageId);
}

}  // namespace Korvane

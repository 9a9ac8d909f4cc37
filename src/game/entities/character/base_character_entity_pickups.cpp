/*
 * Handles picking items up from the world or from containers, dropping them and dismissing
 * summons. Each action is a pair: the CallCmd method sends the command, after cheap checks in most
 * cases, and the Cmd method makes its own checks on the server before anything moves. A true
 * answer from a CallCmd method therefore means sent, not done. Some refusals go back to the player
 * as game messages. Drops also pass through a record of slots already dropped from, which is
 * shared by all characters in the process and emptied by a registered reset.
 */
#include "game/character/character_relates_data_extensions.h"
#include "game/character/character_summon.h"
#include "game/data/items/base_item.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/character/character_skill_and_buff_component.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"
#include "game/world/item_drop_entity.h"
#include "game/world/items_container_entity.h"

#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"

#include <unordered_map>
#include <vector>

namespace Korvane {

namespace base_character_entity_pickups {

// How long a slot dropped from waits for the bag to change before it may be dropped from again: a drop that the
// server refuses changes nothing.
constexpr double DropAnswerSeconds = 2.0;

// The slots a character has dropped from, each with the entry it held then. The server acts on a slot as the bag
// stands when the command arrives, so a second drop of a slot before the first has reached the bag would drop what
// moved into it: a slot is free again once its entry here has changed, or after the wait.
struct SentDrop {
    int32_t index = 0;
    CharacterItem entry;
    double at = 0;
};
using SentDrops = std::unordered_map<Engine::Ref<BaseCharacterEntity>, std::vector<SentDrop>>;

// Built on first use, so the record exists whenever a drop or the reset first asks for it.
SentDrops& Sent()
{
    static SentDrops sent;
    return sent;
}

void ResetSent()
{
    Sent().clear();
}

const Engine::ProcessReset::Registration resetSent{"CharacterSentDrops", &ResetSent};

// Claims the slot for one drop, or answers false while an earlier drop of it is unanswered. The
// index must already be valid, because the entry is read and stored; CallCmdDropItem checks it
// first.
bool TakeDropSlot(BaseCharacterEntity& self, int32_t index)
{
    const double now = Engine::Time::UnscaledSeconds();
    // Characters that no longer exist are cleared out first, so the map does not keep growing with
    // them.
    std::erase_if(Sent(), [](const auto& entry) { return !entry.first; });
    std::vector<SentDrop>& drops = Sent()[Engine::RefTo(self)];
    // Frees a slot when the wait is over, when the bag has become too short, or when the entry
    // differs; the count test must come before Get. For a drop at 10.0 with an unchanged entry, a
    // second try at 11.5 is refused and one at 12.5 passes.
    std::erase_if(drops, [&](const SentDrop& drop) {
        return now - drop.at > DropAnswerSeconds || drop.index >= self.NonEquipItems().Count() ||
               !(self.NonEquipItems().Get(drop.index) == drop.entry);
    });
    for (const SentDrop& drop : drops)
        if (drop.index == index)
            return false;
    drops.push_back({index, self.NonEquipItems().Get(index), now});
    return true;
}

// An id of 0 stands for no object here. A missing manager, an unknown id and an object without a
// BaseGameEntity all give an empty Ref too, so callers need a single test.
Engine::Ref<BaseGameEntity> FindSpawnedEntity(const BaseCharacterEntity& self, Engine::ObjectId objectId)
{
    Engine::Ref<Engine::NetworkManager> manager = self.Manager();
    if (objectId == 0 || !manager)
        return {};
    Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(objectId);
    if (!identity)
        return {};
    return identity->Owner().GetComponent<BaseGameEntity>();
}

void SendGameMessage(BaseCharacterEntity& self, UITextKeys message)
{
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->SendGameMessage(self.ConnectionId(), message);
}

/// Moves `amount` of the entry (all of it when negative, at most what it holds) into the character's items; false,
/// with nothing moved, when that would overwhelm the inventory.
bool TakeFromContainer(BaseCharacterEntity& self, ItemsContainerEntity& container, int32_t index, int32_t amount)
{
    // Works on a copy, so the container keeps its entry until the character has received the
    // items.
    CharacterItem entry = container.Items().At(static_cast<std::size_t>(index));
    // With 10 held, an amount of 3 takes 3, while -1 and 15 both take 10. A request for 0 moves
    // nothing and still counts as success.
    const int32_t taking = amount < 0 || amount > entry.amount ? entry.amount : amount;
    if (taking <= 0)
        return true;
    if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(self, entry.dataId, taking))
        return false;
    CharacterItem moved = entry;
    moved.amount = taking;
    // The container is reduced only after this succeeds; the other order could lose the items on a
    // failure.
    if (!CharacterDataExtensions::IncreaseItems(self.NonEquipItems(), moved))
        return false;
    self.OnRewardItem(container.GivenType, moved);
    // Using up an entry removes it, which shifts the later entries down by one; a remainder is
    // written back because `entry` is a copy.
    entry.amount -= taking;
    if (entry.amount <= 0)
        container.Items().RemoveAt(static_cast<std::size_t>(index));
    else
        container.Items().Set(static_cast<std::size_t>(index), entry);
    return true;
}

}  // namespace base_character_entity_pickups

// The animation is asked for at once, without waiting for the server's answer, so a pickup that
// the server then refuses has still asked for it.
bool BaseCharacterEntity::CallCmdPickup(Engine::ObjectId objectId)
{
    if (!CanPickup())
        return false;
    Call(&BaseCharacterEntity::CmdPickup, objectId);
    CallRpcPlayPickupAnimation();
    return true;
}

bool BaseCharacterEntity::CallCmdPickupItemFromContainer(Engine::ObjectId objectId, int32_t itemsContainerIndex,
                                                         int32_t amount)
{
    if (!CanPickup())
        return false;
    Call(&BaseCharacterEntity::CmdPickupItemFromContainer, objectId, itemsContainerIndex, amount);
    CallRpcPlayPickupAnimation();
    return true;
}

bool BaseCharacterEntity::CallCmdPickupAllItemsFromContainer(Engine::ObjectId objectId)
{
    if (!CanPickup())
        return false;
    Call(&BaseCharacterEntity::CmdPickupAllItemsFromContainer, objectId);
    CallRpcPlayPickupAnimation();
    return true;
}

bool BaseCharacterEntity::CallCmdPickupNearbyItems()
{
    if (!CanPickup())
        return false;
    Call(&BaseCharacterEntity::CmdPickupNearbyItems);
    CallRpcPlayPickupAnimation();
    return true;
}

bool BaseCharacterEntity::CallCmdDropItem(int32_t nonEquipIndex, int32_t amount)
{
    if (amount < 1 || nonEquipIndex < 0 || nonEquipIndex >= nonEquipItems.Count() || !CanDropItem())
        return false;
    // Last of the checks, because it records the slot as dropped from: a request refused above
    // must not occupy the slot for the wait.
    if (!base_character_entity_pickups::TakeDropSlot(*this, nonEquipIndex))
        return false;
    Call(&BaseCharacterEntity::CmdDropItem, nonEquipIndex, amount);
    return true;
}

bool BaseCharacterEntity::CallCmdUnSummon(Engine::ObjectId objectId)
{
    Call(&BaseCharacterEntity::CmdUnSummon, objectId);
    return true;
}

void BaseCharacterEntity::CmdPickup(Engine::ObjectId objectId)
{
    if (!CanPickup())
        return;
    Engine::Ref<BaseGameEntity> entity = base_character_entity_pickups::FindSpawnedEntity(*this, objectId);
    Engine::Ref<IPickupActivatableEntity> pickup =
        entity ? entity.As<IPickupActivatableEntity>() : Engine::Ref<IPickupActivatableEntity>();
    if (!pickup)
        return;
    if (!IsGameEntityInDistance(entity, true)) {
        base_character_entity_pickups::SendGameMessage(*this, UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        return;
    }
    UITextKeys message = UITextKeys::NONE;
    if (!pickup->ProceedPickingUpAtServer(*this, message)) {
        base_character_entity_pickups::SendGameMessage(*this, message);
        return;
    }
    // Reached only after a pickup that went through, so a refused one does not notify the
    // component.
    if (Engine::Ref<CharacterSkillAndBuffComponent> skillAndBuff = SkillAndBuffComponent)
        skillAndBuff->OnPickupItem();
}

void BaseCharacterEntity::CmdPickupItemFromContainer(Engine::ObjectId objectId, int32_t itemsContainerIndex,
                                                     int32_t amount)
{
    if (!CanPickup())
        return;
    Engine::Ref<BaseGameEntity> entity = base_character_entity_pickups::FindSpawnedEntity(*this, objectId);
    Engine::Ref<ItemsContainerEntity> container =
        entity ? entity.As<ItemsContainerEntity>() : Engine::Ref<ItemsContainerEntity>();
    if (!container)
        return;
    if (!IsGameEntityInDistance(entity, true)) {
        base_character_entity_pickups::SendGameMessage(*this, UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        return;
    }
    if (!container->IsAbleToLoot(*this)) {
        base_character_entity_pickups::SendGameMessage(*this, UITextKeys::UI_ERROR_NOT_ABLE_TO_LOOT);
        return;
    }
    // The index comes from the caller and the container may have changed since, so it is checked
    // against the present list before the entry is read.
    if (itemsContainerIndex < 0 || static_cast<std::size_t>(itemsContainerIndex) >= container->Items().Count())
        return;
    if (!base_character_entity_pickups::TakeFromContainer(*this, *container, itemsContainerIndex, amount))
        base_character_entity_pickups::SendGameMessage(*this, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
    // Runs after a refused take as well as a successful one.
    container->PickedUp();
    CharacterDataExtensions::FillEmptySlots(nonEquipItems, false, 0);
}

void BaseCharacterEntity::CmdPickupAllItemsFromContainer(Engine::ObjectId objectId)
{
    if (!CanPickup())
        return;
    Engine::Ref<BaseGameEntity> entity = base_character_entity_pickups::FindSpawnedEntity(*this, objectId);
    Engine::Ref<ItemsContainerEntity> container =
        entity ? entity.As<ItemsContainerEntity>() : Engine::Ref<ItemsContainerEntity>();
    if (!container)
        return;
    if (!IsGameEntityInDistance(entity, true)) {
        base_character_entity_pickups::SendGameMessage(*this, UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        return;
    }
    if (!container->IsAbleToLoot(*this)) {
        base_character_entity_pickups::SendGameMessage(*this, UITextKeys::UI_ERROR_NOT_ABLE_TO_LOOT);
        return;
    }
    // Entry 0 each time; what was moved before an entry that does not fit stays moved.
    while (container->Items().Count() > 0) {
        if (!base_character_entity_pickups::TakeFromContainer(*this, *container, 0, -1)) {
            base_character_entity_pickups::SendGameMessage(*this, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
            break;
        }
    }
    container->PickedUp();
    CharacterDataExtensions::FillEmptySlots(nonEquipItems, false, 0);
}

void BaseCharacterEntity::CmdPickupNearbyItems()
{
    if (!CanPickup())
        return;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance)
        return;
    // Item drops are the pickup-activatable entities on the item drop layer.
    for (const Engine::Ref<IPickupActivatableEntity>& drop : FindGameEntitiesInDistance<IPickupActivatableEntity>(
             instance->pickUpItemDistance, static_cast<int32_t>(instance->itemDropLayer.Mask()))) {
        // Each drop goes through CmdPickup by its object id, so the same checks and messages apply
        // as for a single pickup. The search result is a vector of its own, so drops that leave
        // the world during the loop do not change what is being walked.
        Engine::Ref<BaseGameEntity> entity = drop.As<BaseGameEntity>();
        if (Engine::Ref<Engine::NetworkIdentity> identity = entity ? entity->Identity() : nullptr)
            CmdPickup(identity->GetObjectId());
    }
}

void BaseCharacterEntity::CmdDropItem(int32_t nonEquipIndex, int32_t amount)
{
    if (Engine::Ref<BaseGameNetworkManager> manager = CurrentGameManager(); manager && manager->IsLobby()) {
        base_character_entity_pickups::SendGameMessage(*this, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
        return;
    }
    // The client checks CanDropItem too, but only the server's check holds (items change while it runs).
    if (amount < 1 || !CanDoActions() || !CanDropItem() || nonEquipIndex < 0 || nonEquipIndex >= nonEquipItems.Count())
        return;
    // Copied before the bag changes, because the dropped item is built from it afterwards. With 10
    // in the slot and an amount of 4, the slot keeps 6 and the dropped copy carries 4.
    const CharacterItem entry = nonEquipItems.Get(nonEquipIndex);
    if (CharacterRelatesDataExtensions::IsEmptySlot(entry) || entry.amount < amount)
        return;
    Engine::Ref<BaseItem> item = entry.GetItem();
    if (!item)
        return;
    if (item->RestrictDropping()) {
        base_character_entity_pickups::SendGameMessage(*this, UITextKeys::UI_ERROR_ITEM_DROPPING_RESTRICTED);
        return;
    }
    // Taken from the bag before anything is spawned, so the items are not in both places; a
    // failure here ends the command without a drop.
    if (!CharacterDataExtensions::DecreaseItemsByIndex(nonEquipItems, nonEquipIndex, amount, false, false))
        return;
    CharacterDataExtensions::FillEmptySlots(nonEquipItems, false, 0);
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // With DestroyItem, or with no game instance, the items are gone from the bag and no drop
    // appears.
    if (!instance || instance->playerDropItemMode == PlayerDropItemMode::DestroyItem)
        return;
    CharacterItem dropped = entry;
    dropped.amount = amount;
    // Unless dropped items may be picked up immediately, the dropper's id is the only looter
    // listed; otherwise the list is empty.
    std::vector<std::string> looters;
    if (!instance->canPickupItemsWhichDropsByPlayersImmediately)
        looters.push_back(Id());
    ItemDropEntity::Drop(Engine::Ref<BaseGameEntity>(*this), RewardGivenType::PlayerDrop, dropped, looters).Forget();
}

void BaseCharacterEntity::CmdUnSummon(Engine::ObjectId objectId)
{
    int32_t index = -1;
    for (int32_t i = 0; i < summons.Count(); ++i) {
        if (summons.Get(i).objectId == objectId) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    const CharacterSummon summon = summons.Get(index);
    // Only pet-item and custom summons can be dismissed by this command; other types stay in the
    // list.
    if (summon.type != SummonType::PetItem && summon.type != SummonType::Custom)
        return;
    // `summon` is a local copy, so it can still be used after its entry has been removed.
    summons.RemoveAt(index);
    summon.UnSummon(*this);
}

}  // namespace Korvane

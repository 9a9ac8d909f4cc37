#include "game/character/character_relates_data_extensions.h"
#include "game/character/character_summon.h"
#include "game/data/items/base_item.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/character/character_skill_and_buff_component.h"
#include "game/instance/game_instance.h"
#include "game/rules/character_item_stacking.h"

#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"

namespace Korvane {

namespace base_character_entity_pickups {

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
    (void)self;
    (void)message;
    // TODO(game/network): the server game message handlers send the key to the owner's connection.
}

}  // namespace base_character_entity_pickups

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
    if (Engine::Ref<CharacterSkillAndBuffComponent> skillAndBuff = SkillAndBuffComponent)
        skillAndBuff->OnPickupItem();
}

void BaseCharacterEntity::CmdPickupItemFromContainer(Engine::ObjectId objectId, int32_t itemsContainerIndex,
                                                     int32_t amount)
{
    (void)objectId;
    (void)itemsContainerIndex;
    (void)amount;
    if (!CanPickup())
        return;
    // TODO(game/world): resolve the items container entity (silent when it is none), check reach (too far) and its
    // looting rights (not able to loot), then move the requested amount of the entry (all of it when negative, at
    // most the entry's amount) unless it would overwhelm the inventory, reward each added item with the container's
    // given type, decrease the container's entry, tell the container it was picked from and fill empty slots.
}

void BaseCharacterEntity::CmdPickupAllItemsFromContainer(Engine::ObjectId objectId)
{
    (void)objectId;
    if (!CanPickup())
        return;
    // TODO(game/world): as for one entry, moving entry 0 while the container has entries and stopping at the first
    // that would overwhelm the inventory; moved entries stay moved.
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
        Engine::Ref<BaseGameEntity> entity = drop.As<BaseGameEntity>();
        if (Engine::Ref<Engine::NetworkIdentity> identity = entity ? entity->Identity() : nullptr)
            CmdPickup(identity->GetObjectId());
    }
}

void BaseCharacterEntity::CmdDropItem(int32_t nonEquipIndex, int32_t amount)
{
    // TODO(game/network): on a lobby server (the network manager's server type) answer "service not available"
    // before any other check.
    // The client checks CanDropItem too, but only the server's check holds (items change while it runs).
    if (amount < 1 || !CanDoActions() || !CanDropItem() || nonEquipIndex < 0 || nonEquipIndex >= nonEquipItems.Count())
        return;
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
    if (!CharacterDataExtensions::DecreaseItemsByIndex(nonEquipItems, nonEquipIndex, amount, false, false))
        return;
    CharacterDataExtensions::FillEmptySlots(nonEquipItems, false, 0);
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || instance->playerDropItemMode == PlayerDropItemMode::DestroyItem)
        return;
    CharacterItem dropped = entry;
    dropped.amount = amount;
    std::vector<std::string> looters;
    if (!instance->canPickupItemsWhichDropsByPlayersImmediately)
        looters.push_back(Id());
    (void)dropped;
    // TODO(game/world): drop `dropped` as an item drop entity (ItemDropEntity's Drop with the player-drop given type
    // and `looters`) at the character.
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
    if (summon.type != SummonType::PetItem && summon.type != SummonType::Custom)
        return;
    summons.RemoveAt(index);
    // TODO(game/network): dismiss the removed summon (CharacterSummon's UnSummon destroys its networked monster).
}

}  // namespace Korvane

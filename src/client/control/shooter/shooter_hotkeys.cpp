/*
 * Carries out hotkeys for guild skills, items and skills. UseHotkey clears the skill queue and
 * passes the id to the matching method. Guild skills and usable items go to the character at once,
 * and equipment becomes a request to the inventory handlers. Skills and skill items are only
 * queued, and UseSkill with a hand argument sends them later, when firing is not paused.
 */
#include "client/control/shooter/shooter_player_character_controller.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/character/item_extensions.h"
#include "game/character/small_records.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/inventory_type.h"

namespace Korvane {

void ShooterPlayerCharacterController::UseHotkey(HotkeyType type, const std::string& relateId,
                                                 const AimPosition& aimPosition)
{
    // The queue is emptied for every hotkey type, so a press replaces a skill that is still
    // waiting even if the new one leads to nothing.
    ClearQueueUsingSkill();
    switch (type) {
        case HotkeyType::GuildSkill:
            UseGuildSkill(relateId);
            break;
        case HotkeyType::Item:
            // The weapon set in use is noted before UseItem runs, because the equip request there
            // reads HotkeyEquipWeaponSet.
            if (Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity())
                HotkeyEquipWeaponSet = character->EquipWeaponSet();
            // The two events enclose the call whatever its outcome: UseItem may return early
            // without doing anything, and the second event still fires.
            onBeforeUseItemHotkey.Invoke(relateId, aimPosition);
            UseItem(relateId, aimPosition);
            onAfterUseItemHotkey.Invoke(relateId, aimPosition);
            break;
        case HotkeyType::Skill:
            onBeforeUseSkillHotkey.Invoke(relateId, aimPosition);
            UseSkill(relateId, aimPosition);
            onAfterUseSkillHotkey.Invoke(relateId, aimPosition);
            break;
        default:
            break;
    }
}

void ShooterPlayerCharacterController::UseGuildSkill(const std::string& id)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    // A player without a guild sends no command at all.
    if (!character || !GameInstance::JoinedGuild())
        return;
    character->CallCmdUseGuildSkill(BaseGameData::MakeDataId(id));
}

// Queues a skill by its id and sends nothing yet. The skill must exist in the game data and also
// be among the character's cached skills, which supply its level. The last argument, -1, marks it
// as cast without an item.
void ShooterPlayerCharacterController::UseSkill(const std::string& id, const AimPosition& aimPosition)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character || !character->CachedData)
        return;
    const auto found = GameInstance::Skills().find(BaseGameData::MakeDataId(id));
    if (found == GameInstance::Skills().end() || !found->second)
        return;
    const SkillLevelMap& skills = character->CachedData->Skills();
    const auto level = skills.find(found->second);
    if (level == skills.end())
        return;
    SetQueueUsingSkill(aimPosition, found->second, level->second, -1);
}

// Sends the queued skill for the given hand, then empties the queue so that it goes out once. The
// early exits leave the queue alone, so a skill held back by PauseFireInputFrames can go out on a
// later call.
void ShooterPlayerCharacterController::UseSkill(bool isLeftHand)
{
    if (PauseFireInputFrames > 0)
        return;
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    const UsingSkillData queued = QueueUsingSkill();
    if (!character || !queued.skill)
        return;
    // Only a negative index means a plain skill; 0 is a valid inventory slot and takes the item
    // path.
    if (queued.itemIndex < 0)
        character->UseSkill(queued.skill->DataId(), isLeftHand, SelectedGameEntityObjectId(), queued.aimPosition);
    else
        character->UseSkillItem(queued.itemIndex, isLeftHand, SelectedGameEntityObjectId(), queued.aimPosition);
    ClearQueueUsingSkill();
}

// Accepts two kinds of id: one that names a kind of item, or one that names a single item the
// character owns. The first is looked up in the game data, and the second is tried only when that
// finds nothing.
void ShooterPlayerCharacterController::UseItem(const std::string& id, const AimPosition& aimPosition)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    int32_t itemIndex = -1;
    Engine::Ref<BaseItem> item;
    const auto byDataId = GameInstance::Items().find(BaseGameData::MakeDataId(id));
    if (byDataId != GameInstance::Items().end()) {
        item = byDataId->second;
        // The first kind picks an unequipped item of that kind. If the character has none left,
        // the hotkey does nothing.
        itemIndex = CharacterDataExtensions::IndexOfNonEquipItem(*character, item ? item->DataId() : 0);
        if (itemIndex < 0)
            return;
    } else {
        InventoryType inventoryType{};
        uint8_t equipWeaponSet = 0;
        CharacterItem characterItem;
        // For a single item the hotkey works as a switch: if it is worn, the press asks to take it
        // off and ends here; if it lies in the inventory, the steps below put it on or use it.
        if (CharacterDataExtensions::IsEquipped(*character, id, inventoryType, itemIndex, equipWeaponSet,
                                                characterItem)) {
            const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
            if (!handlers)
                return;
            if (inventoryType == InventoryType::EquipWeaponRight || inventoryType == InventoryType::EquipWeaponLeft) {
                RequestUnEquipWeaponMessage request;
                request.equipWeaponSet = equipWeaponSet;
                // The slot that was found decides the hand, so a weapon held on the left is also
                // taken off on the left.
                request.isLeftHand = inventoryType == InventoryType::EquipWeaponLeft;
                request.nonEquipIndex = -1;
                handlers->RequestUnEquipWeapon(request, ClientInventoryActions::ResponseUnEquipWeapon);
            } else if (inventoryType == InventoryType::EquipItems) {
                RequestUnEquipArmorMessage request;
                request.equipIndex = itemIndex;
                request.nonEquipIndex = -1;
                handlers->RequestUnEquipArmor(request, ClientInventoryActions::ResponseUnEquipArmor);
            }
            return;
        }
        itemIndex = CharacterDataExtensions::IndexOfNonEquipItem(*character, id);
        if (itemIndex < 0)
            return;
        item = character->NonEquipItems().Get(itemIndex).GetItem();
    }
    if (!item)
        return;
    const IItem* itemData = item.Get();
    // The kinds are tested in order and the first match wins. An item that fits none of them is
    // left alone.
    if (ItemExtensions::IsEquipment(itemData)) {
        const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
        if (!handlers)
            return;
        if (ItemExtensions::IsWeapon(itemData) || ItemExtensions::IsShield(itemData)) {
            RequestEquipWeaponMessage request;
            request.nonEquipIndex = itemIndex;
            request.equipWeaponSet = HotkeyEquipWeaponSet;
            // A shield goes to the left hand and any other weapon to the right, both in the weapon
            // set noted by UseHotkey.
            request.isLeftHand = ItemExtensions::IsShield(itemData);
            handlers->RequestEquipWeapon(request, ClientInventoryActions::ResponseEquipWeapon);
        } else {
            RequestEquipArmorMessage request;
            request.nonEquipIndex = itemIndex;
            request.equipSlotIndex = 0;
            handlers->RequestEquipArmor(request, ClientInventoryActions::ResponseEquipArmor);
        }
    } else if (ItemExtensions::IsSkill(itemData)) {
        const auto* skillItem = dynamic_cast<const IItemWithSkillData*>(itemData);
        // The item's index travels with the skill, which later makes UseSkill call UseSkillItem in
        // place of a plain cast.
        if (skillItem)
            SetQueueUsingSkill(aimPosition, skillItem->SkillData(), skillItem->SkillLevel(), itemIndex);
    } else if (ItemExtensions::IsBuilding(itemData)) {
        // The index is set first, as both the dialog and the direct build come after it. The two
        // release flags are set on either path.
        SetBuildingItemIndex(itemIndex);
        if (showConfirmConstructionUI)
            ShowConstructBuildingDialog();
        else
            ConfirmBuild();
        _mustReleaseFireKey = true;
        _releaseOwedToHotkey = true;
    } else if (ItemExtensions::IsUsable(itemData)) {
        character->CallCmdUseItem(itemIndex);
    }
}

}  // namespace Korvane

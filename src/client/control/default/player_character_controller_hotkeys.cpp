/*
 * Turns hotkeys into actions of the playing character and carries out the skills they queue.
 * UseHotkey empties the queue, then sends the id down the skill, item or guild-skill path. A
 * skill, or an item that carries one, is only queued, while other items and guild skills are acted
 * on directly. UpdateQueuedSkill later reads the queue and either requests the skill on the spot
 * or sets a target and `_isFollowingTarget`, leaving the approach to the follow step.
 */
#include "client/control/default/player_character_controller.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/character/item_extensions.h"
#include "game/character/small_records.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_inventory_handlers_extensions.h"
#include "game/network/client_response_actions.h"
#include "game/rules/inventory_type.h"

#include <algorithm>

namespace Korvane {

// The cases are tried in order and each one returns: an aimed position, an attack skill, a skill
// without a required target, and last a skill that needs the selected entity. Moving a case
// changes which skills reach the later ones.
void PlayerCharacterController::UpdateQueuedSkill()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    if (character->IsDead()) {
        ClearQueueUsingSkill();
        return;
    }
    const UsingSkillData queue = QueueUsingSkill();
    // During an action animation the queue is left untouched, so the skill waits and is tried
    // again on the next call.
    if (!queue.skill || queue.level < 1 || character->IsPlayingActionAnimation())
        return;
    // The queued skill takes over from an earlier ground click, which would otherwise keep its
    // destination during the cast.
    _destination.reset();
    // Point-click mode counts as locked whatever `wasdLockAttackTarget` says. Locked means
    // approaching a target first; unlocked means casting from where the character stands.
    const bool lockMode = wasdLockAttackTarget || controllerMode == PlayerCharacterControllerMode::PointClick;
    const BaseSkill& skill = *queue.skill;

    // Both conditions are needed: a skill with custom aim that was queued without a position falls
    // through to the target rules below.
    if (skill.HasCustomAimControls() && queue.aimPosition.type == AimPositionType::Position) {
        TurnCharacterToPosition(queue.aimPosition.position);
        RequestUsePendingSkill();
        _isFollowingTarget = false;
        return;
    }
    if (skill.IsAttack()) {
        const float castDistance = skill.GetCastDistance(*character, queue.level, _isLeftHandAttacking);
        if (lockMode) {
            // A living, visible selection is kept, and a search is made only without one. The
            // search may reach beyond the cast distance because the character can walk the rest: a
            // cast distance of 6 and a lock distance of 10 search within 10, while a cast distance
            // of 15 searches within 15.
            Engine::Ref<BaseCharacterEntity> target = SelectedAttackTarget();
            if (!target || IsDeadOrHidden(target.As<IDamageableEntity>()))
                target = FindNearestEnemy(std::max(castDistance, lockAttackTargetDistance));
            if (target && !IsDeadOrHidden(target.As<IDamageableEntity>())) {
                SetSelectedEntity(target.As<ITargetableEntity>());
                SetTarget(target.As<ITargetableEntity>(), TargetActionType::UseSkill, false);
                _isFollowingTarget = true;
            } else {
                RequestUsePendingSkill();
                _isFollowingTarget = false;
            }
        } else {
            // There is no approach in this mode, so the search stops at the cast distance. The
            // result replaces the selection even when nothing was found.
            Engine::Ref<BaseCharacterEntity> nearest = FindNearestEnemy(castDistance);
            SetSelectedEntity(nearest.As<ITargetableEntity>());
            if (nearest)
                TurnCharacterToEntity(nearest.As<ITargetableEntity>());
            RequestUsePendingSkill();
            _isFollowingTarget = false;
        }
        return;
    }
    // Unlike the other branches that request the skill, this one does not touch
    // `_isFollowingTarget`.
    if (!skill.RequiredTarget()) {
        RequestUsePendingSkill();
        return;
    }
    if (!SelectedEntity()) {
        RequestUsePendingSkill();
        _isFollowingTarget = false;
        return;
    }
    Engine::Ref<BaseCharacterEntity> selectedCharacter = SelectedGameEntity().As<BaseCharacterEntity>();
    // Something is selected but it is not a character, so the skill is dropped; left in the queue,
    // it would be tried again on each call.
    if (!selectedCharacter) {
        ClearQueueUsingSkill();
        _isFollowingTarget = false;
        return;
    }
    if (lockMode) {
        SetTarget(selectedCharacter.As<ITargetableEntity>(), TargetActionType::UseSkill, false);
        _isFollowingTarget = true;
        return;
    }
    // A skill used on oneself needs no turn, as there is no direction from the character to
    // itself.
    if (selectedCharacter.As<BaseGameEntity>() != character.As<BaseGameEntity>())
        TurnCharacterToEntity(selectedCharacter.As<ITargetableEntity>());
    RequestUsePendingSkill();
    _isFollowingTarget = false;
}

void PlayerCharacterController::UseHotkey(HotkeyType type, const std::string& relateId, const AimPosition& aimPosition)
{
    // Done before the type is looked at, so any hotkey cancels a skill still waiting, even if the
    // new one turns out to be unusable.
    ClearQueueUsingSkill();
    switch (type) {
        case HotkeyType::GuildSkill:
            UseGuildSkill(relateId);
            break;
        case HotkeyType::Item:
            // Must come before UseItem, which passes this weapon set on when it equips the item.
            if (Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity())
                _hotkeyEquipWeaponSet = character->EquipWeaponSet();
            // The two events surround the attempt, not a success: the second also fires when
            // UseItem returned early without doing anything.
            onBeforeUseItemHotkey.Invoke(relateId, aimPosition);
            UseItem(relateId, aimPosition);
            onAfterUseItemHotkey.Invoke(relateId, aimPosition);
            break;
        case HotkeyType::Skill:
            onBeforeUseSkillHotkey.Invoke(relateId, aimPosition);
            UseSkill(relateId, aimPosition);
            onAfterUseSkillHotkey.Invoke(relateId, aimPosition);
            break;
        case HotkeyType::None:
            break;
    }
}

void PlayerCharacterController::UseSkill(const std::string& id, const AimPosition& aimPosition)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    auto found = GameInstance::Skills().find(BaseGameData::MakeDataId(id));
    if (found == GameInstance::Skills().end() || !found->second)
        return;
    // Stops levels of 0 or less here, in line with UpdateQueuedSkill, which passes over a queued
    // level below 1.
    const int32_t level = character->CachedSkillLevel(*found->second);
    if (level <= 0)
        return;
    SetQueueUsingSkill(aimPosition, found->second, level);
}

// Reads the id in two ways: first as the id of an item in the game data, then as that of one
// particular item the character holds. Both ways must leave `item` and `itemIndex` describing the
// same non-equipped entry, since the code after them uses the pair.
void PlayerCharacterController::UseItem(const std::string& id, const AimPosition& aimPosition)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    int32_t itemIndex = -1;
    Engine::Ref<BaseItem> item;
    auto found = GameInstance::Items().find(BaseGameData::MakeDataId(id));
    if (found != GameInstance::Items().end() && found->second) {
        item = found->second;
        itemIndex = CharacterDataExtensions::IndexOfNonEquipItem(*character, item->DataId());
        if (itemIndex < 0)
            return;
    } else {
        InventoryType inventoryType = InventoryType::NonEquipItems;
        uint8_t equipWeaponSet = 0;
        CharacterItem characterItem;
        // A worn item makes the hotkey a toggle: it is taken off and the method ends. The call
        // also fills in the index, weapon set and inventory type that the requests below are built
        // from.
        if (CharacterDataExtensions::IsEquipped(*character, id, inventoryType, itemIndex, equipWeaponSet,
                                                characterItem)) {
            Engine::Ref<IClientInventoryHandlers> handlers = GameInstance::ClientInventoryHandlers();
            if (!handlers)
                return;
            if (inventoryType == InventoryType::EquipItems) {
                RequestUnEquipArmorMessage request;
                request.equipIndex = itemIndex;
                request.nonEquipIndex = -1;
                handlers->RequestUnEquipArmor(request, ClientInventoryActions::ResponseUnEquipArmor);
            } else if (inventoryType == InventoryType::EquipWeaponRight ||
                       inventoryType == InventoryType::EquipWeaponLeft) {
                RequestUnEquipWeaponMessage request;
                request.equipWeaponSet = equipWeaponSet;
                request.isLeftHand = inventoryType == InventoryType::EquipWeaponLeft;
                request.nonEquipIndex = -1;
                handlers->RequestUnEquipWeapon(request, ClientInventoryActions::ResponseUnEquipWeapon);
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

    // The kinds are tested in turn and the first match ends the method, so an item is handled as
    // one kind only. An item of none of these kinds is ignored.
    if (ItemExtensions::IsEquipment(item.Get())) {
        if (Engine::Ref<IClientInventoryHandlers> handlers = GameInstance::ClientInventoryHandlers())
            ClientInventoryHandlersExtensions::RequestEquipItem(*handlers, *character, itemIndex, _hotkeyEquipWeaponSet,
                                                                ClientInventoryActions::ResponseEquipArmor,
                                                                ClientInventoryActions::ResponseEquipWeapon);
        return;
    }
    if (ItemExtensions::IsSkill(item.Get())) {
        Engine::Ref<ISkillItem> skillItem = item.As<ISkillItem>();
        // Passes the item index along with the skill, which UseSkill does not, so the queue also
        // records the item the skill came from.
        if (skillItem && skillItem->SkillData())
            SetQueueUsingSkill(aimPosition, skillItem->SkillData(), skillItem->SkillLevel(), itemIndex);
        return;
    }
    if (ItemExtensions::IsBuilding(item.Get())) {
        // Ends both the clicked walk and the present movement before building starts. The item
        // index is set before the dialog call so that it is already in place when that runs.
        _destination.reset();
        character->StopMove();
        SetBuildingItemIndex(itemIndex);
        ShowConstructBuildingDialog();
        return;
    }
    if (ItemExtensions::IsUsable(item.Get()))
        character->CallCmdUseItem(itemIndex);
}

void PlayerCharacterController::UseGuildSkill(const std::string& id)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character || !GameInstance::JoinedGuild())
        return;
    // Skips the queue and any local lookup of the skill: the hashed id is sent as it is, and guild
    // membership is the one condition tested besides the character.
    character->CallCmdUseGuildSkill(BaseGameData::MakeDataId(id));
}

}  // namespace Korvane

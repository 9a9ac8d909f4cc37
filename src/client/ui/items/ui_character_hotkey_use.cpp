/*
 * Runs the use side of a hotkey slot: input, aiming, use of the bound thing, automatic item
 * binding and the cooldown display. Update reads the slot's key or button each frame and leads to
 * OnClickUse, which either calls Use at once or makes this the slot in use so that it can be aimed
 * first. FinishAimControls ends such an aim and calls Use unless it was cancelled. Channeled
 * abilities go another way: they start when the key goes down and finish when it is released,
 * without passing through Use. The cooldown runs on two numbers, duration and elapsed time, where
 * a duration of zero means idle.
 */
#include "client/control/base_player_character_controller.h"
#include "client/control/input/input_manager.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_focus.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_hotkey_assigner.h"
#include "client/ui/items/ui_character_hotkeys.h"
#include "engine/base/number_format.h"
#include "engine/base/time.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/character/character_buff.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/skills/skill_enums.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <algorithm>
#include <any>

namespace Korvane {

// Asks the bound skill one yes/no question through a member pointer. A missing skill, one at level
// 0 or one that is not active answers false whatever the question.
bool UICharacterHotkey::SkillTest(bool (BaseSkill::*test)() const) const
{
    return _usingSkill && _usingSkillLevel > 0 && _usingSkill->SkillType() == SkillType::Active &&
           ((*_usingSkill).*test)();
}

bool UICharacterHotkey::IsChanneledAbility() const
{
    if (_usingItem && _usingItem->IsChanneledAbility())
        return true;
    return SkillTest(&BaseSkill::IsChanneledAbility);
}

bool UICharacterHotkey::HasCustomAimControls() const
{
    if (_usingItem && _usingItem->HasCustomAimControls())
        return true;
    return SkillTest(&BaseSkill::HasCustomAimControls);
}

// Tries item before skill, in the same order as HasCustomAimControls, so the thing that reported
// custom aiming is the one that gets the axes. With neither, the result is a default aim position.
AimPosition UICharacterHotkey::UpdateAimControls(glm::vec2 axes)
{
    if (_usingItem && _usingItem->HasCustomAimControls())
        return _usingItem->UpdateAimControls(axes, {});
    if (SkillTest(&BaseSkill::HasCustomAimControls)) {
        // The skill receives its level as the single element of an untyped argument list; the item
        // above gets an empty one.
        const std::any level[] = {_usingSkillLevel};
        return _usingSkill->UpdateAimControls(axes, level);
    }
    return AimPosition{};
}

void UICharacterHotkey::FinishAimControls(bool isCancel, const AimPosition& aimPosition)
{
    if (_usingSkill) {
        _usingSkill->FinishAimControls(isCancel);
        // A channeled ability is complete once its aim controls are finished, so it must not go on
        // to Use. A cancelled aim still finishes the controls but uses nothing.
        if (_usingSkill->IsChanneledAbility())
            return;
    } else if (_usingItem) {
        _usingItem->FinishAimControls(isCancel);
        if (_usingItem->IsChanneledAbility())
            return;
    }
    if (!isCancel)
        Use(aimPosition);
}

void UICharacterHotkey::OnClickUse()
{
    // While the assigner dialog is open a click uses nothing. Channeled abilities are left to the
    // held-key handling in Update.
    if ((uiCharacterHotkeyAssigner && uiCharacterHotkeyAssigner->IsVisible()) || IsChanneledAbility())
        return;
    if (const Engine::Ref<UICharacterHotkey> inUse = UICharacterHotkeys::UsingHotkey()) {
        // Compared before the slot in use is cleared. Clicking the slot being aimed only ends its
        // aim; clicking another slot drops the old aim and carries on with the new one.
        const bool wasThis = inUse.Get() == this;
        UICharacterHotkeys::SetUsingHotkey({});
        if (wasThis)
            return;
    }
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    // An index of 0 or more means that the character has a usage record for this skill, which
    // stops the click before any aiming starts. The guild skill below is tested the same way.
    if (_usingSkill && character &&
        CharacterDataExtensions::IndexOfSkillUsage(*character, SkillUsageType::Skill, _usingSkill->DataId()) >= 0)
        return;
    if (_usingGuildSkill && character &&
        CharacterDataExtensions::IndexOfSkillUsage(*character, SkillUsageType::GuildSkill,
                                                   _usingGuildSkill->DataId()) >= 0)
        return;
    if (HasCustomAimControls()) {
        UICharacterHotkeys::SetUsingHotkey(Engine::Ref<UICharacterHotkey>(*this));
        return;
    }
    Use(AimPosition{});
}

void UICharacterHotkey::Use(const AimPosition& aimPosition)
{
    if (IsChanneledAbility())
        return;
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    if (!controller || CharacterRelatesDataExtensions::IsEmpty(Data()))
        return;
    // Must come before the cooldown call, which does nothing unless the entity reports that an
    // item use was called.
    controller->UseHotkey(Data().type, Data().relateId, aimPosition);
    // The slot shows the use delay as soon as the use of an item went out.
    if (Data().type == HotkeyType::Item)
        AnimateCooldownDuration();
}

void UICharacterHotkey::OnEnable()
{
    SelectionEntryBase::OnEnable();
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (!entity)
        return;
    // Removing first keeps the listener single when the slot is enabled again for the same entity.
    entity->onNonEquipItemsOperation.RemoveListener(*this, &UICharacterHotkey::OnNonEquipItemsOperation);
    entity->onNonEquipItemsOperation.AddListener(*this, &UICharacterHotkey::OnNonEquipItemsOperation);
    _subscribedEntity = entity;
    // Run once by hand so that items already carried can be bound; the handler ignores both
    // arguments.
    OnNonEquipItemsOperation(Engine::ListOperation{}, 0);
}

void UICharacterHotkey::OnDisable()
{
    SelectionEntryBase::OnDisable();
    // Leaves the entity remembered by OnEnable, since the playing character may be a different one
    // by now.
    if (_subscribedEntity)
        _subscribedEntity->onNonEquipItemsOperation.RemoveListener(*this, &UICharacterHotkey::OnNonEquipItemsOperation);
    _subscribedEntity = nullptr;
}

void UICharacterHotkey::Update()
{
    SelectionEntryBase::Update();
    StepCooldownAnimation(Engine::Time::DeltaTime());
    if (!placeHolders.empty()) {
        Engine::Ref<BaseSkill> skill;
        std::int32_t skillLevel = 0;
        InventoryType inventoryType{};
        std::int32_t itemIndex = -1;
        CharacterItem characterItem;
        const bool bound =
            GetAssignedSkill(skill, skillLevel) || GetAssignedItem(inventoryType, itemIndex, characterItem);
        for (const Engine::Ref<Engine::SceneObject>& placeHolder : placeHolders)
            if (placeHolder)
                placeHolder->SetActive(!bound);
    }
    // Placed after the cooldown and placeholder steps, so typing in a text field blocks only the
    // hotkey input.
    if (GenericUtils::IsFocusInputField())
        return;
    if (IsChanneledAbility()) {
        const bool held = InputManager::GetKey(key) || (!buttonName.empty() && InputManager::GetButton(buttonName));
        // The flag turns a held key into one start and one finish: held for 30 frames, it starts
        // on the first, does nothing on the next 29 and finishes on the first frame after release.
        if (held && !_channeledActionStarted) {
            _channeledActionStarted = true;
            UICharacterHotkeys::SetUsingHotkey(Engine::Ref<UICharacterHotkey>(*this));
        } else if (!held && _channeledActionStarted) {
            _channeledActionStarted = false;
            UICharacterHotkeys::FinishHotkeyAimControls(false);
        }
        return;
    }
    if (InputManager::GetKeyDown(key) || (!buttonName.empty() && InputManager::GetButtonDown(buttonName)))
        OnClickUse();
}

void UICharacterHotkey::OnNonEquipItemsOperation(Engine::ListOperation, std::int32_t)
{
    if (!autoAssignItem)
        return;
    Engine::Ref<BaseSkill> skill;
    std::int32_t skillLevel = 0;
    InventoryType inventoryType{};
    std::int32_t itemIndex = -1;
    CharacterItem characterItem;
    if (GetAssignedSkill(skill, skillLevel) || GetAssignedItem(inventoryType, itemIndex, characterItem))
        return;
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (!entity)
        return;
    // The first item in list order that the filters accept is bound, and the return keeps it to
    // one command per call.
    for (const CharacterItem& record : entity->NonEquipItems().ToVector())
        if (CanAssignCharacterItem(record)) {
            entity->AssignItemHotkey(hotkeyId(), record);
            return;
        }
}

void UICharacterHotkey::AnimateCooldownDuration()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (!entity || !entity->IsCmdUseItemCalled || !_usingItem)
        return;
    _cooldownDuration = 0.0f;  // a running animation stops where it is
    _cooldownElapsed = 0.0f;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // A missing game instance or a negative delay counts as no delay, which completes the
    // animation at once below.
    const float duration = instance ? std::max(instance->useItemDelay, 0.0f) : 0.0f;
    if (_iconItemCooldown) {
        _iconItemCooldown->SetType(Engine::ImageType::Filled);
        _iconItemCooldown->SetFillMethod(Engine::FillMethod::Radial360);
        _iconItemCooldown->SetFillOrigin(0);
        _iconItemCooldown->SetFillAmount(0.0f);
    }
    if (CooldownImage)
        CooldownImage->SetFillAmount(0.0f);
    if (CooldownTimerText)
        CooldownTimerText->SetSceneObjectActive(true);
    if (duration <= 0.0f) {
        CompleteCooldownAnimation();
        return;
    }
    _cooldownDuration = duration;
    // A zero step draws the starting state right away: fill 0 and the full duration as text,
    // without waiting for the next Update.
    StepCooldownAnimation(0.0f);
}

float UICharacterHotkey::CooldownRemains() const
{
    // Stays between 0 and the duration: 2 seconds with 0.5 elapsed gives 1.5, and an idle slot
    // gives 0.
    return std::clamp(_cooldownDuration - _cooldownElapsed, 0.0f, _cooldownDuration);
}

void UICharacterHotkey::StepCooldownAnimation(float deltaTime)
{
    // Skips idle slots and also protects the division below from a zero duration.
    if (_cooldownDuration <= 0.0f)
        return;
    // Capped so the fill never passes 1: with duration 2, elapsed 1.5 and a step of 0.75, the sum
    // 2.25 becomes 2, the rate is 1 and the animation completes in this call.
    _cooldownElapsed = std::min(_cooldownElapsed + std::max(deltaTime, 0.0f), _cooldownDuration);
    const float rate = _cooldownElapsed / _cooldownDuration;
    if (_iconItemCooldown)
        _iconItemCooldown->SetFillAmount(rate);
    if (CooldownImage)
        CooldownImage->SetFillAmount(rate);
    if (CooldownTimerText)
        CooldownTimerText->SetText(Engine::Strings::FormatNumber(CooldownRemains(), "F1"));
    if (_cooldownElapsed >= _cooldownDuration)
        CompleteCooldownAnimation();
}

void UICharacterHotkey::CompleteCooldownAnimation()
{
    // Zero duration is what stops further steps. The item icon then rests at full fill, while the
    // separate cooldown image rests empty and the timer text is hidden.
    _cooldownDuration = 0.0f;
    _cooldownElapsed = 0.0f;
    if (_iconItemCooldown)
        _iconItemCooldown->SetFillAmount(1.0f);
    if (CooldownImage)
        CooldownImage->SetFillAmount(0.0f);
    if (CooldownTimerText) {
        CooldownTimerText->SetSceneObjectActive(false);
        CooldownTimerText->SetText("0");
    }
}

}  // namespace Korvane

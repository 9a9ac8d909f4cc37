/*
 * Drives a skill view between refreshes: the cool-down clock, the state events and the two
 * buttons. A refresh copies the remaining cool-down from the character's record into
 * _coolDownRemainsDuration. Update then counts that copy down by frame time and redraws text,
 * gauge and objects from it. UpdateUI works out whether the skill can be raised, used or is maxed,
 * and raises the matching event of each pair. OnClickAdd sends a request whose answer comes back
 * through ResponseIncreaseSkillLevel, and OnClickUse hands the skill to the hotkey code.
 */
#include "client/ui/character/ui_character_skill.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_character_skills.h"
#include "client/ui/character/ui_damage_element_amounts.h"
#include "client/ui/character/ui_damage_element_inflictions.h"
#include "client/ui/character/ui_skill_requirement.h"
#include "client/ui/character/ui_status_effect_applyings.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_character_hotkeys.h"
#include "client/ui/items/ui_item_craft.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/character/character_buff.h"
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/skill_user.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/character_request_records.h"

#include <cmath>

DESCRIBE(Korvane::CharacterSkillEvent, Engine::AuthoredEvent<Korvane::UICharacterSkillData>);
DESCRIBE(Korvane::UICharacterSkillEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UICharacterSkill>>);

namespace Korvane {

// The target level may differ from the record's own level: the next-level preview passes the
// unchanged record with a level one higher.
UICharacterSkillData::UICharacterSkillData(const CharacterSkill& record, std::int32_t targetLevel,
                                           std::int32_t skillPoint)
    : characterSkill(record), targetLevel(targetLevel), skillPoint(skillPoint)
{}

UICharacterSkillData::UICharacterSkillData(const CharacterSkill& record)
    : characterSkill(record), targetLevel(record.level)
{}

// Builds the record at the same level, so record and target level agree; skillPoint keeps its
// default of 0.
UICharacterSkillData::UICharacterSkillData(const BaseSkill& skill, std::int32_t targetLevel)
    : characterSkill(CharacterSkill::Create(skill, targetLevel)), targetLevel(targetLevel)
{}

Engine::Ref<BaseSkill> UICharacterSkill::Skill() const
{
    // Looked up from the record on each call, so the result follows _data when the view is given
    // another skill. Callers must test it for null.
    return _data.characterSkill.GetSkill();
}

void UICharacterSkill::UpdateCoolDownRemainsDuration(float diffToChangeRemainsDuration)
{
    // A running local count wins over the record. Without this return, each refresh could pull the
    // displayed time back to the record's value.
    if (_coolDownRemainsDuration > 0)
        return;
    const std::shared_ptr<ICharacterData> character = Character();
    const Engine::Ref<BaseSkill> skill = Skill();
    if (character && skill) {
        // Usages are keyed by type and data id together, so the type must be passed with the id. A
        // negative index means the character has no usage entry for this skill.
        const std::int32_t index =
            CharacterDataExtensions::IndexOfSkillUsage(*character, SkillUsageType::Skill, skill->DataId());
        if (index >= 0) {
            const float remains = character->SkillUsages()[index].coolDownRemainsDuration;
            // The view's own value is not above 0 here, so the threshold is in effect a minimum
            // remaining time. With a threshold of 1, a record of 0.8 seconds is passed over and
            // one of 5 is taken; with 0, the 0.8 is taken too.
            if (std::fabs(remains - _coolDownRemainsDuration) > diffToChangeRemainsDuration) {
                _coolDownRemainsDuration = remains;
                return;
            }
        }
    }
    // Reached without a character, skill or usage entry, or when the difference is within the
    // threshold: the view then counts as ready.
    _coolDownRemainsDuration = 0;
}

void UICharacterSkill::Update()
{
    UIDataForCharacter<UICharacterSkillData>::Update();
    if (_coolDownRemainsDuration > 0) {
        // The character's record is not read here; the count runs on frame time alone until it
        // ends.
        _coolDownRemainsDuration -= Engine::Time::DeltaTime();
        // The last step usually overshoots: 0.01 left minus a frame of 0.016 gives -0.006.
        // Clamping keeps a negative time from reaching the gauge.
        if (_coolDownRemainsDuration <= 0)
            _coolDownRemainsDuration = 0;
    }
    // Runs even when nothing is counting, so the gauge and the objects also change over in the
    // frame the count reaches 0.
    UpdateCoolDownViews(Skill());
}

void UICharacterSkill::UpdateCoolDownViews(const Engine::Ref<BaseSkill>& skill)
{
    // The full duration depends on the level shown, not on the record's level. No skill gives 0,
    // which hides the duration text and empties the gauge.
    const float duration = skill ? skill->GetCoolDownDuration(_data.targetLevel) : 0.0f;
    const bool isActive = skill && skill->IsActive();
    FormattedLabel::Show(uiTextCoolDownDuration, duration > 0 && isActive, formatKeyCoolDownDuration,
                         FormattedLabel::N0(static_cast<double>(duration)));
    FormattedLabel::Show(uiTextCoolDownRemainsDuration, isActive && _coolDownRemainsDuration > 0,
                         formatKeyCoolDownRemainsDuration,
                         FormattedLabel::N0(static_cast<double>(_coolDownRemainsDuration)));
    if (imageCoolDownGage) {
        // The share still to wait: 3 seconds left of 12 fill 0.25. The test for a duration of 0 or
        // less avoids a division by zero.
        const float fill = duration <= 0 ? 0.0f : _coolDownRemainsDuration / duration;
        imageCoolDownGage->SetFillAmount(fill);
        imageCoolDownGage->Owner().SetActive(fill > 0);
    }
    const bool isCountDown = _coolDownRemainsDuration > 0;
    // The two object lists are switched as opposites, when the state flips or while _forceUpdateUi
    // is set. Empty entries in either list are skipped.
    if (isCountDown != _dirtyIsCountDown || _forceUpdateUi) {
        _dirtyIsCountDown = isCountDown;
        for (const Engine::Ref<Engine::SceneObject>& object : countDownObjects)
            if (object)
                object->SetActive(isCountDown);
        for (const Engine::Ref<Engine::SceneObject>& object : noCountDownObjects)
            if (object)
                object->SetActive(!isCountDown);
    }
}

void UICharacterSkill::UpdateUI()
{
    // A threshold of 0 accepts a remaining time of any length, including the short ones that the
    // data fill passes over with its threshold of 1.
    UpdateCoolDownRemainsDuration(0);
    const std::shared_ptr<ICharacterData> character = Character();
    std::shared_ptr<IPlayerCharacterData> player = std::dynamic_pointer_cast<IPlayerCharacterData>(character);
    // When the owner is missing or is not a player record, the playing character stands in for the
    // raise and use tests below.
    if (!player)
        player = GameInstance::PlayingCharacter();
    const Engine::Ref<BaseSkill> skill = Skill();

    // The level-up rules ask the character entity; a plain record cannot answer them and counts as unable.
    bool canLevelUp = false;
    if (player && skill)
        if (auto* user = dynamic_cast<ISkillUser*>(player.get()))
            canLevelUp = skill->CanLevelUp(*user, _data.targetLevel, true, true);
    // A running cool-down plays no part in this test; an active skill at level 1 or higher is
    // enough once a player is found.
    const bool canUse = player && skill && skill->IsActive() && _data.targetLevel > 0;
    // At or above the maximum counts as maxed; without a skill the result is false, so
    // onNotMaxedLevel is the event raised.
    const bool maxed = skill && _data.targetLevel >= skill->maxLevel;

    if (canLevelUp != _dirtyAbleToLevelUp || _forceUpdateUi) {
        _dirtyAbleToLevelUp = canLevelUp;
        (canLevelUp ? onAbleToLevelUp : onUnableToLevelUp).Invoke();
    }
    if (canUse != _dirtyAbleToUse || _forceUpdateUi) {
        _dirtyAbleToUse = canUse;
        (canUse ? onAbleToUse : onUnableToUse).Invoke();
    }
    if (maxed != _dirtyMaxedLevel || _forceUpdateUi) {
        _dirtyMaxedLevel = maxed;
        (maxed ? onMaxedLevel : onNotMaxedLevel).Invoke();
    }
}

void UICharacterSkill::OnClickAdd()
{
    const Engine::Ref<BaseSkill> skill = Skill();
    const Engine::Ref<IClientCharacterHandlers>& handlers = GameInstance::ClientCharacterHandlers();
    // Without a known skill or a registered handler no request goes out and no event is raised.
    if (!skill || !handlers)
        return;
    RequestIncreaseSkillLevelMessage request;
    request.dataId = skill->DataId();
    if (const std::shared_ptr<ICharacterData> character = Character())
        request.characterId = character->Id();
    // The answer may arrive after this view has gone, so the callback holds a reference it can
    // test instead of using this directly.
    const Engine::Ref<UICharacterSkill> self = Engine::RefTo(*this);
    handlers->RequestIncreaseSkillLevel(
        request, [self](Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                        const ResponseIncreaseSkillLevelMessage& response) {
            if (self) {
                self->ResponseIncreaseSkillLevel(requestHandler, responseCode, response);
                return;
            }
            // The view is gone; the player still hears the answer.
            ClientCharacterActions::ResponseIncreaseSkillLevel(requestHandler, responseCode, response);
        });
}

void UICharacterSkill::ResponseIncreaseSkillLevel(Engine::ResponseHandlerData& requestHandler,
                                                  Engine::ResponseCode responseCode,
                                                  const ResponseIncreaseSkillLevelMessage& response)
{
    // Runs first and for every response code, so failures are passed on before the early return
    // below.
    ClientCharacterActions::ResponseIncreaseSkillLevel(requestHandler, responseCode, response);
    // A time-out, an unbound request or a server fault carries no level: only a success is taken over.
    if (responseCode != Engine::ResponseCode::Success)
        return;
    // The answer names the skill it raised: the view may show another skill by now.
    const UICharacterSkillData updated(CharacterSkill::Create(response.dataId, response.skillLevel),
                                       response.skillLevel, response.skillPoint);
    // The view's own _data is not changed here; the list is handed the new level and the remaining
    // points.
    if (uiCharacterSkills)
        uiCharacterSkills->OnSkillLevelUp(updated);
}

void UICharacterSkill::OnClickUse()
{
    const Engine::Ref<BaseSkill> skill = Skill();
    // Only the owning character may start a skill, so a view of somebody else's skill ignores the
    // click.
    if (!skill || !IsOwningCharacter())
        return;
    if (selectionManager)
        selectionManager->DeselectSelectedUI();
    UICharacterHotkeys::SetupHotkeyForAimming(HotkeyType::Skill, skill->Id());
}

void UICharacterSkill::OnDisable()
{
    UIDataForCharacter<UICharacterSkillData>::OnDisable();
    // A positive leftover would block the next read of the character's record, and the view would
    // resume from a stale time when enabled again.
    _coolDownRemainsDuration = 0;
}

void UICharacterSkill::OnDestroy()
{
    UIDataForCharacter<UICharacterSkillData>::OnDestroy();
    // Collects the text members by address so that one loop can clear them. A new text reference
    // has to be added to this list to be released with the others.
    for (Engine::Ref<TextWrapper>* text :
         {&uiTextTitle, &uiTextDescription, &uiTextLevel, &uiTextSkillType, &uiTextAvailableWeapons,
          &uiTextAvailableArmors, &uiTextAvailableVehicles, &uiTextConsumeHp, &uiTextConsumeMp, &uiTextConsumeStamina,
          &uiTextCoolDownDuration, &uiTextCoolDownRemainsDuration, &uiTextSummon, &uiTextMount,
          &uiWeaponDamageMultiplicator, &uiSkillPoint})
        *text = nullptr;
    imageIcon = nullptr;
    imageCoolDownGage = nullptr;
    // Only the entries are emptied; the vectors keep their size.
    for (Engine::Ref<Engine::SceneObject>& object : countDownObjects)
        object = nullptr;
    for (Engine::Ref<Engine::SceneObject>& object : noCountDownObjects)
        object = nullptr;
    uiSkillDefault = nullptr;
    uiRequirement = nullptr;
    uiCraftItem = nullptr;
    uiDamageAmount = nullptr;
    uiDamageInflictions = nullptr;
    uiAdditionalDamageAmounts = nullptr;
    uiAttackStatusEffects = nullptr;
    uiSkillBuff = nullptr;
    uiSkillDebuff = nullptr;
    uiNextLevelSkill = nullptr;
    uiCharacterSkills = nullptr;
    for (Engine::AuthoredEvent<>* event :
         {&onSetLevelZeroData, &onSetNonLevelZeroData, &onAbleToLevelUp, &onUnableToLevelUp, &onAbleToUse,
          &onUnableToUse, &onMaxedLevel, &onNotMaxedLevel})
        event->RemoveAllListeners();
}

}  // namespace Korvane

// Covers the public fields and the two click handlers. Private state such as
// _coolDownRemainsDuration and the change flags is left out.
DESCRIBE_UI_SELECTION_ENTRY(
    Korvane::UICharacterSkill,
    FIELDS(formatKeyTitle, formatKeyDescription, formatKeyLevel, formatKeySkillType, formatKeyAvailableWeapons,
           formatKeyAvailableArmors, formatKeyAvailableVehicles, formatKeyConsumeHp, formatKeyConsumeMp,
           formatKeyConsumeStamina, formatKeyCoolDownDuration, formatKeyCoolDownRemainsDuration, formatKeySummon,
           formatKeyMount, formatKeyWeaponDamageMultiplicator, uiTextTitle, uiTextDescription, uiTextLevel,
           uiTextSkillType, uiTextAvailableWeapons, uiTextAvailableArmors, uiTextAvailableVehicles, uiTextConsumeHp,
           uiTextConsumeMp, uiTextConsumeStamina, uiTextCoolDownDuration, uiTextCoolDownRemainsDuration, uiTextSummon,
           uiTextMount, uiWeaponDamageMultiplicator, uiSkillPoint, imageIcon, imageCoolDownGage, countDownObjects,
           noCountDownObjects, uiSkillDefault, uiRequirement, uiCraftItem, uiDamageAmount, uiDamageInflictions,
           uiAdditionalDamageAmounts, uiAttackStatusEffects, uiSkillBuff, uiSkillDebuff, uiNextLevelSkill,
           onSetLevelZeroData, onSetNonLevelZeroData, onAbleToLevelUp, onUnableToLevelUp, onAbleToUse, onUnableToUse,
           onMaxedLevel, onNotMaxedLevel, changeObjectNameByData, uiCharacterSkills),
    METHODS(OnClickAdd, OnClickUse));

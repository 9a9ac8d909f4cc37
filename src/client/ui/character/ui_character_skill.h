#pragma once

#include "client/ui/character/ui_data_for_character.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/character/small_records.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <vector>

namespace Engine {
class ImageGraphic;
struct ResponseHandlerData;
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class BaseSkill;
class TextWrapper;
class UIBuff;
class UICharacterSkills;
class UIDamageElementAmount;
class UIDamageElementAmounts;
class UIDamageElementInflictions;
class UIItemCraft;
class UISkillRequirement;
class UIStatusEffectApplyings;
struct ResponseIncreaseSkillLevelMessage;

/// One skill record at the level the view presents, with the owner's free skill points (0 where unknown).
struct UICharacterSkillData {
    CharacterSkill characterSkill;
    std::int32_t targetLevel = 0;
    std::int32_t skillPoint = 0;

    UICharacterSkillData() = default;
    UICharacterSkillData(const CharacterSkill& record, std::int32_t targetLevel, std::int32_t skillPoint);
    /// The record's own level, no skill points.
    explicit UICharacterSkillData(const CharacterSkill& record);
    UICharacterSkillData(const BaseSkill& skill, std::int32_t targetLevel);

    bool operator==(const UICharacterSkillData&) const = default;
};

class CharacterSkillEvent : public Engine::AuthoredEvent<UICharacterSkillData> {};
class UICharacterSkill;
class UICharacterSkillEvent : public Engine::AuthoredEvent<Engine::Ref<UICharacterSkill>> {};

/// One skill of a character at one level: list entry, detail dialog, next-level preview, hotkey slot view. It fills
/// its texts and child views from the skill definition, counts the cool-down down, tells the layout whether the skill
/// can be raised, used or is maxed (re-raised on every refresh), sends the raise request and starts the skill through
/// the hotkey bar's aiming slot. A record whose skill is unknown shows the missing-data texts, hides every
/// skill-dependent view and sends nothing. A refused raise leaves the view as it was; only a successful answer goes on
/// to uiCharacterSkills.
class UICharacterSkill : public UIDataForCharacter<UICharacterSkillData> {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    UILocaleKeySetting formatKeySkillType{UIFormatKeys::UI_FORMAT_SKILL_TYPE};
    UILocaleKeySetting formatKeyAvailableWeapons{UIFormatKeys::UI_FORMAT_AVAILABLE_WEAPONS};
    UILocaleKeySetting formatKeyAvailableArmors{UIFormatKeys::UI_FORMAT_AVAILABLE_WEAPONS};
    UILocaleKeySetting formatKeyAvailableVehicles{UIFormatKeys::UI_FORMAT_AVAILABLE_WEAPONS};
    UILocaleKeySetting formatKeyConsumeHp{UIFormatKeys::UI_FORMAT_CONSUME_HP};
    UILocaleKeySetting formatKeyConsumeMp{UIFormatKeys::UI_FORMAT_CONSUME_MP};
    UILocaleKeySetting formatKeyConsumeStamina{UIFormatKeys::UI_FORMAT_CONSUME_STAMINA};
    UILocaleKeySetting formatKeyCoolDownDuration{UIFormatKeys::UI_FORMAT_SKILL_COOLDOWN_DURATION};
    UILocaleKeySetting formatKeyCoolDownRemainsDuration{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeySummon{UIFormatKeys::UI_FORMAT_SKILL_SUMMON};
    UILocaleKeySetting formatKeyMount{UIFormatKeys::UI_FORMAT_SKILL_MOUNT};
    UILocaleKeySetting formatKeyWeaponDamageMultiplicator{
        UIFormatKeys::UI_FORMAT_SKILL_ATTACK_WEAPON_DAMAGE_MULTIPLICATOR};

    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiTextLevel;
    Engine::Ref<TextWrapper> uiTextSkillType;
    Engine::Ref<TextWrapper> uiTextAvailableWeapons;
    Engine::Ref<TextWrapper> uiTextAvailableArmors;
    Engine::Ref<TextWrapper> uiTextAvailableVehicles;
    Engine::Ref<TextWrapper> uiTextConsumeHp;
    Engine::Ref<TextWrapper> uiTextConsumeMp;
    Engine::Ref<TextWrapper> uiTextConsumeStamina;
    Engine::Ref<TextWrapper> uiTextCoolDownDuration;
    Engine::Ref<TextWrapper> uiTextCoolDownRemainsDuration;
    Engine::Ref<TextWrapper> uiTextSummon;
    Engine::Ref<TextWrapper> uiTextMount;
    Engine::Ref<TextWrapper> uiWeaponDamageMultiplicator;
    Engine::Ref<TextWrapper> uiSkillPoint;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::ImageGraphic> imageCoolDownGage;
    std::vector<Engine::Ref<Engine::SceneObject>> countDownObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> noCountDownObjects;
    Engine::Ref<Engine::SceneObject> uiSkillDefault;
    Engine::Ref<UISkillRequirement> uiRequirement;
    Engine::Ref<UIItemCraft> uiCraftItem;
    Engine::Ref<UIDamageElementAmount> uiDamageAmount;
    Engine::Ref<UIDamageElementInflictions> uiDamageInflictions;
    Engine::Ref<UIDamageElementAmounts> uiAdditionalDamageAmounts;
    Engine::Ref<UIStatusEffectApplyings> uiAttackStatusEffects;
    Engine::Ref<UIBuff> uiSkillBuff;
    Engine::Ref<UIBuff> uiSkillDebuff;
    Engine::Ref<UICharacterSkill> uiNextLevelSkill;

    Engine::AuthoredEvent<> onSetLevelZeroData;
    Engine::AuthoredEvent<> onSetNonLevelZeroData;
    Engine::AuthoredEvent<> onAbleToLevelUp;
    Engine::AuthoredEvent<> onUnableToLevelUp;
    Engine::AuthoredEvent<> onAbleToUse;
    Engine::AuthoredEvent<> onUnableToUse;
    Engine::AuthoredEvent<> onMaxedLevel;
    Engine::AuthoredEvent<> onNotMaxedLevel;

    bool changeObjectNameByData = true;
    /// Set by the skill list on its dialog; receives a successful raise.
    Engine::Ref<UICharacterSkills> uiCharacterSkills;

    const CharacterSkill& GetCharacterSkill() const { return _data.characterSkill; }
    std::int32_t Level() const { return _data.targetLevel; }
    /// None when no registered skill has the record's id.
    Engine::Ref<BaseSkill> Skill() const;
    float CoolDownRemainsDuration() const { return _coolDownRemainsDuration; }

    /// Takes the character's remaining cool-down of this skill when it differs from the view's by more than `diff`;
    /// only while the view is not counting down itself.
    void UpdateCoolDownRemainsDuration(float diffToChangeRemainsDuration);
    void OnClickAdd();
    void ResponseIncreaseSkillLevel(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                    const ResponseIncreaseSkillLevelMessage& response);
    void OnClickUse();

protected:
    void UpdateData() override;
    void UpdateUI() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> FillRoutine();
    void FillTexts(const Engine::Ref<BaseSkill>& skill);
    void FillCosts(const Engine::Ref<BaseSkill>& skill);
    void FillRequirement(const Engine::Ref<BaseSkill>& skill);
    Engine::Task<> FillSummonAndMount(Engine::Ref<BaseSkill> skill);
    void FillAttackViews(const Engine::Ref<BaseSkill>& skill);
    void FillEffectViews(const Engine::Ref<BaseSkill>& skill);
    void UpdateCoolDownViews(const Engine::Ref<BaseSkill>& skill);

    float _coolDownRemainsDuration = 0;
    bool _dirtyIsCountDown = false;
    bool _dirtyAbleToLevelUp = false;
    bool _dirtyAbleToUse = false;
    bool _dirtyMaxedLevel = false;
    bool _forceUpdateUi = true;
};

}  // namespace Korvane

/*
 * Shows one character: UpdateUI writes the texts, experience and faction, while Update feeds the
 * other gauges every frame. A view bound to the owning character takes its data from the game
 * instance on enabling and again when the entity reports a recache; with notForOwningCharacter set
 * it keeps what others give it. The food and water gauges call back on reaching or leaving zero,
 * which starts or stops a blinking warning. The character is read through the handle in _data,
 * which can come back empty.
 */
#include "client/ui/character/ui_character.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character_attribute.h"
#include "client/ui/character/ui_character_buffs.h"
#include "client/ui/character/ui_character_class.h"
#include "client/ui/character/ui_character_skills.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_damage_element_amounts.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/character/ui_status_effect_resistances.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image_graphic.h"
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/attribute.h"
#include "game/data/faction.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

namespace Korvane {

UICharacter::UICharacter() = default;
UICharacter::~UICharacter() = default;

// Only the subscription changes at once; the data on show stays until UpdateOwningCharacterData or
// SetData next runs.
void UICharacter::SetNotForOwningCharacter(bool value)
{
    _notForOwningCharacter = value;
    RegisterOwningCharacterEvents();
}

// Runs on enabling and as the listener for onRecached. With no playing character the current data
// is left as it is.
void UICharacter::UpdateOwningCharacterData()
{
    if (_notForOwningCharacter || !GameInstance::PlayingCharacter())
        return;
    // The entity's record must not be kept as a pointer: hold the entity, which reads as none once destroyed.
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        SetData(CharacterDataHandle(entity));
    else
        SetData(CharacterDataHandle(GameInstance::PlayingCharacter()));
}

void UICharacter::RegisterOwningCharacterEvents()
{
    // Removing first keeps a single subscription when both the setter and OnEnable come here.
    UnregisterOwningCharacterEvents();
    if (_notForOwningCharacter)
        return;
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        entity->onRecached.AddListener(*this, &UICharacter::UpdateOwningCharacterData);
}

void UICharacter::UnregisterOwningCharacterEvents()
{
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        entity->onRecached.RemoveListener(*this, &UICharacter::UpdateOwningCharacterData);
}

void UICharacter::OnEnable()
{
    // The gauges are value members of this view, so their callbacks cannot outlive it.
    uiGageFood.onCurrentReachedZero = [this] { BecomeHungry(); };
    uiGageFood.onCurrentNotReachZero = [this] { NotHungryAnymore(); };
    uiGageWater.onCurrentReachedZero = [this] { BecomeThirsty(); };
    uiGageWater.onCurrentNotReachZero = [this] { NotThirstyAnymore(); };
    // Comes after the callbacks are in place and before the base class is enabled, so the base
    // starts with the current character already set.
    UpdateOwningCharacterData();
    RegisterOwningCharacterEvents();
    UISelectionEntry<CharacterDataHandle>::OnEnable();
}

void UICharacter::OnDisable()
{
    // Without its callbacks a gauge can no longer start or stop a warning while the view is
    // disabled; OnEnable sets them again.
    uiGageFood.onCurrentReachedZero = nullptr;
    uiGageFood.onCurrentNotReachZero = nullptr;
    uiGageWater.onCurrentReachedZero = nullptr;
    uiGageWater.onCurrentNotReachZero = nullptr;
    UnregisterOwningCharacterEvents();
    UISelectionEntry<CharacterDataHandle>::OnDisable();
}

// Polls the gauges each frame, so a change in health or food shows without a call of UpdateUI.
void UICharacter::Update()
{
    UISelectionEntry<CharacterDataHandle>::Update();
    // Held for the whole method, so all gauges read the same character.
    const std::shared_ptr<ICharacterData> data = _data.Get();
    Engine::Ref<CharacterDataCache> caches;
    if (data)
        caches = CharacterDataCacheManager::GetCaches(*data);
    // Passing member functions lets five gauges share one fallback: no character gives a current
    // value of 0, and no caches a maximum of 0.
    const auto gauge = [&](UIGageValue& target, std::int32_t (ICharacterData::*current)() const,
                           std::int32_t (CharacterDataCache::*max)() const) {
        target.Update(data ? ((*data).*current)() : 0, caches ? ((*caches).*max)() : 0);
    };
    gauge(uiGageHp, &ICharacterData::CurrentHp, &CharacterDataCache::MaxHp);
    gauge(uiGageMp, &ICharacterData::CurrentMp, &CharacterDataCache::MaxMp);
    gauge(uiGageStamina, &ICharacterData::CurrentStamina, &CharacterDataCache::MaxStamina);
    gauge(uiGageFood, &ICharacterData::CurrentFood, &CharacterDataCache::MaxFood);
    gauge(uiGageWater, &ICharacterData::CurrentWater, &CharacterDataCache::MaxWater);
}

Engine::Ref<Engine::Tween> UICharacter::AnimateWarningGauge(UIGageValue& gauge)
{
    const Engine::Ref<Engine::ImageGraphic> image = gauge.maxValueGauge;
    if (!image)
        return nullptr;
    // The callbacks hold the image by Ref and test it on each step, because the tween may still
    // run once the image is destroyed.
    auto tween = Engine::Tweens::To(
        image, [image] { return image ? image->Color() : glm::vec4(0); },
        [image](const glm::vec4& colour) {
            if (image)
                image->SetColor(colour);
        },
        warningColor, WARNING_FADE_LOOP_DURATION);
    // A count of -1 repeats without end, and Yoyo runs every second pass backwards, so the colour
    // swings to warningColor and back until the tween is killed.
    tween->SetLoops(-1, Engine::LoopType::Yoyo);
    return tween;
}

void UICharacter::StopWarning(Engine::Ref<Engine::Tween>& tween, UIGageValue& gauge)
{
    // Killed before the colour is reset, as a live tween would paint over it at its next step. The
    // reset is needed because the tween can stop anywhere between the two colours.
    if (tween)
        tween->Kill();
    tween = nullptr;
    if (gauge.maxValueGauge)
        gauge.maxValueGauge->SetColor(foodWaterMaxDefaultColor);
}

void UICharacter::BecomeHungry()
{
    // Without this test a repeated report of zero would start a second tween and lose the
    // reference to the first, which could then no longer be stopped.
    if (_isHungry)
        return;
    _isHungry = true;
    _hungryTween = AnimateWarningGauge(uiGageFood);
}

void UICharacter::NotHungryAnymore()
{
    // With no warning running there is nothing to undo, so repeated reports of a value above zero
    // leave the gauge's colour alone.
    if (!_isHungry)
        return;
    _isHungry = false;
    StopWarning(_hungryTween, uiGageFood);
}

// Has its own flag and tween, so the thirst and hunger warnings can run at the same time.
void UICharacter::BecomeThirsty()
{
    if (_isThirsty)
        return;
    _isThirsty = true;
    _thirstyTween = AnimateWarningGauge(uiGageWater);
}

void UICharacter::NotThirstyAnymore()
{
    if (!_isThirsty)
        return;
    _isThirsty = false;
    StopWarning(_thirstyTween, uiGageWater);
}

// Without a character the view shows the unknown title for id and name, level 1, and 0 for points
// and currency.
void UICharacter::UpdateUI()
{
    const std::shared_ptr<ICharacterData> data = _data.Get();
    FormattedLabel::Set(uiTextId, formatKeyId, data ? data->Id() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextName, formatKeyName, data ? data->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextLevel, formatKeyLevel, data ? FormattedLabel::N0(data->Level()) : std::string("1"));

    std::int32_t currentExp = 0;
    std::int32_t nextLevelExp = 0;
    CharacterDataExtensions::GetProperCurrentByNextLevelExp(data.get(), currentExp, nextLevelExp);
    uiGageExp.Update(currentExp, nextLevelExp);

    // The cast gives null both for no character and for one that is not a player character, so the
    // player-only lines below need a single test.
    const auto* player = dynamic_cast<const IPlayerCharacterData*>(data.get());
    FormattedLabel::Set(uiTextStatPoint, formatKeyStatPoint,
                        player ? FormattedLabel::N0(static_cast<double>(player->StatPoint())) : std::string("0"));
    FormattedLabel::Set(uiTextSkillPoint, formatKeySkillPoint,
                        player ? FormattedLabel::N0(static_cast<double>(player->SkillPoint())) : std::string("0"));
    std::int32_t battlePoints = 0;
    if (player)
        if (const Engine::Ref<CharacterDataCache> caches = CharacterDataCacheManager::GetCaches(*player))
            battlePoints = caches->BattlePoints();
    FormattedLabel::Set(uiTextBattlePoint, formatKeyBattlePoint, FormattedLabel::N0(battlePoints));
    FormattedLabel::Set(
        uiTextSoftCurrency, formatKeySoftCurrency,
        player ? FormattedLabel::N0(PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*player)) : "0");

    if (player)
        ShowPlayerCosmetics(uiPlayerIcon, uiPlayerFrame, uiPlayerTitle, player->IconDataId(), player->FrameDataId(),
                            player->TitleDataId());
    if (uiFaction) {
        if (player) {
            // An id missing from the map gives the view an empty Ref but still shows it; only the
            // lack of player data hides it.
            const auto found = GameInstance::Factions().find(player->FactionId());
            uiFaction->SetData(found != GameInstance::Factions().end() ? found->second : Engine::Ref<Faction>());
            uiFaction->Show();
        } else {
            uiFaction->Hide();
        }
    }
}

const tsl::ordered_map<Engine::Ref<Attribute>, Engine::Ref<UICharacterAttribute>>&
UICharacter::CacheUICharacterAttributes()
{
    // An empty optional means not built yet, which differs from built with no usable pair. The map
    // is built once, so changes to uiCharacterAttributes after the first call are not seen.
    if (!_cacheUICharacterAttributes) {
        _cacheUICharacterAttributes.emplace();
        // Pairs lacking either side are skipped and the first view for an attribute wins: (A, x),
        // (A, y), (B, z) gives A to x and B to z, in that order.
        for (const UICharacterAttributePair& pair : uiCharacterAttributes)
            if (pair.attribute && pair.ui && !_cacheUICharacterAttributes->contains(pair.attribute))
                _cacheUICharacterAttributes->emplace(pair.attribute, pair.ui);
    }
    return *_cacheUICharacterAttributes;
}

void UICharacter::OnDestroy()
{
    UISelectionEntry<CharacterDataHandle>::OnDestroy();
    UnregisterOwningCharacterEvents();
    // The warning tweens loop without end, so they are killed here and not just dropped.
    if (_hungryTween)
        _hungryTween->Kill();
    if (_thirstyTween)
        _thirstyTween->Kill();
    _hungryTween = _thirstyTween = nullptr;
    uiTextId = uiTextName = uiTextLevel = uiTextStatPoint = uiTextSkillPoint = uiTextBattlePoint = nullptr;
    uiTextSoftCurrency = uiTextWeightLimit = uiTextSlotLimit = uiTextAllDamages = nullptr;
    // The callbacks are cleared along with the widgets because they capture this view.
    for (UIGageValue* gauge : {&uiGageExp, &uiGageHp, &uiGageMp, &uiGageStamina, &uiGageFood, &uiGageWater}) {
        gauge->textValue = nullptr;
        gauge->imageGage = nullptr;
        gauge->maxValueGauge = nullptr;
        gauge->sliderGage = nullptr;
        gauge->onCurrentReachedZero = nullptr;
        gauge->onCurrentNotReachZero = nullptr;
    }
    uiCharacterStats = uiCharacterBonusStats = nullptr;
    uiRightHandDamages = uiLeftHandDamages = nullptr;
    uiCharacterStatusEffectResistances = nullptr;
    uiCharacterBuffs = nullptr;
    uiCharacterSkills = nullptr;
    uiCharacterAttributes.clear();
    uiCharacterClass = nullptr;
    uiFaction = nullptr;
    uiPlayerIcon = nullptr;
    uiPlayerFrame = nullptr;
    uiPlayerTitle = nullptr;
    _cacheAttributes.reset();
    _cacheStatusEffects.reset();
    _cacheRightHandDamages.reset();
    _cacheLeftHandDamages.reset();
    // This map holds its own Refs to the attribute views, so clearing uiCharacterAttributes alone
    // would not release them.
    _cacheUICharacterAttributes.reset();
    _data = nullptr;
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::UICharacterAttributePair, FIELDS(attribute, ui));
// notForOwningCharacter is listed as a property and not a field, so that writing it goes through
// SetNotForOwningCharacter, which also redoes the subscription.
DESCRIBE_UI_SELECTION_ENTRY(
    Korvane::UICharacter,
    FIELDS(formatKeyId, formatKeyName, formatKeyLevel, formatKeyStatPoint, formatKeySkillPoint, formatKeyBattlePoint,
           formatKeySoftCurrency, formatKeyWeightLimitStats, formatKeySlotLimitStats, formatKeyWeaponDamage, uiTextId,
           uiTextName, uiTextLevel, uiTextStatPoint, uiTextSkillPoint, uiTextBattlePoint, uiTextSoftCurrency,
           uiTextWeightLimit, uiTextSlotLimit, uiTextAllDamages, uiGageExp, uiGageHp, uiGageMp, uiGageStamina,
           uiGageFood, uiGageWater, uiRightHandDamages, uiLeftHandDamages, uiCharacterStatusEffectResistances,
           uiCharacterBuffs, uiCharacterSkills, uiCharacterStats, uiCharacterBonusStats, uiCharacterAttributes,
           uiCharacterClass, uiFaction, uiPlayerIcon, uiPlayerFrame, uiPlayerTitle, showStatsWithBuffs,
           showAttributeWithBuffs, showStatusEffectResistanceWithBuffs, showDamageWithBuffs, foodWaterMaxDefaultColor,
           warningColor),
    PROPERTIES((notForOwningCharacter, NotForOwningCharacter, SetNotForOwningCharacter)),
    METHODS(BecomeHungry, NotHungryAnymore, BecomeThirsty, NotThirstyAnymore, UpdateOwningCharacterData));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICharacterSelectionManager);

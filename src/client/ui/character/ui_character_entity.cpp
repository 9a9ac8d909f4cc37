/*
 * Keeps a character's nameplate current in two ways: events refresh the part that changed, and
 * Update polls the running skill cast each frame. UpdateData redraws everything when the shown
 * entity is set or refreshed. AddEvents and RemoveEvents form a pair around one entity, and
 * through FollowPlayingCharacter they also start and end a second subscription to the playing
 * character's level, which refreshes the title.
 */
#include "client/ui/character/ui_character_entity.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character_buffs.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

// Dynamic initialisation within one source file follows the order of definition, so the shared
// base is described before the DESCRIBE below refers to it. The reference itself is not read; the
// call is what counts.
[[maybe_unused]] static const Engine::TypeInfo& uiCharacterEntityBase =
    Korvane::UIGameEntityViews::DescribeDamageableViewBase<Korvane::BaseCharacterEntity>();
DESCRIBE(Korvane::UICharacterEntity, Korvane::UICharacterEntity::DamageableBase,
         FIELDS(formatKeyLevel, formatKeySkillCastDuration, uiTextLevel, uiGageMp, uiSkillCastContainer,
                uiTextSkillCast, imageSkillCastGage, sliderSkillCastGage, uiCharacterBuffs),
         METHODS(OnRecached));

namespace Korvane {

void UICharacterEntity::UpdateData()
{
    // An absent entity has no caches to rebuild.
    if (_data)
        _data->ForceMakeCaches();
    DamageableBase::UpdateData();
    UpdateLevel();
    UpdateMp();
    UpdateBuffs();
}

// The shared_ptr is built with an empty owner: it tests true and points to the entity, but its use
// count is 0, so it cannot keep the entity alive. Whoever holds it must be given an empty pointer
// before the entity goes.
void UICharacterEntity::UpdateBuffs()
{
    if (!uiCharacterBuffs)
        return;
    // Not owning: the entity releases this nameplate (and so the list's character) before it goes.
    uiCharacterBuffs->UpdateData(_data ? std::shared_ptr<ICharacterData>(std::shared_ptr<void>(), _data.Get())
                                       : std::shared_ptr<ICharacterData>());
}

// Operation and index are ignored; any change passes the character to the list again.
void UICharacterEntity::OnBuffsOperation(Engine::ListOperation, int32_t)
{
    UpdateBuffs();
}

// Without an entity the label shows level 1.
void UICharacterEntity::UpdateLevel()
{
    if (uiTextLevel)
        FormattedLabel::Set(uiTextLevel, formatKeyLevel, _data ? FormattedLabel::N0(_data->Level()) : std::string("1"));
}

void UICharacterEntity::UpdateMp()
{
    if (_data)
        uiGageMp.Update(_data->CurrentMp(), _data->MaxMp());
    else
        uiGageMp.Update(0, 0);
}

// A recache can change the maximum HP and MP while the current values stay the same and raise no
// event, so both gauges are redrawn here.
void UICharacterEntity::OnRecached()
{
    UpdateHp();
    UpdateMp();
}

void UICharacterEntity::OnLevelChange(int32_t)
{
    UpdateLevel();
}

void UICharacterEntity::OnCurrentMpChange(int32_t)
{
    UpdateMp();
}

// Listeners are lambdas registered under this view as owner; RemoveEvents later drops them by that
// owner, since lambdas cannot be compared with each other.
void UICharacterEntity::AddEvents(const Engine::Ref<BaseCharacterEntity>& entity)
{
    if (!entity)
        return;
    DamageableBase::AddEvents(entity);
    entity->onRecached.AddListener(*this, [this] { OnRecached(); });
    entity->onLevelChange.AddListener(*this, [this](int32_t level) { OnLevelChange(level); });
    entity->onCurrentMpChange.AddListener(*this, [this](int32_t mp) { OnCurrentMpChange(mp); });
    entity->onBuffsOperation.AddListener(
        *this, [this](Engine::ListOperation operation, int32_t index) { OnBuffsOperation(operation, index); });
    GameInstance::OnSetPlayingCharacterEvent().AddListener(
        *this,
        [this](const std::shared_ptr<IPlayerCharacterData>& record) { GameInstance_onSetPlayingCharacter(record); });
    // The event above reports only later changes, so a playing character that is already set must
    // be picked up here.
    FollowPlayingCharacter(GameInstance::PlayingCharacterEntity());
}

void UICharacterEntity::RemoveEvents(const Engine::Ref<BaseCharacterEntity>& entity)
{
    if (!entity)
        return;
    DamageableBase::RemoveEvents(entity);
    entity->onRecached.RemoveListeners(*this);
    entity->onLevelChange.RemoveListeners(*this);
    entity->onCurrentMpChange.RemoveListeners(*this);
    entity->onBuffsOperation.RemoveListeners(*this);
    GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    FollowPlayingCharacter({});
}

// The record may be plain data and not an entity in the scene. The cast then gives null, as it
// does for a null record, and following ends.
void UICharacterEntity::GameInstance_onSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& record)
{
    auto* entity = dynamic_cast<BasePlayerCharacterEntity*>(record.get());
    FollowPlayingCharacter(entity ? Engine::Ref<BasePlayerCharacterEntity>(*entity)
                                  : Engine::Ref<BasePlayerCharacterEntity>());
}

// Releases the character followed so far before taking the new one. An empty reference only ends
// the following and leaves the title as it is; a real one refreshes the title at once, because its
// level may differ from the previous one.
void UICharacterEntity::FollowPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playing)
{
    if (_previousPlayingCharacterEntity)
        _previousPlayingCharacterEntity->onLevelChange.RemoveListeners(*this);
    _previousPlayingCharacterEntity = playing;
    if (!_previousPlayingCharacterEntity)
        return;
    _previousPlayingCharacterEntity->onLevelChange.AddListener(
        *this, [this](int32_t level) { PlayingCharacterEntity_onLevelChange(level); });
    UpdateTitle();
}

void UICharacterEntity::PlayingCharacterEntity_onLevelChange(int32_t)
{
    UpdateTitle();
}

void UICharacterEntity::Update()
{
    DamageableBase::Update();
    // With no entity only the cast container is hidden; the label and gauges keep their last
    // values.
    if (!_data) {
        if (uiSkillCastContainer)
            uiSkillCastContainer->SetActive(false);
        return;
    }
    _castingSkillCountDown = _data->CastingSkillCountDown();
    _castingSkillDuration = _data->CastingSkillDuration();
    // Both values must be above zero: a countdown without a duration has no progress to show.
    if (uiSkillCastContainer)
        uiSkillCastContainer->SetActive(_castingSkillCountDown > 0.0f && _castingSkillDuration > 0.0f);
    FormattedLabel::Set(uiTextSkillCast, formatKeySkillCastDuration, FormattedLabel::N2(_castingSkillCountDown));
    // Progress runs from 0 to 1 as the countdown falls: 0.5 seconds left of 2.0 gives 1 - 0.25 =
    // 0.75. A duration of zero gives 0 and avoids the division.
    const float progress = _castingSkillDuration > 0.0f ? 1.0f - _castingSkillCountDown / _castingSkillDuration : 0.0f;
    if (imageSkillCastGage)
        imageSkillCastGage->SetFillAmount(progress);
    if (sliderSkillCastGage)
        sliderSkillCastGage->SetValue(progress);
}

void UICharacterEntity::OnDestroy()
{
    DamageableBase::OnDestroy();
    // The list holds a pointer that does not own the entity, so it is emptied before this view
    // lets go of the list.
    if (uiCharacterBuffs)
        uiCharacterBuffs->UpdateData(nullptr);
    uiCharacterBuffs = nullptr;
    uiTextLevel = nullptr;
    uiGageMp = UIGageValue{};
    uiSkillCastContainer = nullptr;
    uiTextSkillCast = nullptr;
    imageSkillCastGage = nullptr;
    sliderSkillCastGage = nullptr;
    FollowPlayingCharacter({});
}

}  // namespace Korvane

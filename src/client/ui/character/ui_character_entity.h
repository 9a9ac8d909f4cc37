#pragma once

#include "client/ui/character/ui_base_game_entity.h"
#include "client/ui/character/ui_gage_value.h"
#include "engine/base/ref.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <memory>

namespace Engine {
class ImageGraphic;
class SceneObject;
class Slider;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class TextWrapper;
class UICharacterBuffs;

/// The nameplate of a character (player, monster, summon): title and HP, level, MP and the skill being cast. It
/// also follows the playing character's level, because the title's colour may depend on it. It listens to one
/// entity and at most one playing character at a time and releases both when its entity goes and when destroyed.
class UICharacterEntity final : public UIDamageableEntityView<BaseCharacterEntity> {
public:
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    UILocaleKeySetting formatKeySkillCastDuration{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextLevel;
    UIGageValue uiGageMp;
    Engine::Ref<Engine::SceneObject> uiSkillCastContainer;
    Engine::Ref<TextWrapper> uiTextSkillCast;
    Engine::Ref<Engine::ImageGraphic> imageSkillCastGage;
    Engine::Ref<Engine::Slider> sliderSkillCastGage;
    Engine::Ref<UICharacterBuffs> uiCharacterBuffs;

    const Engine::Ref<BasePlayerCharacterEntity>& FollowedPlayingCharacter() const
    {
        return _previousPlayingCharacterEntity;
    }

    void OnRecached();
    void OnLevelChange(int32_t level);
    void OnCurrentMpChange(int32_t mp);
    void OnBuffsOperation(Engine::ListOperation operation, int32_t index);
    void GameInstance_onSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& record);
    void PlayingCharacterEntity_onLevelChange(int32_t level);

protected:
    void Update() override;
    void OnDestroy() override;
    void UpdateData() override;
    void AddEvents(const Engine::Ref<BaseCharacterEntity>& entity) override;
    void RemoveEvents(const Engine::Ref<BaseCharacterEntity>& entity) override;

private:
    void UpdateLevel();
    void UpdateMp();
    void UpdateBuffs();
    void FollowPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playing);

    float _castingSkillCountDown = 0.0f;
    float _castingSkillDuration = 0.0f;
    Engine::Ref<BasePlayerCharacterEntity> _previousPlayingCharacterEntity;
};

}  // namespace Korvane

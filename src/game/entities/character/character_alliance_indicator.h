#pragma once

#include "engine/base/ref.h"
#include "game/core/base_periodic_method_repeater.h"

#include <memory>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BaseCharacterEntity;
class IPlayerCharacterData;

/// Markers above a character telling the local player whether it is the player's own character, an ally, a party or
/// guild member, an enemy or neutral; several may show at once, and none beyond `updateWithinRange`. Checked at once
/// when set up and then every `updateRepeatDelay` seconds, and again when the local player's character recaches.
/// Presentation only; removes itself once its character is gone.
class CharacterAllianceIndicator : public BasePeriodicMethodRepeater {
public:
    Engine::Ref<Engine::SceneObject> owningIndicator;
    Engine::Ref<Engine::SceneObject> allyIndicator;
    Engine::Ref<Engine::SceneObject> partyMemberIndicator;
    Engine::Ref<Engine::SceneObject> guildMemberIndicator;
    Engine::Ref<Engine::SceneObject> enemyIndicator;
    Engine::Ref<Engine::SceneObject> neutralIndicator;
    float updateWithinRange = 30;

    void UpdateIndicator() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& playingCharacter);
    void OnPlayingCharacterRecached();

    Engine::Ref<BaseCharacterEntity> _characterEntity;
    Engine::Ref<BaseCharacterEntity> _previousEntity;
};

}  // namespace Korvane

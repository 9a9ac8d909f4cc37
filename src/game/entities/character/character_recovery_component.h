#pragma once

#include "game/entities/character/character_recovery_data.h"
#include "game/entities/game_entity_component.h"

#include <memory>

namespace Korvane {

class BaseCharacterEntity;

/// The character's own regeneration and decay on the server, at the gameplay rule's update interval and rates. It
/// runs even when nobody observes the character. Fractions carry over between updates and are cleared once at each
/// death. On the owning client (a host's own character too) it also raises the hunger hint.
class CharacterRecoveryComponent : public BaseGameEntityComponent<BaseCharacterEntity> {
public:
    void EntityAwake() override;
    void EntityStart() override;
    void EntityUpdate() override;
    void Clean() override;

    const CharacterRecoveryData* RecoveryData() const { return _recoveryData.get(); }

private:
    void UpdateAtServer(BaseCharacterEntity& character);
    void UpdateHungerHint(BaseCharacterEntity& character);

    float _updatingTime = 0;
    float _updatingHungryTime = 0;
    float _deltaTime = 0;
    std::unique_ptr<CharacterRecoveryData> _recoveryData;
    bool _isClearRecoveryData = false;
};

}  // namespace Korvane

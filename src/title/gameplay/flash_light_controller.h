#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Korvane {
class BaseEquipmentEntity;
}  // namespace Korvane

namespace Dravel {

class CharacterAbilityStateComponent;
struct CharacterAbilityState;

/// Shows a flashlight model's light while its character's flashlight is lit. On first-person hands it follows the
/// playing character. A light on equipment lights only where the equipment is worn, and a right-hand weapon only in
/// the active weapon set.
class FlashLightController : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> flashLightObject;

    /// Whether a light on this equipment position may be lit: none (not on equipment), or a position that is not
    /// blank and is either no right-hand position or the active set's "<RIGHT_HAND>" itself.
    static bool LitOnPosition(bool onEquipment, const std::string& equipPosition);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Apply(const CharacterAbilityState& state);

    Engine::Ref<Korvane::BaseEquipmentEntity> _equipmentEntity;
    Engine::Ref<CharacterAbilityStateComponent> _abilityComponent;
};

}  // namespace Dravel

#pragma once

#include "engine/base/event.h"
#include "engine/net/sync_field.h"
#include "game/entities/game_entity_component.h"

namespace Engine {
class BinaryReader;
class BinaryWriter;
}  // namespace Engine

namespace Korvane {
class BaseCharacterEntity;
}  // namespace Korvane

namespace Dravel {

/// What of a character's abilities everyone sees: whether its flashlight is lit.
struct CharacterAbilityState {
    bool IsFlashLightOn = false;

    bool operator==(const CharacterAbilityState&) const = default;
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

/// A synchronised field holding one CharacterAbilityState.
class SyncFieldCharacterAbilityState : public Engine::SyncField<CharacterAbilityState> {
public:
    using Engine::SyncField<CharacterAbilityState>::SyncField;
};

/// A character's flashlight and night vision, both granted by its stats. The flashlight's state is the server's and
/// every client sees it; night vision lives in the owning client's night-vision manager only. Both go off when the
/// character dies, and the flashlight when the character's stats stop granting it.
class CharacterAbilityStateComponent : public Korvane::BaseNetworkedGameEntityComponent<Korvane::BaseCharacterEntity> {
public:
    CharacterAbilityStateComponent();
    ~CharacterAbilityStateComponent() override;

    SyncFieldCharacterAbilityState characterAbilityState{*this};
    Engine::Event<const CharacterAbilityState&> onCharacterAbilityStateChange;

    const CharacterAbilityState& State() const noexcept { return characterAbilityState.Value(); }
    /// Effective on the server.
    void SetState(const CharacterAbilityState& state) { characterAbilityState.SetValue(state); }
    bool IsFlashLightOn() const noexcept { return State().IsFlashLightOn; }
    /// False when the scene has no night-vision manager.
    bool IsNightVisionOn() const;

    /// Owning client: asks the server to light the flashlight (it stays off without the ability).
    void TurnFlashLightOn();
    void TurnFlashLightOff();
    void ToggleFlashLight();
    /// Server only.
    void SetIsFlashLightOn(bool isOn);
    /// Owning client only; nothing happens without a night-vision manager or without the ability.
    void TurnNightVisionOn();
    void TurnNightVisionOff();
    void ToggleNightVision();

    void EntityStart() override;
    void EntityOnDestroy() override;

protected:
    void OnSetup() override;
    void CmdTurnFlashLightOn();
    void CmdTurnFlashLightOff();

private:
    void OnStateChange(bool isInitial, const CharacterAbilityState& state);
    void OnRecached();
    void OnDead();
    bool CachedFlag(bool nightVision);

    Engine::Ref<Korvane::BaseCharacterEntity> _subscribed;
};

}  // namespace Dravel

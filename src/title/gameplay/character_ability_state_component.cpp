/*
 * Keeps a character's flashlight as server-owned synced state and passes night vision to a manager
 * on the owning client. A flashlight toggle on that client sends a command; the server checks the
 * cached stats, writes the state, and the sync field's change listener raises the public event.
 * Night vision takes no such trip: the owner checks the stats itself and sets the manager
 * directly. Recached and death events from the entity switch the abilities off again, and are
 * subscribed in EntityStart and released in EntityOnDestroy.
 */
#include "title/gameplay/character_ability_state_component.h"

#include "engine/base/binary.h"
#include "engine/base/describe.h"
#include "engine/net/net_value.h"
#include "game/entities/character/base_character_entity.h"
#include "game/rules/caches/character_data_cache.h"
#include "title/gameplay/base_night_vision_manager.h"

DESCRIBE_RECORD(Dravel::CharacterAbilityState, FIELDS(IsFlashLightOn));

namespace Dravel {

void CharacterAbilityState::Serialize(Engine::BinaryWriter& writer) const
{
    Engine::WriteNetValue(writer, IsFlashLightOn);
}

// Fields must be read in the order Serialize writes them, so a new field goes into both methods at
// the same place.
void CharacterAbilityState::Deserialize(Engine::BinaryReader& reader)
{
    Engine::ReadNetValue(reader, IsFlashLightOn);
}

CharacterAbilityStateComponent::CharacterAbilityStateComponent()
{
    RegisterCall(Engine::CallKind::Command, &CharacterAbilityStateComponent::CmdTurnFlashLightOn);
    RegisterCall(Engine::CallKind::Command, &CharacterAbilityStateComponent::CmdTurnFlashLightOff);
}

CharacterAbilityStateComponent::~CharacterAbilityStateComponent() = default;

void CharacterAbilityStateComponent::OnSetup()
{
    characterAbilityState.settings.syncMode = Engine::SyncMode::ServerToClients;
    characterAbilityState.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    characterAbilityState.onChange.AddListener(*this, &CharacterAbilityStateComponent::OnStateChange);
}

void CharacterAbilityStateComponent::OnStateChange(bool, const CharacterAbilityState& state)
{
    onCharacterAbilityStateChange.Invoke(state);
}

bool CharacterAbilityStateComponent::IsNightVisionOn() const
{
    const Engine::Ref<BaseNightVisionManager> manager = BaseNightVisionManager::Singleton();
    return manager && manager->IsOn();
}

// Picks night vision for true and the flashlight for false; without an entity or cached stats the
// ability counts as not granted.
bool CharacterAbilityStateComponent::CachedFlag(bool nightVision)
{
    const Engine::Ref<Korvane::BaseCharacterEntity> entity = Entity();
    if (!entity || !entity->CachedData)
        return false;
    return nightVision ? entity->CachedData->NightVision() : entity->CachedData->FlashLight();
}

void CharacterAbilityStateComponent::TurnFlashLightOn()
{
    if (IsOwnerClient())
        Call(&CharacterAbilityStateComponent::CmdTurnFlashLightOn);
}

void CharacterAbilityStateComponent::CmdTurnFlashLightOn()
{
    // The server asks its own cached stats, so a request without the ability stores false instead
    // of lighting the flashlight.
    SetIsFlashLightOn(CachedFlag(false));
}

void CharacterAbilityStateComponent::TurnFlashLightOff()
{
    if (IsOwnerClient())
        Call(&CharacterAbilityStateComponent::CmdTurnFlashLightOff);
}

void CharacterAbilityStateComponent::CmdTurnFlashLightOff()
{
    SetIsFlashLightOn(false);
}

void CharacterAbilityStateComponent::ToggleFlashLight()
{
    // Decides from the synced value held here, so on a remote client a second press before the
    // server's answer repeats the first request.
    if (IsFlashLightOn())
        TurnFlashLightOff();
    else
        TurnFlashLightOn();
}

void CharacterAbilityStateComponent::SetIsFlashLightOn(bool isOn)
{
    if (!IsServer())
        return;
    // Works on a copy of the whole state, so fields added later keep their values.
    CharacterAbilityState state = State();
    state.IsFlashLightOn = isOn;
    SetState(state);
}

void CharacterAbilityStateComponent::TurnNightVisionOn()
{
    const Engine::Ref<BaseNightVisionManager> manager = BaseNightVisionManager::Singleton();
    if (manager && IsOwnerClient())
        manager->SetIsOn(CachedFlag(true));
}

void CharacterAbilityStateComponent::TurnNightVisionOff()
{
    const Engine::Ref<BaseNightVisionManager> manager = BaseNightVisionManager::Singleton();
    if (manager && IsOwnerClient())
        manager->SetIsOn(false);
}

void CharacterAbilityStateComponent::ToggleNightVision()
{
    if (IsNightVisionOn())
        TurnNightVisionOff();
    else
        TurnNightVisionOn();
}

void CharacterAbilityStateComponent::EntityStart()
{
    // Remembered so that EntityOnDestroy detaches from the very entity subscribed here.
    _subscribed = Entity();
    if (!_subscribed)
        return;
    _subscribed->onRecached.AddListener(*this, &CharacterAbilityStateComponent::OnRecached);
    _subscribed->onDead.AddListener(*this, &CharacterAbilityStateComponent::OnDead);
}

void CharacterAbilityStateComponent::EntityOnDestroy()
{
    if (_subscribed) {
        _subscribed->onRecached.RemoveListener(*this, &CharacterAbilityStateComponent::OnRecached);
        _subscribed->onDead.RemoveListener(*this, &CharacterAbilityStateComponent::OnDead);
    }
    _subscribed = {};
    characterAbilityState.onChange.RemoveListener(*this, &CharacterAbilityStateComponent::OnStateChange);
}

void CharacterAbilityStateComponent::OnRecached()
{
    // Only switches off: regaining the ability does not relight the flashlight.
    if (IsServer() && IsFlashLightOn() && !CachedFlag(false))
        SetIsFlashLightOn(false);
}

void CharacterAbilityStateComponent::OnDead()
{
    if (IsServer())
        SetIsFlashLightOn(false);
    // Stands outside the server check because the owning client holds night vision;
    // TurnNightVisionOff filters out other peers itself.
    TurnNightVisionOff();
}

DESCRIBE(CharacterAbilityStateComponent, Engine::NetworkBehaviour);

}  // namespace Dravel

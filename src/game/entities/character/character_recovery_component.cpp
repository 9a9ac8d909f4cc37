/*
 * Runs two separate timers on one character: the server's recovery tick and the owning client's
 * hunger hint. EntityUpdate sends each frame to one, both or neither, depending on the role of
 * this peer. The server tick gathers time until the rule's interval is reached, refreshes the
 * rates from the rule and lets CharacterRecoveryData turn them into whole changes.
 */
#include "game/entities/character/character_recovery_component.h"

#include "game/entities/character/base_character_entity.h"
#include "game/network/base_game_network_manager.h"
#include "game/rules/base_gameplay_rule.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"

namespace Korvane {

void CharacterRecoveryComponent::EntityAwake()
{
    SetAlwaysUpdate(true);
}

void CharacterRecoveryComponent::EntityStart()
{
    _recoveryData = std::make_unique<CharacterRecoveryData>(Entity());
}

void CharacterRecoveryComponent::EntityUpdate()
{
    Engine::Ref<BaseCharacterEntity> character = Entity();
    if (!character)
        return;
    if (Engine::Ref<BaseGameNetworkManager> manager = character->CurrentGameManager(); manager && manager->IsLobby())
        return;
    if (character->IsServer())
        UpdateAtServer(*character);
    // A host's own character is its owner's too: hunger that hurts it must show there as on a guest's screen.
    if (character->IsOwnerClient())
        UpdateHungerHint(*character);
}

void CharacterRecoveryComponent::UpdateAtServer(BaseCharacterEntity& character)
{
    _deltaTime = Engine::Time::UnscaledDeltaTime();
    // Returns before the timer grows, so time spent recaching yields no recovery. The same holds
    // for the dead branch below.
    if (character.IsRecaching())
        return;
    if (!_recoveryData)
        _recoveryData = std::make_unique<CharacterRecoveryData>(Entity());
    // The flag limits Clear to the first frame of a death and is rearmed once HP is above zero
    // again.
    if (character.CurrentHp() <= 0) {
        if (!_isClearRecoveryData) {
            _isClearRecoveryData = true;
            _recoveryData->Clear();
        }
        return;
    }
    _isClearRecoveryData = false;
    _updatingTime += _deltaTime;
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule || _updatingTime < rule->GetRecoveryUpdateDuration())
        return;
    // Rates are assigned afresh, not added, so they cannot pile up from tick to tick.
    CharacterRecoveryData& data = *_recoveryData;
    data.RecoveryingHp = rule->GetRecoveryHpPerSeconds(character);
    data.DecreasingHp = rule->GetDecreasingHpPerSeconds(character);
    data.RecoveryingMp = rule->GetRecoveryMpPerSeconds(character);
    data.DecreasingMp = rule->GetDecreasingMpPerSeconds(character);
    data.RecoveryingStamina = rule->GetRecoveryStaminaPerSeconds(character);
    data.DecreasingStamina = rule->GetDecreasingStaminaPerSeconds(character);
    data.DecreasingFood = rule->GetDecreasingFoodPerSeconds(character);
    data.DecreasingWater = rule->GetDecreasingWaterPerSeconds(character);
    // The whole gathered time is applied, not the nominal interval: with an interval of 0.5 s and
    // frames of 0.2 s, the third frame applies 0.6 s and nothing is lost.
    const float elapsed = _updatingTime;
    _updatingTime = 0;
    data.Apply(elapsed);
}

// The timer also runs while HP is not decaying, so the hint can appear on the first frame of
// hunger.
void CharacterRecoveryComponent::UpdateHungerHint(BaseCharacterEntity& character)
{
    _updatingHungryTime += Engine::Time::UnscaledDeltaTime();
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule || character.CurrentHp() <= 0 || rule->GetDecreasingHpPerSeconds(character) <= 0 ||
        _updatingHungryTime < rule->GetRecoveryUpdateDuration())
        return;
    // Hunger shows on the screen like a hit over time from nobody.
    if (Engine::Ref<BaseGameNetworkManager> manager = character.CurrentGameManager())
        manager->onHitFromSomeoneNotify.Invoke(character.GetTransform().Position(), 0u, true);
    _updatingHungryTime = 0;
}

void CharacterRecoveryComponent::Clean()
{
    _recoveryData.reset();
    BaseGameEntityComponent::Clean();
}

}  // namespace Korvane

DESCRIBE(Korvane::CharacterRecoveryComponent, Engine::Component);

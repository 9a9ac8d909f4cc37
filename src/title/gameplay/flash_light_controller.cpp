/*
 * Switches a light object on and off with the character's flashlight state, limited by where the
 * equipment carrying it is worn. Start finds the ability component, applies its present state and
 * subscribes Apply to later changes; OnDestroy ends the subscription.
 */
#include "title/gameplay/flash_light_controller.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "title/gameplay/character_ability_state_component.h"

#include <string_view>

namespace Dravel {

namespace {
constexpr std::string_view kRightHand = "<RIGHT_HAND>";
}  // namespace

// A light that is not on equipment may always shine. On equipment, "<RIGHT_HAND>" passes, a longer
// position such as "<RIGHT_HAND>_2" fails, and one that does not begin with that text passes.
bool FlashLightController::LitOnPosition(bool onEquipment, const std::string& equipPosition)
{
    if (!onEquipment)
        return true;
    if (equipPosition.empty())
        return false;
    return !std::string_view(equipPosition).starts_with(kRightHand) || equipPosition == kRightHand;
}

void FlashLightController::Start()
{
    _equipmentEntity = GetComponentInParent<Korvane::BaseEquipmentEntity>(true);
    _abilityComponent = GetComponentInParent<CharacterAbilityStateComponent>(true);
    const Engine::Ref<Korvane::BaseCharacterModel> model = GetComponentInParent<Korvane::BaseCharacterModel>(true);
    if (model && model->IsFpsModel()) {
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> playing = Korvane::GameInstance::PlayingCharacterEntity();
        // For a first-person model the state comes from the playing character, replacing whatever
        // the parents offered.
        _abilityComponent = playing ? playing->GetComponent<CharacterAbilityStateComponent>() : nullptr;
    }
    if (!_abilityComponent)
        return;
    // The event only tells of changes, so the current state is applied by hand first.
    Apply(_abilityComponent->State());
    _abilityComponent->onCharacterAbilityStateChange.AddListener(*this, &FlashLightController::Apply);
}

void FlashLightController::OnDestroy()
{
    if (_abilityComponent)
        _abilityComponent->onCharacterAbilityStateChange.RemoveListener(*this, &FlashLightController::Apply);
}

void FlashLightController::Apply(const CharacterAbilityState& state)
{
    const bool lit =
        state.IsFlashLightOn && LitOnPosition(static_cast<bool>(_equipmentEntity),
                                              _equipmentEntity ? _equipmentEntity->EquipPosition : std::string());
    // Acts only on a difference, so unrelated ability changes do not toggle the object again.
    if (flashLightObject && flashLightObject->ActiveSelf() != lit)
        flashLightObject->SetActive(lit);
}

DESCRIBE(FlashLightController, Engine::Component, FIELDS(flashLightObject));

}  // namespace Dravel

/*
 * Subscribes to the playing-character event while enabled and turns each character it hears of
 * into a model under the container. Enabling also calls the handler once by hand with the current
 * character, so one that was set earlier is shown too. Both paths share that handler, which
 * empties the container before it builds.
 */
#include "client/components/create_playing_character_model.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"
#include "game/character/character_model_setup.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils_scene.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"

DESCRIBE(Korvane::CreatePlayingCharacterModel, Engine::Component, FIELDS(container));

namespace Korvane {

void CreatePlayingCharacterModel::OnEnable()
{
    GameInstance::OnSetPlayingCharacterEvent().AddListener(*this, &CreatePlayingCharacterModel::OnSetPlayingCharacter);
    OnSetPlayingCharacter(GameInstance::PlayingCharacter());
}

void CreatePlayingCharacterModel::OnDisable()
{
    GameInstance::OnSetPlayingCharacterEvent().RemoveListener(*this,
                                                              &CreatePlayingCharacterModel::OnSetPlayingCharacter);
    if (container)
        GenericUtils::RemoveChildren(container.Get());
}

void CreatePlayingCharacterModel::OnSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& data)
{
    if (!data || !container)
        return;
    // The copy shares ownership, so the record outlives the calls below even if the pointer behind
    // the reference is reassigned meanwhile.
    const std::shared_ptr<IPlayerCharacterData> record = data;
    GenericUtils::RemoveChildren(container.Get());
    BaseCharacterModel* model = PlayerCharacterDataExtensions::InstantiateModel(*record, *container);
    // The previous children have been removed by now, so a failed instantiation leaves no model on
    // show.
    if (model == nullptr)
        return;
    PlayerCharacterDataExtensions::SetupModelBodyParts(model, *record);
    model->SetEquipItemsImmediately(record->EquipItems().ToVector(), record->SelectableWeaponSets().ToVector(),
                                    record->EquipWeaponSet(), true);
    PlayerCharacterDataExtensions::SetupModelAppearances(model, *record);
}

}  // namespace Korvane

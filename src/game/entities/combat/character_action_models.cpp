/*
 * Fills three model slots in a fixed order, so that each later candidate can be compared with the
 * slots before it; a candidate that fails its test leaves its slot empty.
 */
#include "game/entities/combat/character_action_models.h"

#include "game/entities/character/base_character_entity.h"
#include "game/models/base_character_model.h"

#include "engine/scene/scene_object.h"

namespace Korvane {

CharacterActionModels CharacterActionModels::Of(const BaseCharacterEntity& entity)
{
    CharacterActionModels models;
    if (Engine::Ref<BaseCharacterModel> tps = entity.CharacterModel().As<BaseCharacterModel>();
        tps && tps->Owner().ActiveInHierarchy())
        models.tpsModel = tps;
    // Unlike the other two, the seat's model is not tested for being active.
    if (Engine::Ref<BaseCharacterModel> seat = entity.PassengingVehicleModel().As<BaseCharacterModel>();
        seat && seat != models.tpsModel)
        models.vehicleModel = seat;
    if (entity.IsClient())
        if (Engine::Ref<BaseCharacterModel> fps = entity.FpsModel().As<BaseCharacterModel>();
            fps && fps->Owner().ActiveInHierarchy() && fps != models.tpsModel && fps != models.vehicleModel)
            models.fpsModel = fps;
    return models;
}

}  // namespace Korvane

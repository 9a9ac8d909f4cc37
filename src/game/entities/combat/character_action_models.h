#pragma once

#include "engine/base/ref.h"

namespace Korvane {

class BaseCharacterEntity;
class BaseCharacterModel;

/// The models that show a character's action: the third-person model when its object is active, the model of the
/// vehicle seat it rides when that is a character model, and on a client the active first-person model. A model
/// that is already listed under an earlier slot is not listed again, so nothing plays twice.
struct CharacterActionModels {
    Engine::Ref<BaseCharacterModel> tpsModel;
    Engine::Ref<BaseCharacterModel> vehicleModel;
    Engine::Ref<BaseCharacterModel> fpsModel;

    static CharacterActionModels Of(const BaseCharacterEntity& entity);
};

}  // namespace Korvane

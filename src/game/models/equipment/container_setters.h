#pragma once

#include "game/models/equipment/equipment_container.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BaseCharacterModel;
class GameEntityModel;

/// Authoring: registers its own transform, under its object's name, as an effect socket of a model.
class EffectContainerSetter : public Engine::Component {
public:
    /// Replaces the model's entry for this transform, or appends one. Nothing for no model.
    void ApplyToCharacterModel(Engine::Ref<GameEntityModel> model);
};

/// Authoring: registers its own transform, under its object's name, as an equipment socket of a model, with the
/// socket's default and pre-placed objects.
class EquipmentContainerSetter : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> defaultModel;
    std::vector<Engine::Ref<Engine::SceneObject>> instantiatedObjects;
    Engine::Ref<EquipmentInstantiatedObjectGroup> defaultInstantiatedObjectGroup;
    std::vector<Engine::Ref<EquipmentInstantiatedObjectGroup>> instantiatedObjectGroups;

    void ApplyToCharacterModel(Engine::Ref<BaseCharacterModel> model);
};

}  // namespace Korvane

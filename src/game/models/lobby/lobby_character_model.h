#pragma once

#include "game/data/items/equipment_records.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class IModelWithAnimator;

/// Shows a character in the lobby: stops the character model's own frame work, writes the pose number to
/// "LobbyState" and puts that pose's prop in the main-hand container. The prop belongs to this component.
/// Pitfall: prop loads finish late and out of order; only the latest Play places its prop, so overlapping calls
/// leave exactly one.
class LobbyCharacterModel : public Engine::Component {
public:
    bool playOnStart = false;
    int lobbyState = 0;
    std::string mainHandContainer = "WEAPON_R";
    std::vector<EquipmentModel> objectEachStates;

    Engine::Task<> Play();
    void Stop();
    Engine::Ref<Engine::SceneObject> InstantiatedObject() const { return _instantiatedObject; }
    Engine::Ref<Engine::Transform> ObjectContainer() const { return _objectContainer; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DestroyProp();

    Engine::Ref<IModelWithAnimator> _modelWithAnimator;
    Engine::Ref<BaseCharacterModel> _characterModel;
    Engine::Ref<Engine::Transform> _objectContainer;
    Engine::Ref<Engine::SceneObject> _instantiatedObject;
    uint64_t _playSerial = 0;
};

}  // namespace Korvane

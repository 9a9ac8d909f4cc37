/*
 * Finds the animated character model beside this component once, in Awake, then poses it on
 * request. Play turns the character model off, writes the pose number to the animator, removes the
 * old prop and loads the new one; Stop writes pose 0 and turns the model on again. The serial
 * counter and the self reference decide after the load whether its result is still wanted. Awake
 * must have run first, since Play and Stop skip whatever it did not find.
 */
#include "game/models/lobby/lobby_character_model.h"

#include "game/models/base_character_model.h"
#include "game/models/tps/tps_character_model.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

void LobbyCharacterModel::Awake()
{
    for (const Engine::Ref<BaseCharacterModel>& model : GetComponents<BaseCharacterModel>()) {
        if (Engine::Ref<IModelWithAnimator> withAnimator = model.As<IModelWithAnimator>()) {
            _modelWithAnimator = withAnimator;
            _characterModel = model;
            break;
        }
    }
    if (!_modelWithAnimator) {
        // Returning here also leaves the container empty, so a later Play ends before any load and
        // Stop does nothing.
        Engine::Log::Error("models", "LobbyCharacterModel on '{}' needs a model with an animator on its object",
                           Owner().Name());
        return;
    }
    for (const EquipmentContainer& container : _characterModel->equipmentContainers) {
        if (container.equipSocket == mainHandContainer) {
            _objectContainer = container.transform;
            break;
        }
    }
}

void LobbyCharacterModel::Start()
{
    if (playOnStart)
        Play().Forget();
}

void LobbyCharacterModel::OnDestroy()
{
    // With the list empty, the range check in Play fails for whatever pose number is set.
    objectEachStates.clear();
    Stop();
    DestroyProp();
}

void LobbyCharacterModel::DestroyProp()
{
    if (_instantiatedObject)
        Engine::Destroy(*_instantiatedObject);
    // Emptied at once, so a second call finds nothing to destroy.
    _instantiatedObject = {};
}

Engine::Task<> LobbyCharacterModel::Play()
{
    const uint64_t serial = ++_playSerial;
    if (_characterModel)
        _characterModel->SetEnabled(false);
    if (_modelWithAnimator) {
        if (const Engine::Ref<Engine::Animator> animator = _modelWithAnimator->Animator()) {
            animator->SetInteger(TpsCharacterModel::PARAM_LOBBY_STATE, lobbyState);
            const int layer = animator->GetLayerIndex("Lobby");
            if (layer >= 0) {
                const Engine::StateInfo info = animator->GetCurrentStateInfo(layer);
                if (info.valid)
                    animator->Play(info.nameHash, layer, 1.0f);
            }
        }
    }
    DestroyProp();
    // Pose numbers count from 1 and 0 has no prop: with three entries, pose 3 gives index 2 and
    // loads, while poses 0 and 4 end below.
    const int index = lobbyState - 1;
    if (!_objectContainer || index < 0 || index >= static_cast<int>(objectEachStates.size()))
        co_return;
    // Copied into the coroutine, because OnDestroy may clear the list while the load is waiting
    // and the placement is read afterwards.
    const EquipmentModel entry = objectEachStates[static_cast<std::size_t>(index)];
    Engine::Ref<LobbyCharacterModel> self(*this);
    const Engine::Ref<Engine::SceneObject> prefab = co_await entry.GetMeshPrefab();
    // A later Play (or Stop by destruction) overtook this load: it places nothing.
    if (!self || serial != _playSerial || !prefab || !_objectContainer)
        co_return;
    DestroyProp();
    Engine::SceneObject& prop = Engine::Instantiate(*prefab, *_objectContainer);
    prop.GetTransform().SetLocalPosition(entry.localPosition);
    prop.GetTransform().SetLocalEulerAngles(entry.localEulerAngles);
    // A scale of (0, 0, 0) counts as unset and becomes 1; (0, 1, 1) differs from zero as a whole
    // and is used as it stands.
    prop.GetTransform().SetLocalScale(entry.localScale != glm::vec3(0.0f) ? entry.localScale : glm::vec3(1.0f));
    _instantiatedObject = prop;
}

// The prop stays in place; it goes with the next Play or with this component.
void LobbyCharacterModel::Stop()
{
    if (_characterModel)
        _characterModel->SetEnabled(true);
    if (_modelWithAnimator) {
        if (const Engine::Ref<Engine::Animator> animator = _modelWithAnimator->Animator())
            animator->SetInteger(TpsCharacterModel::PARAM_LOBBY_STATE, 0);
    }
}

}  // namespace Korvane

DESCRIBE(Korvane::LobbyCharacterModel, Engine::Component,
         FIELDS(playOnStart, lobbyState, mainHandContainer, objectEachStates));

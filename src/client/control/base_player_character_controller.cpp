/*
 * Binds the local player's controller to the character being played and manages the gameplay
 * screen that goes with it. SetPlayingCharacterEntity takes the old binding down with Desetup,
 * changes the entity in the game instance and builds the new binding with Setup; OnDestroy takes
 * down the last one. The lookups for transforms, selection and target go through the current
 * entity each time and give an empty reference or 0 when there is none. The singleton and the last
 * template live in process-wide statics that can be reset.
 */
#include "client/control/base_player_character_controller.h"

#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/core/dev_ext_utils.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/building_entity.h"

DESCRIBE(Korvane::BasePlayerCharacterController, Engine::Component,
         METHODS(ConfirmBuild, CancelBuild, DeselectBuilding, DestroyConstructingBuilding));

namespace Korvane {

namespace base_player_character_controller {

struct Statics {
    Engine::Ref<BasePlayerCharacterController> singleton;
    Engine::Ref<BasePlayerCharacterController> lastPrefab;
};

// Built on the first call, so it can already be used while other static objects are being
// initialised.
Statics& TheStatics()
{
    static Statics statics;
    return statics;
}

void Reset()
{
    TheStatics() = {};
}

// Registered during static initialisation; running Reset drops both references, so neither
// controller nor template carries over.
const Engine::ProcessReset::Registration registration{"Korvane.BasePlayerCharacterController", &Reset};

}  // namespace base_player_character_controller

namespace {
namespace ControllerStatics = base_player_character_controller;
}  // namespace

UsingSkillData::UsingSkillData(AimPosition aimPosition, Engine::Ref<BaseSkill> skill, int32_t level)
    : UsingSkillData(aimPosition, std::move(skill), level, -1)
{}

UsingSkillData::UsingSkillData(AimPosition aimPosition, Engine::Ref<BaseSkill> skill, int32_t level, int32_t itemIndex)
    : aimPosition(aimPosition), skill(std::move(skill)), level(level), itemIndex(itemIndex)
{}

Engine::Ref<BasePlayerCharacterController> BasePlayerCharacterController::Singleton()
{
    return ControllerStatics::TheStatics().singleton;
}

Engine::Ref<BasePlayerCharacterController> BasePlayerCharacterController::LastPrefab()
{
    return ControllerStatics::TheStatics().lastPrefab;
}

void BasePlayerCharacterController::SetLastPrefab(Engine::Ref<BasePlayerCharacterController> value)
{
    ControllerStatics::TheStatics().lastPrefab = std::move(value);
}

Engine::Ref<GameInstance> BasePlayerCharacterController::CurrentGameInstance()
{
    return GameInstance::Singleton();
}

Engine::Ref<BasePlayerCharacterEntity> BasePlayerCharacterController::PlayingCharacterEntity()
{
    return GameInstance::PlayingCharacterEntity();
}

void BasePlayerCharacterController::SetPlayingCharacterEntity(const Engine::Ref<BasePlayerCharacterEntity>& value)
{
    // An empty value is ignored as well, so this method cannot be used to unbind; the current
    // character stays.
    if (!value || !value->IsOwnerClient())
        return;
    // Must come before the change below: the old entity is known only through the game instance,
    // and the screen has to be told which character it is leaving.
    Desetup(PlayingCharacterEntity());
    GameInstance::SetPlayingCharacterAsEntity(value);
    // Storages opened with the former character must not count as open for the new one.
    GameInstance::OpenedStorages().clear();
    Setup(PlayingCharacterEntity());
}

Engine::Ref<Engine::Transform> BasePlayerCharacterController::CameraTargetTransform()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayingCharacterEntity();
    return entity ? entity->CameraTargetTransform() : Engine::Ref<Engine::Transform>();
}

Engine::Ref<Engine::Transform> BasePlayerCharacterController::EntityTransform()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayingCharacterEntity();
    return entity ? Engine::Ref<Engine::Transform>(entity->EntityTransform()) : Engine::Ref<Engine::Transform>();
}

Engine::Ref<Engine::Transform> BasePlayerCharacterController::MovementTransform()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayingCharacterEntity();
    return entity ? Engine::Ref<Engine::Transform>(entity->MovementTransform()) : Engine::Ref<Engine::Transform>();
}

float BasePlayerCharacterController::StoppingDistance()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayingCharacterEntity();
    return entity ? entity->StoppingDistance() : 0.0f;
}

// Anything selected that is not an IGameEntity gives an empty result, as does an empty selection.
Engine::Ref<BaseGameEntity> BasePlayerCharacterController::SelectedGameEntity() const
{
    const Engine::Ref<IGameEntity> gameEntity = _selectedEntity.As<IGameEntity>();
    return gameEntity ? gameEntity->Entity() : Engine::Ref<BaseGameEntity>();
}

Engine::ObjectId BasePlayerCharacterController::SelectedGameEntityObjectId() const
{
    const Engine::Ref<BaseGameEntity> entity = SelectedGameEntity();
    return entity ? entity->GetObjectId() : 0;
}

Engine::Ref<BaseGameEntity> BasePlayerCharacterController::TargetGameEntity() const
{
    const Engine::Ref<IGameEntity> gameEntity = _targetEntity.As<IGameEntity>();
    return gameEntity ? gameEntity->Entity() : Engine::Ref<BaseGameEntity>();
}

Engine::ObjectId BasePlayerCharacterController::TargetGameEntityObjectId() const
{
    const Engine::Ref<BaseGameEntity> entity = TargetGameEntity();
    return entity ? entity->GetObjectId() : 0;
}

// Casts the game entity behind the target, not the target itself, so a target whose Entity() is a
// building also counts.
Engine::Ref<BuildingEntity> BasePlayerCharacterController::TargetBuildingEntity() const
{
    return TargetGameEntity().As<BuildingEntity>();
}

void BasePlayerCharacterController::Awake()
{
    ControllerStatics::TheStatics().singleton = Engine::Ref<BasePlayerCharacterController>(*this);
    // Runs after the singleton is set, so extension methods can already reach this controller
    // through it.
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "Awake");
}

void BasePlayerCharacterController::OnDestroy()
{
    // Also runs when no character is playing; the entity passed on is then empty, and overrides
    // and listeners have to cope with that.
    Desetup(PlayingCharacterEntity());
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnDestroy");
}

void BasePlayerCharacterController::Setup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity)
{
    // The screen is made at once, so that it hears of the character before the first frame it is played in.
    Engine::Ref<BaseUISceneGameplay> prefab;
    if (const Engine::Ref<GameInstance> instance = CurrentGameInstance()) {
        const AssetReferenceBaseUISceneGameplay& reference = instance->RemoteUISceneGameplayPrefab();
        if (AssetReferenceUtils::IsDataValid(reference))
            prefab = RemoteAssetsManager::GetOrLoadAsset<BaseUISceneGameplay>(reference);
    }
    // Replaces the held reference without destroying an earlier screen, so Desetup has to come
    // first. Without a prefab, a screen given through SetUISceneGameplay stays and is set up
    // instead.
    if (prefab)
        _uiSceneGameplay = Engine::Ref<BaseUISceneGameplay>(Engine::Instantiate(*prefab));
    if (_uiSceneGameplay)
        _uiSceneGameplay->OnControllerSetup(characterEntity);
    // Raised last, so listeners find the new screen in place.
    onSetup.Invoke(Engine::Ref<BasePlayerCharacterController>(*this));
}

void BasePlayerCharacterController::Desetup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity)
{
    if (_uiSceneGameplay) {
        // The screen is told while it still exists and before the reference is dropped.
        _uiSceneGameplay->OnControllerDesetup(characterEntity);
        Engine::Destroy(_uiSceneGameplay->Owner());
        // The object goes at the end of the frame; a rebinding without a template must not set up the dying one.
        _uiSceneGameplay = {};
    }
    // Raised even if there was no screen; listeners find UISceneGameplay() already empty.
    onDesetup.Invoke(Engine::Ref<BasePlayerCharacterController>(*this));
}

void BasePlayerCharacterController::SetQueueUsingSkill(AimPosition aimPosition, Engine::Ref<BaseSkill> skill,
                                                       int32_t level)
{
    // There is one slot, not a list: a second call replaces a skill still waiting. Without an item
    // index the constructor fills in -1.
    _queueUsingSkill = UsingSkillData(aimPosition, std::move(skill), level);
}

void BasePlayerCharacterController::SetQueueUsingSkill(AimPosition aimPosition, Engine::Ref<BaseSkill> skill,
                                                       int32_t level, int32_t itemIndex)
{
    _queueUsingSkill = UsingSkillData(aimPosition, std::move(skill), level, itemIndex);
}

void BasePlayerCharacterController::ClearQueueUsingSkill()
{
    _queueUsingSkill = UsingSkillData();
}

}  // namespace Korvane

/*
 * Sets up and tears down the third-person model and keeps the lists that its frame update
 * consults. Awake finds the components and switches off the ones the model drives itself. Start
 * then picks the settings, installs the first state's controller and only afterwards looks up the
 * animator's layers, since those indices belong to the installed controller. OnDestroy releases
 * the helper object and the damage listener taken on the way up. In between, behaviours register
 * here for as long as a stance change lasts, and the IK and pose layer weights depend on whether
 * those lists are empty.
 */
#include "game/models/tps/tps_character_model.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/world/player_character.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/lobby/rare_idle_player.h"
#include "game/models/tps/tps_animator_actions.h"
#include "game/models/weapon/recoil.h"
#include "game/models/weapon/sway_n_bob.h"
#include "game/rules/gameplay_rule_types.h"

#include "engine/animation/aim_chain.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/hand_reach.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

// Each name is hashed once, so the per-frame setters pass integers instead of strings. The string
// has to match a parameter in the animator controllers exactly: renaming one here means renaming
// it in each controller a TpsState can install.
const int TpsCharacterModel::PARAM_LOBBY_STATE = Engine::Animator::HashOf("LobbyState");
const int TpsCharacterModel::PARAM_RELOAD_STATE = Engine::Animator::HashOf("ReloadState");
const int TpsCharacterModel::PARAM_ATTACK_STATE = Engine::Animator::HashOf("AttackState");
const int TpsCharacterModel::PARAM_HIT_STATE = Engine::Animator::HashOf("HitState");
const int TpsCharacterModel::PARAM_DEAD_STATE = Engine::Animator::HashOf("DeadState");
const int TpsCharacterModel::PARAM_HORIZONTAL_MOVE = Engine::Animator::HashOf("HorizontalMove");
const int TpsCharacterModel::PARAM_VERTICAL_MOVE = Engine::Animator::HashOf("VerticalMove");
const int TpsCharacterModel::PARAM_ATTACK_SPEED = Engine::Animator::HashOf("AttackSpeed");
const int TpsCharacterModel::PARAM_IS_MOVING = Engine::Animator::HashOf("IsMoving");
const int TpsCharacterModel::PARAM_IS_JUMPING = Engine::Animator::HashOf("IsJumping");
const int TpsCharacterModel::PARAM_IS_GROUND = Engine::Animator::HashOf("IsGround");
const int TpsCharacterModel::PARAM_IS_STAND = Engine::Animator::HashOf("IsStand");
const int TpsCharacterModel::PARAM_IS_CROUCH = Engine::Animator::HashOf("IsCrouch");
const int TpsCharacterModel::PARAM_IS_PRONE = Engine::Animator::HashOf("IsProne");
const int TpsCharacterModel::PARAM_IS_WALK = Engine::Animator::HashOf("IsWalk");
const int TpsCharacterModel::PARAM_IS_EQUIPPING_WEAPON = Engine::Animator::HashOf("IsEquippingWeapon");
const int TpsCharacterModel::PARAM_IS_UNEQUIPPING_WEAPON = Engine::Animator::HashOf("IsUnequippingWeapon");
const int TpsCharacterModel::PARAM_IS_POSE_AIM = Engine::Animator::HashOf("IsPoseAim");
const int TpsCharacterModel::PARAM_IS_POSE_FIGHTING = Engine::Animator::HashOf("IsPoseFighting");
const int TpsCharacterModel::PARAM_IS_SWIM = Engine::Animator::HashOf("IsSwim");
// The string differs from the constant's name, and in spite of its "Is" prefix the parameter is
// raised with SetTrigger rather than SetBool.
const int TpsCharacterModel::PARAM_FALL_DAMAGE = Engine::Animator::HashOf("IsFallDamage");

TpsCharacterModel::TpsCharacterModel()
{
    animationLodUpdater.settings = {{25, 30}, {50, 15}, {75, 5}};
}

TpsCharacterModel::~TpsCharacterModel() = default;

void TpsCharacterModel::Awake()
{
    // A reference that is already set wins; the children are searched only for an empty one. The
    // same goes for the five components below. Any of them can still be empty after the search,
    // which is why each is tested before use.
    if (!animator)
        animator = GetComponentInChildren<Engine::Animator>(true);
    if (!recoil)
        recoil = GetComponentInChildren<Korvane::Recoil>(true);
    if (!swayNBob)
        swayNBob = GetComponentInChildren<Korvane::SwayNBob>(true);
    if (!fullBodyBipedIk)
        fullBodyBipedIk = GetComponentInChildren<Engine::HandReach>(true);
    if (!aimIk)
        aimIk = GetComponentInChildren<Engine::AimChain>(true);
    if (!lookAtIk)
        lookAtIk = GetComponentInChildren<Engine::HeadLook>(true);
    // Owned by this model: OnDestroy destroys the object behind this transform.
    _bonePreparer = Engine::CreateObject("_bonePreparer", GetTransform()).GetTransform();
    // Has to follow the animator search above, because the handle is copied here once and a later
    // change of animator would not reach the rare idle through this code.
    if (Engine::Ref<RareIdlePlayer> rareIdle = GetComponent<RareIdlePlayer>()) {
        rareIdle->animator = animator;
        // Every third-person model's rare idle follows the local player's stance; with no local player yet, the
        // rare idle's own start falls back to the entity on its object.
        rareIdle->entity = GameInstance::PlayingCharacterEntity();
    }
    if (recoil)
        recoil->disableUpdating = true;
    if (swayNBob)
        swayNBob->disableUpdating = true;
    // The hand IK starts disabled and with both targets cleared, so neither hand reaches for an
    // authored target before the model assigns one.
    if (fullBodyBipedIk) {
        fullBodyBipedIk->SetEnabled(false);
        fullBodyBipedIk->rightHand.target = {};
        fullBodyBipedIk->leftHand.target = {};
    }
    if (aimIk)
        aimIk->SetEnabled(false);
    if (lookAtIk)
        lookAtIk->SetEnabled(false);
    // The base class wakes last, when the animator and the other references are already resolved.
    BaseCharacterModel::Awake();
}

void TpsCharacterModel::Start()
{
    // Paired with RemoveListener in OnDestroy, which must name the same object and method.
    if (Engine::Ref<BaseCharacterEntity> characterEntity = Entity().As<BaseCharacterEntity>())
        characterEntity->onReceivedDamage.AddListener(*this, &TpsCharacterModel::CharacterEntity_onReceivedDamage);
    // A player character's own tpsSettings replace the model's settings. An id of 0, an unknown
    // id, an empty entry or an entry without tpsSettings leaves them as they were. This has to
    // come before the default state is read from the settings below.
    if (Engine::Ref<BasePlayerCharacterEntity> playerEntity = Entity().As<BasePlayerCharacterEntity>()) {
        const int32_t metaDataId = playerEntity->MetaDataId();
        const auto& metaDataList = GameInstance::PlayerCharacterEntityMetaDataList();
        const auto found = metaDataList.find(metaDataId);
        if (metaDataId != 0 && found != metaDataList.end() && found->second && found->second->tpsSettings)
            settings = found->second->tpsSettings;
    }
    if (settings)
        _currentState = settings->defaultTpsState;
    // Without an animator the layer indices keep their initial -1, which the frame update treats
    // as "no such layer".
    if (!animator)
        return;
    // A rig authored without bones takes the humanoid's hands and head.
    if (fullBodyBipedIk && !fullBodyBipedIk->rightHand.bone && animator->IsHuman())
        fullBodyBipedIk->SetBones(animator->Humanoid());
    if (lookAtIk && !lookAtIk->head && animator->IsHuman())
        lookAtIk->head = animator->GetBoneTransform(Engine::HumanBone::Head);
    // Begins grounded, so the first pose is not a fall; UpdateParameters overwrites the value
    // every frame from then on.
    animator->SetBool(PARAM_IS_GROUND, true);
    UpdateDataByCurrentState();
    // Looked up after the state's controller is installed: a swap may renumber the layers.
    _baseLayerIndex = animator->GetLayerIndex("Base");
    _airbourneLayerIndex = animator->GetLayerIndex("Airbourne");
    _standUpperActionsLayerIndex = animator->GetLayerIndex("Stand Upper Actions");
    _crouchUpperActionsLayerIndex = animator->GetLayerIndex("Crouch Upper Actions");
    _proneUpperActionsLayerIndex = animator->GetLayerIndex("Prone Upper Actions");
    _poseHandRLayerIndex = animator->GetLayerIndex("Pose Hand R");
    // A negative index marks a layer the controller does not have and is skipped, as is a layer
    // with no valid current state.
    for (const int layer : {_baseLayerIndex, _airbourneLayerIndex, _standUpperActionsLayerIndex,
                            _crouchUpperActionsLayerIndex, _proneUpperActionsLayerIndex, _poseHandRLayerIndex}) {
        if (layer < 0)
            continue;
        const Engine::StateInfo info = animator->GetCurrentStateInfo(layer);
        if (info.valid)
            animator->Play(info.nameHash, layer, 0.5f);
    }
    // Steps the animator once by hand, so the controller, the ground flag and the states played
    // above take effect within Start instead of waiting for the next frame.
    animator->Update(Engine::Time::DeltaTime());
}

void TpsCharacterModel::OnDestroy()
{
    // Empty if Awake never ran.
    if (_bonePreparer)
        Engine::Destroy(_bonePreparer->Owner());
    if (Engine::Ref<BaseCharacterEntity> characterEntity = Entity().As<BaseCharacterEntity>())
        characterEntity->onReceivedDamage.RemoveListener(*this, &TpsCharacterModel::CharacterEntity_onReceivedDamage);
}

// Returns the player entity on this model's own object and remembers a failed search by the
// component count. For example, with 3 components and no player entity the first call searches and
// stores 3, later calls return at once, and a fourth component makes the next call search again.
Engine::Ref<BasePlayerCharacterEntity> TpsCharacterModel::ThisPlayerEntity() const
{
    // A model on an object of its own (the survivor's body, below its character) finds none, and a moving
    // character asks every frame: the object's components are searched again only once their number has changed.
    if (!_thisPlayerEntity) {
        const std::size_t components = Owner().ComponentCount();
        if (_thisPlayerEntitySearchedAt == components)
            return {};
        _thisPlayerEntity = GetComponent<BasePlayerCharacterEntity>();
        // A successful search stores 0, so if the cached reference later becomes empty, the next
        // call searches again instead of trusting an old count.
        _thisPlayerEntitySearchedAt = _thisPlayerEntity ? 0 : components;
    }
    return _thisPlayerEntity;
}

// Reacts to fall damage alone and ignores the other arguments; other kinds of damage raise nothing
// here.
void TpsCharacterModel::CharacterEntity_onReceivedDamage(HitBoxPosition, Engine::Vec3, Engine::Ref<IGameEntity>,
                                                         CombatAmountType combatAmountType, int32_t,
                                                         const CharacterItem&, Engine::Ref<BaseSkill>, int32_t,
                                                         const CharacterBuff&, bool)
{
    if (combatAmountType == CombatAmountType::FallDamage && animator)
        animator->SetTrigger(PARAM_FALL_DAMAGE);
}

// Records the behaviour's address as an identity key that is compared but never dereferenced. A
// repeated registration is dropped, so one unregister is enough to undo it. With two behaviours
// registered, IsMovementStateChanging stays true until both have left.
void TpsCharacterModel::RegisterMovementStateChanging(const MovementStateChangingBehaviour& behaviour)
{
    const uint64_t key = reinterpret_cast<uintptr_t>(&behaviour);
    if (std::find(_movementStateChangingBehaviours.begin(), _movementStateChangingBehaviours.end(), key) ==
        _movementStateChangingBehaviours.end())
        _movementStateChangingBehaviours.push_back(key);
}

// Removing a behaviour that was not registered does nothing.
void TpsCharacterModel::UnregisterMovementStateChanging(const MovementStateChangingBehaviour& behaviour)
{
    std::erase(_movementStateChangingBehaviours, reinterpret_cast<uintptr_t>(&behaviour));
}

// Works like RegisterMovementStateChanging on a separate list. While this list has an entry,
// UpdateWeights puts back the hand, aim and look-at targets that a sprint or stance change has
// just zeroed.
void TpsCharacterModel::RegisterMovementStateChangingButPoseAim(
    const MovementStateChangingButPoseAimBehaviour& behaviour)
{
    const uint64_t key = reinterpret_cast<uintptr_t>(&behaviour);
    if (std::find(_movementStateChangingButPoseAimBehaviours.begin(), _movementStateChangingButPoseAimBehaviours.end(),
                  key) == _movementStateChangingButPoseAimBehaviours.end())
        _movementStateChangingButPoseAimBehaviours.push_back(key);
}

void TpsCharacterModel::UnregisterMovementStateChangingButPoseAim(
    const MovementStateChangingButPoseAimBehaviour& behaviour)
{
    std::erase(_movementStateChangingButPoseAimBehaviours, reinterpret_cast<uintptr_t>(&behaviour));
}

}  // namespace Korvane

// The flags isAttacking, isReloading and isWeaponChanging are left out because they are runtime
// state: Update and the equip routine write them.
DESCRIBE(Korvane::TpsCharacterModel, Korvane::TpsAnimatorCharacterModel,
         FIELDS(animationLodUpdater, settings, fullBodyBipedIk, aimIk, lookAtIk, handNonAdsPosOffsets, adsHandTransform,
                reloadAnimPosOffsets, supportHandRotOffsets, groundedAnimDistance, setLookPositionToCameraCenter,
                isAimming));

/*
 * Ties a piece of equipment to the character model that carries it. Setup subscribes to the
 * model's visibility changes and stores the item, after which SetVisibleState switches renderers,
 * objects and materials whenever the model reports a change. PlayLaunch shows the muzzle effects
 * on connected clients, taking them from the attached muzzle when there is one and from the weapon
 * otherwise. Pose flags are kept in the animator, not here, and attachments may override the
 * built-in muzzle and scope. OnDestroy undoes the subscription and destroys the listed parts.
 */
#include "game/models/equipment/base_equipment_entity.h"

#include "game/models/base_character_model.h"
#include "game/models/effects/game_effect.h"
#include "game/models/equipment/weapon_parts.h"
#include "game/models/model_hidding_updater.h"
#include "game/network/base_game_network_manager.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

namespace base_equipment_entity_cpp {
// Without a network manager the answer is no, so launch effects stay off.
bool IsConnectedClient()
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    return manager && manager->IsClientConnected();
}

bool SocketsDiffer(const CharacterItem& stored, const CharacterItem& next)
{
    if (stored.sockets.empty())
        return false;
    return stored.sockets != next.sockets;
}

// Empties the slots but keeps the length of the list, so code that walks it afterwards meets empty
// references, not destroyed ones. Slots that are already empty are passed over.
template <class T>
void DestroyAll(std::vector<Engine::Ref<T>>& list)
{
    for (auto& entry : list) {
        if (entry)
            Engine::Destroy(*entry);
        entry = {};
    }
}
}  // namespace base_equipment_entity_cpp

// Hashed once at start-up, so that setting a flag needs no string work. The texts must match the
// parameter names in the animator.
const int BaseEquipmentEntity::PARAM_IS_CROUCH = Engine::Animator::HashOf("IsCrouch");
const int BaseEquipmentEntity::PARAM_IS_PRONE = Engine::Animator::HashOf("IsProne");
const int BaseEquipmentEntity::PARAM_IS_SPRINT = Engine::Animator::HashOf("IsSprint");
const int BaseEquipmentEntity::PARAM_IS_RELOAD = Engine::Animator::HashOf("IsReload");

BaseEquipmentEntity::BaseEquipmentEntity() = default;
BaseEquipmentEntity::~BaseEquipmentEntity() = default;

void BaseEquipmentEntity::Awake()
{
    ModelHiddingUpdater = GetComponent<Korvane::ModelHiddingUpdater>();
    // Added when it was not authored, because ApplyVisibleState hides nothing without it.
    if (!ModelHiddingUpdater)
        ModelHiddingUpdater = Owner().AddComponent<Korvane::ModelHiddingUpdater>();
}

void BaseEquipmentEntity::OnDestroy()
{
    namespace detail = base_equipment_entity_cpp;
    // The subscription goes first, while CharacterModel is still known; left in place, the model
    // would keep a listener that belongs to a destroyed object.
    if (CharacterModel)
        CharacterModel->onVisibleStateChange.RemoveListener(*this, &BaseEquipmentEntity::SetVisibleState);
    CharacterModel = {};
    onSetup.RemoveAllListeners();
    onEnable.RemoveAllListeners();
    onDisable.RemoveAllListeners();
    onPlayLaunch.RemoveAllListeners();
    onPlayReload.RemoveAllListeners();
    onPlayReloaded.RemoveAllListeners();
    onPlayCharge.RemoveAllListeners();
    onItemChanged.RemoveAllListeners();
    detail::DestroyAll(hiddingRenderers);
    detail::DestroyAll(fpsHiddingRenderers);
    detail::DestroyAll(hiddingObjects);
    detail::DestroyAll(fpsHiddingObjects);
    detail::DestroyAll(weaponLaunchEffects);
}

void BaseEquipmentEntity::OnEnable()
{
    // Launch effects rest switched off until PlayLaunch plays one, and GameEffect::Play switches
    // it on by itself. One that became active together with the weapon would run without having
    // been launched.
    for (const auto& effect : weaponLaunchEffects)
        if (effect && effect->Owner().ActiveSelf())
            effect->Owner().SetActive(false);
    onEnable.Invoke();
}

void BaseEquipmentEntity::OnDisable()
{
    onDisable.Invoke();
}

// The position is stored before the item, so item listeners can already read it, and onSetup comes
// last, when model, position, item and visibility are in place. An empty model is accepted; there
// is then no visibility to follow.
void BaseEquipmentEntity::Setup(Engine::Ref<BaseCharacterModel> characterModel, std::string equipPosition,
                                CharacterItem item)
{
    CharacterModel = std::move(characterModel);
    if (CharacterModel)
        CharacterModel->onVisibleStateChange.AddListener(*this, &BaseEquipmentEntity::SetVisibleState);
    EquipPosition = std::move(equipPosition);
    SetItem(std::move(item));
    // A weapon drawn while its model is hidden or seen from inside would otherwise show until the next change.
    if (CharacterModel && CharacterModel->VisibleState() != GameEntityModel::EVisibleState::Visible)
        SetVisibleState(CharacterModel->VisibleState());
    onSetup.Invoke();
}

void BaseEquipmentEntity::SetItem(CharacterItem item)
{
    // Compared before the move below, which overwrites the stored item. Setting an item with the
    // same level, id, data id and sockets stores it but notifies nobody.
    const bool differs = item.level != _item.level || item.id != _item.id || item.dataId != _item.dataId ||
                         base_equipment_entity_cpp::SocketsDiffer(_item, item);
    _item = std::move(item);
    if (differs)
        InvokeOnItemChanged();
}

void BaseEquipmentEntity::InvokeOnItemChanged()
{
    // The virtual-style hook runs before the outside listeners, and both receive the item that is
    // already stored.
    OnItemChanged(_item);
    onItemChanged.Invoke(_item);
}

void BaseEquipmentEntity::PlayLaunch()
{
    // An inactive weapon does nothing at all here; an active one raises onPlayLaunch even where no
    // effects are shown, so listeners must not take the event as a sign of a connected client.
    if (!Owner().ActiveInHierarchy())
        return;
    if (base_equipment_entity_cpp::IsConnectedClient()) {
        if (!weaponLaunchEffects.empty()) {
            const auto index = Engine::Random::Range(0, static_cast<int32_t>(weaponLaunchEffects.size()));
            // One slot is drawn, not searched for: if the drawn slot is empty, no effect from this
            // list plays for this shot. A pooled effect is drawn separately below, so a shot can
            // show one of both kinds.
            if (const auto& effect = weaponLaunchEffects[static_cast<std::size_t>(index)])
                effect->Play().Forget();
        }
        const std::vector<GameEffectPoolContainer> effects = CurrentWeaponLaunchEffects();
        if (!effects.empty()) {
            const auto index = Engine::Random::Range(0, static_cast<int32_t>(effects.size()));
            effects[static_cast<std::size_t>(index)].GetInstance().Forget();
        }
    }
    onPlayLaunch.Invoke();
}

// The muzzle's list replaces the weapon's and is not merged with it, so a muzzle with an empty
// list means no pooled launch effects. The result is a copy; changing it does not alter the weapon
// or the muzzle.
std::vector<GameEffectPoolContainer> BaseEquipmentEntity::CurrentWeaponLaunchEffects()
{
    Engine::Ref<Korvane::MuzzleEntity> muzzle = CurrentMuzzleEntity();
    if (!muzzle)
        return poolingWeaponLaunchEffects;
    for (const GameEffectPoolContainer& effect : muzzle->poolingWeaponLaunchEffects) {
        // An effect without a container would never be taken, as
        // GameEffectPoolContainer::GetInstance gives up on it. One empty container is enough to
        // have the muzzle's effects placed at missileDamageTransform, hence the break.
        if (!effect.container) {
            muzzle->SetContainerOfEffects(missileDamageTransform);
            break;
        }
    }
    return muzzle->poolingWeaponLaunchEffects;
}

void BaseEquipmentEntity::SetMissileDamageTransformAsPoolingEffectsContainer()
{
    // Follows the same choice as CurrentWeaponLaunchEffects: with a muzzle in use the weapon's own
    // list is left untouched.
    if (Engine::Ref<Korvane::MuzzleEntity> muzzle = CurrentMuzzleEntity()) {
        muzzle->SetContainerOfEffects(missileDamageTransform);
        return;
    }
    for (GameEffectPoolContainer& effect : poolingWeaponLaunchEffects)
        effect.container = missileDamageTransform;
}

// Visible hides neither set, Invisible hides both, and Fps hides just the fps set while the other
// stays shown. The materials for Visible come from the caller, those of the other two states from
// this object. An unknown state returns false before anything is changed.
bool BaseEquipmentEntity::ApplyVisibleState(GameEntityModel::EVisibleState visibleState,
                                            const std::vector<MaterialCollection>& visibleStateMaterials)
{
    bool hide = false;
    bool hideFps = false;
    const std::vector<MaterialCollection>* materials = nullptr;
    switch (visibleState) {
        case GameEntityModel::EVisibleState::Visible:
            materials = &visibleStateMaterials;
            break;
        case GameEntityModel::EVisibleState::Invisible:
            hide = hideFps = true;
            materials = &invisibleMaterials;
            break;
        case GameEntityModel::EVisibleState::Fps:
            hideFps = true;
            materials = &fpsMaterials;
            break;
        default:
            return false;
    }
    if (ModelHiddingUpdater) {
        ModelHiddingUpdater->SetHiddingObjectsAndRenderers(hiddingObjects, hiddingRenderers, hide);
        ModelHiddingUpdater->SetHiddingObjectsAndRenderers(fpsHiddingObjects, fpsHiddingRenderers, hideFps);
    }
    // The pointer is set in every case that gets this far, so a new state added to the switch must
    // set it too. Materials are applied even when there is no updater to hide things.
    MaterialCollectionExtensions::ApplyMaterials(*materials);
    return true;
}

void BaseEquipmentEntity::SetVisibleState(GameEntityModel::EVisibleState visibleState)
{
    ApplyVisibleState(visibleState, visibleMaterials);
}

// The animator is the only store of these flags. Without one a set is dropped and GetFlag answers
// false, so SetIsCrouch(true) followed by GetIsCrouch() gives false.
void BaseEquipmentEntity::SetFlag(int id, bool value)
{
    if (animator)
        animator->SetBool(id, value);
}
bool BaseEquipmentEntity::GetFlag(int id) const
{
    return animator && animator->GetBool(id);
}
void BaseEquipmentEntity::SetIsCrouch(bool value)
{
    SetFlag(PARAM_IS_CROUCH, value);
}
void BaseEquipmentEntity::SetIsProne(bool value)
{
    SetFlag(PARAM_IS_PRONE, value);
}
void BaseEquipmentEntity::SetIsSprint(bool value)
{
    SetFlag(PARAM_IS_SPRINT, value);
}
void BaseEquipmentEntity::SetIsReload(bool value)
{
    SetFlag(PARAM_IS_RELOAD, value);
}
bool BaseEquipmentEntity::GetIsCrouch() const
{
    return GetFlag(PARAM_IS_CROUCH);
}
bool BaseEquipmentEntity::GetIsProne() const
{
    return GetFlag(PARAM_IS_PRONE);
}
bool BaseEquipmentEntity::GetIsSprint() const
{
    return GetFlag(PARAM_IS_SPRINT);
}
bool BaseEquipmentEntity::GetIsReload() const
{
    return GetFlag(PARAM_IS_RELOAD);
}

// An override takes precedence for as long as it is set; clearing it brings the built-in muzzle
// back without further steps. The scope below works the same way.
Engine::Ref<Korvane::MuzzleEntity> BaseEquipmentEntity::CurrentMuzzleEntity() const
{
    return _overrideMuzzleEntity ? _overrideMuzzleEntity : muzzleEntity;
}

Engine::Ref<Korvane::ScopeEntity> BaseEquipmentEntity::CurrentScopeEntity() const
{
    return _overrideScopeEntity ? _overrideScopeEntity : scopeEntity;
}

Engine::Ref<Engine::Transform> BaseEquipmentEntity::CurrentAdsTransform() const
{
    Engine::Ref<Korvane::ScopeEntity> scope = CurrentScopeEntity();
    // A scope without an aiming transform of its own falls back to the weapon's, as does a weapon
    // without a scope. The result may still be empty when neither was authored.
    if (scope && scope->adsTransform)
        return scope->adsTransform;
    return adsTransform;
}

}  // namespace Korvane

DESCRIBE(Korvane::BaseEquipmentEntity, Engine::Component,
         FIELDS(EquipPosition, visibleMaterials, invisibleMaterials, fpsMaterials, hiddingObjects, hiddingRenderers,
                fpsHiddingObjects, fpsHiddingRenderers, weaponLaunchEffects, poolingWeaponLaunchEffects,
                missileDamageTransform, magazineParent, magazine, animator, supportHandTransform, reloadAnimPosOffsets,
                adsTransform, muzzleEntity, scopeEntity, objectsToHideWhenAttachedScopeOn),
         METHODS(PlayLaunch, PlayReload, PlayReloaded, PlayCharge, SetMissileDamageTransformAsPoolingEffectsContainer));

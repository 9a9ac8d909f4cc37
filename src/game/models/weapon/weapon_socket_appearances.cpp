/*
 * Fits models to a weapon from the data ids in its item, with one settings object per fitting
 * point. Awake passes the entity's present item to OnItemChanged and then listens for later ones;
 * OnItemChanged pairs socket types with socket ids and calls the matching Change method.
 * ChangeObject clears the point, switches between two fixed scene objects and hands the model load
 * to the coroutine Place, which puts the model in the scene when it arrives. Both share a State
 * object, whose change counter tells a finished load whether it is still wanted.
 */
#include "game/models/weapon/weapon_socket_appearances.h"

#include "game/character/character_item.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/usable_items.h"
#include "game/instance/game_instance.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/equipment/weapon_parts.h"

#include "engine/base/describe.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

// Owned jointly by the settings and each running Place coroutine, so a load that ends after the
// settings are gone still has a counter to read.
template <class T>
struct WeaponSocketAppearances::BaseWeaponAttachmentSettings<T>::State {
    // The id of the option chosen last, set when its load starts and not when the model arrives; 0
    // when no option matched.
    int32_t currentDataId = 0;
    /// Counts the changes; a load whose change is no longer the latest places nothing.
    uint64_t changes = 0;
};

namespace weapon_socket_appearances_cpp {
Engine::Task<int32_t> Ready(int32_t dataId)
{
    co_return dataId;
}

void SetActiveIfSet(const Engine::Ref<Engine::SceneObject>& object, bool isActive)
{
    if (object)
        object->SetActive(isActive);
}

// Walks the whole tree below the object, so that nested parts of a model get the layer too, not
// just its root.
void SetLayerRecursively(Engine::Transform& transform, int layer)
{
    transform.Owner().SetLayer(layer);
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        SetLayerRecursively(transform.GetChild(i), layer);
}

// Waits for the model, then places it under the attachment point. The coroutine can be suspended
// while the load runs, so it takes its arguments by value: references into the settings could
// dangle by the time it resumes.
template <class State>
Engine::Task<int32_t> Place(Engine::Task<Engine::Ref<Engine::SceneObject>> load, std::shared_ptr<State> state,
                            uint64_t change, Engine::Ref<Engine::Transform> attachmentPoint, float pivotZ, int layer,
                            bool updateWhenOffScreen, int32_t dataId)
{
    Engine::Ref<Engine::SceneObject> model = co_await std::move(load);
    // Tested after the wait, because all of this can change during the load. If change 1 loads id
    // 7 and change 2 asks for id 9 meanwhile, the load of 7 finds the counter at 2 and leaves
    // without placing.
    if (!model || state->changes != change || !attachmentPoint)
        co_return dataId;
    Engine::SceneObject& placed = Engine::Instantiate(*model, *attachmentPoint);
    // Replaces the position the model was saved with: a pivotZ of 0.05 puts it at (0, 0, 0.05)
    // relative to the point.
    placed.GetTransform().SetLocalPosition(glm::vec3(0, 0, pivotZ));
    // The glm constructor takes w first, so this is the identity rotation.
    placed.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    placed.GetTransform().SetLocalScale(glm::vec3(1));
    SetLayerRecursively(placed.GetTransform(), layer);
    // The search goes up from the placed object, so it works only once the model is under the
    // attachment point.
    if (Engine::Ref<BaseEquipmentEntity> entity = placed.GetComponentInParent<BaseEquipmentEntity>(true)) {
        if (Engine::Ref<ScopeEntity> scope = placed.GetComponentInChildren<ScopeEntity>(true))
            entity->SetOverrideScopeEntity(scope);
        if (Engine::Ref<MuzzleEntity> muzzle = placed.GetComponentInChildren<MuzzleEntity>(true))
            entity->SetOverrideMuzzleEntity(muzzle);
    }
    for (const auto& renderer : placed.GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        if (renderer && renderer->updateWhenOffscreen != updateWhenOffScreen)
            renderer->updateWhenOffscreen = updateWhenOffScreen;
    co_return dataId;
}
}  // namespace weapon_socket_appearances_cpp

template <class T>
int32_t WeaponSocketAppearances::SocketAttachmentPivot<T>::DataId() const
{
    return item ? item->DataId() : 0;
}

template <class T>
WeaponSocketAppearances::BaseWeaponAttachmentSettings<T>::BaseWeaponAttachmentSettings()
    : _state(std::make_shared<State>())
{}

template <class T>
WeaponSocketAppearances::BaseWeaponAttachmentSettings<T>::~BaseWeaponAttachmentSettings() = default;

template <class T>
const tsl::ordered_map<int32_t, WeaponSocketAppearances::SocketAttachmentPivot<T>>&
WeaponSocketAppearances::BaseWeaponAttachmentSettings<T>::Options()
{
    if (!_optionsBuilt) {
        // The flag marks the work as done, not the size of the map, so a list without usable items
        // is scanned once and not on each call.
        _optionsBuilt = true;
        for (const SocketAttachmentPivot<T>& option : options)
            if (option.item && !_optionsDict.contains(option.DataId()))
                _optionsDict.emplace(option.DataId(), option);
    }
    return _optionsDict;
}

template <class T>
int32_t WeaponSocketAppearances::BaseWeaponAttachmentSettings<T>::CurrentDataId() const
{
    return _state->currentDataId;
}

template <class T>
Engine::Task<int32_t> WeaponSocketAppearances::BaseWeaponAttachmentSettings<T>::ChangeObject(int32_t dataId, bool force,
                                                                                             int layer,
                                                                                             bool updateWhenOffScreen)
{
    namespace detail = weapon_socket_appearances_cpp;
    // A repeat of the current id returns before the counter is raised, so a load already running
    // for it still places its model. With force the point is cleared and the model loaded again.
    if (_state->currentDataId == dataId && !force)
        return detail::Ready(_state->currentDataId);
    // Raised before the lookup, so a removal also makes a running load stale.
    const uint64_t change = ++_state->changes;
    if (attachmentPoint)
        for (std::size_t i = 0; i < attachmentPoint->ChildCount(); ++i)
            Engine::Destroy(attachmentPoint->GetChild(i).Owner());
    const auto& dict = Options();
    auto found = dict.find(dataId);
    // An id without an option counts as a removal: the base object comes back and the stored id
    // becomes 0. Asking for 42 with no such option leaves CurrentDataId at 0, not 42.
    if (found == dict.end()) {
        detail::SetActiveIfSet(baseObject, true);
        detail::SetActiveIfSet(requiredObject, false);
        _state->currentDataId = 0;
        return detail::Ready(0);
    }
    detail::SetActiveIfSet(baseObject, false);
    detail::SetActiveIfSet(requiredObject, true);
    // Set before the load, so that a second call for the same id during the load takes the early
    // exit above.
    _state->currentDataId = dataId;
    const SocketAttachmentPivot<T> option = found->second;
    return detail::Place(GetEquipModel(option.item), _state, change, attachmentPoint, option.pivotZ, layer,
                         updateWhenOffScreen, dataId);
}

// Writes item only on success. An id whose table entry is empty counts as not found.
template <class T>
bool WeaponSocketAppearances::BaseWeaponAttachmentSettings<T>::TryGetData(Engine::Ref<BaseItem>& item) const
{
    auto found = GameInstance::Items().find(_state->currentDataId);
    if (found == GameInstance::Items().end() || !found->second)
        return false;
    item = found->second;
    return true;
}

template <class T>
Engine::Ref<BaseItem> WeaponSocketAppearances::BaseWeaponAttachmentSettings<T>::GetData() const
{
    Engine::Ref<BaseItem> item;
    TryGetData(item);
    return item;
}

namespace weapon_socket_appearances_cpp {
// Takes the item by value, so the coroutine keeps its own reference until the icon load ends,
// whatever is fitted in the meantime.
Engine::Task<Engine::Ref<Engine::TextureAsset>> IconOf(Engine::Ref<BaseItem> item)
{
    if (!item)
        co_return Engine::Ref<Engine::TextureAsset>();
    co_return co_await item->GetIcon();
}
}  // namespace weapon_socket_appearances_cpp

template <class T>
Engine::Task<Engine::Ref<Engine::TextureAsset>> WeaponSocketAppearances::BaseWeaponAttachmentSettings<T>::GetIcon()
    const
{
    return weapon_socket_appearances_cpp::IconOf(GetData());
}

// The header declares these templates without their bodies, so other source files link against the
// instantiations made here. A further item type needs its own pair of lines.
template class WeaponSocketAppearances::BaseWeaponAttachmentSettings<SocketEnhancerItem>;
template class WeaponSocketAppearances::BaseWeaponAttachmentSettings<AmmoItem>;
template struct WeaponSocketAppearances::SocketAttachmentPivot<SocketEnhancerItem>;
template struct WeaponSocketAppearances::SocketAttachmentPivot<AmmoItem>;

// ChangeObject passes an item from Options(), which leaves out entries without one; hence no null
// test here.
Engine::Task<Engine::Ref<Engine::SceneObject>> WeaponSocketAppearances::WeaponAttachmentSettings::GetEquipModel(
    Engine::Ref<SocketEnhancerItem> data)
{
    return data->GetSocketEnhancerAttachModel();
}

Engine::Task<Engine::Ref<Engine::SceneObject>> WeaponSocketAppearances::MagazineAttachmentSetting::GetEquipModel(
    Engine::Ref<AmmoItem> data)
{
    return data->GetAmmoAttachModel();
}

// Applies the present item by hand first, because the listener hears only of changes made after it
// is added.
void WeaponSocketAppearances::Awake()
{
    EquipmentEntity = GetComponent<BaseEquipmentEntity>();
    if (!EquipmentEntity)
        return;
    OnItemChanged(EquipmentEntity->Item());
    EquipmentEntity->onItemChanged.AddListener(*this, &WeaponSocketAppearances::OnItemChanged);
}

void WeaponSocketAppearances::OnDestroy()
{
    if (EquipmentEntity)
        EquipmentEntity->onItemChanged.RemoveListener(*this, &WeaponSocketAppearances::OnItemChanged);
}

// The magazine has its own field and is handled before the socket checks, so it also changes for
// an item without sockets or equipment data.
void WeaponSocketAppearances::OnItemChanged(CharacterItem item)
{
    ChangeMagazine(item.ammoDataId);
    if (item.sockets.empty())
        return;
    Engine::Ref<IEquipmentItem> equipment = item.GetEquipmentItem();
    if (!equipment)
        return;
    const std::vector<SocketEnhancerType>& types = equipment->AvailableSocketEnhancerTypes();
    // Types and ids belong together by index, and the shorter list ends the loop. With types
    // {Type3, Type1} and sockets {501}, the sight gets 501 and the muzzle is not touched.
    for (std::size_t i = 0; i < types.size() && i < item.sockets.size(); ++i) {
        const int32_t dataId = item.sockets[i];
        switch (types[i]) {
            case SocketEnhancerType::Type1:
                ChangeMuzzle(dataId);
                break;
            case SocketEnhancerType::Type2:
                ChangeGrip(dataId);
                break;
            case SocketEnhancerType::Type3:
                ChangeSight(dataId);
                break;
            case SocketEnhancerType::Type4:
                ChangeFlashLight(dataId);
                break;
            // Other types have no fitting point here, but they still take up their index in
            // sockets.
            default:
                break;
        }
    }
}

// Like the four methods below, starts the change and drops its task, so it returns without waiting
// for the model. Each setting has its own State, so a new grip does not cancel a muzzle that is
// still loading.
void WeaponSocketAppearances::ChangeMuzzle(int32_t dataId, bool force)
{
    MuzzleSettings.ChangeObject(dataId, force, Layer, UpdateWhenOffScreen).Forget();
}
void WeaponSocketAppearances::ChangeGrip(int32_t dataId, bool force)
{
    GripSettings.ChangeObject(dataId, force, Layer, UpdateWhenOffScreen).Forget();
}
void WeaponSocketAppearances::ChangeSight(int32_t dataId, bool force)
{
    SightSettings.ChangeObject(dataId, force, Layer, UpdateWhenOffScreen).Forget();
}
void WeaponSocketAppearances::ChangeFlashLight(int32_t dataId, bool force)
{
    FlashLightSettings.ChangeObject(dataId, force, Layer, UpdateWhenOffScreen).Forget();
}
void WeaponSocketAppearances::ChangeMagazine(int32_t dataId, bool force)
{
    MagazineSettings.ChangeObject(dataId, force, Layer, UpdateWhenOffScreen).Forget();
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::WeaponSocketAppearances::SocketAttachmentPivot<Korvane::SocketEnhancerItem>,
                FIELDS(item, pivotZ));
DESCRIBE_RECORD(Korvane::WeaponSocketAppearances::SocketAttachmentPivot<Korvane::AmmoItem>, FIELDS(item, pivotZ));
DESCRIBE_RECORD(Korvane::WeaponSocketAppearances::BaseWeaponAttachmentSettings<Korvane::SocketEnhancerItem>,
                FIELDS(baseObject, requiredObject, options, attachmentPoint));
DESCRIBE_RECORD(Korvane::WeaponSocketAppearances::BaseWeaponAttachmentSettings<Korvane::AmmoItem>,
                FIELDS(baseObject, requiredObject, options, attachmentPoint));
DESCRIBE(Korvane::WeaponSocketAppearances::WeaponAttachmentSettings,
         Korvane::WeaponSocketAppearances::BaseWeaponAttachmentSettings<Korvane::SocketEnhancerItem>);
DESCRIBE(Korvane::WeaponSocketAppearances::MagazineAttachmentSetting,
         Korvane::WeaponSocketAppearances::BaseWeaponAttachmentSettings<Korvane::AmmoItem>);
DESCRIBE_ENUM(Korvane::WeaponSocketAppearances::AppearanceWeaponType, Secondary, Primary, Sniper);
// EquipmentEntity is not among the fields, since Awake looks it up on the object.
DESCRIBE(Korvane::WeaponSocketAppearances, Engine::Component,
         FIELDS(AppearanceWeapon, CurrentSocket, MuzzleSettings, GripSettings, SightSettings, FlashLightSettings,
                MagazineSettings, Layer, UpdateWhenOffScreen));

/*
 * Rebuilds the equipment models shown on a character whenever its items, weapon sets or sheathing
 * change. UpdateEquipmentModels takes over from any rebuild still running, lets
 * SetupEquippingModels choose one record per socket key, clears the sockets nobody claimed, and
 * has InstantiateShowingModels create or activate the new objects. The choices travel in a shared
 * EquipmentModelsUpdate and reach the shared caches as equippedModels only at the end. Because
 * prefabs load asynchronously, the code checks after its awaits that the model still exists and
 * that its rebuild was not cancelled.
 */
#include "game/character/character_item.h"
#include "game/character/item_extensions.h"
#include "game/character/player_value_records.h"
#include "game/data/equipment_model_bones_setup.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/game_instance_settings.h"
#include "game/models/base_character_model.h"
#include "game/models/base_character_model_caches.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/equipment/equipment_models_update.h"
#include "game/models/set_layer_follow_game_object.h"

#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cctype>

namespace Korvane {

namespace base_character_model_equipment_cpp {
const std::string kRightHand(GameDataConst::EQUIP_POSITION_RIGHT_HAND);
const std::string kLeftHand(GameDataConst::EQUIP_POSITION_LEFT_HAND);

// An empty text counts as blank too, since all_of holds for an empty range. The lambda takes
// unsigned char because isspace is undefined for negative values other than EOF.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void Remove(std::vector<std::string>& keys, const std::string& key)
{
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
}

// For set 1 this gives the hand's name followed by "_1". A sheathed position therefore differs
// from kRightHand and kLeftHand, which keeps sheathed models from being cached as the entity held
// in a hand.
std::string SheathPosition(const std::string& hand, int setIndex)
{
    return hand + "_" + std::to_string(setIndex);
}

void SetLayerRecursively(Engine::Transform& transform, int layer)
{
    transform.Owner().SetLayer(layer);
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        SetLayerRecursively(transform.GetChild(i), layer);
}

void DestroyColliders(Engine::SceneObject& object)
{
    for (const auto& collider : object.GetComponentsInChildren<Engine::Collider>(false))
        if (collider)
            Engine::DestroyImmediate(*collider);
}

/// A rebuild that was taken over ends at its next check.
bool Cancelled(const EquipmentUpdateCancellationSource& source)
{
    return source && source->isCancellationRequested;
}
}  // namespace base_character_model_equipment_cpp

const tsl::ordered_map<std::string, EquipmentContainer>& BaseCharacterModel::CacheEquipmentModelContainers() const
{
    return Caches().equipmentContainers;
}
// The reference leads into the shared map, whose contents are replaced when a rebuild finishes, so
// iterators and record references taken from it must not be kept across one.
const EquipmentModelMap& BaseCharacterModel::EquippedModels() const
{
    return Caches().equippedModels;
}
const tsl::ordered_map<std::string, Engine::Ref<Engine::SceneObject>>& BaseCharacterModel::EquippedModelObjects() const
{
    return Caches().equippedModelObjects;
}

Engine::Task<> BaseCharacterModel::UpdateEquipmentModels(std::vector<CharacterItem> equipItems,
                                                         std::vector<EquipWeapons> selectableWeaponSets,
                                                         uint8_t equipWeaponSet, bool isWeaponsSheathed)
{
    namespace detail = base_character_model_equipment_cpp;
    // Kept so that each resumption can test whether the model outlived the await.
    Engine::Ref<BaseCharacterModel> self(*this);
    SharedCaches& caches = Caches();
    // The older rebuild holds its own pointer to this source, so it still sees the request after
    // the cache slot is overwritten below.
    if (caches.updateEquipmentModelsCancellation && !caches.updateEquipmentModelsCancellation->isCancellationRequested)
        caches.updateEquipmentModelsCancellation->Cancel();
    EquipmentUpdateCancellationSource source = std::make_shared<EquipmentUpdateCancellation>();
    caches.updateEquipmentModelsCancellation = source;
    _lastEquipmentRebuild = source;

    auto update = std::make_shared<EquipmentModelsUpdate>();
    // Every socket in use is presumed to be vacated. SetupEquippingModels strikes off the keys it
    // fills or keeps, and what remains is cleared further down.
    for (const auto& [key, record] : caches.equippedModels)
        update->unequippingSockets.push_back(key);
    // Runs before any item is looked at, so records a listener puts into storingModels compete by
    // priority with those of the items.
    onBeforeUpdateEquipmentModels.Invoke(source, self, update);

    for (const CharacterItem& item : equipItems) {
        Engine::Ref<IArmorItem> armor = item.GetArmorItem();
        if (!armor)
            continue;
        co_await SetupEquippingModels(source, update, armor->EquipmentModels(),
                                      ItemExtensions::GetEquipPosition(armor.Get()), item);
        if (!self || detail::Cancelled(source))
            co_return;
    }
    if (Engine::Ref<PlayerCharacterAppearancesComponent> appearances =
            GetComponent<PlayerCharacterAppearancesComponent>())
        appearances->CheckExcludeParts(&equipItems);

    // The selected set goes into the hands only when weapons are drawn. With weapons sheathed this
    // block is skipped and the loop below gives that set sheath models like the others.
    if (!isWeaponsSheathed && !selectableWeaponSets.empty()) {
        // The index may lie beyond the list: pad it (counting in int, so that set 255 ends the walk below).
        if (equipWeaponSet >= selectableWeaponSets.size())
            selectableWeaponSets.resize(static_cast<std::size_t>(equipWeaponSet) + 1);
        const EquipWeapons inHand = selectableWeaponSets[equipWeaponSet];
        if (Engine::Ref<IWeaponItem> right = inHand.rightHand.GetWeaponItem()) {
            co_await SetupEquippingModels(source, update, right->EquipmentModels(), detail::kRightHand,
                                          inHand.rightHand);
            if (!self || detail::Cancelled(source))
                co_return;
        }
        // The left hand is asked for a weapon and then for a shield, as either may be there. A
        // weapon uses its off-hand models, while a shield has a single list.
        if (Engine::Ref<IWeaponItem> left = inHand.leftHand.GetWeaponItem()) {
            co_await SetupEquippingModels(source, update, left->OffHandEquipmentModels(), detail::kLeftHand,
                                          inHand.leftHand);
            if (!self || detail::Cancelled(source))
                co_return;
        }
        if (Engine::Ref<IShieldItem> shield = inHand.leftHand.GetShieldItem()) {
            co_await SetupEquippingModels(source, update, shield->EquipmentModels(), detail::kLeftHand,
                                          inHand.leftHand);
            if (!self || detail::Cancelled(source))
                co_return;
        }
    }

    const int setCount = static_cast<int>(selectableWeaponSets.size());
    for (int i = 0; i < setCount; ++i) {
        // With two sets and set 0 selected, drawn weapons leave only set 1 to be sheathed here;
        // sheathed weapons send both sets through.
        if (i == equipWeaponSet && !isWeaponsSheathed)
            continue;
        const EquipWeapons set = selectableWeaponSets[static_cast<std::size_t>(i)];
        const auto setIndex = static_cast<uint8_t>(i);
        if (Engine::Ref<IWeaponItem> right = set.rightHand.GetWeaponItem()) {
            co_await SetupEquippingModels(source, update, right->SheathModels(),
                                          detail::SheathPosition(detail::kRightHand, i), set.rightHand, true, setIndex);
            if (!self || detail::Cancelled(source))
                co_return;
        }
        if (Engine::Ref<IWeaponItem> left = set.leftHand.GetWeaponItem()) {
            co_await SetupEquippingModels(source, update, left->OffHandSheathModels(),
                                          detail::SheathPosition(detail::kLeftHand, i), set.leftHand, true, setIndex);
            if (!self || detail::Cancelled(source))
                co_return;
        }
        if (Engine::Ref<IShieldItem> shield = set.leftHand.GetShieldItem()) {
            co_await SetupEquippingModels(source, update, shield->SheathModels(),
                                          detail::SheathPosition(detail::kLeftHand, i), set.leftHand, true, setIndex);
            if (!self || detail::Cancelled(source))
                co_return;
        }
    }

    // The awaits above may have outlived a change of main model: read the caches afresh.
    const auto& containers = Caches().equipmentContainers;
    // Vacated sockets get their default models back before the new records are shown. The order
    // matters where a sheath key shares its container with another key: showing a record can then
    // still switch the defaults off.
    for (const std::string& key : update->unequippingSockets) {
        ClearEquippedModel(key);
        auto found = containers.find(key);
        if (found == containers.end())
            continue;
        found->second.DeactivateInstantiatedObjects();
        found->second.DeactivateInstantiatedObjectGroups();
        found->second.SetActiveDefaultModel(true);
        found->second.SetActiveDefaultModelGroup(true);
    }

    co_await InstantiateShowingModels(source, update);
    if (!self || detail::Cancelled(source))
        co_return;
    // Must follow InstantiateShowingModels, because ClearEquippedModel looks up the old record
    // there to learn which hand's entity to forget. A rebuild that was cancelled has returned by
    // now, so it neither replaces the map nor sets hasEnded.
    Caches().equippedModels = std::move(update->storingModels);
    source->hasEnded = true;
}

Engine::Task<> BaseCharacterModel::InstantiateShowingModels(EquipmentUpdateCancellationSource source,
                                                            std::shared_ptr<EquipmentModelsUpdate> update)
{
    namespace detail = base_character_model_equipment_cpp;
    Engine::Ref<BaseCharacterModel> self(*this);
    // Listeners may still add records while this walks; walk the keys as they are now.
    std::vector<std::string> keys;
    for (const auto& [key, record] : update->showingModels)
        keys.push_back(key);
    // Listeners may add or replace records during the walk but must not erase a key that is still
    // to come, since at() below throws for a missing one.
    for (const std::string& key : keys) {
        // Done before the container lookup, so the old object goes even when the key has no
        // container to show a new one in.
        ClearEquippedModel(key);
        // Fetched anew for each key, as the await and the listeners of the previous pass may have
        // changed which caches this model uses.
        SharedCaches& caches = Caches();
        auto containerIt = caches.equipmentContainers.find(key);
        if (containerIt == caches.equipmentContainers.end())
            continue;
        // Container and record are copies because both maps can grow during the await or inside a
        // listener, which would invalidate references into them.
        const EquipmentContainer container = containerIt->second;
        const EquipmentModel record = update->showingModels.at(key);
        Engine::Ref<Engine::SceneObject> object;
        Engine::Ref<EquipmentInstantiatedObjectGroup> group;
        // Here the object already exists inside the container and is picked by index. The index is
        // used on the list only after activation has reported success; on failure the default
        // model is switched back on.
        if (record.useInstantiatedObject) {
            container.SetActiveDefaultModel(false);
            if (container.ActivateInstantiatedObject(record.instantiatedObjectIndex))
                object = container.instantiatedObjects[static_cast<std::size_t>(record.instantiatedObjectIndex)];
            else
                container.SetActiveDefaultModel(true);
            container.SetActiveDefaultModelGroup(false);
            if (container.ActivateInstantiatedObjectGroup(record.instantiatedObjectIndex)) {
                group = container.instantiatedObjectGroups[static_cast<std::size_t>(record.instantiatedObjectIndex)];
                if (object)
                    continue;
            } else {
                container.SetActiveDefaultModelGroup(true);
            }
        } else {
            // Everything else in the container is hidden before the prefab is awaited, so the
            // socket shows nothing while the load runs.
            container.DeactivateInstantiatedObjects();
            container.DeactivateInstantiatedObjectGroups();
            container.SetActiveDefaultModel(false);
            container.SetActiveDefaultModelGroup(false);
            Engine::Ref<Engine::SceneObject> prefab = co_await record.GetMeshPrefab();
            if (!self || detail::Cancelled(source))
                co_return;
            // Without a transform or a prefab, object stays null and the callbacks at the end of
            // the pass still run with it.
            if (container.transform && prefab) {
                object = Engine::Instantiate(*prefab, *container.transform);
                Engine::Transform& transform = object->GetTransform();
                transform.SetLocalPosition(record.localPosition);
                transform.SetLocalEulerAngles(record.localEulerAngles);
                // A scale of all zeros is taken as not set and becomes (1, 1, 1). The whole vector
                // is compared, so (0, 1, 1) is applied as it is.
                if (!record.doNotChangeScale)
                    transform.SetLocalScale(record.localScale == glm::vec3(0.0f) ? glm::vec3(1.0f) : record.localScale);
                object->SetActive(true);
                if (setEquipmentLayerFollowEntity) {
                    Engine::Ref<SetLayerFollowGameObject> follow = object->GetComponent<SetLayerFollowGameObject>();
                    // Only a component added here is given the entity as its source; one that came
                    // with the prefab keeps its own setting.
                    if (!follow) {
                        follow = object->AddComponent<SetLayerFollowGameObject>();
                        if (Engine::Ref<BaseGameEntity> entity = Entity())
                            follow->source = entity->Owner();
                    }
                } else {
                    detail::SetLayerRecursively(transform, equipmentLayer);
                }
                detail::DestroyColliders(*object);
                // Registering the instance lets ClearEquippedModel destroy it later. Objects
                // activated inside a container are not registered here, since they belong to the
                // container and are switched off instead of destroyed.
                Caches().equippedModelObjects.insert_or_assign(key, object);
            }
        }
        Engine::Ref<BaseEquipmentEntity> entity;
        if (object) {
            entity = object->GetComponent<BaseEquipmentEntity>();
            if (entity)
                entity->Setup(self, record.equipPosition, record.item);
            // The first entity found for a hand stays. If a weapon has two models in the right
            // hand, the second does not replace the first one's entity, but it does fill the place
            // when the first had none.
            if (!CacheRightHandEquipmentEntity() && record.equipPosition == detail::kRightHand)
                SetCacheRightHandEquipmentEntity(entity);
            if (!CacheLeftHandEquipmentEntity() && record.equipPosition == detail::kLeftHand)
                SetCacheLeftHandEquipmentEntity(entity);
        }
        // The record's own callback runs before the general hook. Object, entity and group can
        // each be null, so handlers must check them.
        record.InvokeOnInstantiated(object, entity, group, container);
        OnInstantiatedEquipment(record, object, entity, group, container);
    }
}

// Decides for each model of one item whether it wins its socket key. A winner goes into
// showingModels, which lists what has to be built, and into storingModels, which becomes the next
// equippedModels. A model that is already equipped goes into storingModels alone and so keeps its
// existing object. In both cases the key leaves unequippingSockets.
Engine::Task<> BaseCharacterModel::SetupEquippingModels(EquipmentUpdateCancellationSource source,
                                                        std::shared_ptr<EquipmentModelsUpdate> update,
                                                        std::vector<EquipmentModel> equipmentModels,
                                                        std::string equipPosition, CharacterItem item,
                                                        bool isSheathModels, uint8_t equipWeaponSet,
                                                        EquipmentModelDelegate onInstantiated)
{
    namespace detail = base_character_model_equipment_cpp;
    if (equipmentModels.empty() || detail::IsBlank(equipPosition))
        co_return;
    Engine::Ref<BaseCharacterModel> self(*this);
    for (std::size_t i = 0; i < equipmentModels.size(); ++i) {
        // Refers to the vector held by the coroutine itself, so it stays valid across the await.
        const EquipmentModel& model = equipmentModels[i];
        // Loaded at this point to learn whether there is anything to show;
        // InstantiateShowingModels asks for the prefab again when it builds. Models using an
        // object of the container pass without one.
        Engine::Ref<Engine::SceneObject> prefab = co_await model.GetMeshPrefab();
        if (!self || detail::Cancelled(source))
            co_return;
        if (model.equipSocket.empty() || (!model.useInstantiatedObject && !prefab))
            continue;
        std::string key = model.equipSocket;
        SharedCaches& caches = Caches();
        if (isSheathModels) {
            // Gives each set and hand its own record at a shared socket: socket "Back" with set 1
            // and position "X_1" becomes "Back_SHEATH_1_X_1".
            key = model.equipSocket + "_SHEATH_" + std::to_string(equipWeaponSet) + "_" + equipPosition;
            if (!caches.equipmentContainers.contains(key)) {
                auto socket = caches.equipmentContainers.find(model.equipSocket);
                if (socket != caches.equipmentContainers.end()) {
                    // Copied first, because inserting can move the map's storage and leave a
                    // reference to the socket's container dangling. If the plain socket has no
                    // container, none is made, and InstantiateShowingModels later skips the key.
                    const EquipmentContainer shared = socket->second;
                    caches.equipmentContainers.insert_or_assign(key, shared);
                }
            }
        }
        EquipmentModelMap& storingModels = update->storingModels;
        auto stored = storingModels.find(key);
        // The stored record stays if its priority is at least as high, unless the newcomer has the
        // same position and a higher item level. With priority 5 and level 3 stored, a model of
        // priority 5 and level 4 replaces it from the same position but not from another. On a
        // full tie the first one stays.
        if (stored != storingModels.end() && stored->second.priority >= model.priority &&
            (stored->second.equipPosition != equipPosition || stored->second.item.level >= item.level))
            continue;
        if (isSheathModels && model.useSpecificSheathEquipWeaponSet &&
            model.specificSheathEquipWeaponSet != equipWeaponSet)
            continue;
        auto equipped = caches.equippedModels.find(key);
        // Same item, level and priority as the record now equipped: nothing needs rebuilding. An
        // earlier model of this update may have queued the key, so it is taken out of
        // showingModels, and the old record is carried over.
        if (equipped != caches.equippedModels.end() && equipped->second.item.dataId == item.dataId &&
            equipped->second.item.level == item.level && equipped->second.priority == model.priority) {
            update->showingModels.erase(key);
            storingModels.insert_or_assign(key, equipped->second);
            detail::Remove(update->unequippingSockets, key);
            continue;
        }
        // The position, item and callback belong to this use of the model, so they are written to
        // a copy and not to the item's list.
        EquipmentModel copy = model.Clone();
        // Position in the item's full list, counting the models skipped before it.
        copy.indexOfModel = static_cast<int32_t>(i);
        copy.equipPosition = equipPosition;
        copy.item = item.Clone(false);
        copy.onInstantiated = onInstantiated;
        // Has to come before the next line, which moves the copy away.
        update->showingModels.insert_or_assign(key, copy);
        storingModels.insert_or_assign(key, std::move(copy));
        detail::Remove(update->unequippingSockets, key);
    }
}

// Forgets the hand entity and destroys the instance registered for a socket. The record in
// equippedModels is left in place, as later steps of a rebuild still compare against it until the
// whole map is replaced.
void BaseCharacterModel::ClearEquippedModel(const std::string& equipSocket)
{
    namespace detail = base_character_model_equipment_cpp;
    SharedCaches& caches = Caches();
    auto equipped = caches.equippedModels.find(equipSocket);
    if (equipped != caches.equippedModels.end()) {
        if (equipped->second.equipPosition == detail::kRightHand)
            caches.rightHandEquipmentEntity = {};
        else if (equipped->second.equipPosition == detail::kLeftHand)
            caches.leftHandEquipmentEntity = {};
    }
    auto object = caches.equippedModelObjects.find(equipSocket);
    if (object != caches.equippedModelObjects.end()) {
        // The reference may be empty by now, but its entry is erased either way.
        if (object->second)
            Engine::Destroy(*object->second);
        caches.equippedModelObjects.erase(object);
    }
}

void BaseCharacterModel::OnInstantiatedEquipment(const EquipmentModel& model,
                                                 Engine::Ref<Engine::SceneObject> instantiatedObject,
                                                 Engine::Ref<BaseEquipmentEntity> instantiatedEntity,
                                                 Engine::Ref<EquipmentInstantiatedObjectGroup> instantiatedObjectGroup,
                                                 const EquipmentContainer& equipmentContainer)
{
    // Listeners are told about every kind of model; the returns below concern only the bone setup.
    onInstantiatedEquipment.Invoke(model, instantiatedObject, instantiatedEntity, instantiatedObjectGroup,
                                   equipmentContainer);
    if (model.useInstantiatedObject || model.doNotSetupBones)
        return;
    Engine::Ref<BaseEquipmentModelBonesSetupManager> manager = model.equipmentModelBonesSetupManager;
    // A manager set on the model takes precedence, and the game instance supplies the fallback.
    // Without either, the bones are left as they are.
    if (!manager)
        if (Engine::Ref<GameInstance> instance = CurrentGameInstance())
            manager = instance->EquipmentModelBonesSetupManager();
    if (!manager)
        return;
    EquipmentBonesSetupSource source;
    source.characterModelName = Owner().Name();
    // The interfaces are optional for a character model. The offers flags let the manager tell a
    // model lacking the interface from one that has it but returns no renderer or animator.
    if (auto* withMesh = dynamic_cast<IModelWithSkinnedMeshRenderer*>(this)) {
        source.offersSkinnedMesh = true;
        source.skinnedMesh = withMesh->SkinnedMeshRenderer();
    }
    if (auto* withAnimator = dynamic_cast<IModelWithAnimator*>(this)) {
        source.offersAnimator = true;
        source.animator = withAnimator->Animator();
    }
    source.defaultModel = equipmentContainer.defaultModel;
    // Points into the group, which the parameter keeps referenced until the call below returns.
    const std::vector<Engine::Ref<Engine::SceneObject>>* groupObjects =
        instantiatedObjectGroup ? &instantiatedObjectGroup->instantiatedObjects : nullptr;
    manager->SetupObjects(source, instantiatedObject.Get(), groupObjects);
}

}  // namespace Korvane

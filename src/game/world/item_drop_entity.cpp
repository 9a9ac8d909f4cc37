/*
 * Runs an item pile in the world from creation through pick-up to replacement. The Drop overloads
 * and spawn areas set the server fields and call Init before the network spawn, while a scene
 * object gets its Init in OnSetup. Init settles the items and publishes the first in itemDropData,
 * whose change leads clients to ShowDropModel. ProceedPickingUpAtServer hands over DropItems and
 * then calls PickedUp, which removes the object and arranges what comes next.
 */
#include "game/world/item_drop_entity.h"

#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"
#include "game/world/drop_life.h"
#include "game/world/item_drop_spawn_area.h"
#include "game/world/world_network.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace item_drop_entity {

void SetLayerRecursively(Engine::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    for (const Engine::Ref<Engine::Transform>& child : object.GetTransform().Children())
        SetLayerRecursively(child->Owner(), layer);
}

}  // namespace item_drop_entity

ItemDropEntity::ItemDropEntity()
{
    RegisterCall(Engine::CallKind::Broadcast, &ItemDropEntity::RpcOnPickedUp);
}

ItemDropEntity::~ItemDropEntity() = default;

// Spreads the spot over a square, not a circle, as the two offsets are drawn separately. With a
// distance of 1, draws of 0.5 and -0.25 turn (10, 0, 20) into (10.5, 0, 19.75) in 3D and (10.5,
// -0.25, 20) in 2D, where the rotation stays identity.
void ItemDropEntity::PlaceAround(Engine::Vec3 origin, Engine::Vec3& position, Engine::Quat& rotation)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const float distance = instance ? instance->dropDistance : 1.0f;
    position = origin;
    rotation = Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float r1 = Engine::Random::Range(-1.0f, 1.0f);
    const float r2 = Engine::Random::Range(-1.0f, 1.0f);
    if (DropLife::Is2D(instance.Get())) {
        position.x += r1 * distance;
        position.y += r2 * distance;
        return;
    }
    position.x += r1 * distance;
    position.z += r2 * distance;
    rotation = DropLife::RandomYaw();
}

// Parameters are taken by value because they must outlive the wait for the template. The result is
// an empty reference when the dropper, the game instance or the template is missing, or when the
// spawn fails.
Engine::Task<Engine::Ref<ItemDropEntity>> ItemDropEntity::Drop(Engine::Ref<BaseGameEntity> dropper,
                                                               RewardGivenType givenType, CharacterItem dropItem,
                                                               std::vector<std::string> looters)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!dropper || !instance)
        co_return Engine::Ref<ItemDropEntity>();
    // Where it falls is decided now: the dropper may be gone when the template arrives.
    Engine::Vec3 position{0.0f};
    Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    PlaceAround(dropper->EntityTransform().Position(), position, rotation);
    const float appearDuration = instance->itemAppearDuration;
    Engine::Ref<ItemDropEntity> prefab = co_await instance->GetLoadedItemDropEntityPrefab();
    if (!prefab)
        co_return Engine::Ref<ItemDropEntity>();
    co_return Drop(prefab, position, rotation, givenType, dropItem, looters, appearDuration, true);
}

Engine::Ref<ItemDropEntity> ItemDropEntity::Drop(const Engine::Ref<ItemDropEntity>& prefab, BaseGameEntity& dropper,
                                                 RewardGivenType givenType, const CharacterItem& dropItem,
                                                 const std::vector<std::string>& looters, float appearDuration)
{
    Engine::Vec3 position{0.0f};
    Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    PlaceAround(dropper.EntityTransform().Position(), position, rotation);
    return Drop(prefab, position, rotation, givenType, dropItem, looters, appearDuration, true);
}

// The other overloads end here with findGround on. The instance is filled and initialised before
// it is spawned, so itemDropData already holds the item when the drop goes on the network.
Engine::Ref<ItemDropEntity> ItemDropEntity::Drop(const Engine::Ref<ItemDropEntity>& prefab, Engine::Vec3 position,
                                                 Engine::Quat rotation, RewardGivenType givenType,
                                                 const CharacterItem& dropItem, const std::vector<std::string>& looters,
                                                 float appearDuration, bool findGround)
{
    if (!prefab)
        return {};
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (findGround)
        position = DropLife::GroundedPosition(position);
    Engine::Ref<Engine::NetworkIdentity> identity = DropLife::Instantiate(prefab->Owner(), position, rotation);
    if (!identity)
        return {};
    Engine::Ref<ItemDropEntity> drop = identity->GetComponent<ItemDropEntity>();
    if (!drop) {
        DropLife::Discard(*identity);
        return {};
    }
    drop->SpawnArea = nullptr;
    drop->SpawnRemotePrefab = {};
    drop->GivenType = givenType;
    // Must be set before Init: with the flag off, Init would clear DropItems and draw from
    // itemDropManager instead of keeping dropItem.
    drop->PutOnPlaceholder = true;
    drop->DropItems = {dropItem};
    DropLife::SetLooters(drop->Looters, looters);
    drop->Init();
    if (!DropLife::Spawn(*identity, appearDuration))
        return {};
    return drop;
}

void ItemDropEntity::SetSpawnArea(Engine::Ref<ItemDropSpawnArea> spawnArea, const AssetReferenceItemDropEntity& prefab,
                                  int32_t level, Engine::Vec3 position)
{
    SpawnArea = std::move(spawnArea);
    SpawnRemotePrefab = prefab;
    SpawnLevel = level;
    SpawnPosition = position;
}

// Runs again when a scene drop returns. With PutOnPlaceholder off, the old items are cleared
// before a fresh set is drawn, so repeated calls do not pile up; with it on, the given items are
// kept.
void ItemDropEntity::Init()
{
    _life.Start();
    if (!PutOnPlaceholder) {
        DropItems.clear();
        itemDropManager.RandomItems(
            [this](const Engine::Ref<BaseItem>& item, int32_t level, int32_t amount) {
                if (item)
                    DropItems.push_back(CharacterItem::Create(item->DataId(), level, amount));
            },
            1.0f);
    }
    // The check guards front(), which is undefined on an empty vector; itemDropData then keeps its
    // earlier value.
    if (!DropItems.empty())
        itemDropData = ItemDropData{PutOnPlaceholder, DropItems.front()};
}

bool ItemDropEntity::IsAbleToLoot(const BaseCharacterEntity& character) const
{
    return _life.IsAbleToLoot(Looters, character);
}

// Gives the whole pile or nothing. Both refusals come before anything is changed, so the drop
// stays and can be tried again; message carries the reason, or NONE on success. The items are
// handed over before PickedUp starts the removal.
bool ItemDropEntity::ProceedPickingUpAtServer(BaseCharacterEntity& character, UITextKeys& message)
{
    if (!IsAbleToLoot(character)) {
        message = UITextKeys::UI_ERROR_NOT_ABLE_TO_LOOT;
        return false;
    }
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    Engine::Ref<BaseCharacterEntity> receiver(character);
    // While the loot lock lasts, the pile may go to a random looter instead of the picker. The
    // draw is over all looters, so one who cannot be found online may come up; the picker then
    // stays the receiver.
    if (instance && instance->itemLootRandomPartyMember && !Looters.empty() &&
        _life.Age() < instance->itemLootLockDuration) {
        const std::string& looterId =
            Looters[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int32_t>(Looters.size())))];
        Engine::Ref<IPlayerCharacterData> online;
        if (const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
            users && users->TryGetPlayerCharacterById(looterId, online) && online) {
            if (Engine::Ref<BaseCharacterEntity> member = online.As<BaseCharacterEntity>())
                receiver = member;
        }
    }
    // Room is checked on the receiver, who may not be the picker: a chosen looter without room
    // refuses the pick-up even when the picker has space.
    if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(*receiver,
                                                                 std::span<const CharacterItem>(DropItems))) {
        message = UITextKeys::UI_ERROR_WILL_OVERWHELMING;
        return false;
    }
    const RewardGivenType givenType = GivenType;
    CharacterDataExtensions::IncreaseItems(
        *receiver, std::span<const CharacterItem>(DropItems),
        [&receiver, givenType](const CharacterItem& added) { receiver->OnRewardItem(givenType, added); });
    CharacterDataExtensions::FillEmptySlots(*receiver);
    PickedUp();
    message = UITextKeys::NONE;
    return true;
}

// Stops when MarkPickedUp refuses, so a repeated pick-up in the same life neither destroys the
// object nor asks for a replacement again.
void ItemDropEntity::PickedUp()
{
    if (!IsServer() || !_life.MarkPickedUp())
        return;
    CallRpcOnPickedUp();
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (manager && identity)
        manager->NetworkDestroy(*identity, destroyDelay);
    if (SpawnArea) {
        // The replacement waits for the removal and the respawn delay together: with destroyDelay
        // 2 and destroyRespawnDelay 5, the third argument is 7 and the last is 5. The return below
        // keeps the scene branch from starting a second respawn.
        SpawnArea->Spawn(SpawnRemotePrefab, SpawnLevel, destroyDelay + destroyRespawnDelay, destroyRespawnDelay);
        return;
    }
    // A scene drop without an area comes back as the same object after the same summed delay. Its
    // looters are cleared before Init, so the new life is not locked to those of the old one.
    if (identity && identity->isSceneObject)
        DropLife::RespawnSceneDrop(*this, destroyDelay + destroyRespawnDelay, [this] {
            Looters.clear();
            Init();
        }).Forget();
}

// Appends the earlier random items and table to those in itemDropManager, while a non-zero
// maxDropItems replaces its limit; the default of 5 counts and is moved too. Each source is
// emptied as it is moved, so a second call adds no duplicates and returns false.
bool ItemDropEntity::MigrateItemDropData()
{
    bool moved = false;
    if (!randomItems.empty()) {
        itemDropManager.randomItems.insert(itemDropManager.randomItems.end(), randomItems.begin(), randomItems.end());
        randomItems.clear();
        moved = true;
    }
    if (itemDropTable) {
        itemDropManager.itemDropTables.push_back(itemDropTable);
        itemDropTable = nullptr;
        moved = true;
    }
    if (maxDropItems != 0) {
        itemDropManager.maxDropItems = maxDropItems;
        maxDropItems = 0;
        moved = true;
    }
    return moved;
}

void ItemDropEntity::ProceedDropTest()
{
    itemDropManager.ProceedDropTest(dropTestRound);
}

void ItemDropEntity::OnPickupActivate()
{
    if (const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity())
        playing->CallCmdPickup(GetObjectId());
}

float ItemDropEntity::GetActivatableDistance() const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->pickUpItemDistance : 1.0f;
}

// Built from the synced itemDropData, not from DropItems, which is server state, so clients can
// form the title too. An id missing from the item table falls back to the entity's own title.
std::string ItemDropEntity::EntityTitle() const
{
    const ItemDropData& data = itemDropData.Value();
    if (data.putOnPlaceholder) {
        auto found = GameInstance::Items().find(data.characterItem.dataId);
        if (found != GameInstance::Items().end() && found->second)
            return found->second->Title();
    }
    return BaseGameEntity::EntityTitle();
}

Engine::Ref<Engine::Transform> ItemDropEntity::ModelContainer()
{
    if (!_isModelContainerValidated || !modelContainer) {
        // The entity's own transform is refused as container because SetModelContainerActive would
        // then switch the whole entity on and off instead of just the model.
        if (!modelContainer || modelContainer.Get() == &GetTransform()) {
            Engine::SceneObject& container = Engine::CreateObject("_ModelContainer", GetTransform());
            container.GetTransform().SetLocalPositionAndRotation(Engine::Vec3(0.0f), Engine::Quat(1, 0, 0, 0));
            container.GetTransform().SetLocalScale(Engine::Vec3(1.0f));
            modelContainer = Engine::Ref<Engine::Transform>(container.GetTransform());
        }
        _isModelContainerValidated = true;
    }
    return modelContainer;
}

void ItemDropEntity::SetModelContainerActive(bool active)
{
    if (Engine::Ref<Engine::Transform> container = ModelContainer())
        container->Owner().SetActive(active);
}

void ItemDropEntity::CallRpcOnPickedUp()
{
    Call(&ItemDropEntity::RpcOnPickedUp);
}

void ItemDropEntity::RpcOnPickedUp()
{
    onPickedUp.Invoke();
}

// The listener is added before Init, which may write itemDropData. Only scene objects are
// initialised here, as Drop and the spawn area have already called Init on theirs and a second
// call could draw different items.
void ItemDropEntity::OnSetup()
{
    BaseGameEntity::OnSetup();
    itemDropData.onChange.AddListener(*this, &ItemDropEntity::OnItemDropDataChange);
    if (IsServer()) {
        Engine::Ref<Engine::NetworkIdentity> identity = Identity();
        if (identity && identity->isSceneObject)
            Init();
    }
}

void ItemDropEntity::PrepareRelatesData()
{
    BaseGameEntity::PrepareRelatesData();
    itemDropManager.PrepareRelatesData();
}

void ItemDropEntity::EntityAwake()
{
    BaseGameEntity::EntityAwake();
    if (Engine::Ref<GameInstance> instance = GameInstance::Singleton()) {
        Owner().SetTag(instance->itemDropTag);
        Owner().SetLayer(instance->itemDropLayer);
    }
    // Hidden until ShowDropModel switches it on when item data arrives.
    SetModelContainerActive(false);
}

void ItemDropEntity::EntityOnDisable()
{
    BaseGameEntity::EntityOnDisable();
    SetModelContainerActive(false);
}

void ItemDropEntity::EntityOnDestroy()
{
    BaseGameEntity::EntityOnDestroy();
    itemDropData.onChange.RemoveListener(*this, &ItemDropEntity::OnItemDropDataChange);
}

void ItemDropEntity::SetupNetElements()
{
    BaseGameEntity::SetupNetElements();
    itemDropData.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    itemDropData.settings.syncMode = Engine::SyncMode::ServerToClients;
}

void ItemDropEntity::Clean()
{
    BaseGameEntity::Clean();
    onPickedUp.RemoveAllListeners();
    DropItems.clear();
    Looters.clear();
    modelContainer = nullptr;
    // Reset together with modelContainer, as the flag speaks only for the container it was set
    // with.
    _isModelContainerValidated = false;
    _dropModel = nullptr;
    SpawnArea = nullptr;
    SpawnRemotePrefab = {};
}

void ItemDropEntity::OnItemDropDataChange(bool isInitial, const ItemDropData& data)
{
    (void)isInitial;
    // A server without a client shows nothing and skips loading the model; a host, which is both,
    // goes on.
    if (IsServer() && !IsClient())
        return;
    ShowDropModel(data).Forget();
}

// The data is a copy because the caller's reference need not last through the load. The serial is
// raised before the early returns, so a change to an item that needs no model also cancels a load
// under way. A load begun with serial 5 finds 6 after a second change and stops.
Engine::Task<> ItemDropEntity::ShowDropModel(ItemDropData data)
{
    Engine::Ref<ItemDropEntity> self(*this);
    const uint32_t serial = ++_dropModelSerial;
    SetModelContainerActive(true);
    // The old model goes at once, so the container stands empty while the new one loads.
    if (_dropModel) {
        Engine::Destroy(*_dropModel);
        _dropModel = nullptr;
    }
    if (!data.putOnPlaceholder)
        co_return;
    auto found = GameInstance::Items().find(data.characterItem.dataId);
    if (found == GameInstance::Items().end() || !found->second)
        co_return;
    Engine::Ref<BaseItem> item = found->second;
    Engine::Ref<Engine::SceneObject> model = co_await item->GetDropModel();
    // A newer item arrived while this model loaded: that one is shown.
    if (!self || !model || serial != _dropModelSerial)
        co_return;
    Engine::Ref<Engine::Transform> container = ModelContainer();
    if (!container)
        co_return;
    Engine::SceneObject& instance = Engine::Instantiate(*model, *container, false);
    if (Engine::Ref<GameInstance> game = GameInstance::Singleton())
        item_drop_entity::SetLayerRecursively(instance, game->itemDropLayer);
    instance.SetActive(true);
    // The model is only for show, so the colliders it brings are removed.
    for (const Engine::Ref<Engine::Collider>& collider : instance.GetComponentsInChildren<Engine::Collider>())
        Engine::Destroy(*collider);
    instance.GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
    _dropModel = Engine::Ref<Engine::SceneObject>(instance);
}

DESCRIBE(ItemDropEntity, BaseGameEntity,
         FIELDS(modelContainer, destroyDelay, destroyRespawnDelay, onPickedUp, itemDropManager, dropTestRound,
                maxDropItems, randomItems, itemDropTable),
         METHODS(ProceedDropTest));

}  // namespace Korvane

/*
 * Holds several items in one world object, such as a corpse, until they are taken out or its time
 * runs out. The shorter DropItems and DropCorpse work out a pose for the longer DropItems, which
 * instantiates the template, fills in the new life and spawns it. OnSetup starts the timed removal
 * from _appearDuration. OnActivate opens the container's dialog, and PickedUp removes the
 * container once _items is empty. _items and the two dropper fields are synced to clients, while
 * Looters and _dropTime serve IsAbleToLoot.
 */
#include "game/world/items_container_entity.h"

#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/core/physic_utils.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/gameplay_screen.h"
#include "game/instance/game_instance.h"
#include "game/world/world_network.h"

#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>

namespace Korvane {

namespace items_container_entity {

// One buffer is shared by all calls, so each ground search may overwrite the hits of the one
// before; nothing should keep them.
std::array<Engine::RaycastHit, 4>& GroundHits()
{
    static std::array<Engine::RaycastHit, 4> hits;
    return hits;
}

// Unscaled time, so slowing or pausing the game clock does not lengthen the loot lock.
float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

bool Is2D(const GameInstance* instance)
{
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

// Starts from the dropper's own pose and changes only what is asked for. With dropDistance 2 and
// draws of -0.5 and 0.25, x moves by -1 and the second axis, y in 2D and z in 3D, by 0.5. A random
// rotation is a turn about the vertical axis in whole degrees; 2D keeps the dropper's rotation.
void PlaceAtDropper(Engine::Vec3 origin, Engine::Quat dropperRotation, bool randomPosition, bool randomRotation,
                    Engine::Vec3& position, Engine::Quat& rotation)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const float distance = instance ? instance->dropDistance : 1.0f;
    position = origin;
    rotation = dropperRotation;
    const bool is2D = Is2D(instance.Get());
    if (randomPosition) {
        const float r1 = Engine::Random::Range(-1.0f, 1.0f);
        const float r2 = Engine::Random::Range(-1.0f, 1.0f);
        position.x += r1 * distance;
        if (is2D) {
            position.y += r2 * distance;
        } else {
            position.y += ItemsContainerEntity::GROUND_DETECTION_Y_OFFSETS;
            position.z += r2 * distance;
        }
    }
    if (randomRotation && !is2D)
        rotation =
            Engine::Rotation::AngleAxis(static_cast<float>(Engine::Random::Range(0, 360)), Engine::Vec3(0, 1, 0));
}

}  // namespace items_container_entity

ItemsContainerEntity::ItemsContainerEntity()
{
    RegisterCall(Engine::CallKind::Broadcast, &ItemsContainerEntity::RpcOnPickedUp);
}

ItemsContainerEntity::~ItemsContainerEntity() = default;

Engine::Ref<ItemsContainerEntity> ItemsContainerEntity::DropItems(const Engine::Ref<ItemsContainerEntity>& prefab,
                                                                  BaseGameEntity& dropper, RewardGivenType givenType,
                                                                  const std::vector<CharacterItem>& items,
                                                                  const std::vector<std::string>& looters,
                                                                  float appearDuration, bool randomPosition,
                                                                  bool randomRotation)
{
    Engine::Vec3 position{0.0f};
    Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    items_container_entity::PlaceAtDropper(dropper.EntityTransform().Position(), dropper.EntityTransform().Rotation(),
                                           randomPosition, randomRotation, position, rotation);
    return DropItems(prefab, &dropper, position, rotation, givenType, items, looters, appearDuration, false);
}

// The dropper may be null, as it serves only to name the container. An empty reference comes back
// when the template, its network identity or the server's manager is missing, or when
// instantiation or the spawn fails.
Engine::Ref<ItemsContainerEntity> ItemsContainerEntity::DropItems(const Engine::Ref<ItemsContainerEntity>& prefab,
                                                                  BaseGameEntity* dropper, Engine::Vec3 position,
                                                                  Engine::Quat rotation, RewardGivenType givenType,
                                                                  const std::vector<CharacterItem>& items,
                                                                  const std::vector<std::string>& looters,
                                                                  float appearDuration, bool findGround)
{
    if (!prefab)
        return {};
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (findGround && !items_container_entity::Is2D(instance.Get())) {
        const uint32_t mask = instance ? instance->GetItemDropGroundDetectionLayerMask() : 0xffffffffu;
        position = PhysicUtils::FindGroundedPosition(position, items_container_entity::GroundHits(), 100.0f, mask);
    }
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    Engine::Ref<Engine::NetworkIdentity> prefabIdentity = prefab->Owner().GetComponent<Engine::NetworkIdentity>();
    if (!manager || !prefabIdentity)
        return {};
    Engine::Ref<Engine::NetworkIdentity> identity =
        manager->InstantiateSpawnable(prefabIdentity->hashAssetId, position, rotation);
    // A first failure is taken to mean that the template is not registered yet, so it is
    // registered and tried once more; a second failure gives up.
    if (!identity) {
        manager->RegisterSpawnable(prefab->Owner());
        identity = manager->InstantiateSpawnable(prefabIdentity->hashAssetId, position, rotation);
    }
    if (!identity)
        return {};
    Engine::Ref<ItemsContainerEntity> container = identity->GetComponent<ItemsContainerEntity>();
    if (!container) {
        manager->Discard(*identity);
        return {};
    }
    // Everything of a life is set here, so that no instance starts with what another one held.
    container->_items.Clear();
    for (const CharacterItem& item : items)
        container->_items.Add(item);
    container->GivenType = givenType;
    // Repeats are dropped and the first occurrence keeps its place: looters a, b, a become a, b.
    std::vector<std::string> uniqueLooters;
    for (const std::string& looter : looters) {
        if (std::find(uniqueLooters.begin(), uniqueLooters.end(), looter) == uniqueLooters.end())
            uniqueLooters.push_back(looter);
    }
    container->Looters = std::move(uniqueLooters);
    container->_isDestroyed = false;
    container->_dropTime = items_container_entity::Now();
    // OnSetup reads this to time the removal, so it is set before Spawn.
    container->_appearDuration = appearDuration;
    // At most one of the two is filled. A dropper with a title sends the title; one without sends
    // its entity id, from which EntityTitle looks up the monster. Both are reset first, so a null
    // dropper leaves neither.
    container->_dropperTitle = std::string();
    container->_dropperEntityId = 0;
    if (dropper) {
        if (dropper->Title().empty())
            container->_dropperEntityId = dropper->EntityId();
        else
            container->_dropperTitle = dropper->Title();
    }
    if (!manager->Spawn(*identity))
        return {};
    return container;
}

// The pose is read before the template is awaited, since the dropper may be removed in the
// meantime. The corpse takes that pose exactly, with no random spread and no ground search.
Engine::Task<Engine::Ref<ItemsContainerEntity>> ItemsContainerEntity::DropCorpse(
    Engine::Ref<BaseGameEntity> dropper, bool isPlayer, RewardGivenType givenType, std::vector<CharacterItem> items,
    std::vector<std::string> looters, float appearDuration)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!dropper || !instance)
        co_return Engine::Ref<ItemsContainerEntity>();
    const Engine::Vec3 position = dropper->EntityTransform().Position();
    const Engine::Quat rotation = dropper->EntityTransform().Rotation();
    Engine::Ref<ItemsContainerEntity> prefab =
        isPlayer ? co_await instance->GetLoadedPlayerCorpsePrefab() : co_await instance->GetLoadedMonsterCorpsePrefab();
    if (!prefab)
        co_return Engine::Ref<ItemsContainerEntity>();
    co_return DropItems(prefab, dropper.Get(), position, rotation, givenType, items, looters, appearDuration, false);
}

// Characters outside a non-empty looter list are refused until the lock has passed, and the limit
// itself still counts as locked: with a lock of 5 and a drop at 100, they are refused at 105 and
// admitted just after. Without looters the lock does not apply. A destroyed container refuses
// everyone.
bool ItemsContainerEntity::IsAbleToLoot(const BaseCharacterEntity& character) const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const float lockDuration = instance ? instance->itemLootLockDuration : 5.0f;
    if (Looters && !Looters->empty() && std::find(Looters->begin(), Looters->end(), character.Id()) == Looters->end() &&
        items_container_entity::Now() - _dropTime <= lockDuration)
        return false;
    return !_isDestroyed;
}

// Does nothing while an item remains, so it can be called after each removal. _isDestroyed lets
// the rest run once and makes IsAbleToLoot refuse during destroyDelay.
void ItemsContainerEntity::PickedUp()
{
    if (!IsServer())
        return;
    if (_items.Count() >= 1 || _isDestroyed)
        return;
    _isDestroyed = true;
    CallRpcOnPickedUp();
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (manager && identity)
        manager->NetworkDestroy(*identity, destroyDelay);
}

void ItemsContainerEntity::OnActivate()
{
    if (const Engine::Ref<IGameplayScreen>& screen = GameplayScreen::Current())
        screen->ShowItemsContainerDialog(Engine::Ref<ItemsContainerEntity>(*this));
}

float ItemsContainerEntity::GetActivatableDistance() const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->pickUpItemDistance : 1.0f;
}

// Tries the dropper's title first, then the monster template found by entity id, and last the
// entity's own title. The template may have to be loaded here; a failed load or one without a
// BaseGameEntity also falls through to the last.
std::string ItemsContainerEntity::EntityTitle() const
{
    if (!DropperTitle().empty())
        return Engine::Strings::Format(formatKeyCorpseTitle.ToFormat(), DropperTitle());
    const auto& monsters = GameInstance::RemoteMonsterCharacterEntities();
    if (auto found = monsters.find(DropperEntityId()); found != monsters.end()) {
        Engine::Ref<Engine::SceneObject> loaded =
            AssetReferenceUtils::IsDataValid(found->second)
                ? RemoteAssetsManager::GetOrLoadObject<Engine::SceneObject>(found->second)
                : Engine::Ref<Engine::SceneObject>();
        if (Engine::Ref<BaseGameEntity> monster = loaded ? loaded->GetComponent<BaseGameEntity>() : nullptr)
            return Engine::Strings::Format(formatKeyCorpseTitle.ToFormat(), monster->Title());
    }
    return BaseGameEntity::EntityTitle();
}

void ItemsContainerEntity::CallRpcOnPickedUp()
{
    Call(&ItemsContainerEntity::RpcOnPickedUp);
}

void ItemsContainerEntity::RpcOnPickedUp()
{
    onPickedUp.Invoke();
}

void ItemsContainerEntity::OnSetup()
{
    BaseGameEntity::OnSetup();
    // A negative duration means no timed removal. Otherwise the container goes when the time is
    // up, even with items left in it.
    if (!IsServer() || _appearDuration < 0)
        return;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (manager && identity)
        manager->NetworkDestroy(*identity, _appearDuration);
}

void ItemsContainerEntity::SetupNetElements()
{
    BaseGameEntity::SetupNetElements();
    for (Engine::SyncElement* element :
         std::initializer_list<Engine::SyncElement*>{&_dropperTitle, &_dropperEntityId, &_items}) {
        element->settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
        element->settings.syncMode = Engine::SyncMode::ServerToClients;
    }
}

void ItemsContainerEntity::Clean()
{
    BaseGameEntity::Clean();
    onPickedUp.RemoveAllListeners();
    _items.Clear();
    // Leaves no list at all, a state that IsAbleToLoot tests for before it reads the list.
    Looters.reset();
}

DESCRIBE(ItemsContainerEntity, BaseGameEntity, FIELDS(destroyDelay, formatKeyCorpseTitle, onPickedUp));

}  // namespace Korvane

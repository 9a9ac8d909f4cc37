/*
 * Keeps one list per entity kind up to date from the trigger callbacks of a volume that follows
 * the playing character. An enter event runs FindEntity, which fills a Found with what the object
 * stands for, and AddFound, which appends the filled slots to the matching lists. An exit event
 * runs the same lookup without the state filters and then RemoveFound. Between these events Update
 * moves the volume, drops entries that are gone and sorts by distance. Colliders that gave nothing
 * on entry are remembered and skipped. The 2D callbacks mirror the 3D ones, and Start builds the
 * volume for one of the two.
 */
#include "client/control/nearby_entity_detector.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::NearbyEntityDetector, Engine::Component,
         FIELDS(detectingRadius, findPlayer, findOnlyAlivePlayers, findPlayerToAttack, findMonster,
                findOnlyAliveMonsters, findMonsterToAttack, findNpc, findItemDrop, findRewardDrop, findBuilding,
                findOnlyAliveBuildings, findOnlyActivatableBuildings, findVehicle, findWarpPortal, findItemsContainer,
                findActivatableEntity, findHoldActivatableEntity, findPickupActivatableEntity, onUpdateList),
         METHODS(ClearExcludeColliders));

#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/gameplay_utils.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/entity_info.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/vehicle/vehicle_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/building_entity.h"
#include "game/world/item_drop_entity.h"
#include "game/world/items_container_entity.h"
#include "game/world/reward_drop_entities.h"
#include "game/world/warp_portal_entity.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Korvane {

/// What one object stands for, one slot per kind; empty slots were not found.
struct NearbyEntityDetector::Found {
    Engine::Ref<BasePlayerCharacterEntity> player;
    Engine::Ref<BaseMonsterCharacterEntity> monster;
    Engine::Ref<NpcEntity> npc;
    Engine::Ref<ItemDropEntity> itemDrop;
    Engine::Ref<BaseRewardDropEntity> rewardDrop;
    Engine::Ref<BuildingEntity> building;
    Engine::Ref<VehicleEntity> vehicle;
    Engine::Ref<WarpPortalEntity> warpPortal;
    Engine::Ref<ItemsContainerEntity> itemsContainer;
    // These three are looked up on the object itself, not through its entity, so an object can
    // fill one of them together with an entity slot and land in several lists.
    Engine::Ref<IActivatableEntity> activatable;
    Engine::Ref<IHoldActivatableEntity> holdActivatable;
    Engine::Ref<IPickupActivatableEntity> pickupActivatable;

    // A false result makes the enter handler exclude the collider. A new slot has to be tested
    // here too, or an object that fills just that slot would be excluded instead of listed.
    bool Any() const
    {
        return player || monster || npc || itemDrop || rewardDrop || building || vehicle || warpPortal ||
               itemsContainer || activatable || holdActivatable || pickupActivatable;
    }
};

namespace nearby_entity_detector {

bool IsDead(const Engine::Ref<IDamageableEntity>& entity)
{
    return DamageableEntityExtensions::IsDead(entity);
}

// Without a playing character there is nobody to deal the damage, so the answer is false and the
// to-attack filters reject the entity.
bool AcceptsDamageFromPlaying(const IDamageableEntity& entity)
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    return playing && entity.CanReceiveDamageFrom(playing->GetInfo());
}

/// The activatable component of `object` unless it names the playing character's object as its own.
template <class T>
Engine::Ref<T> OwnActivatable(const Engine::SceneObject& object)
{
    Engine::Ref<T> found = object.GetComponent<T>();
    if (!found)
        return found;
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // Compares addresses: the question is whether both are the very same scene object.
    if (playing && &found->EntityGameObject() == &playing->Owner())
        return {};
    return found;
}

// Appends the entry and tells whether the list grew. Empty references are refused, so AddFound can
// pass slots unchecked, and an object that enters with two colliders still gets one entry.
template <class T>
bool AddUnique(std::vector<Engine::Ref<T>>& list, const Engine::Ref<T>& entry)
{
    if (!entry || std::find(list.begin(), list.end(), entry) != list.end())
        return false;
    list.push_back(entry);
    return true;
}

// Erases the entry and keeps the order of the others. An empty reference, as left in a slot of a
// kind that was not found, removes nothing.
template <class T>
bool RemoveEntry(std::vector<Engine::Ref<T>>& list, const Engine::Ref<T>& entry)
{
    if (entry.IsEmpty())
        return false;
    const auto found = std::find(list.begin(), list.end(), entry);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

/// The object an entry stands for and where it is: the entity's own, or for the activatable kinds the object and
/// transform that the entry names as its own.
template <class T>
Engine::SceneObject& ObjectOf(T& entry)
{
    // The branch is chosen at compile time and the other one is discarded for this T, so
    // components need no EntityGameObject and the activatable interfaces need no Owner.
    if constexpr (std::is_base_of_v<Engine::Component, T>)
        return entry.Owner();
    else
        return entry.EntityGameObject();
}

template <class T>
glm::vec3 PositionOf(T& entry)
{
    if constexpr (std::is_base_of_v<Engine::Component, T>)
        return entry.GetTransform().Position();
    else
        return entry.EntityTransform().Position();
}

/// Drops vanished or switched-off entries (last to first), then sorts nearest first, keeping the order of equals.
/// True when an entry was dropped.
template <class T>
bool CleanAndSort(std::vector<Engine::Ref<T>>& list, glm::vec3 origin)
{
    bool removed = false;
    // Going backwards, an erase shifts only entries that were already visited. The test comes
    // before the decrement, so an empty list ends the loop at once and the unsigned index is never
    // used after wrapping.
    for (std::size_t i = list.size(); i-- > 0;) {
        // The emptiness test has to come first, because ObjectOf needs a live entry.
        if (!list[i] || !ObjectOf(*list[i]).ActiveInHierarchy()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    // Relies on the loop above: the comparison dereferences both entries without a test. Distances
    // of 5, 2 and 5 become 2, 5, 5, with the two fives in their former order, so equally distant
    // entries do not swap places from frame to frame.
    std::stable_sort(list.begin(), list.end(), [origin](const Engine::Ref<T>& a, const Engine::Ref<T>& b) {
        return glm::distance(origin, PositionOf(*a)) < glm::distance(origin, PositionOf(*b));
    });
    return removed;
}

// Without a game instance the answer is false, and Start builds the 3D volume.
bool Is2DGame()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

}  // namespace nearby_entity_detector

namespace {
namespace Detector = nearby_entity_detector;
}  // namespace

// Forgets the exclusions but does not search again: a collider already inside the volume is
// considered at its next enter event.
void NearbyEntityDetector::ClearExcludeColliders()
{
    _excludeColliders.clear();
    _excludeCollider2Ds.clear();
}

void NearbyEntityDetector::Awake()
{
    _cacheTransform = Engine::Ref<Engine::Transform>(GetTransform());
    // The ignore-raycast layer: the volume never blocks picking or hits.
    Owner().SetLayer(2);
}

// Creates the trigger volume at run time, as a circle or a sphere depending on the game's
// dimension. Just one of the two cached colliders gets set, which is why Update tests each before
// using it.
void NearbyEntityDetector::Start()
{
    if (Detector::Is2DGame()) {
        auto& collider = Owner().AddComponent<Engine::CircleCollider2D>();
        collider.SetIsTrigger(true);
        collider.SetRadius(detectingRadius);
        _cacheCollider2D = Engine::Ref<Engine::CircleCollider2D>(collider);
        auto& body = Owner().AddComponent<Engine::Rigidbody2D>();
        // Kinematic and fully constrained, so that physics does not push the volume around; Update
        // places it.
        body.SetIsKinematic(true);
        body.SetConstraints(Engine::FreezeAll2D);
        return;
    }
    auto& collider = Owner().AddComponent<Engine::SphereCollider>();
    collider.SetIsTrigger(true);
    collider.SetRadius(detectingRadius);
    _cacheCollider = Engine::Ref<Engine::SphereCollider>(collider);
    auto& body = Owner().AddComponent<Engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetIsKinematic(true);
    body.SetConstraints(Engine::FreezeAll);
}

void NearbyEntityDetector::Update()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // With no character to follow, the volume stays where it is and the lists are neither cleaned
    // nor sorted in this frame.
    if (!playing)
        return;
    // Picks up a radius changed after Start; the comparison avoids setting the collider again when
    // nothing changed.
    if (_cacheCollider && _cacheCollider->Radius() != detectingRadius)
        _cacheCollider->SetRadius(detectingRadius);
    if (_cacheCollider2D && _cacheCollider2D->Radius() != detectingRadius)
        _cacheCollider2D->SetRadius(detectingRadius);
    // Moved before the origin is read, so the lists are sorted by distance from the character's
    // current position.
    GetTransform().SetPosition(playing->EntityTransform().Position());
    const glm::vec3 origin = GetTransform().Position();
    // The event is raised once for each list that lost an entry, right after that list was
    // handled. If a player vanishes, it is raised after _characters and again after _players, and
    // during the first call _players has not been cleaned yet. A mere change of order raises
    // nothing.
    const auto clean = [&](auto& list) {
        if (Detector::CleanAndSort(list, origin))
            onUpdateList.Invoke();
    };
    clean(_characters);
    clean(_players);
    clean(_monsters);
    clean(_npcs);
    clean(_itemDrops);
    clean(_rewardDrops);
    clean(_buildings);
    clean(_vehicles);
    clean(_warpPortals);
    clean(_itemsContainers);
    clean(_activatableEntities);
    clean(_holdActivatableEntities);
    clean(_pickupActivatableEntities);
}

// Empties everything without raising the event, then detaches its listeners.
void NearbyEntityDetector::OnDestroy()
{
    _characters.clear();
    _players.clear();
    _monsters.clear();
    _npcs.clear();
    _itemDrops.clear();
    _rewardDrops.clear();
    _buildings.clear();
    _vehicles.clear();
    _warpPortals.clear();
    _itemsContainers.clear();
    _activatableEntities.clear();
    _holdActivatableEntities.clear();
    _pickupActivatableEntities.clear();
    ClearExcludeColliders();
    _cacheCollider = {};
    _cacheCollider2D = {};
    _cacheTransform = {};
    onUpdateList.RemoveAllListeners();
}

// Sorts an object into slots in two ways: its entity is cast to each wanted kind, and the
// activatable interfaces are fetched from the object. The kind flags count in both modes;
// findWithAdvanceOptions adds the tests of the entity's state (alive, attackable, can be
// activated). Those tests are made on entry, and Update does not repeat them.
NearbyEntityDetector::Found NearbyEntityDetector::FindEntity(Engine::SceneObject& other,
                                                             bool findWithAdvanceOptions) const
{
    Found found;
    const Engine::Ref<IGameEntity> gameEntity = other.GetComponent<IGameEntity>();
    const Engine::Ref<BaseGameEntity> entity = gameEntity ? gameEntity->Entity() : Engine::Ref<BaseGameEntity>();
    if (entity) {
        if (findPlayer) {
            found.player = entity.As<BasePlayerCharacterEntity>();
            // The playing character sits at the centre of the volume and must not be listed as its
            // own neighbour.
            if (found.player && found.player == GameInstance::PlayingCharacterEntity())
                found.player = {};
            if (found.player && findWithAdvanceOptions) {
                // Each enabled filter can reject on its own: with both on, a living player who
                // cannot receive damage from the playing character is dropped as well.
                if ((findOnlyAlivePlayers && Detector::IsDead(found.player)) ||
                    (findPlayerToAttack && !Detector::AcceptsDamageFromPlaying(*found.player)))
                    found.player = {};
            }
        }
        if (findMonster) {
            found.monster = entity.As<BaseMonsterCharacterEntity>();
            if (found.monster && findWithAdvanceOptions) {
                if ((findOnlyAliveMonsters && Detector::IsDead(found.monster)) ||
                    (findMonsterToAttack && !Detector::AcceptsDamageFromPlaying(*found.monster)))
                    found.monster = {};
            }
        }
        // The kinds without state filters are taken as soon as the cast succeeds.
        if (findNpc)
            found.npc = entity.As<NpcEntity>();
        if (findItemDrop)
            found.itemDrop = entity.As<ItemDropEntity>();
        if (findRewardDrop)
            found.rewardDrop = entity.As<BaseRewardDropEntity>();
        if (findBuilding) {
            found.building = entity.As<BuildingEntity>();
            if (found.building && findWithAdvanceOptions) {
                if ((findOnlyAliveBuildings && Detector::IsDead(found.building)) ||
                    (findOnlyActivatableBuildings && !found.building->CanActivate()))
                    found.building = {};
            }
        }
        if (findVehicle)
            found.vehicle = entity.As<VehicleEntity>();
        if (findWarpPortal)
            found.warpPortal = entity.As<WarpPortalEntity>();
        if (findItemsContainer)
            found.itemsContainer = entity.As<ItemsContainerEntity>();
    }
    // Outside the entity branch on purpose: an object without an entity can still be activatable.
    if (findActivatableEntity)
        found.activatable = Detector::OwnActivatable<IActivatableEntity>(other);
    if (findHoldActivatableEntity)
        found.holdActivatable = Detector::OwnActivatable<IHoldActivatableEntity>(other);
    if (findPickupActivatableEntity)
        found.pickupActivatable = Detector::OwnActivatable<IPickupActivatableEntity>(other);
    return found;
}

// Returns whether the object stood for anything wanted, not whether a list grew. An entity that is
// already listed therefore still gives true, and its collider is not excluded.
bool NearbyEntityDetector::AddFound(const Found& found)
{
    if (!found.Any())
        return false;
    if (found.player) {
        // Players and monsters are listed twice, once by kind and once among the characters;
        // RemoveFound has to undo both.
        Detector::AddUnique(_characters, Engine::Ref<BaseCharacterEntity>(found.player));
        Detector::AddUnique(_players, found.player);
    }
    if (found.monster) {
        Detector::AddUnique(_characters, Engine::Ref<BaseCharacterEntity>(found.monster));
        Detector::AddUnique(_monsters, found.monster);
    }
    Detector::AddUnique(_npcs, found.npc);
    Detector::AddUnique(_itemDrops, found.itemDrop);
    Detector::AddUnique(_rewardDrops, found.rewardDrop);
    Detector::AddUnique(_buildings, found.building);
    Detector::AddUnique(_vehicles, found.vehicle);
    Detector::AddUnique(_warpPortals, found.warpPortal);
    Detector::AddUnique(_itemsContainers, found.itemsContainer);
    Detector::AddUnique(_activatableEntities, found.activatable);
    Detector::AddUnique(_holdActivatableEntities, found.holdActivatable);
    Detector::AddUnique(_pickupActivatableEntities, found.pickupActivatable);
    return true;
}

// Unlike AddFound, returns true only when an entry was really erased, so the exit handlers raise
// no event for an object that was not listed.
bool NearbyEntityDetector::RemoveFound(const Found& found)
{
    bool removed = false;
    if (found.player) {
        // The |= operator evaluates its right side every time. A short-circuiting || would stop
        // after the first hit here and leave the entity in _players.
        removed |= Detector::RemoveEntry(_characters, Engine::Ref<BaseCharacterEntity>(found.player));
        removed |= Detector::RemoveEntry(_players, found.player);
    }
    if (found.monster) {
        removed |= Detector::RemoveEntry(_characters, Engine::Ref<BaseCharacterEntity>(found.monster));
        removed |= Detector::RemoveEntry(_monsters, found.monster);
    }
    removed |= Detector::RemoveEntry(_npcs, found.npc);
    removed |= Detector::RemoveEntry(_itemDrops, found.itemDrop);
    removed |= Detector::RemoveEntry(_rewardDrops, found.rewardDrop);
    removed |= Detector::RemoveEntry(_buildings, found.building);
    removed |= Detector::RemoveEntry(_vehicles, found.vehicle);
    removed |= Detector::RemoveEntry(_warpPortals, found.warpPortal);
    removed |= Detector::RemoveEntry(_itemsContainers, found.itemsContainer);
    removed |= Detector::RemoveEntry(_activatableEntities, found.activatable);
    removed |= Detector::RemoveEntry(_holdActivatableEntities, found.holdActivatable);
    removed |= Detector::RemoveEntry(_pickupActivatableEntities, found.pickupActivatable);
    return removed;
}

void NearbyEntityDetector::OnTriggerEnter(Engine::Collider& other)
{
    const Engine::Ref<Engine::Collider> collider(other);
    // Saves the component lookups for a collider already known to give nothing.
    if (_excludeColliders.contains(collider))
        return;
    if (!AddFound(FindEntity(other.Owner(), true))) {
        // A rejection by a state filter counts too: with findOnlyAliveMonsters on and no other
        // kind matching, the collider of a monster that is dead on entry lands here.
        _excludeColliders.insert(collider);
        return;
    }
    onUpdateList.Invoke();
}

void NearbyEntityDetector::OnTriggerExit(Engine::Collider& other)
{
    // The filters are off because the state may have changed since entry: a monster listed alive
    // and dead by now would fail the alive test, and its entry would not be found for removal.
    if (RemoveFound(FindEntity(other.Owner(), false)))
        onUpdateList.Invoke();
}

void NearbyEntityDetector::OnTriggerEnter2D(Engine::Collider2D& other)
{
    const Engine::Ref<Engine::Collider2D> collider(other);
    if (_excludeCollider2Ds.contains(collider))
        return;
    // Same path as in 3D; only the collider type and the exclusion set differ.
    if (!AddFound(FindEntity(other.Owner(), true))) {
        _excludeCollider2Ds.insert(collider);
        return;
    }
    onUpdateList.Invoke();
}

void NearbyEntityDetector::OnTriggerExit2D(Engine::Collider2D& other)
{
    if (RemoveFound(FindEntity(other.Owner(), false)))
        onUpdateList.Invoke();
}

}  // namespace Korvane

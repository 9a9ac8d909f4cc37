/*
 * Declares a component that publishes what is near the playing character as one list per kind.
 * Users set the find flags, subscribe to the change event and read the lists through const
 * references. Inside, the trigger handlers turn a collider's object into a Found, and its filled
 * slots decide which lists change, while the per-frame update prunes and sorts the same lists.
 */
#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <unordered_set>
#include <vector>

namespace Engine {
// Forward declarations are enough, as this header uses these types only through references and
// Ref.
class Collider;
class Collider2D;
class SceneObject;
class Transform;
class SphereCollider;
class CircleCollider2D;
}  // namespace Engine

namespace Korvane {

class BaseCharacterEntity;
class BasePlayerCharacterEntity;
class BaseMonsterCharacterEntity;
class NpcEntity;
class ItemDropEntity;
class BaseRewardDropEntity;
class BuildingEntity;
class VehicleEntity;
class WarpPortalEntity;
class ItemsContainerEntity;
class IActivatableEntity;
class IHoldActivatableEntity;
class IPickupActivatableEntity;

/// Keeps lists of the entities of the chosen kinds within `detectingRadius` of the playing character, nearest first.
/// A trigger volume on its own object reports what enters and leaves; each frame drops entries that vanished (raising
/// `onUpdateList`) and re-sorts, stably. Set the flags and the radius before the first frame. The lists hold
/// references it does not own. Pitfall: a collider whose object gave nothing when it entered is excluded for good,
/// until ClearExcludeColliders().
class NearbyEntityDetector : public Engine::Component {
public:
    // May also change later: Update copies a new value to the collider.
    float detectingRadius = 0.0f;
    bool findPlayer = false;
    // Narrows findPlayer and has no effect without it; the other findOnly and ToAttack flags
    // depend on their kind's flag in the same way.
    bool findOnlyAlivePlayers = false;
    bool findPlayerToAttack = false;
    bool findMonster = false;
    bool findOnlyAliveMonsters = false;
    bool findMonsterToAttack = false;
    bool findNpc = false;
    bool findItemDrop = false;
    bool findRewardDrop = false;
    bool findBuilding = false;
    bool findOnlyAliveBuildings = false;
    bool findOnlyActivatableBuildings = false;
    bool findVehicle = false;
    bool findWarpPortal = false;
    bool findItemsContainer = false;
    // The three activatable flags work on components of the object itself, so they also find
    // objects that have no entity.
    bool findActivatableEntity = false;
    bool findHoldActivatableEntity = false;
    bool findPickupActivatableEntity = false;

    // Raised after an enter event that found something, after an exit that removed something, and
    // by Update for each list that lost entries. Sorting alone does not raise it, so a listener
    // that needs the nearest entry has to read the list again itself.
    Engine::Event<> onUpdateList;

    // This and the getters below return the live list, not a copy. Update and the trigger handlers
    // change it, so an index or iterator kept across frames may point to another entry or to none.
    const std::vector<Engine::Ref<BaseCharacterEntity>>& characters() const { return _characters; }
    const std::vector<Engine::Ref<BasePlayerCharacterEntity>>& players() const { return _players; }
    const std::vector<Engine::Ref<BaseMonsterCharacterEntity>>& monsters() const { return _monsters; }
    const std::vector<Engine::Ref<NpcEntity>>& npcs() const { return _npcs; }
    const std::vector<Engine::Ref<ItemDropEntity>>& itemDrops() const { return _itemDrops; }
    const std::vector<Engine::Ref<BaseRewardDropEntity>>& rewardDrops() const { return _rewardDrops; }
    const std::vector<Engine::Ref<BuildingEntity>>& buildings() const { return _buildings; }
    const std::vector<Engine::Ref<VehicleEntity>>& vehicles() const { return _vehicles; }
    const std::vector<Engine::Ref<WarpPortalEntity>>& warpPortals() const { return _warpPortals; }
    const std::vector<Engine::Ref<ItemsContainerEntity>>& itemsContainers() const { return _itemsContainers; }
    const std::vector<Engine::Ref<IActivatableEntity>>& activatableEntities() const { return _activatableEntities; }
    const std::vector<Engine::Ref<IHoldActivatableEntity>>& holdActivatableEntities() const
    {
        return _holdActivatableEntities;
    }
    const std::vector<Engine::Ref<IPickupActivatableEntity>>& pickupActivatableEntities() const
    {
        return _pickupActivatableEntities;
    }

    // Empty before Awake and again after OnDestroy.
    const Engine::Ref<Engine::Transform>& CacheTransform() const { return _cacheTransform; }
    void ClearExcludeColliders();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

private:
    // Defined in the source file, which keeps the entity headers out of this one.
    struct Found;
    // Pass true to apply the state filters on entry, false to recognise an object again when it
    // leaves.
    Found FindEntity(Engine::SceneObject& other, bool findWithAdvanceOptions) const;
    bool AddFound(const Found& found);
    bool RemoveFound(const Found& found);

    Engine::Ref<Engine::Transform> _cacheTransform;
    // At most one of these two is set, depending on the game's dimension.
    Engine::Ref<Engine::SphereCollider> _cacheCollider;
    Engine::Ref<Engine::CircleCollider2D> _cacheCollider2D;
    // Colliders whose object gave nothing on entry; the handlers return early for them.
    std::unordered_set<Engine::Ref<Engine::Collider>> _excludeColliders;
    std::unordered_set<Engine::Ref<Engine::Collider2D>> _excludeCollider2Ds;
    // Holds the entries of _players and _monsters together, so both kinds can be read in one order
    // of distance.
    std::vector<Engine::Ref<BaseCharacterEntity>> _characters;
    std::vector<Engine::Ref<BasePlayerCharacterEntity>> _players;
    std::vector<Engine::Ref<BaseMonsterCharacterEntity>> _monsters;
    std::vector<Engine::Ref<NpcEntity>> _npcs;
    std::vector<Engine::Ref<ItemDropEntity>> _itemDrops;
    std::vector<Engine::Ref<BaseRewardDropEntity>> _rewardDrops;
    std::vector<Engine::Ref<BuildingEntity>> _buildings;
    std::vector<Engine::Ref<VehicleEntity>> _vehicles;
    std::vector<Engine::Ref<WarpPortalEntity>> _warpPortals;
    std::vector<Engine::Ref<ItemsContainerEntity>> _itemsContainers;
    std::vector<Engine::Ref<IActivatableEntity>> _activatableEntities;
    std::vector<Engine::Ref<IHoldActivatableEntity>> _holdActivatableEntities;
    std::vector<Engine::Ref<IPickupActivatableEntity>> _pickupActivatableEntities;
};

}  // namespace Korvane

/*
 * Defines asset references typed by the component their template must carry. Two class templates
 * add a hash asset id to the plain component reference, and the networked one also requires a
 * network identity and can derive the id from its key. Macros then stamp out one named class per
 * entity type together with the type name used for lookups. Reward drops are built by hand on the
 * base drop reference, so that they share its type but load and validate a specific drop
 * component.
 */
#pragma once

#include "game/assets/asset_reference_kinds.h"
#include "game/assets/asset_reference_utils.h"

#include <cstdint>

namespace Engine {
class NetworkIdentity;
}  // namespace Engine

namespace Korvane {
// Written out by hand because the macro below puts "Korvane." before the name, and this type
// belongs to the engine.
template <>
struct AssetTarget<Engine::NetworkIdentity> {
    static std::string Name() { return "Engine.NetworkIdentity"; }
};
}  // namespace Korvane

namespace Korvane {

// Forward declarations are enough for these types to serve as template arguments and to have their
// names turned into strings.
class AreaBuffEntity;
class AreaDamageEntity;
class BaseCharacterEntity;
class BaseCharacterModel;
class BaseGameEntity;
class BaseMonsterCharacterEntity;
class BasePlayerCharacterController;
class BasePlayerCharacterEntity;
class BaseRewardDropEntity;
class BaseUISceneGameplay;
class BuildingEntity;
class CurrencyDropEntity;
class ExpDropEntity;
class GameEffect;
class GameInstance;
class GoldDropEntity;
class HarvestableEntity;
class ItemDropEntity;
class ItemsContainerEntity;
class LanRpgNetworkManager;
class MissileDamageEntity;
class NpcEntity;
class PetEntity;
class ProjectileEffect;
class ThrowableDamageEntity;
class VehicleEntity;
class WarpPortalEntity;

namespace Detail {
// True only for a scene object that has a network identity; any other kind of asset gives false.
bool CarriesNetworkIdentity(const Engine::Object& asset);
std::int32_t HashOfKey(const std::string& key);
// Returns false for any other member name and leaves the target untouched, so a caller can tell
// that the member was not consumed.
bool ReadHashAssetId(std::int32_t& target, std::string_view name, const Engine::Value& value,
                     Engine::ReadContext& context);
void WriteHashAssetId(std::int32_t value, Engine::Value& record);
}  // namespace Detail

/// A component template with an authored hash asset id, by which the spawned copies are known on every peer.
template <class T>
class AssetReferenceHashedComponent : public AssetReferenceComponent<T> {
public:
    using AssetReferenceComponent<T>::AssetReferenceComponent;
    // Zero means that no id was authored, and it is also the value that is not written out.
    std::int32_t hashAssetId = 0;
    // Returns the authored id as it is, zero included; unlike the networked reference below, it
    // does not fall back to the key.
    std::int32_t HashAssetId() const noexcept { return hashAssetId; }

    bool ReadMember(std::string_view name, const Engine::Value& value, Engine::ReadContext& context) override
    {
        return Detail::ReadHashAssetId(hashAssetId, name, value, context);
    }
    void WriteMembers(Engine::Value& record) const override { Detail::WriteHashAssetId(hashAssetId, record); }
};

/// A networked object template typed by its entity component T. Its hash asset id registers it with the network
/// manager: the authored one, or when 0 the hash of its key.
template <class T>
class AssetReferenceNetworkedObject : public AssetReferenceComponent<T> {
public:
    using AssetReferenceComponent<T>::AssetReferenceComponent;
    std::int32_t hashAssetId = 0;
    // An authored 42 is returned as 42, whatever the key. With 0 the id follows from the key, so
    // changing the key changes the id, and an empty key gives 0.
    std::int32_t HashAssetId() const { return hashAssetId != 0 ? hashAssetId : Detail::HashOfKey(this->RuntimeKey()); }

    bool ValidateAsset(const Engine::Object& asset) const override
    {
        // Both conditions must hold: the network identity is tested first, and then the base class
        // applies its own check for T.
        return Detail::CarriesNetworkIdentity(asset) && AssetReferenceComponent<T>::ValidateAsset(asset);
    }
    bool ReadMember(std::string_view name, const Engine::Value& value, Engine::ReadContext& context) override
    {
        return Detail::ReadHashAssetId(hashAssetId, name, value, context);
    }
    // Writes the authored field and not the result of HashAssetId(), so an id derived from the key
    // is not frozen into the record.
    void WriteMembers(Engine::Value& record) const override { Detail::WriteHashAssetId(hashAssetId, record); }
};

// Specialises AssetTarget so that a type's name is available as text while the type is only
// declared: PetEntity gives "Korvane.PetEntity".
#define KORVANE_ASSET_TARGET(Target)   \
    template <>                        \
    struct AssetTarget<Target> {       \
        static std::string Name()      \
        {                              \
            return "Korvane." #Target; \
        }                              \
    }
// Defines the target name and the reference class in one step. A target can therefore be used only
// once, since a second use would specialise AssetTarget for it again.
#define KORVANE_ASSET_REFERENCE(Name, Family, Target) \
    KORVANE_ASSET_TARGET(Target);                     \
    class Name : public Family<Target> {              \
    public:                                           \
        using Family<Target>::Family;                 \
    }

// The family decides the rules. AssetReferenceHashedComponent carries an authored id but does not
// itself ask for a network identity, AssetReferenceNetworkedObject demands one and can hash the
// key, and AssetReferenceComponent adds no id.
KORVANE_ASSET_REFERENCE(AssetReferenceAreaBuffEntity, AssetReferenceHashedComponent, AreaBuffEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceAreaDamageEntity, AssetReferenceHashedComponent, AreaDamageEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceBaseCharacterEntity, AssetReferenceNetworkedObject, BaseCharacterEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceBaseCharacterModel, AssetReferenceComponent, BaseCharacterModel);
KORVANE_ASSET_REFERENCE(AssetReferenceBaseGameEntity, AssetReferenceNetworkedObject, BaseGameEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceBaseMonsterCharacterEntity, AssetReferenceNetworkedObject,
                        BaseMonsterCharacterEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceBasePlayerCharacterController, AssetReferenceComponent,
                        BasePlayerCharacterController);
KORVANE_ASSET_REFERENCE(AssetReferenceBasePlayerCharacterEntity, AssetReferenceNetworkedObject,
                        BasePlayerCharacterEntity);
// Also the base class of the reward drop references further down, so it has to be defined before
// them.
KORVANE_ASSET_REFERENCE(AssetReferenceBaseRewardDropEntity, AssetReferenceNetworkedObject, BaseRewardDropEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceBaseUISceneGameplay, AssetReferenceComponent, BaseUISceneGameplay);
KORVANE_ASSET_REFERENCE(AssetReferenceBuildingEntity, AssetReferenceNetworkedObject, BuildingEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceGameEffect, AssetReferenceComponent, GameEffect);
KORVANE_ASSET_REFERENCE(AssetReferenceGameInstance, AssetReferenceComponent, GameInstance);
KORVANE_ASSET_REFERENCE(AssetReferenceHarvestableEntity, AssetReferenceNetworkedObject, HarvestableEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceItemDropEntity, AssetReferenceNetworkedObject, ItemDropEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceItemsContainerEntity, AssetReferenceNetworkedObject, ItemsContainerEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceLanRpgNetworkManager, AssetReferenceComponent, LanRpgNetworkManager);
// Unlike the area entities above, missile and throwable damage use the plain family and have no
// hash asset id.
KORVANE_ASSET_REFERENCE(AssetReferenceMissileDamageEntity, AssetReferenceComponent, MissileDamageEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceNpcEntity, AssetReferenceNetworkedObject, NpcEntity);
KORVANE_ASSET_REFERENCE(AssetReferencePetEntity, AssetReferenceNetworkedObject, PetEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceProjectileEffect, AssetReferenceComponent, ProjectileEffect);
KORVANE_ASSET_REFERENCE(AssetReferenceThrowableDamageEntity, AssetReferenceComponent, ThrowableDamageEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceVehicleEntity, AssetReferenceNetworkedObject, VehicleEntity);
KORVANE_ASSET_REFERENCE(AssetReferenceWarpPortalEntity, AssetReferenceNetworkedObject, WarpPortalEntity);

#undef KORVANE_ASSET_REFERENCE

// These three need only their names here, because their reference classes are written by hand
// below. The names must be specialised before AssetReferenceRewardDrop uses them for D.
KORVANE_ASSET_TARGET(CurrencyDropEntity);
KORVANE_ASSET_TARGET(ExpDropEntity);
KORVANE_ASSET_TARGET(GoldDropEntity);
#undef KORVANE_ASSET_TARGET

/// A networked object template of any kind, known by its network identity.
class RemoteNetworkObjectReference : public AssetReferenceNetworkedObject<Engine::NetworkIdentity> {
public:
    using AssetReferenceNetworkedObject::AssetReferenceNetworkedObject;
};

/// A reward drop template narrowed to its drop entity D: loads and instances give the D component, and a template
/// whose drop entity is of another kind fails validation.
template <class D>
class AssetReferenceRewardDrop : public AssetReferenceBaseRewardDropEntity {
public:
    using AssetReferenceBaseRewardDropEntity::AssetReferenceBaseRewardDropEntity;

    // Builds a plain reference to D from the same key and lets it do the work, so the result is
    // typed as D. The overloads declared here hide the inherited ones, so the static type of the
    // reference decides which a caller gets.
    Engine::Task<Engine::Ref<D>> InstantiateAsync(glm::vec3 position, glm::quat rotation,
                                                  Engine::Ref<Engine::Transform> parent = {}) const
    {
        return AssetReferenceComponent<D>(RuntimeKey()).InstantiateAsync(position, rotation, parent);
    }
    Engine::Task<Engine::Ref<D>> InstantiateAsync(Engine::Ref<Engine::Transform> parent,
                                                  bool instantiateInWorldSpace) const
    {
        return AssetReferenceComponent<D>(RuntimeKey()).InstantiateAsync(parent, instantiateInWorldSpace);
    }
    // Passes this reference itself with D as the requested type, so the caller receives the
    // specific drop and not its base type.
    Engine::Task<Engine::Ref<D>> LoadAssetAsync() const { return RemoteAssetsManager::GetOrLoadAssetAsync<D>(*this); }
    // Derives from a running or finished asset load an operation that yields the D component.
    static std::shared_ptr<AssetLoadOperation> GetComponentChainOperation(const AssetLoadOperation& operation)
    {
        return AssetReferenceUtils::CreateGetComponentCompletedOperation<D>(operation);
    }
    // Replaces the inherited check instead of adding to it: the asset needs a network identity and
    // a component matching D's registered name, such as "Korvane.GoldDropEntity" for gold. A
    // template with another drop kind is refused.
    bool ValidateAsset(const Engine::Object& asset) const override
    {
        return Detail::CarriesNetworkIdentity(asset) && Detail::CarriesComponent(asset, AssetTarget<D>::Name());
    }
    // Text alone is refused whatever it says; only the overload that receives the loaded object
    // can accept.
    bool ValidateAsset(std::string_view) const override { return false; }
};

// The three classes below differ only in D, which fixes both the component they return and the
// name they validate against. Hash id handling comes unchanged from the networked base.
class AssetReferenceCurrencyDropEntity : public AssetReferenceRewardDrop<CurrencyDropEntity> {
public:
    using AssetReferenceRewardDrop::AssetReferenceRewardDrop;
};
class AssetReferenceExpDropEntity : public AssetReferenceRewardDrop<ExpDropEntity> {
public:
    using AssetReferenceRewardDrop::AssetReferenceRewardDrop;
};
class AssetReferenceGoldDropEntity : public AssetReferenceRewardDrop<GoldDropEntity> {
public:
    using AssetReferenceRewardDrop::AssetReferenceRewardDrop;
};

}  // namespace Korvane

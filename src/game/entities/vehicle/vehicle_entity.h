#pragma once

#include "game/core/incremental_values.h"
#include "game/data/amounts.h"
#include "game/data/buff.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/vehicle_entity_interface.h"

#include "engine/base/authored_event.h"
#include "engine/base/task.h"
#include "engine/net/sync_list.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace Korvane {

class CalculatedBuff;

enum class VehicleMoveSpeedType : uint8_t {
    FixedMovedSpeed = 0,
    BasedOnDriverMoveSpeed = 1,
};

/// A damageable entity with numbered seats that other entities ride; seat 0 is the driver's, and while it is taken
/// the vehicle's own movement follows the driver (whose connection owns the vehicle). The server writes the seat list
/// as object ids; every side rebuilds its seat table from it, seating a passenger that spawns late as soon as it
/// does. At 0 HP the vehicle throws its passengers out and goes; one placed in the scene comes back at its spawn
/// point after destroyDelay + destroyRespawnDelay.
/// Pitfall: a seat entry names an object id, so a listener waiting for a late passenger is dropped once the seat
/// names someone else.
class VehicleEntity : public DamageableEntity, public virtual IVehicleEntity, public virtual IActivatableEntity {
public:
    VehicleEntity();
    ~VehicleEntity() override;

    // Authored.
    float activatableDistance = 0;  ///< 0 or less: the game instance's conversation distance.
    Engine::Ref<Korvane::VehicleType> vehicleType;
    VehicleMoveSpeedType moveSpeedType = VehicleMoveSpeedType::FixedMovedSpeed;
    float moveSpeed = 5;
    float driverMoveSpeedRate = 1.5f;
    std::vector<VehicleSeat> seats;
    bool canBeAttacked = true;
    int32_t level = 1;
    IncrementalInt hp;
    std::vector<ResistanceIncremental> resistances;
    std::vector<ArmorIncremental> armors;
    Korvane::Buff buff;
    float destroyDelay = 2;
    float destroyRespawnDelay = 5;
    Engine::AuthoredEvent<> onVehicleDestroy;

    DamageElementMap Resistances;
    DamageElementMap Armors;
    Engine::Vec3 SpawnPosition{0.0f};

    const Engine::SyncList<uint32_t>& SyncPassengerIds() const { return syncPassengerIds; }
    bool IsDestroyed() const { return _isDestroyed; }

    // IVehicleEntity.
    Engine::Ref<Korvane::VehicleType> VehicleType() const override { return vehicleType; }
    const std::vector<VehicleSeat>& Seats() const override { return seats; }
    bool HasDriver() const override;
    bool IsAttackable(uint8_t seatIndex) const override;
    bool CanBePassenger(uint8_t seatIndex, BaseGameEntity& passenger) override { return true; }
    Engine::Ref<BaseGameEntity> GetPassenger(uint8_t seatIndex) const override;
    std::vector<Engine::Ref<BaseGameEntity>> GetAllPassengers() const override;
    void SetPassenger(uint8_t seatIndex, BaseGameEntity& passenger) override;
    void RemovePassenger(uint8_t seatIndex) override { RemovePassengerAt(seatIndex); }
    void RemoveAllPassengers() override;
    bool IsSeatAvailable(uint8_t seatIndex) const override;
    bool GetAvailableSeat(uint8_t& seatIndex) const override;
    const CalculatedBuff& GetBuff() override;

    // Activation.
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return true; }
    bool ShouldBeAttackTarget() const override;
    bool ShouldNotActivateAfterFollowed() const override { return false; }
    bool CanActivate() const override;
    void OnActivate() override;

    virtual bool IsDestroyWhenDriverExit() const { return false; }
    virtual void InitStats();
    /// Server only: false when the seat is outside the list; otherwise empties it and puts its entity out.
    virtual bool RemovePassengerAt(uint8_t seatIndex);
    /// Server only: HP 0, and on the first call passengers out, the destroy call, removal and the way back.
    virtual void Destroy();
    void UpdateStats();

    void CallRpcOnVehicleDestroy();

    // Damage and movement.
    bool IsImmune() const override;
    int32_t MaxHp() const override;
    using DamageableEntity::GetMoveSpeed;
    float GetMoveSpeed(Korvane::MovementState movementState,
                       Korvane::ExtraMovementState extraMovementState) const override;
    void ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                            DamageMap& damageAmounts, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                            int32_t skillLevel, int32_t randomSeed, CombatAmountType& combatAmountType,
                            int32_t& totalDamage) override;
    void ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                        const DamageMap& damageAmounts, CombatAmountType combatAmountType, int32_t totalDamage,
                        const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                        const CharacterBuff& buff, bool isDamageOverTime) override;

    void OnSetup() override;

protected:
    void EntityAwake() override;
    void EntityOnDestroy() override;
    void SetupNetElements() override;
    void Clean() override;
    bool CanMove_Implementation() const override;
    bool CanJump_Implementation() const override { return true; }
    bool CanTurn_Implementation() const override { return true; }
    virtual void RpcOnVehicleDestroy();

    Engine::SyncList<uint32_t> syncPassengerIds{*this};

private:
    void OnPassengerIdsOperation(Engine::ListOperation operation, int index);
    void OnObjectSpawned(Engine::Ref<Engine::NetworkIdentity> identity);
    void SeatPassenger(uint8_t seatIndex, BaseGameEntity& passenger);
    void UnseatAt(uint8_t seatIndex);
    void DropPendingSeat(uint8_t seatIndex);
    Engine::Task<> RespawnRoutine(float delay);

    tsl::ordered_map<uint8_t, Engine::Ref<BaseGameEntity>> _passengers;
    /// Seat → the object id it waits for; only entries whose seat still names that id are honoured.
    tsl::ordered_map<uint8_t, uint32_t> _spawnEvents;
    Engine::Ref<Engine::NetworkManager> _spawnEventsManager;
    bool _isDestroyed = false;
    std::unique_ptr<CalculatedBuff> _cacheBuff;
    int32_t _dirtyLevel = std::numeric_limits<int32_t>::min();
};

/// A vehicle that a mount item or skill spawns at its user; it is not a scene object, so it goes with its driver.
class MountEntity : public VehicleEntity {};

}  // namespace Korvane

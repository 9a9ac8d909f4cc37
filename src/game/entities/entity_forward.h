#pragma once

// Names of the entity classes that the rules and records take by reference before the entities exist in this
// header's folder. Declarations only: whoever needs a body includes the entity's own header.

namespace Korvane {

class IGameEntity;
class ITargetableEntity;
class IGameEntityComponent;
class IEntityMovement;
class IEntityMovementComponent;
class IDamageableEntity;
class BaseGameEntity;
class DamageableEntity;
class DamageableHitBox;
class BaseCharacterEntity;
class BasePlayerCharacterEntity;
class BaseMonsterCharacterEntity;
class HarvestableEntity;
class IVehicleEntity;
struct VehicleSeat;
class PetEntity;
class DamageInfo;
class GameEntityModel;
class SafeArea;
class EntityMovementInput;
struct EntityInfo;
struct AimPosition;
struct DealingCharacterItems;
struct Reward;
struct HitRegisterData;

}  // namespace Korvane

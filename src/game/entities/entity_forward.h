#pragma once

// Names of the entity classes that the rules and records take by reference before the entities exist in this
// header's folder. Declarations only: whoever needs a body includes the entity's own header.

namespace Korvane {

class BaseGameEntity;
class DamageableEntity;
class BaseCharacterEntity;
class BasePlayerCharacterEntity;
class BaseMonsterCharacterEntity;
class HarvestableEntity;
class IVehicleEntity;
class PetEntity;
class DamageInfo;
struct EntityInfo;
struct DealingCharacterItems;
struct Reward;

}  // namespace Korvane

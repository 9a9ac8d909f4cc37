#pragma once

#include "game/character/character_item.h"

#include "engine/base/object.h"
#include "engine/base/ref.h"

#include <tsl/ordered_map.h>

#include <any>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace Korvane {

class ActionDamageAmounts;
class BaseGameEntity;
class BaseSkill;
class DamageInfo;

/// The server's record of one attack or skill use, against which the owner's hit reports are checked. The damage
/// maps are the action's own shared record, so what its launches add reaches the hits applied from here.
class HitValidateData : public Engine::Object {
public:
    Engine::Ref<BaseGameEntity> Attacker;
    std::vector<float> TriggerDurations;
    uint8_t FireSpread = 0;
    Engine::Ref<Korvane::DamageInfo> DamageInfo;
    Engine::Ref<ActionDamageAmounts> DamageAmounts;
    bool IsLeftHand = false;
    CharacterItem Weapon;
    Engine::Ref<BaseSkill> Skill;
    int32_t SkillLevel = 0;
    /// Accepted hits per (trigger, spread).
    tsl::ordered_map<std::string, int32_t> HitsCount;
    /// Accepted (trigger, spread, object) triples.
    std::unordered_set<std::string> HitObjects;
    /// Free for damage kinds' own checks.
    std::any ValidatorData;

    /// How many maps the action has (the triggers that may fire).
    std::size_t DamageAmountsCount() const;
};

}  // namespace Korvane

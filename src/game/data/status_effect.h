#pragma once

#include "game/data/base_game_data.h"
#include "game/data/buff.h"

#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class BaseCharacterEntity;
struct EntityInfo;
struct CharacterItem;

/// A data object that owns a buff applied by attacks, and the cap on how well a receiver resists it.
class StatusEffect : public BaseGameData {
public:
    Korvane::Buff buff;
    float maxResistanceAmount = 1;
    std::vector<float> maxResistanceAmountEachLevels;

    const Korvane::Buff& Buff() const { return buff; }
    float MaxResistanceAmount() const { return maxResistanceAmount; }
    const std::vector<float>& MaxResistanceAmountEachLevels() const { return maxResistanceAmountEachLevels; }

    void PrepareRelatesData() override;

    float GetResistanceByLevel(float totalResistance, std::int32_t level) const;
    bool RandomResistOccurs(float totalResistance, std::int32_t level) const;
    std::string GetResistanceEntriesText(float totalResistance, std::string_view format,
                                         std::string_view separator) const;

    /// Called after the effect's buff was applied to a target; kinds of status effect extend it.
    virtual void OnApply(BaseCharacterEntity& target, const EntityInfo& applier, const CharacterItem& weapon,
                         std::int32_t sourceLevel, std::int32_t applyBuffLevel);
};

}  // namespace Korvane

#pragma once

#include "game/data/game_data_helpers.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class ICharacterData;
struct CharacterItem;
enum class UITextKeys : std::uint16_t;

namespace CharacterDataExtensions {

/// Compares each requirement (rounded up after `multiplier`) with the character's attributes, buffs left out. An
/// attribute the character lacks fails even at 0. `currentAttributeAmounts` receives the attributes compared.
bool HasEnoughAttributeAmounts(const ICharacterData& data, const AttributeMap& requiredAttributeAmounts,
                               bool sumWithEquipments, UITextKeys& gameMessage, AttributeMap& currentAttributeAmounts,
                               float multiplier);
/// The same over skill levels: class, own levels and, with `sumWithEquipments`, what equipment adds.
bool HasEnoughSkillLevels(const ICharacterData& data, const SkillLevelMap& requiredSkillLevels, bool sumWithEquipments,
                          UITextKeys& gameMessage, SkillLevelMap& currentSkillLevels, float multiplier);

/// One damage map per trigger: the base damage plus what the loaded ammunition adds. Nothing is consumed, so every
/// trigger is tested against the same state: the list holds `triggerCount` equal maps, or none when the ammunition
/// rule refuses.
std::vector<DamageMap> PrepareDamageAmounts(ICharacterData& data, const CharacterItem& weapon, bool isLeftHand,
                                            const DamageMap& baseDamageAmounts, std::int32_t triggerCount,
                                            std::int32_t ammoAmountEachTrigger, bool validIfNoRequireAmmoType);

}  // namespace CharacterDataExtensions

}  // namespace Korvane

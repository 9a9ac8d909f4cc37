#pragma once

#include "engine/base/ref.h"
#include "game/entities/entity_forward.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class ICharacterData;
class BaseSkill;
class ISkillItem;
class IUsableItem;
struct CharacterItem;
struct StatusEffectApplying;
enum class UITextKeys : std::uint16_t;

/// The checks that the client asks before it sends a use and the server asks again to decide, and the landing of
/// status effects. A refusal answers false with the key to show (NONE where there is nothing to say).
namespace CharacterDataExtensions {

/// A registered skill that the character has; monsters use any registered skill at level 0. The skill's own check
/// decides last and its key comes back.
bool ValidateSkillToUse(BaseCharacterEntity& character, std::int32_t dataId, bool isLeftHand,
                        std::uint32_t targetObjectId, Engine::Ref<BaseSkill>& skill, std::int32_t& skillLevel,
                        UITextKeys& gameMessage);
/// The usable item check, then the item must be a skill item with a skill whose own check passes at the item's level.
bool ValidateSkillItemToUse(BaseCharacterEntity& character, std::int32_t itemIndex, bool isLeftHand,
                            std::uint32_t targetObjectId, Engine::Ref<ISkillItem>& skillItem,
                            Engine::Ref<BaseSkill>& skill, std::int32_t& skillLevel, UITextKeys& gameMessage);
/// In this order: the index is inside the inventory, the entry is not locked, it is a usable item, it is not cooling
/// down (rewarding items skip this), then level, class and attribute requirements. `usableItem` is set once the
/// entry is known to be usable.
bool ValidateUsableItemToUse(const ICharacterData& character, std::int32_t itemIndex,
                             Engine::Ref<IUsableItem>& usableItem, UITextKeys& gameMessage);
/// Each effect rolls the target's resistance on its own; those that get through become status-effect buffs at the
/// entry's level for `level`. Nothing for a level below 1 or a target that is absent or destroyed; an effect whose
/// apply step destroys the target ends the list there.
void ApplyStatusEffect(const std::vector<StatusEffectApplying>* statusEffects, std::int32_t level,
                       const EntityInfo& applier, const CharacterItem& weapon,
                       const Engine::Ref<BaseCharacterEntity>& target);

}  // namespace CharacterDataExtensions

}  // namespace Korvane

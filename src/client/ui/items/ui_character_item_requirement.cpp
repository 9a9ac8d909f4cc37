/*
 * Decides whether an item view shows its requirement panel and its random bonus panel.
 * Requirements can come from equipment or from a usable item, and the panel appears only if at
 * least one real condition exists. The random bonus panel depends on the item being equipment and
 * on nothing else.
 */
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_item_random_bonus.h"
#include "client/ui/items/ui_item_requirement.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/item_interfaces.h"

namespace Korvane {

namespace ui_character_item_requirement_cpp {

// True when at least one condition restricts use. A level requirement of 0 does not count, so an
// item with level 0 and no class, faction or attribute condition has no requirements. A null item
// gives false, which lets callers pass the result of a failed cast.
bool HasRequirements(const Engine::Ref<IItemWithRequirement>& item)
{
    if (!item)
        return false;
    const ItemRequirement& requirement = item->Requirement();
    return requirement.level >= 1 || requirement.HasAvailableClasses() || requirement.HasAvailableFactions() ||
           !item->RequireAttributeAmounts().empty();
}

}  // namespace ui_character_item_requirement_cpp

void UICharacterItem::FillRequirementAndRandomBonus()
{
    namespace detail = ui_character_item_requirement_cpp;
    const Engine::Ref<IEquipmentItem> equipment = EquipmentItem();
    if (uiRequirement) {
        const Engine::Ref<IItemWithRequirement> asEquipment = equipment.As<IItemWithRequirement>();
        const Engine::Ref<IItemWithRequirement> asUsable = UsableItem().As<IItemWithRequirement>();
        if (detail::HasRequirements(asEquipment) || detail::HasRequirements(asUsable)) {
            uiRequirement->Show();
            // The equipment view of the item is preferred, and the usable one is passed only when
            // the equipment cast gave null.
            uiRequirement->SetData(asEquipment ? asEquipment : asUsable);
        } else {
            uiRequirement->Hide();
        }
    }
    if (uiItemRandomBonus) {
        if (equipment) {
            uiItemRandomBonus->Show();
            uiItemRandomBonus->SetData(equipment->RandomBonus());
        } else {
            uiItemRandomBonus->Hide();
        }
    }
}

}  // namespace Korvane

/*
 * Turns the effects of an equipment set, or the contents of an item's sockets, into lines of text
 * for the bonus label. Both views build the text from scratch out of Data() on each UpdateData.
 * The set view leaves out effects that have no bonus text, while the socket view writes a line for
 * each socket type. Alongside its lines the socket view collects item entries in the same order
 * and hands them to the optional item list.
 */
#include "client/ui/items/ui_equipment_bonus_views.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/item_type.h"
#include "game/instance/game_instance.h"

DESCRIBE_RECORD(Korvane::UIEquipmentSetData, FIELDS(equipmentSet, equippedCount));
DESCRIBE_RECORD(Korvane::UIEquipmentSocketsData, FIELDS(sockets, availableSocketEnhancerTypes));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIEquipmentSet, KORVANE_EQUIPMENT_BONUS_DESCRIBE_FIELDS,
                            FIELDS(formatKeySet, formatKeyAppliedEffect, formatKeyUnappliedEffect));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIEquipmentSockets, KORVANE_EQUIPMENT_BONUS_DESCRIBE_FIELDS,
                            FIELDS(formatKeySocketFilled, formatKeySocketEmpty, uiAppliedSocketEnhancerItems));

namespace Korvane {

void UIEquipmentSet::UpdateData()
{
    const UIEquipmentSetData& data = Data();
    std::string lines;
    if (data.equipmentSet) {
        const std::vector<EquipmentBonus>& effects = data.equipmentSet->Effects();
        for (std::size_t i = 0; i < effects.size(); ++i) {
            const std::string bonus = GetEquipmentBonusText(effects[i]);
            // A skipped effect still uses up its index, so the effects after it keep their own
            // piece numbers.
            if (bonus.empty())
                continue;
            if (!lines.empty())
                lines += "\n";
            // The count is one less than the pieces worn, and effect i needs i + 2 pieces. With
            // three pieces worn the count is 2: effects 0 and 1, labelled 2 and 3, are applied,
            // and effect 2, labelled 4, is not.
            const bool applied = data.equippedCount >= static_cast<std::int32_t>(i) + 1;
            lines += FormattedLabel::Text(applied ? formatKeyAppliedEffect : formatKeyUnappliedEffect,
                                          FormattedLabel::N0(static_cast<std::int32_t>(i) + 2), bonus);
        }
    }
    FormattedLabel::Show(uiTextAllBonus, !lines.empty(), formatKeySet,
                         data.equipmentSet ? data.equipmentSet->Title() : std::string(), lines);
}

void UIEquipmentSockets::UpdateData()
{
    const UIEquipmentSocketsData& data = Data();
    std::string lines;
    std::vector<CharacterItem> entries;
    // The socket types decide how many lines there are, not the stored ids. Three types with one
    // id give sockets 2 and 3 as empty, and ids beyond the last type are ignored.
    for (std::size_t i = 0; i < data.availableSocketEnhancerTypes.size(); ++i) {
        const std::int32_t number = static_cast<std::int32_t>(i) + 1;
        Engine::Ref<BaseItem> item;
        if (i < data.sockets.size()) {
            const auto found = GameInstance::Items().find(data.sockets[i]);
            if (found != GameInstance::Items().end())
                item = found->second;
        }
        if (!lines.empty())
            lines += "\n";
        const auto* enhancer = item ? dynamic_cast<const ISocketEnhancerItem*>(item.Get()) : nullptr;
        if (enhancer != nullptr) {
            entries.push_back(CharacterItem::Create(data.sockets[i], 1, 1));
            lines += FormattedLabel::Text(formatKeySocketFilled, FormattedLabel::N0(number), item->Title(),
                                          GetEquipmentBonusText(enhancer->SocketEnhanceEffect()));
        } else {
            // An empty entry is added as well, so that entries stays parallel to the lines and a
            // list position matches its socket number.
            entries.push_back(CharacterItem::CreateEmptySlot());
            lines += FormattedLabel::Text(formatKeySocketEmpty, FormattedLabel::N0(number));
        }
    }
    if (uiTextAllBonus) {
        uiTextAllBonus->SetSceneObjectActive(!lines.empty());
        uiTextAllBonus->SetText(lines);
    }
    if (uiAppliedSocketEnhancerItems) {
        uiAppliedSocketEnhancerItems->inventoryType = InventoryType::Unknow;
        uiAppliedSocketEnhancerItems->CacheSelectionManager().selectionMode = UISelectionMode::SelectSingle;
        uiAppliedSocketEnhancerItems->UpdateData(CharacterDataHandle(GameInstance::PlayingCharacter()), entries);
    }
}

void UIEquipmentSockets::OnDestroy()
{
    UIBaseEquipmentBonus<UIEquipmentSocketsData>::OnDestroy();
    uiAppliedSocketEnhancerItems = nullptr;
}

}  // namespace Korvane

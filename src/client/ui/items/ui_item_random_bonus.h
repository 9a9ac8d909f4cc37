#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/data/items/equipment_records.h"
#include "game/instance/ui_locale_key_setting.h"

#include <string>

namespace Korvane {

class TextWrapper;

/// Describes what an equipment definition can roll as a random bonus: one line per possible bonus with its range,
/// stats first, then stat rates, attributes, attribute rates, resistances, armors, armor rates, damages, damage rates
/// and skills. It shows the settings, never a rolled result; the whole text goes into uiTextAllRandomBonus, which is
/// active only while there is some, so a definition that rolls nothing takes no room.
class UIItemRandomBonus : public UISelectionEntry<ItemRandomBonus> {
public:
    UILocaleKeySetting formatAttributeAmount;
    UILocaleKeySetting formatAttributeAmountRate;
    UILocaleKeySetting formatResistanceAmount;
    UILocaleKeySetting formatArmorAmount;
    UILocaleKeySetting formatArmorAmountRate;
    UILocaleKeySetting formatDamageAmount;
    UILocaleKeySetting formatDamageAmountRate;
    UILocaleKeySetting formatSkillLevel;
    std::string randomAmountSeparator = "~";
    std::string randomMinMaxAmountSeparator = "-";
    Engine::Ref<TextWrapper> uiTextAllRandomBonus;

    UIItemRandomBonus();

    /// The text for the current data, lines joined by single newlines; empty when nothing can roll.
    std::string BuildText() const;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane

#pragma once

#include "client/ui/character/ui_base_equipment_bonus.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class EquipmentSet;
class UICharacterItems;
enum class SocketEnhancerType : std::uint8_t;

/// An equipment set and how many of its pieces the character wears, as the stat cache counts it (one less than
/// the pieces worn).
struct UIEquipmentSetData {
    Engine::Ref<Korvane::EquipmentSet> equipmentSet;
    std::int32_t equippedCount = 0;

    bool operator==(const UIEquipmentSetData&) const = default;
};

/// The effects of an equipment set, one line each, labelled by the pieces they need (the first needs two); the
/// effects the worn pieces reach in the applied format. The text shows only when some effect has a bonus.
class UIEquipmentSet : public UIBaseEquipmentBonus<UIEquipmentSetData> {
public:
    UILocaleKeySetting formatKeySet{UIFormatKeys::UI_FORMAT_EQUIPMENT_SET};
    UILocaleKeySetting formatKeyAppliedEffect{UIFormatKeys::UI_FORMAT_EQUIPMENT_SET_APPLIED_EFFECT};
    UILocaleKeySetting formatKeyUnappliedEffect{UIFormatKeys::UI_FORMAT_EQUIPMENT_SET_UNAPPLIED_EFFECT};

protected:
    void UpdateData() override;
};

/// What sits in each socket of an equipment entry: the enhancer ids by socket and the socket types of the item.
struct UIEquipmentSocketsData {
    std::vector<std::int32_t> sockets;
    std::vector<SocketEnhancerType> availableSocketEnhancerTypes;

    bool operator==(const UIEquipmentSocketsData&) const = default;
};

/// One line per socket of the item: the enhancer in it and its bonus, or "Empty"; an id that names no registered
/// socket enhancer counts as empty. The optional list shows one slot per socket, empty ones included.
class UIEquipmentSockets : public UIBaseEquipmentBonus<UIEquipmentSocketsData> {
public:
    UILocaleKeySetting formatKeySocketFilled{UIFormatKeys::UI_FORMAT_EQUIPMENT_SOCKET_FILLED};
    UILocaleKeySetting formatKeySocketEmpty{UIFormatKeys::UI_FORMAT_EQUIPMENT_SOCKET_EMPTY};
    Engine::Ref<UICharacterItems> uiAppliedSocketEnhancerItems;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane

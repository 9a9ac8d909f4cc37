#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {
class BaseItem;
class ShooterPlayerCharacterController;
struct AimPosition;
}  // namespace Korvane

namespace Dravel {

/// Sits beside the shooter controller: before an item hotkey equips a tool (an equipment item whose category is
/// one of `categories`, compared trimmed and lower-cased), it switches the character to `toolEquipWeaponSet` and
/// points the controller's hotkey equip set there. A hotkey of an equipped item unequips it instead.
class SetToolControllerEvents : public Engine::Component {
public:
    std::vector<std::string> categories{"Tool"};
    std::uint8_t toolEquipWeaponSet = 3;

    /// The item the current hotkey was found to use, and its bag index; none and -1 outside a hotkey's use.
    const Engine::Ref<Korvane::BaseItem>& RememberedItem() const noexcept { return _item; }
    std::int32_t RememberedIndex() const noexcept { return _itemIndex; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBeforeUseItemHotkey(const std::string& relateId, const Korvane::AimPosition& aimPosition);
    void OnAfterUseItemHotkey(const std::string& relateId, const Korvane::AimPosition& aimPosition);

    Engine::Ref<Korvane::ShooterPlayerCharacterController> _controller;
    Engine::Ref<Korvane::BaseItem> _item;
    std::int32_t _itemIndex = -1;
};

}  // namespace Dravel

#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class ImageGraphic;
class Toggle;
class Transform;
}  // namespace Engine

namespace Korvane {
class UIStorageItems;
}

namespace Dravel {

/// Category tabs over a storage list: each tab shows one category ("equipment" is the armour tab), the all tab
/// everything; switching plays a short highlight (the tab's first child tints, the list blinks, the marker moves to
/// the tab). The On... operations with a flag are for direct binding: they act only when the flag is set, without
/// the highlight, and the tool one also shows attachments.
class UIStorageItemsFilterToggler : public Engine::Component {
public:
    Engine::Ref<Korvane::UIStorageItems> uiStorageItems;
    Engine::Ref<Engine::ImageGraphic> highlightToggleImage;
    Engine::Ref<Engine::CanvasGroup> inventoryCG;
    Engine::Ref<Engine::Toggle> allToggle, primaryToggle, pistolToggle, ammoToggle, meleeToggle, armorToggle,
        consumableToggle, toolToggle;

    void OnToggleFilter(bool isOn, const std::string& typeItem1, const Engine::Ref<Engine::Transform>& tran);
    void OnToggleAllFilter(bool isOn, const Engine::Ref<Engine::Transform>& tran);

    void OnToggleFilterAll(bool isOn);
    void OnToggleFilterPrimary(bool isOn);
    void OnToggleFilterPistol(bool isOn);
    void OnToggleFilterMelee(bool isOn);
    void OnToggleFilterEquipment(bool isOn);
    void OnToggleFilterAmmo(bool isOn);
    void OnToggleFilterConsumable(bool isOn);
    void OnToggleFilterTool(bool isOn);

protected:
    void Start() override;

private:
    void Listen(const Engine::Ref<Engine::Toggle>& toggle, std::string category);
    void AnimateHighlight(bool isOn, const Engine::Ref<Engine::Transform>& tran);
    void SetFilter(std::vector<std::string> categories);
};

}  // namespace Dravel

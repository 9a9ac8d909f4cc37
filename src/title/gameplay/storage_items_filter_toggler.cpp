/*
 * Turns a change of tab into a list of categories on the storage list and has that list rebuilt.
 * Start attaches the listeners first and sets the initial flags second. A listener runs the
 * highlight and then SetFilter, while the flagged operations go straight to SetFilter. The current
 * filter is not remembered here; it lives in the storage list's filterCategories, so the last call
 * to SetFilter decides what is shown.
 */
#include "title/gameplay/storage_items_filter_toggler.h"

#include "client/ui/framework/ui_tweens.h"
#include "client/ui/items/ui_storage_items.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/toggle.h"

// OnToggleFilter and OnToggleAllFilter are not listed as methods: they also need the tab's
// transform, which the listeners attached in Start supply.
DESCRIBE(Dravel::UIStorageItemsFilterToggler, Engine::Component,
         FIELDS(uiStorageItems, highlightToggleImage, inventoryCG, allToggle, primaryToggle, pistolToggle, ammoToggle,
                meleeToggle, armorToggle, consumableToggle, toolToggle),
         METHODS(OnToggleFilterAll, OnToggleFilterPrimary, OnToggleFilterPistol, OnToggleFilterMelee,
                 OnToggleFilterEquipment, OnToggleFilterAmmo, OnToggleFilterConsumable, OnToggleFilterTool));

namespace Dravel {

using Korvane::UITweens::GroupAlpha;
using Korvane::UITweens::ImageAlpha;
using Korvane::UITweens::ImageColor;

void UIStorageItemsFilterToggler::Start()
{
    if (allToggle) {
        // The transform is taken once here and captured by value, so the handler knows which tab
        // to highlight without searching for it.
        const Engine::Ref<Engine::Transform> tran(allToggle->GetTransform());
        allToggle->onValueChanged.AddListener(*this, [self = Engine::Ref<UIStorageItemsFilterToggler>(*this),
                                                      tran](bool isOn) { self->OnToggleAllFilter(isOn, tran); });
    }
    Listen(primaryToggle, "primary");
    Listen(pistolToggle, "pistol");
    Listen(ammoToggle, "ammo");
    Listen(meleeToggle, "melee");
    Listen(armorToggle, "equipment");
    Listen(consumableToggle, "consumable");
    Listen(toolToggle, "tool");
    for (const Engine::Ref<Engine::Toggle>& toggle :
         {primaryToggle, ammoToggle, meleeToggle, armorToggle, consumableToggle, toolToggle}) {
        if (toggle)
            toggle->SetIsOn(false);
    }
    // Comes after the loop, so a callback raised by this call follows those raised above, and its
    // empty filter replaces any category they set.
    if (allToggle)
        allToggle->SetIsOn(true);
}

void UIStorageItemsFilterToggler::Listen(const Engine::Ref<Engine::Toggle>& toggle, std::string category)
{
    // A tab that is not authored is skipped, so a panel may carry fewer tabs.
    if (!toggle)
        return;
    const Engine::Ref<Engine::Transform> tran(toggle->GetTransform());
    // The category is moved into the closure, so each listener owns its string after Listen has
    // returned.
    toggle->onValueChanged.AddListener(
        *this, [self = Engine::Ref<UIStorageItemsFilterToggler>(*this), category = std::move(category),
                tran](bool isOn) { self->OnToggleFilter(isOn, category, tran); });
}

void UIStorageItemsFilterToggler::OnToggleFilter(bool isOn, const std::string& typeItem1,
                                                 const Engine::Ref<Engine::Transform>& tran)
{
    AnimateHighlight(isOn, tran);
    SetFilter({typeItem1});
}

void UIStorageItemsFilterToggler::OnToggleAllFilter(bool isOn, const Engine::Ref<Engine::Transform>& tran)
{
    AnimateHighlight(isOn, tran);
    SetFilter({});
}

// Starts three independent effects, each skipped when its target is missing, so a partly authored
// panel still filters.
void UIStorageItemsFilterToggler::AnimateHighlight(bool isOn, const Engine::Ref<Engine::Transform>& tran)
{
    // The child count is tested first because GetChild(0) needs at least one child.
    if (tran && tran->ChildCount() > 0) {
        if (const Engine::Ref<Engine::ImageGraphic> image =
                tran->GetChild(0).Owner().GetComponent<Engine::ImageGraphic>()) {
            // A selected tab's image goes to full white, an unselected one to 181/255, about 0.71
            // grey.
            const float grey = isOn ? 1.0f : 181.0f / 255.0f;
            ImageColor(image, glm::vec4(grey, grey, grey, 1.0f), 0.2f);
        }
    }
    if (inventoryCG) {
        const Engine::Ref<Engine::CanvasGroup> group = inventoryCG;
        // The fade back in starts from the completion of the near-instant fade out; started
        // together, the two tweens would compete for the same alpha. The blink takes about 0.2 s
        // in all.
        GroupAlpha(group, 0.0f, 0.001f)->OnComplete([group] { GroupAlpha(group, 1.0f, 0.2f); });
    }
    if (highlightToggleImage) {
        const Engine::Ref<Engine::ImageGraphic> highlight = highlightToggleImage;
        // The marker dims to 0.2, jumps to the tab while faint, then returns to full alpha, each
        // fade lasting 0.05 s.
        ImageAlpha(highlight, 0.2f, 0.05f)->OnComplete([highlight, tran] {
            // Tested again because this runs later, when the image may no longer exist.
            if (!highlight)
                return;
            if (tran)
                highlight->GetTransform().SetPosition(tran->Position());
            ImageAlpha(highlight, 1.0f, 0.05f);
        });
    }
}

void UIStorageItemsFilterToggler::SetFilter(std::vector<std::string> categories)
{
    if (!uiStorageItems)
        return;
    // The categories must be in place before GenerateList, or the rebuild would still work from
    // the previous ones.
    uiStorageItems->filterCategories = std::move(categories);
    uiStorageItems->GenerateList();
}

void UIStorageItemsFilterToggler::OnToggleFilterAll(bool isOn)
{
    // Moving between two tabs can report one change to off and one to on; ignoring the off keeps
    // the result independent of their order.
    if (isOn)
        SetFilter({});
}

void UIStorageItemsFilterToggler::OnToggleFilterPrimary(bool isOn)
{
    if (isOn)
        SetFilter({"primary"});
}

void UIStorageItemsFilterToggler::OnToggleFilterPistol(bool isOn)
{
    if (isOn)
        SetFilter({"pistol"});
}

void UIStorageItemsFilterToggler::OnToggleFilterMelee(bool isOn)
{
    if (isOn)
        SetFilter({"melee"});
}

void UIStorageItemsFilterToggler::OnToggleFilterEquipment(bool isOn)
{
    if (isOn)
        SetFilter({"equipment"});
}

void UIStorageItemsFilterToggler::OnToggleFilterAmmo(bool isOn)
{
    if (isOn)
        SetFilter({"ammo"});
}

void UIStorageItemsFilterToggler::OnToggleFilterConsumable(bool isOn)
{
    if (isOn)
        SetFilter({"consumable"});
}

void UIStorageItemsFilterToggler::OnToggleFilterTool(bool isOn)
{
    if (isOn)
        SetFilter({"tool", "attachment"});
}

}  // namespace Dravel

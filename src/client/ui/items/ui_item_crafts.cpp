/*
 * Lists the recipes of a workbench or of the playing character's skills and shows the selected one
 * in a detail dialog. Show records the crafter type and target, gathers the recipes and passes
 * them to UpdateData, which rebuilds the entries. Enabling the panel only attaches listeners and
 * loads nothing, so the content comes from Show or from a direct call of UpdateData.
 */
#include "client//ui/items/ui_item_crafts.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_data.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/workbench_entity.h"

DESCRIBE(Korvane::UIItemCrafts, Korvane::UIBase,
         FIELDS(uiPrefab, uiContainer, uiDialog, listEmptyObject, selectFirstEntryByDefault));

namespace Korvane {

UIList& UIItemCrafts::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

UIItemCraftSelectionManager& UIItemCrafts::CacheSelectionManager()
{
    return UICraftList::Cache(_cacheSelectionManager, Owner());
}

void UIItemCrafts::SubscribeSelection()
{
    UIItemCraftSelectionManager& manager = CacheSelectionManager();
    // Both OnEnable and UpdateData call this, so each listener is removed before it is added to
    // avoid a double registration.
    manager.eventOnSelect.RemoveListener(*this, &UIItemCrafts::OnSelect);
    manager.eventOnSelect.AddListener(*this, &UIItemCrafts::OnSelect);
    manager.eventOnDeselect.RemoveListener(*this, &UIItemCrafts::OnDeselect);
    manager.eventOnDeselect.AddListener(*this, &UIItemCrafts::OnDeselect);
}

void UIItemCrafts::OnEnable()
{
    SubscribeSelection();
    if (uiDialog) {
        uiDialog->onHide.RemoveListener(*this, &UIItemCrafts::OnDialogHide);
        uiDialog->onHide.AddListener(*this, &UIItemCrafts::OnDialogHide);
    }
}

void UIItemCrafts::OnDisable()
{
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIItemCrafts::OnDialogHide);
    // Deselecting runs OnDeselect, which hides the dialog, so the detail view of a selected recipe
    // closes along with the panel.
    CacheSelectionManager().DeselectSelectedUI();
}

void UIItemCrafts::OnDestroy()
{
    UIBase::OnDestroy();
    uiPrefab = nullptr;
    uiContainer = nullptr;
    uiDialog = nullptr;
    listEmptyObject = nullptr;
    _targetEntity = nullptr;
}

void UIItemCrafts::OnDialogHide()
{
    CacheSelectionManager().DeselectSelectedUI();
}

void UIItemCrafts::OnSelect(Engine::Ref<UIItemCraft> ui)
{
    if (!uiDialog || !ui)
        return;
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(CacheSelectionManager());
    // The recipe comes from the entry, but the crafter type and target are those recorded by the
    // last Show.
    uiDialog->Setup(_crafterType, _targetEntity, ui->Data());
    uiDialog->Show();
}

void UIItemCrafts::OnDeselect(Engine::Ref<UIItemCraft>)
{
    if (!uiDialog)
        return;
    // The listener is off during Hide because OnDialogHide would deselect again from inside this
    // deselection.
    uiDialog->onHide.RemoveListener(*this, &UIItemCrafts::OnDialogHide);
    uiDialog->Hide();
    uiDialog->onHide.AddListener(*this, &UIItemCrafts::OnDialogHide);
}

void UIItemCrafts::Show(Korvane::CrafterType crafterType, const Engine::Ref<BaseGameEntity>& targetEntity)
{
    // Both fields must be set before UpdateData runs, since its setup callback hands them to every
    // entry.
    _crafterType = crafterType;
    _targetEntity = targetEntity;
    switch (crafterType) {
        case Korvane::CrafterType::Workbench:
            // A target that is null or not a workbench skips UpdateData, so the entries of an
            // earlier call stay in place.
            if (const Engine::Ref<WorkbenchEntity> workbench = targetEntity.As<WorkbenchEntity>())
                UpdateData(workbench->ItemCrafts());
            break;
        case Korvane::CrafterType::Character: {
            std::vector<ItemCraft> crafts;
            // Without a playing character the vector stays empty and UpdateData still runs, which
            // clears the list instead of keeping the old one.
            if (const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity()) {
                const IRecordList<CharacterSkill>& skills = playing->Skills();
                for (int i = 0; i < skills.Count(); ++i) {
                    const Engine::Ref<BaseSkill> skill = skills[i].GetSkill();
                    if (!skill)
                        continue;
                    // Skills without a recipe add nothing: three skills of which one has a recipe
                    // give one entry. The recipe is copied, so the vector does not point into the
                    // skill.
                    if (const ItemCraft* craft = skill->TryGetItemCraft())
                        crafts.push_back(*craft);
                }
            }
            UpdateData(crafts);
            break;
        }
        case Korvane::CrafterType::Npc:
            break;
    }
    // The panel is shown whichever case ran, even when the list was left alone. The qualified name
    // selects the base version without arguments.
    UIBase::Show();
}

void UIItemCrafts::UpdateData(const std::vector<ItemCraft>& itemCrafts)
{
    // A panel hidden at creation may be filled before its first enabling.
    SubscribeSelection();
    // A recipe is identified by the data id of the item it makes, or 0 without one, so two recipes
    // for the same item share an id.
    UICraftList::Regenerate<UIItemCraft>(
        CacheList(), CacheSelectionManager(), itemCrafts, selectFirstEntryByDefault, uiDialog,
        [](const ItemCraft& craft) { return craft.craftingItem ? craft.craftingItem->DataId() : 0; },
        [this](int, const ItemCraft& craft, UIItemCraft& ui) { ui.Setup(_crafterType, _targetEntity, craft); });
    // An empty list takes the same path as a full one, and only this object's visibility differs.
    if (listEmptyObject)
        listEmptyObject->SetActive(itemCrafts.empty());
}

}  // namespace Korvane

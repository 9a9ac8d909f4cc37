#include "client/ui/items/ui_character_hotkey_assigner.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_hotkeys.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <unordered_set>

DESCRIBE(Korvane::UICharacterHotkeyAssigner, Korvane::UIBase,
         FIELDS(uiCharacterHotkey, uiCharacterItemPrefab, uiCharacterItemContainer, autoHideIfNothingToAssign,
                hideFoundUsableItems),
         METHODS(OnClickUnAssign));

namespace Korvane {

Engine::Ref<UIList> UICharacterHotkeyAssigner::CacheItemList()
{
    if (!_cacheItemList) {
        _cacheItemList = Owner().AddComponent<UIList>();
        if (uiCharacterItemPrefab)
            _cacheItemList->uiPrefab = uiCharacterItemPrefab->Owner();
        _cacheItemList->uiContainer = uiCharacterItemContainer;
    }
    return _cacheItemList;
}

Engine::Ref<UICharacterItemSelectionManager> UICharacterHotkeyAssigner::CacheItemSelectionManager()
{
    if (!_cacheItemSelectionManager)
        _cacheItemSelectionManager = GenericUtils::GetOrAddComponent<UICharacterItemSelectionManager>(&Owner());
    _cacheItemSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheItemSelectionManager;
}

void UICharacterHotkeyAssigner::Show()
{
    UICharacterHotkeys::SetUsingHotkey({});
    if (GameInstance::PlayingCharacterEntity()) {
        UIBase::Show();
        return;
    }
    CacheItemList()->HideAll();
}

void UICharacterHotkeyAssigner::OnShow()
{
    UIBase::OnShow();
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<UICharacterItemSelectionManager> selection = CacheItemSelectionManager();
    selection->eventOnSelect.RemoveListener(*this, &UICharacterHotkeyAssigner::OnSelectCharacterItem);
    selection->eventOnSelect.AddListener(*this, &UICharacterHotkeyAssigner::OnSelectCharacterItem);
    selection->Clear();
    const Engine::Ref<UIList> list = CacheItemList();
    list->doNotRemoveContainerChildren = true;
    int count = 0;
    list->HideAll();
    if (entity && uiCharacterHotkey) {
        const Engine::Ref<UICharacterHotkeyAssigner> self(*this);
        std::unordered_set<std::int32_t> shownUsableItems;
        const std::vector<CharacterItem> records = entity->NonEquipItems().ToVector();
        list->Generate(records, [&](int index, const CharacterItem& record,
                                    const Engine::Ref<Engine::SceneObject>& entry) {
            const Engine::Ref<UICharacterItem> ui = entry ? entry->GetComponent<UICharacterItem>() : nullptr;
            if (!ui)
                return;
            if (!uiCharacterHotkey->CanAssignCharacterItem(record)) {
                ui->Hide();
                return;
            }
            const bool usable = static_cast<bool>(record.GetUsableItem());
            if (usable && hideFoundUsableItems && shownUsableItems.contains(record.dataId)) {
                ui->Hide();
                return;
            }
            ui->Setup(UICharacterItemData(record, InventoryType::NonEquipItems), CharacterDataHandle(entity), index);
            ui->Show();
            selection->Add(ui);
            if (usable)
                shownUsableItems.insert(record.dataId);
            ++count;
        });
    }
    // TODO(client/ui/character): the skill entries of the entity's aggregated skills that the slot accepts.
    // TODO(client/ui/social): the guild skill entries of the joined guild that the slot accepts.
    if (autoHideIfNothingToAssign && count == 0)
        Hide();
}

void UICharacterHotkeyAssigner::OnHide()
{
    UIBase::OnHide();
    CacheItemSelectionManager()->DeselectSelectedUI();
    // TODO(client/ui/character): deselect the selected entry of the skill selection manager too.
}

void UICharacterHotkeyAssigner::OnSelectCharacterItem(const Engine::Ref<UICharacterItem>& ui)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && ui && uiCharacterHotkey)
        entity->AssignItemHotkey(uiCharacterHotkey->hotkeyId(), ui->Data().characterItem);
    Hide();
}

void UICharacterHotkeyAssigner::OnClickUnAssign()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && uiCharacterHotkey)
        entity->UnAssignHotkey(uiCharacterHotkey->hotkeyId());
    Hide();
}

void UICharacterHotkeyAssigner::OnDestroy()
{
    uiCharacterHotkey = nullptr;
    uiCharacterItemPrefab = nullptr;
    uiCharacterItemContainer = nullptr;
    _cacheItemList = nullptr;
    _cacheItemSelectionManager = nullptr;
    UIBase::OnDestroy();
}

}  // namespace Korvane

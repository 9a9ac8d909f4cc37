/*
 * Builds the list of summon entries for a character and rebuilds it when the playing character's
 * entity reports a change. OnEnable connects the selection and dialog handlers, fills the list and
 * then subscribes to the entity; OnDisable drops the selection and the entity subscription.
 * UpdateData regenerates the entries, folds skill summons that share a data id and carries the
 * selection over by object id. Selecting an entry shows the dialog and hiding the dialog
 * deselects, so both directions meet in the selection manager.
 */
#include "client/ui/character/ui_character_summons.h"

#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/framework/ui_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_data.h"
#include "game/character/player_character_data.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <tsl/ordered_map.h>
#include <vector>

DESCRIBE(Korvane::CharacterSummonEvent, Engine::AuthoredEvent<Korvane::CharacterSummon>);
DESCRIBE(Korvane::UICharacterSummonEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UICharacterSummon>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICharacterSummonSelectionManager);
DESCRIBE(Korvane::UICharacterSummons, Korvane::UIBase, FIELDS(uiDialog, uiPrefab, uiContainer));

namespace Korvane {

Engine::Ref<UICharacterSummonSelectionManager> UICharacterSummons::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UICharacterSummonSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::Ref<UICharacterSummonSelectionManager>(
                Owner().AddComponent<UICharacterSummonSelectionManager>());
    }
    // Set on every call, so a manager found on this object with another mode still ends up
    // single-select.
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

Engine::Ref<UIList> UICharacterSummons::CacheList()
{
    if (!_cacheList) {
        // The list is configured once, on first use. A uiPrefab or uiContainer assigned after that
        // does not reach it.
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::Ref<UIList>(list);
    }
    return _cacheList;
}

void UICharacterSummons::UpdateOwningCharacterData()
{
    // Without a playing character the list stays as it was; it is not emptied.
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter())
        UpdateData(playing);
}

void UICharacterSummons::OnSummonsOperation(Engine::ListOperation, int32_t)
{
    // The operation and index are not used: removing one summon can change which entry heads a
    // stack, so everything is rebuilt.
    UpdateOwningCharacterData();
}

void UICharacterSummons::UpdateData(std::shared_ptr<ICharacterData> character)
{
    _character = std::move(character);
    const Engine::Ref<UICharacterSummonSelectionManager> manager = CacheSelectionManager();
    const Engine::Ref<UICharacterSummon> selected = manager->SelectedUI();
    // Read before Clear and Generate, and kept as an id, because the entry object may show a
    // different summon after the rebuild.
    const uint32_t selectedObjectId = selected ? selected->Data().objectId : 0;
    manager->Clear();
    // Maps a skill's data id to the entry that heads its stack during this rebuild.
    tsl::ordered_map<int32_t, Engine::Ref<UICharacterSummon>> stackingSkillSummons;
    Engine::Ref<UICharacterSummon> reselect;
    const std::vector<CharacterSummon> summons =
        _character ? _character->Summons().ToVector() : std::vector<CharacterSummon>();
    CacheList()->Generate(
        summons, [&](int index, const CharacterSummon& summon, const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UICharacterSummon> entry =
                entryObject ? entryObject->GetComponent<UICharacterSummon>() : nullptr;
            if (!entry)
                return;
            if (summon.type == SummonType::Skill) {
                // For skill summons with data ids 7, 7 and 9, the first 7 gets an entry, the
                // second is counted in it and its own object is hidden, and 9 gets a separate
                // entry. A folded summon returns early, so it is neither added to the manager nor
                // reselected.
                const auto found = stackingSkillSummons.find(summon.dataId);
                if (found != stackingSkillSummons.end() && found->second) {
                    found->second->AddStackingEntry(summon);
                    entryObject->SetActive(false);
                    return;
                }
            }
            // Setup empties the stack, so it has to run before the entry is put in the map, where
            // later summons find it and add themselves.
            entry->Setup(summon, _character, index);
            entry->Show();
            if (summon.type == SummonType::PetItem)
                entryObject->SetSiblingIndex(0);
            else if (summon.type == SummonType::Skill)
                stackingSkillSummons.insert_or_assign(summon.dataId, entry);
            manager->Add(entry);
            // Object id 0 stands for no selection and never matches.
            if (selectedObjectId != 0 && summon.objectId == selectedObjectId)
                reselect = entry;
        });
    if (reselect) {
        reselect->SelectByManager();
        return;
    }
    // The manager was cleared above and no longer knows the old entry: hide the detail view here.
    if (selected)
        selected->DeselectByManager();
    if (uiDialog)
        uiDialog->Hide();
}

void UICharacterSummons::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UICharacterSummonSelectionManager> manager = CacheSelectionManager();
    UIListDetailDialog::Listen(*this, manager->eventOnSelect, &UICharacterSummons::OnSelect, manager->eventOnDeselect,
                               &UICharacterSummons::OnDeselect, uiDialog, &UICharacterSummons::OnDialogHide);
    UpdateOwningCharacterData();
    // Kept so that OnDisable removes the listener from this same entity, even if the playing
    // entity has changed by then.
    _subscribedEntity = GameInstance::PlayingCharacterEntity();
    if (_subscribedEntity)
        _subscribedEntity->onSummonsOperation.AddListener(*this, &UICharacterSummons::OnSummonsOperation);
}

void UICharacterSummons::OnDisable()
{
    UIBase::OnDisable();
    // Removed before the deselect below, so that a dialog hidden by it does not call back into
    // OnDialogHide.
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UICharacterSummons::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
    if (_subscribedEntity)
        _subscribedEntity->onSummonsOperation.RemoveListener(*this, &UICharacterSummons::OnSummonsOperation);
    _subscribedEntity = nullptr;
}

void UICharacterSummons::OnDialogHide()
{
    CacheSelectionManager()->DeselectSelectedUI();
}

void UICharacterSummons::OnSelect(Engine::Ref<UICharacterSummon> ui)
{
    UIListDetailDialog::ShowSelected(uiDialog, ui, CacheSelectionManager(), _character);
}

void UICharacterSummons::OnDeselect(Engine::Ref<UICharacterSummon>)
{
    UIListDetailDialog::HideDeselected(*this, uiDialog, &UICharacterSummons::OnDialogHide);
}

void UICharacterSummons::OnDestroy()
{
    UIBase::OnDestroy();
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

}  // namespace Korvane

/*
 * Fills the views for the buffs that another buff may remove. The list view takes a map from
 * removal to chance, builds an entry for each pair through a UIList, registers it with a selection
 * manager and then writes the same map as one combined text. The refresh and the enable step share
 * that manager, and enabling connects it to the dialog for the selected entry.
 */
#include "client/ui/character/ui_buff_removals.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/base_game_data.h"

DESCRIBE_RECORD(Korvane::UIBuffRemovalData, FIELDS(removal, amount));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIBuffRemoval,
                            FIELDS(formatKeyEntry, formatKeyEntriesOnly, formatKeyTitleWithEntries,
                                   formatKeyTitleWithoutEntries, entriesSeparator, uiGameDataElements,
                                   uiTextEntriesOnly, uiTextTitleWithEntries, uiTextTitleWithoutEntries));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIBuffRemovalSelectionManager);
DESCRIBE(Korvane::UIBuffRemovals, Korvane::UIBase,
         FIELDS(formatKeyEntry, formatKeyEntries, entriesSeparator, uiDialog, uiPrefab, uiContainer, uiTextAllEntries,
                isBonus));

namespace Korvane {

UIBuffRemovalData::UIBuffRemovalData(BuffRemoval removal, float amount) : removal(std::move(removal)), amount(amount) {}

void UIBuffRemoval::UpdateData()
{
    const UIBuffRemovalData& data = Data();
    uiGameDataElements.Update(data.removal.source.data);
    // The entries text is built only when a label will use it; the title without entries needs
    // none of it.
    if (uiTextEntriesOnly || uiTextTitleWithEntries) {
        const std::string entries =
            data.removal.GetChanceEntriesText(data.amount, formatKeyEntry.ToFormat(), entriesSeparator);
        FormattedLabel::Set(uiTextEntriesOnly, formatKeyEntriesOnly, entries);
        FormattedLabel::Set(uiTextTitleWithEntries, formatKeyTitleWithEntries, data.removal.Title(), entries);
    }
    FormattedLabel::Set(uiTextTitleWithoutEntries, formatKeyTitleWithoutEntries, data.removal.Title());
}

void UIBuffRemoval::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiGameDataElements.Clear();
    uiTextEntriesOnly = nullptr;
    uiTextTitleWithEntries = nullptr;
    uiTextTitleWithoutEntries = nullptr;
}

Engine::Ref<UIBuffRemovalSelectionManager> UIBuffRemovals::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIBuffRemovalSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager =
                Engine::Ref<UIBuffRemovalSelectionManager>(Owner().AddComponent<UIBuffRemovalSelectionManager>());
    }
    // Set on every call, so a manager found on the object with another mode is corrected too.
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

void UIBuffRemovals::UpdateData(const BuffRemovalMap& amounts)
{
    if (uiPrefab && uiContainer) {
        const Engine::Ref<UIBuffRemovalSelectionManager> manager = CacheSelectionManager();
        // The old selection goes first, while the manager still holds its entries; Clear then
        // keeps old entries from piling up beside the new ones.
        manager->DeselectSelectedUI();
        manager->Clear();
        // Created once, on the first refresh with a template and a container. Both are copied into
        // the list here, so set them before that.
        if (!_cacheList) {
            UIList& list = Owner().AddComponent<UIList>();
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(uiPrefab->Owner());
            list.uiContainer = uiContainer;
            _cacheList = Engine::Ref<UIList>(list);
        }
        // Hides what an earlier refresh left, and the callback shows again only what it fills:
        // after five removals, a refresh with three leaves three visible.
        _cacheList->HideAll();
        _cacheList->Generate(amounts, [&](int index, const std::pair<BuffRemoval, float>& pair,
                                          const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UIBuffRemoval> entry = entryObject ? entryObject->GetComponent<UIBuffRemoval>() : nullptr;
            if (!entry)
                return;
            // Data and registration come before the selection, since selecting goes through the
            // manager and makes this entry's data the one on show.
            entry->SetData(UIBuffRemovalData(pair.first, pair.second));
            entry->Show();
            manager->Add(entry);
            if (index == 0)
                entry->SelectByManager();
        });
    }
    // Checked after the list part, so an empty map still clears the old entries.
    if (amounts.empty()) {
        FormattedLabel::SetActive(uiTextAllEntries, false);
        return;
    }
    if (!uiTextAllEntries)
        return;
    const std::string entryFormat = formatKeyEntry.ToFormat();
    std::string text;
    for (const auto& [removal, chance] : amounts) {
        // Left out of the combined text only; the list part above makes no such test.
        if (!removal.source.data)
            continue;
        const std::string line =
            (isBonus ? "+" : "") +
            FormattedLabel::Text(formatKeyEntries, removal.Title(),
                                 removal.GetChanceEntriesText(chance, entryFormat, entriesSeparator));
        if (line.empty())
            continue;
        // The break goes before every line but the first, so two lines have one break between them
        // and none at the end.
        if (!text.empty())
            text += '\n';
        text += line;
    }
    // The text can be empty even for a filled map, when no removal has source data; the label is
    // then hidden.
    uiTextAllEntries->SetSceneObjectActive(!text.empty());
    uiTextAllEntries->SetText(text);
}

void UIBuffRemovals::OnEnable()
{
    UIBase::OnEnable();
    // Asking for the manager here adds it if no refresh has done so yet. The explicit Ref names
    // the base type that the event manager is written for.
    _listEventSetupManager.Enable(
        Engine::Ref<UISelectionManager<UIBuffRemovalData, UIBuffRemoval>>(CacheSelectionManager()), uiDialog);
}

void UIBuffRemovals::OnDisable()
{
    UIBase::OnDisable();
    _listEventSetupManager.Disable();
}

void UIBuffRemovals::OnDestroy()
{
    UIBase::OnDestroy();
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    uiTextAllEntries = nullptr;
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

}  // namespace Korvane

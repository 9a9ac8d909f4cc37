/*
 * Shows resistances to status effects, as a list of selectable entries and as one combined text.
 * The panel's UpdateData takes a map from status effect to amount, hands each pair to a list entry
 * as data, and then builds the text from the same map on its own. Entry and panel both get the
 * per-level part from GetResistanceEntriesText, each with its own formats and separator. The
 * selection manager is shared by UpdateData, which registers entries with it, and OnEnable, which
 * links it to uiDialog.
 */
#include "client/ui/character/ui_status_effect_resistances.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/status_effect.h"

DESCRIBE_RECORD(Korvane::UIStatusEffectResistanceData, FIELDS(statusEffect, amount));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIStatusEffectResistance,
                            FIELDS(formatKeyEntry, formatKeyEntriesOnly, formatKeyTitleWithEntries, entriesSeparator,
                                   uiGameDataElements, uiTextEntriesOnly, uiTextTitleWithEntries));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIStatusEffectResistanceSelectionManager);
DESCRIBE(Korvane::UIStatusEffectResistances, Korvane::UIBase,
         FIELDS(formatKeyEntry, formatKeyEntries, entriesSeparator, uiDialog, uiPrefab, uiContainer, uiTextAllEntries,
                isBonus));

namespace Korvane {

UIStatusEffectResistanceData::UIStatusEffectResistanceData(Engine::Ref<StatusEffect> statusEffect, float amount)
    : statusEffect(std::move(statusEffect)), amount(amount)
{}

void UIStatusEffectResistance::UpdateData()
{
    const UIStatusEffectResistanceData& data = Data();
    // Runs before the return below, so these elements are refreshed even for an entry without text
    // widgets; an empty status effect is passed on too.
    uiGameDataElements.Update(Engine::Ref<BaseGameData>(data.statusEffect));
    if (!uiTextEntriesOnly && !uiTextTitleWithEntries)
        return;
    const std::string entries = data.statusEffect ? data.statusEffect->GetResistanceEntriesText(
                                                        data.amount, formatKeyEntry.ToFormat(), entriesSeparator)
                                                  : std::string();
    // Without a status effect both texts are set from empty strings, so a reused entry does not
    // keep the previous effect's text.
    FormattedLabel::Set(uiTextEntriesOnly, formatKeyEntriesOnly, entries);
    FormattedLabel::Set(uiTextTitleWithEntries, formatKeyTitleWithEntries,
                        data.statusEffect ? data.statusEffect->Title() : std::string(), entries);
}

void UIStatusEffectResistance::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiGameDataElements.Clear();
    uiTextEntriesOnly = nullptr;
    uiTextTitleWithEntries = nullptr;
}

Engine::Ref<UIStatusEffectResistanceSelectionManager> UIStatusEffectResistances::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIStatusEffectResistanceSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::Ref<UIStatusEffectResistanceSelectionManager>(
                Owner().AddComponent<UIStatusEffectResistanceSelectionManager>());
    }
    // Applies to a manager found on the object as well, whatever mode it had.
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

void UIStatusEffectResistances::UpdateData(const StatusEffectMap& resistances)
{
    if (uiPrefab && uiContainer) {
        const Engine::Ref<UIStatusEffectResistanceSelectionManager> manager = CacheSelectionManager();
        manager->DeselectSelectedUI();
        manager->Clear();
        // Created at the first update with both references set; the list keeps that prefab and
        // container from then on.
        if (!_cacheList) {
            UIList& list = Owner().AddComponent<UIList>();
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(uiPrefab->Owner());
            list.uiContainer = uiContainer;
            _cacheList = Engine::Ref<UIList>(list);
        }
        // HideAll comes before Generate: the callback shows the entries it fills, and surplus ones
        // from a longer earlier map stay hidden.
        _cacheList->HideAll();
        _cacheList->Generate(resistances, [&](int index, const std::pair<Engine::Ref<StatusEffect>, float>& pair,
                                              const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UIStatusEffectResistance> entry =
                entryObject ? entryObject->GetComponent<UIStatusEffectResistance>() : nullptr;
            if (!entry)
                return;
            entry->SetData(UIStatusEffectResistanceData(pair.first, pair.second));
            entry->Show();
            manager->Add(entry);
            // Position 0 is the first pair that Generate hands over. SetData has run by then, so
            // the selection finds this pair's data.
            if (index == 0)
                entry->SelectByManager();
        });
    }
    if (!uiTextAllEntries)
        return;
    if (resistances.empty()) {
        uiTextAllEntries->SetSceneObjectActive(false);
        return;
    }
    // Resolved once before the loop, since the same format serves each pair.
    const std::string entryFormat = formatKeyEntry.ToFormat();
    std::string text;
    for (const auto& [effect, amount] : resistances) {
        if (!effect)
            continue;
        // isBonus puts one "+" before the whole line, not before each level entry: a line "X"
        // becomes "+X".
        const std::string line =
            (isBonus ? "+" : "") +
            FormattedLabel::Text(formatKeyEntries, effect->Title(),
                                 effect->GetResistanceEntriesText(amount, entryFormat, entriesSeparator));
        if (line.empty())
            continue;
        // Breaks stand between lines only, so two kept pairs give one break and a skipped pair
        // none.
        if (!text.empty())
            text += '\n';
        text += line;
    }
    // A map whose pairs all lack a status effect gets past the empty() check above but ends here
    // with no text, so the object is switched off.
    uiTextAllEntries->SetSceneObjectActive(!text.empty());
    uiTextAllEntries->SetText(text);
}

void UIStatusEffectResistances::OnEnable()
{
    UIBase::OnEnable();
    _listEventSetupManager.Enable(
        Engine::Ref<UISelectionManager<UIStatusEffectResistanceData, UIStatusEffectResistance>>(
            CacheSelectionManager()),
        uiDialog);
}

void UIStatusEffectResistances::OnDisable()
{
    UIBase::OnDisable();
    _listEventSetupManager.Disable();
}

void UIStatusEffectResistances::OnDestroy()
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

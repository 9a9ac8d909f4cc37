/*
 * Fills a panel with the status effects applied to one target, as a list of selectable entries and
 * as one combined text. The panel's UpdateData wraps each applying with the shared level and
 * target into entry data, and the entry's own UpdateData turns that into a text and a buff view.
 * List and text are independent: either is skipped when its widgets are not set. Selection runs
 * through a manager component on the panel's own object, which OnEnable ties to uiDialog.
 */
#include "client/ui/character/ui_status_effect_applyings.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/status_effect.h"
#include "game/instance/language_manager.h"

DESCRIBE_ENUM(Korvane::UIStatusEffectApplyingTarget, Self, Enemy, SelfWhenAttacking, EnemyWhenAttacking,
              SelfWhenAttacked, EnemyWhenAttacked);
DESCRIBE_RECORD(Korvane::UIStatusEffectApplyingData, FIELDS(statusEffectApplying, targetLevel, applyingTarget));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIStatusEffectApplying,
                            FIELDS(formatApplyingTargetSelf, formatApplyingTargetEnemy,
                                   formatApplyingTargetSelfWhenAttacking, formatApplyingTargetEnemyWhenAttacking,
                                   formatApplyingTargetSelfWhenAttacked, formatApplyingTargetEnemyWhenAttacked,
                                   textApplyingTarget, uiBuff));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIStatusEffectApplyingSelectionManager);
DESCRIBE(Korvane::UIStatusEffectApplyings, Korvane::UIBase,
         FIELDS(formatApplyingTargetSelf, formatApplyingTargetEnemy, formatApplyingTargetSelfWhenAttacking,
                formatApplyingTargetEnemyWhenAttacking, formatApplyingTargetSelfWhenAttacked,
                formatApplyingTargetEnemyWhenAttacked, uiDialog, uiPrefab, uiContainer, uiTextAllEntries));

namespace Korvane {

UIStatusEffectApplyingData::UIStatusEffectApplyingData(Korvane::StatusEffectApplying statusEffectApplying,
                                                       std::int32_t targetLevel,
                                                       UIStatusEffectApplyingTarget applyingTarget)
    : statusEffectApplying(std::move(statusEffectApplying)), targetLevel(targetLevel), applyingTarget(applyingTarget)
{}

const Buff* UIStatusEffectApplying::Buff() const
{
    // The result points into the status effect and owns nothing, so it must not outlive that
    // effect.
    const Engine::Ref<Korvane::StatusEffect>& effect = StatusEffect();
    return effect ? &effect->Buff() : nullptr;
}

std::int32_t UIStatusEffectApplying::BuffLevel() const
{
    // Derives the buff's level from the target level through the applying's buffLevel amount, so
    // it can differ from the Level() shown in the text.
    return Data().statusEffectApplying.buffLevel.GetAmount(Data().targetLevel);
}

void UIStatusEffectApplying::UpdateData()
{
    if (textApplyingTarget)
        if (const UILocaleKeySetting* format = ApplyingFormatOf(*this, ApplyingTarget())) {
            // Without a status effect the entry still gets a text, with the placeholder title; the
            // combined text of UIStatusEffectApplyings skips such an applying instead.
            const Engine::Ref<Korvane::StatusEffect>& effect = StatusEffect();
            FormattedLabel::Set(textApplyingTarget, *format,
                                effect ? effect->Title() : LanguageManager::GetUnknowTitle(),
                                FormattedLabel::N0(Level()));
        }
    if (uiBuff) {
        uiBuff->Show();
        uiBuff->SetData(UIBuffData(Buff(), BuffLevel()));
    }
}

void UIStatusEffectApplying::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    textApplyingTarget = nullptr;
    uiBuff = nullptr;
}

Engine::Ref<UIStatusEffectApplyingSelectionManager> UIStatusEffectApplyings::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIStatusEffectApplyingSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::Ref<UIStatusEffectApplyingSelectionManager>(
                Owner().AddComponent<UIStatusEffectApplyingSelectionManager>());
    }
    // Set on each call, so a component that was already on the object with another mode is
    // switched to single selection too.
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

Engine::Ref<UIList> UIStatusEffectApplyings::CacheList()
{
    // The list is built once and takes uiPrefab and uiContainer as they are then; replacing either
    // later does not reach it. uiPrefab must be set, which UpdateData checks first.
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = Engine::Ref<Engine::SceneObject>(uiPrefab->Owner());
        list.uiContainer = uiContainer;
        _cacheList = Engine::Ref<UIList>(list);
    }
    return _cacheList;
}

void UIStatusEffectApplyings::UpdateData(const std::vector<Korvane::StatusEffectApplying>& applyings,
                                         std::int32_t level, UIStatusEffectApplyingTarget target)
{
    if (uiPrefab && uiContainer) {
        const Engine::Ref<UIStatusEffectApplyingSelectionManager> manager = CacheSelectionManager();
        manager->DeselectSelectedUI();
        manager->Clear();
        const Engine::Ref<UIList> list = CacheList();
        // The callback shows again the entries that get data. After five applyings, a call with
        // two leaves the other three hidden.
        list->HideAll();
        list->Generate(applyings, [&](int index, const Korvane::StatusEffectApplying& applying,
                                      const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UIStatusEffectApplying> entry =
                entryObject ? entryObject->GetComponent<UIStatusEffectApplying>() : nullptr;
            if (!entry)
                return;
            entry->SetData(UIStatusEffectApplyingData(applying, level, target));
            entry->Show();
            manager->Add(entry);
            // index counts applyings, not registered entries: if the first object has no entry
            // component, nothing is selected here.
            if (index == 0)
                entry->SelectByManager();
        });
    }
    if (!uiTextAllEntries)
        return;
    if (applyings.empty()) {
        uiTextAllEntries->SetSceneObjectActive(false);
        return;
    }
    std::string text;
    if (const UILocaleKeySetting* format = ApplyingFormatOf(*this, target))
        for (const Korvane::StatusEffectApplying& applying : applyings) {
            if (!applying.statusEffect)
                continue;
            const std::string line =
                FormattedLabel::Text(*format, applying.statusEffect->Title(), FormattedLabel::N0(level));
            if (line.empty())
                continue;
            // The break goes before a line and not after it, so skipped applyings leave no blank
            // lines: titles A, none, B give two lines with one break.
            if (!text.empty())
                text += '\n';
            text += line;
        }
    // The text is still empty if the target has no format or each applying was skipped; the object
    // is then switched off, and SetText below also clears earlier lines.
    uiTextAllEntries->SetSceneObjectActive(!text.empty());
    uiTextAllEntries->SetText(text);
}

void UIStatusEffectApplyings::OnEnable()
{
    UIBase::OnEnable();
    // The manager is found or added here if UpdateData has not done so yet, and is handed over as
    // its base template type.
    _listEventSetupManager.Enable(
        Engine::Ref<UISelectionManager<UIStatusEffectApplyingData, UIStatusEffectApplying>>(CacheSelectionManager()),
        uiDialog);
}

void UIStatusEffectApplyings::OnDisable()
{
    UIBase::OnDisable();
    _listEventSetupManager.Disable();
}

void UIStatusEffectApplyings::OnDestroy()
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

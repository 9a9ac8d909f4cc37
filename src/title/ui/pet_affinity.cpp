/*
 * Shows a pet's affinity level, its experience bars and a row of tabs that play the pet's emotes.
 * UpdateAffinity loads the data and redraws, UpdateEXP previews the experience picked in the
 * panel's slots, and ConfirmSetEXP starts an upgrade. From there gauge events drive the work:
 * OnUpdatedValueGauge moves the bars on by one threshold range per call, and Finish writes the
 * result into the pet record. These steps share _cache and the panel's IsInSetEXP flag, which must
 * be set before ConfirmSetEXP runs. A tab that starts playing notifies the view, which stops the
 * other tabs.
 */
#include "title/ui/pet_attributes.h"

#include "title/gameplay/pet_model_controller.h"
#include "title/ui/pet_screen_parts.h"
#include "title/ui/ui_value_gauge.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/instance/exp_table.h"
#include "game/instance/language_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Dravel {
namespace paf = PetScreenParts;

// ---- Affinity tabs

void UISubPetAffinityTab::OnEnable()
{
    if (tabButton)
        tabButton->onClick.AddListener(*this, &UISubPetAffinityTab::SetAnimState);
}

void UISubPetAffinityTab::OnDisable()
{
    if (tabButton)
        tabButton->onClick.RemoveListeners(*this);
}

void UISubPetAffinityTab::SetUp(Engine::Ref<UIPetAffinityManager> manager, const PetAffinity& affinity)
{
    affinityManager = std::move(manager);
    // The caller passes an element of a local list, so the tab keeps its own copy for later
    // clicks.
    _petAffinity = affinity;
    paf::ShowIcon(iconImage, affinity, false);
    paf::SetText(affinityNameText, Engine::Strings::Format(
                                       Korvane::LanguageManager::GetText("UI_FORMAT_PET_AFFINITY_LEVEL", "LV.{0}: {1}"),
                                       affinity.level, affinity.affinityName));
}

// Besides the colours, this sets the interactable flag that SetAnimState and StopPlayAnimation
// test, so a locked tab can be neither started nor stopped.
void UISubPetAffinityTab::SetAffinityState(bool isEnable)
{
    if (tabButton)
        tabButton->SetInteractable(isEnable);
    if (btnBgImage)
        btnBgImage->SetColor(isEnable ? enableColorBtn : disableColorBtn);
    if (iconImage)
        iconImage->SetColor(isEnable ? paf::White : disableColorBtn);
}

void UISubPetAffinityTab::SetAnimState()
{
    if (!tabButton || !tabButton->Interactable())
        return;
    if (_isPlaying)
        StopPlayAnimation();
    else
        PlayPetAnimation();
}

void UISubPetAffinityTab::PlayPetAnimation()
{
    _isPlaying = true;
    if (btnBgImage)
        btnBgImage->SetColor(activatedColorBtn);
    if (affinityManager && affinityManager->PetAnimController())
        affinityManager->PetAnimController()->PlayCustomEmote(_petAffinity.actionState, 0);
    OnPlayAnimAction.Invoke(Engine::Ref<UISubPetAffinityTab>(*this));
}

void UISubPetAffinityTab::StopPlayAnimation()
{
    // The view calls this on tabs that are locked or not playing as well. Leaving early keeps a
    // locked tab from being painted in the enabled colour.
    if (!tabButton || !tabButton->Interactable())
        return;
    _isPlaying = false;
    if (btnBgImage)
        btnBgImage->SetColor(enableColorBtn);
    if (affinityManager && affinityManager->PetAnimController())
        affinityManager->PetAnimController()->SetAnimState(BaseAnimState::Idle, true);
}

// ---- Affinity view

void UIPetAffinityManager::OnEnable()
{
    if (expValueGauge) {
        expValueGauge->OnMaxValueReached.AddListener(*this, &UIPetAffinityManager::OnUpdatedValueGauge);
        expValueGauge->OnValueChanged.AddListener(*this, &UIPetAffinityManager::OnGaugeValueChanged);
    }
}

void UIPetAffinityManager::OnDisable()
{
    if (expValueGauge) {
        expValueGauge->OnMaxValueReached.RemoveListeners(*this);
        expValueGauge->OnValueChanged.RemoveListeners(*this);
    }
    for (const Engine::Ref<UISubPetAffinityTab>& tab : _affinitiesTab)
        if (tab)
            tab->OnPlayAnimAction.RemoveListeners(*this);
}

void UIPetAffinityManager::UpdatePetModelController(const Engine::Ref<PetModelController>& modelController)
{
    // Ignoring the controller already held keeps the finish listener from being added to it twice.
    // A null argument leaves the current controller in place.
    if (!modelController || modelController == _petAnimController)
        return;
    _petAnimController = modelController;
    _petAnimController->OnAnimationClipFinish.AddListener(*this, &UIPetAffinityManager::StopAllAffinityTab);
}

std::int32_t UIPetAffinityManager::Threshold(std::int32_t index) const
{
    return paf::At(_currentSkillExpTable, index);
}

std::int32_t UIPetAffinityManager::LevelOf(std::int32_t exp) const
{
    return PetExpLevels::GetLevelByCurrentExp(_currentSkillExpTable, exp);
}

std::int32_t UIPetAffinityManager::Level() const
{
    return _expData.level;
}

// The level counts the thresholds passed, so a table of three entries is complete at level 3. An
// empty table is complete at level 0.
bool UIPetAffinityManager::AtMaximum() const
{
    return Level() >= static_cast<std::int32_t>(_currentSkillExpTable.size());
}

void UIPetAffinityManager::ShowLevel(std::int32_t level, bool next)
{
    if (!skillLevelText)
        return;
    skillLevelText->SetText(
        Engine::Strings::Format(Korvane::LanguageManager::GetText("UI_FORMAT_PET_LEVEL", "LV.{0}"), level));
    skillLevelText->SetColor(next ? nextLevelColor : normalTextColor);
}

void UIPetAffinityManager::UpdateAffinity(const std::vector<PetAffinity>& affinity, const PetEXPData& exp,
                                          const Engine::Ref<Korvane::ExpTable>& expTable)
{
    _expData = exp;
    _currentSkillExpTable = expTable ? expTable->expTree : std::vector<std::int32_t>();
    // The level is worked out again from the experience instead of trusting the stored one.
    // LevelOf reads the table, so the table has to be assigned first.
    _expData.level = LevelOf(exp.currentExp);
    ShowLevel(_expData.level, false);
    SetUpTabs(affinity, _expData.level);
    ShowData();
}

void UIPetAffinityManager::SetUpTabs(const std::vector<PetAffinity>& affinity, std::int32_t level)
{
    std::vector<PetAffinity> stages = affinity;
    // Tabs appear in order of required level, and a stable sort keeps entries of equal level in
    // the order they were given.
    std::stable_sort(stages.begin(), stages.end(),
                     [](const PetAffinity& a, const PetAffinity& b) { return a.level < b.level; });
    const Engine::Ref<UIPetAffinityManager> self(*this);
    for (std::size_t i = 0; i < stages.size(); ++i) {
        Engine::Ref<UISubPetAffinityTab> tab;
        if (i < _affinitiesTab.size() && _affinitiesTab[i]) {
            tab = _affinitiesTab[i];
            tab->Owner().SetActive(true);
            // Stopping must come before SetAffinityState below. Once a tab is locked,
            // StopPlayAnimation returns early and _isPlaying would stay true.
            tab->StopPlayAnimation();
            // Disabling this view dropped the tabs' subscriptions; a tab shown again listens anew.
            tab->OnPlayAnimAction.RemoveListener(*this, &UIPetAffinityManager::ShowCurrentOnPlayAnim);
            // The removal just above keeps this from registering twice when the data is updated
            // without the view having been disabled in between.
            tab->OnPlayAnimAction.AddListener(*this, &UIPetAffinityManager::ShowCurrentOnPlayAnim);
        } else if (tabPrefab && tabTransform) {
            Engine::SceneObject& copy = Engine::Instantiate(tabPrefab->Owner(), *tabTransform);
            copy.SetActive(true);
            tab = copy.GetComponent<UISubPetAffinityTab>();
            if (tab)
                tab->OnPlayAnimAction.AddListener(*this, &UIPetAffinityManager::ShowCurrentOnPlayAnim);
            // An empty place in the list is filled where it stands, so tab i keeps matching stage
            // i.
            if (i < _affinitiesTab.size())
                _affinitiesTab[i] = tab;
            else
                _affinitiesTab.push_back(tab);
        }
        if (!tab)
            continue;
        tab->SetUp(self, stages[i]);
        tab->SetAffinityState(PetExpLevels::IsAffinityUnlocked(stages[i], level));
    }
    // Tabs beyond the number of stages are hidden, not destroyed, and are reused when a pet with
    // more affinities is shown.
    for (std::size_t i = stages.size(); i < _affinitiesTab.size(); ++i)
        if (_affinitiesTab[i])
            _affinitiesTab[i]->Owner().SetActive(false);
}

void UIPetAffinityManager::ShowCurrentOnPlayAnim(Engine::Ref<UISubPetAffinityTab> tab)
{
    // The loop walks a copy of the list, so a change to _affinitiesTab during these calls cannot
    // invalidate it.
    for (const Engine::Ref<UISubPetAffinityTab>& other : std::vector(_affinitiesTab))
        if (other && other != tab)
            other->StopPlayAnimation();
}

void UIPetAffinityManager::StopAllAffinityTab()
{
    for (const Engine::Ref<UISubPetAffinityTab>& tab : std::vector(_affinitiesTab))
        if (tab)
            tab->StopPlayAnimation();
}

void UIPetAffinityManager::ShowData()
{
    const bool atMaximum = AtMaximum();
    if (attributeManager) {
        attributeManager->SetConfirmUpgradeButtonState(!atMaximum, atMaximum);
        attributeManager->SetAllUpgradeItemsState(!atMaximum);
    }
    const std::int32_t level = Level();
    // A level spans from the threshold below it to its own: with thresholds 100, 300 and 600,
    // level 2 runs from 300 to 600. Level 0 has no threshold below it and starts at 0.
    const float start = level == 0 ? 0.0f : static_cast<float>(Threshold(level - 1));
    const float next =
        static_cast<float>(PetExpLevels::GetMaxExpByCurrentExp(_currentSkillExpTable, _expData.currentExp));
    paf::SetBars(expValueGauge, start, next);
    if (!atMaximum) {
        paf::SetBar(expValueGauge, 0, static_cast<float>(_expData.currentExp));
        paf::SetBar(expValueGauge, 1, static_cast<float>(_expData.currentExp));
        paf::SetText(expText, UIGaugeString::SetEXP(_expData.currentExp, Threshold(level)));
    } else {
        // At the maximum there is no next threshold, so the gauge gets a 0 to 1 range with both
        // bars full.
        paf::SetBars(expValueGauge, 0.0f, 1.0f);
        paf::SetBar(expValueGauge, 0, 1.0f);
        paf::SetBar(expValueGauge, 1, 1.0f);
        paf::SetText(expText, UIGaugeString::SetEXP(_expData.currentExp, _expData.currentExp));
    }
}

void UIPetAffinityManager::UpdateEXP()
{
    // During an upgrade the gauge events own the bars, and a preview would overwrite the running
    // animation.
    if (!attributeManager || attributeManager->IsInSetEXP)
        return;
    // Without a table there is nothing to measure against, so the pet data is loaded again.
    // UpdateAffinity does not touch the slot amounts, so this does not loop.
    if (_currentSkillExpTable.empty()) {
        attributeManager->UpdateData(attributeManager->CurrentPetData());
        return;
    }
    const std::int32_t total = attributeManager->GetTotalIncreaseEXP();
    if (AtMaximum()) {
        const std::int32_t next = PetExpLevels::GetMaxExpByCurrentExp(_currentSkillExpTable, _expData.currentExp);
        paf::SetBar(expValueGauge, 0, static_cast<float>(next));
        paf::SetBar(expValueGauge, 1, static_cast<float>(next));
        paf::SetText(expText, UIGaugeString::SetEXP(next, next));
        return;
    }
    const std::int32_t level = Level();
    const std::int32_t reached = _expData.currentExp + total;
    const bool reaching = reached >= Threshold(level);
    std::int32_t k = level;
    if (reaching) {
        k = LevelOf(reached);
        // One past the last entry is not a valid index for Threshold below, so with three entries
        // k is lowered from 3 to 2.
        if (k == static_cast<std::int32_t>(_currentSkillExpTable.size()))
            --k;
        ShowLevel(k, true);
    } else {
        ShowLevel(level, false);
    }
    paf::SetText(expText, UIGaugeString::SetEXP(_expData.currentExp, Threshold(k), total));
    // Bar 1 shows the preview. Bar 0 keeps the confirmed experience until ConfirmSetEXP.
    paf::AnimateBar(expValueGauge, 1, static_cast<float>(reached));
}

void UIPetAffinityManager::ConfirmSetEXP()
{
    if (!attributeManager)
        return;
    const std::int32_t level = Level();
    _cache.cacheLevelUpTurn = 0;
    // The total has to be read before ResetAmountAllUpgrade, which empties the slots it is summed
    // from.
    const std::int32_t sum = _expData.currentExp + attributeManager->GetTotalIncreaseEXP();
    _cache.cacheSumExp = sum;
    const bool reaching = sum >= Threshold(level);
    // A nonzero cacheEXP means a threshold is still to be crossed. Landing exactly on it gives a
    // surplus of 0, which is raised to 1 so that the level-up still happens.
    _cache.cacheEXP = !reaching ? 0 : std::max(sum - Threshold(level), 1);
    attributeManager->ResetAmountAllUpgrade();
    paf::SetText(expText, UIGaugeString::SetEXP(sum, Threshold(level)));
    ShowLevel(reaching ? LevelOf(sum) : level, reaching);
    paf::AnimateBar(expValueGauge, 0, static_cast<float>(sum));
    paf::SetBar(expValueGauge, 1, static_cast<float>(sum));
}

// Handles one full bar during an upgrade. With thresholds 100, 300 and 600, level 0 and a sum of
// 350, the first call moves the range to 100-300 and the second to 300-600. As 350 is below 600,
// cacheEXP becomes 0, and OnGaugeValueChanged then finishes at level 0 + 2.
void UIPetAffinityManager::OnUpdatedValueGauge()
{
    if (!attributeManager || !attributeManager->IsInSetEXP)
        return;
    const std::int32_t level = Level();
    const std::int32_t sum = _cache.cacheSumExp;
    const std::int32_t n = static_cast<std::int32_t>(_currentSkillExpTable.size());
    // With no surplus left, the bar has reached its goal and the levels counted so far are final.
    if (_cache.cacheEXP < 1) {
        Finish(sum, Threshold(level + _cache.cacheLevelUpTurn), level + _cache.cacheLevelUpTurn);
        return;
    }
    const std::int32_t k = level + _cache.cacheLevelUpTurn;
    _cache.cacheLevelUpTurn += 1;
    if (sum == Threshold(k))
        _cache.cacheEXP = 0;
    const std::int32_t j = k + 1 <= n ? k + 1 : k;
    ShowLevel(LevelOf(sum), false);
    // The last threshold has been passed, so the stored experience is held at that threshold and
    // any surplus is dropped.
    if (j >= n) {
        paf::SetText(expText, UIGaugeString::SetEXP(Threshold(n - 1), Threshold(n - 1)));
        Finish(Threshold(n - 1), Threshold(n - 1), n);
        // Finish has already cleared IsInSetEXP, so events raised by these calls are ignored by
        // both gauge handlers.
        if (expValueGauge) {
            expValueGauge->SetCurrentMax(1.0f, 0, 0.0f);
            expValueGauge->SetGauge(1.0f, 0);
        }
        return;
    }
    paf::SetBars(expValueGauge, static_cast<float>(Threshold(k)), static_cast<float>(Threshold(j)));
    paf::SetBar(expValueGauge, 0, static_cast<float>(Threshold(k)));
    paf::SetBar(expValueGauge, 1, static_cast<float>(sum));
    paf::AnimateBar(expValueGauge, 0, static_cast<float>(sum));
    paf::SetText(expText, UIGaugeString::SetEXP(sum, Threshold(j)));
    if (skillLevelText && sum >= Threshold(j))
        skillLevelText->SetColor(nextLevelColor);
    // The sum lies inside the new range, so no further level follows and the next value event may
    // finish the upgrade.
    if (sum < Threshold(j))
        _cache.cacheEXP = 0;
}

// Value events also arrive while levels remain to be crossed, so this waits until cacheEXP is 0
// before it finishes.
void UIPetAffinityManager::OnGaugeValueChanged()
{
    if (!attributeManager || !attributeManager->IsInSetEXP || _cache.cacheEXP != 0)
        return;
    const std::int32_t level = Level() + _cache.cacheLevelUpTurn;
    Finish(_cache.cacheSumExp, Threshold(level), level);
}

void UIPetAffinityManager::Finish(std::int32_t exp, std::int32_t next, std::int32_t level)
{
    if (!attributeManager)
        return;
    // The flag is cleared before the record is written, so that a refresh caused by the write is
    // no longer treated as part of the upgrade.
    attributeManager->IsInSetEXP = false;
    attributeManager->SetConfirmUpgradeButtonState(true, false);
    attributeManager->SetAllUpgradeItemsState(true);
    // The record is edited as a copy and handed back through SetCurrentPetData, because
    // CurrentPetData gives read-only access.
    PetCharacterData record = attributeManager->CurrentPetData();
    record.affinityExpData = PetEXPData{level, exp, next};
    attributeManager->SetCurrentPetData(std::move(record));
}

}  // namespace Dravel

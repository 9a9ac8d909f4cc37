/*
 * Runs the pet attribute panel: item slots for choosing experience, an ability view, an affinity
 * view and the pet's name. A slot's buttons change its amount and raise OnAmountChanged; the panel
 * then asks the view of the current tab to preview the summed experience. ConfirmUpgrade sets
 * IsInSetEXP and hands over to that view, which animates its gauge one threshold range at a time
 * and stores the outcome through the lobby manager. Previews are ignored while the flag is set,
 * and the view's Finish clears it. The ability view also keeps the experience of the pet's skills
 * by skill id, and this must follow the pet record.
 */
#include "title/ui/pet_attributes.h"

#include "title/gameplay/pet_entity.h"
#include "title/gameplay/pet_model_controller.h"
#include "title/ui/pet_lobby.h"
#include "title/ui/pet_screen_parts.h"
#include "title/ui/ui_value_gauge.h"

#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/input_field.h"
#include "game/data/buff.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/exp_table.h"
#include "game/instance/language_manager.h"

#include <fmt/format.h>

#include <algorithm>

// The members are listed by name here, so renaming one in its class means changing its entry too.
DESCRIBE(Dravel::UIPetCurrentTab, Engine::Component, FIELDS(tab, attributeManager), METHODS(OnToggle));
DESCRIBE(Dravel::UISubPetUseUpgradeItem, Engine::Component,
         FIELDS(tier, useItemButton, deductItemButton, amountText, iconImage), METHODS(AddItem, DeductItem));
DESCRIBE(Dravel::UISubSkillLevelPanel, Engine::Component, FIELDS(skillLevelText, skillStatTextFirst, skillStatPrefab));
DESCRIBE_UI_SELECTION_ENTRY(Dravel::UISubPetSkillSelector,
                            FIELDS(skillIcon, skillLevelText, skillSelectButton, selectedObj, lockedObject,
                                   enabledColor, disabledColor));
DESCRIBE_UI_SELECTION_MANAGER(Dravel::UIPetSkillSelectionManager);
DESCRIBE(Dravel::UIPetAbilityManager, Engine::Component,
         FIELDS(skillSelectorContainer, skillSelectorPrefab, skillNameText, skillStatusText, skillDescriptionText,
                upgradeArrowObject, currentSkillLevelText, nextSkillLevelText, expGauge, expText, attributeManager));
DESCRIBE(Dravel::UISubPetAffinityTab, Engine::Component,
         FIELDS(affinityManager, affinityNameText, iconImage, btnBgImage, tabButton, activatedColorBtn, enableColorBtn,
                disableColorBtn),
         METHODS(SetAnimState));
DESCRIBE(Dravel::UIPetAffinityManager, Engine::Component,
         FIELDS(expValueGauge, skillLevelText, expText, tabPrefab, tabTransform, normalTextColor, nextLevelColor,
                attributeManager));
DESCRIBE(Dravel::UIPetAttributeManager, Engine::Component,
         FIELDS(petNameText, changeNameButton, abilitiesCanvas, affinityCanvas, upgradeItems, confirmUpgradeButton,
                changePetNamePopUp, petLobbyManager, abilityManager, affinityManager, allEXPItems),
         METHODS(ConfirmUpgrade, OpenChangeNamePopUp));
DESCRIBE(Dravel::UILevelingGaugeValue, Engine::Component, FIELDS(transitionSpeed));

namespace Dravel {
namespace pet_attributes_cpp {

constexpr std::string_view LogTag = "Dravel.UIPetAttributeManager";

// The number of thresholds is also the highest level. It is returned signed so that it compares
// directly with levels, which are signed.
std::int32_t Count(const std::vector<std::int32_t>& thresholds)
{
    return static_cast<std::int32_t>(thresholds.size());
}

std::string Level(std::int32_t level)
{
    return Engine::Strings::Format(Korvane::LanguageManager::GetText("UI_FORMAT_PET_LEVEL", "LV.{0}"), level);
}

}  // namespace pet_attributes_cpp

namespace pac {
using namespace pet_attributes_cpp;
using namespace PetScreenParts;
}  // namespace pac

std::string UIGaugeString::SetEXP(std::int32_t currentExp, std::int32_t maxExp)
{
    return fmt::format("EXP POINT: {0} / {1}", currentExp, maxExp);
}

// The pending gain is put between the current value and the goal: 50, 100 and a gain of 300 give
// "50", a coloured "+300" and "/ 100". With no gain the plain form is used, so no "+0" appears.
std::string UIGaugeString::SetEXP(std::int32_t currentExp, std::int32_t maxExp, std::int32_t increasingExp)
{
    if (increasingExp == 0)
        return SetEXP(currentExp, maxExp);
    return fmt::format("EXP POINT: {0}<color=#00D140>+{1}</color> / {2}", currentExp, increasingExp, maxExp);
}

void UIPetCurrentTab::OnToggle(bool isOn)
{
    // Switching tabs can also report the tab being turned off. That event is ignored, so the panel
    // changes just for the tab turned on.
    if (isOn && attributeManager)
        attributeManager->OnToggleTab(*this);
}

// ---- Upgrade slots

void UISubPetUseUpgradeItem::OnEnable()
{
    // The slot listens to its own event so that the deduct button follows the amount, whichever
    // method changed it.
    OnAmountChanged.AddListener(*this, &UISubPetUseUpgradeItem::WhenChangeAmount);
    if (useItemButton)
        useItemButton->onClick.AddListener(*this, &UISubPetUseUpgradeItem::AddItem);
    if (deductItemButton)
        deductItemButton->onClick.AddListener(*this, &UISubPetUseUpgradeItem::DeductItem);
}

void UISubPetUseUpgradeItem::OnDisable()
{
    OnAmountChanged.RemoveListener(*this, &UISubPetUseUpgradeItem::WhenChangeAmount);
    if (useItemButton)
        useItemButton->onClick.RemoveListeners(*this);
    if (deductItemButton)
        deductItemButton->onClick.RemoveListeners(*this);
}

// A slot holds one item per attribute type, indexed by the type's value. A second item of the same
// type replaces the first.
void UISubPetUseUpgradeItem::SetItemData(const Engine::Ref<BasePetEXPItem>& item)
{
    if (item)
        _petItemData[static_cast<std::size_t>(item->attributeType)] = item;
}

// The type and maximum must be stored before ResetAmount at the end. It prints the maximum and
// raises OnAmountChanged, whose listeners read GetTotalExp for the new type.
void UISubPetUseUpgradeItem::ChangeItem(PetAttributeType type, std::int32_t maxAmount)
{
    _maxAmount = maxAmount;
    _currentAttributeType = type;
    const Engine::Ref<BasePetEXPItem>& item = _petItemData[static_cast<std::size_t>(type)];
    if (iconImage) {
        // The item's own sprite comes first. The general icon helper covers an item without one,
        // and also a slot with no item for this type.
        if (item && item->icon)
            iconImage->SetSprite(item->icon);
        else
            Korvane::UIComponentExtensions::SetImageGameDataIcon(iconImage, item, false);
    }
    ResetAmount();
}

void UISubPetUseUpgradeItem::ShowAmount()
{
    pac::SetText(amountText, fmt::format("{0}/{1}", _useAmount, _maxAmount));
}

// The event is raised even if the amount was already 0, so listeners refresh on every reset.
// Resetting several slots therefore runs the panel's preview handler once for each of them.
void UISubPetUseUpgradeItem::ResetAmount()
{
    _useAmount = 0;
    pac::SetText(amountText, fmt::format("0/{0}", _maxAmount));
    if (deductItemButton)
        deductItemButton->Owner().SetActive(false);
    OnAmountChanged.Invoke();
}

void UISubPetUseUpgradeItem::AddItem()
{
    // Together with the check in DeductItem, this keeps the amount between 0 and the maximum. With
    // a maximum of 12, the thirteenth press changes nothing and raises no event.
    if (_useAmount >= _maxAmount)
        return;
    ++_useAmount;
    ShowAmount();
    OnAmountChanged.Invoke();
}

void UISubPetUseUpgradeItem::DeductItem()
{
    if (_useAmount < 1)
        return;
    --_useAmount;
    ShowAmount();
    OnAmountChanged.Invoke();
}

// AddItem relies on this to bring back the deduct button, which ResetAmount hides.
void UISubPetUseUpgradeItem::WhenChangeAmount()
{
    if (deductItemButton)
        deductItemButton->Owner().SetActive(_useAmount > 0);
}

// The deduct button is left alone here, since its visibility depends on the amount.
void UISubPetUseUpgradeItem::SetAddButtonActiveState(bool state)
{
    if (useItemButton)
        useItemButton->SetInteractable(state);
    if (iconImage)
        iconImage->SetColor(state ? pac::White : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

// Three items worth 50 give 150. A slot without an item for the current type counts as 0, whatever
// its amount.
std::int32_t UISubPetUseUpgradeItem::GetTotalExp() const
{
    const Engine::Ref<BasePetEXPItem>& item = _petItemData[static_cast<std::size_t>(_currentAttributeType)];
    return item ? _useAmount * item->exp : 0;
}

// ---- Skill level panel and skill entries

void UISubSkillLevelPanel::SetSkillInfo(const PetSkill& skill, std::int32_t level)
{
    // A missing skill gets a maximum of 0, so even level 0 is labelled as the maximum.
    const std::int32_t maxLevel = skill.skill ? skill.skill->maxLevel : 0;
    pac::SetText(skillLevelText,
                 level >= maxLevel
                     ? Engine::Strings::Format(Korvane::LanguageManager::GetText("UI_FORMAT_PET_LEVEL", "LV.{0}"),
                                               Korvane::LanguageManager::GetText("UI_LABEL_PET_LEVEL_MAX", "MAX"))
                     : pac::Level(level));
    // The rows of the previous call are destroyed with their scene objects. The list is then
    // cleared so that no reference to a destroyed row is kept.
    for (const Engine::Ref<Korvane::TextWrapper>& text : skillStatOthers)
        if (text)
            Engine::Destroy(text->Owner());
    skillStatOthers.clear();
    std::vector<std::string> lines;
    const Korvane::Buff* buff = skill.skill ? skill.skill->TryGetBuff() : nullptr;
    // Level 0 means the skill is still locked. It then has no stats to list, and the panel falls
    // through to the "NONE" text.
    if (buff && level > 0) {
        const Korvane::CharacterStats stats = buff->increaseStats.GetCharacterStats(level);
        struct Row {
            const char* key;
            const char* english;
            float value;
        };
        // The order of this table is the order of the lines on screen.
        const Row rows[] = {{"UI_LABEL_PET_STAT_HP", "HP", stats.hp},
                            {"UI_LABEL_PET_STAT_HP_RECOVERY_RATE", "HP Recovery Rate", stats.hpRecovery},
                            {"UI_LABEL_PET_STAT_FOOD", "Food", stats.food},
                            {"UI_LABEL_PET_STAT_WATER", "Water", stats.water},
                            {"UI_LABEL_PET_STAT_STAMINA", "Stamina", stats.stamina},
                            {"UI_LABEL_PET_STAT_STAMINA_RECOVERY_RATE", "Stamina Recovery Rate", stats.staminaRecovery},
                            {"UI_LABEL_PET_STAT_DOLLAR_GAIN", "Dollar Gain(%)", stats.softCurrencyRate}};
        // Stats that are zero or negative are left out, so a skill that raises just food yields a
        // single line.
        for (const Row& row : rows)
            if (row.value > 0)
                lines.push_back(
                    fmt::format("{0} +{1}", Korvane::LanguageManager::GetText(row.key, row.english), row.value));
    }
    if (lines.empty()) {
        pac::SetText(skillStatTextFirst, Korvane::LanguageManager::GetText("UI_LABEL_PET_SKILL_STATS_NONE", "NONE"));
        return;
    }
    pac::SetText(skillStatTextFirst, lines.front());
    // The first line uses the fixed text and the others get copies of the prefab: three lines make
    // two copies. Without a prefab, just the first line is shown.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!skillStatPrefab)
            break;
        Engine::SceneObject& copy = Engine::Instantiate(skillStatPrefab->Owner(), GetTransform());
        copy.SetActive(true);
        const Engine::Ref<Korvane::TextWrapper> text = copy.GetComponent<Korvane::TextWrapper>();
        pac::SetText(text, lines[i]);
        // Remembered so that the next call can remove the row.
        skillStatOthers.push_back(text);
    }
}

void UISubPetSkillSelector::UpdateData()
{
    UpdateSkillLevel(Data().expData);
    Korvane::UIComponentExtensions::SetImageGameDataIcon(skillIcon, Data().petSkill.skill.As<Korvane::BaseGameData>());
}

// The level comes from the experience and the skill's table, not from the stored level. Taking the
// experience as an argument lets UpdateSkills refresh an entry without giving it new data.
void UISubPetSkillSelector::UpdateSkillLevel(const PetEXPData& exp)
{
    const std::vector<std::int32_t> table = pac::Thresholds(Data().petSkill.expTable);
    const std::int32_t level = PetExpLevels::GetLevelByCurrentExp(table, exp.currentExp);
    pac::SetText(skillLevelText, pac::Level(level));
    if (skillIcon)
        skillIcon->SetColor(level >= 1 ? enabledColor : disabledColor);
    // Level 1 is the first unlocked level, so the lock disappears together with the change of icon
    // colour above.
    pac::SetActive(lockedObject, level < 1);
}

void UISubPetSkillSelector::SetSelectedState(bool state)
{
    pac::SetActive(selectedObj, state);
}

// ---- Ability view

UIPetSkillSelectionManager& UIPetAbilityManager::SkillSelectionManager()
{
    // The component is created on first use, so callers need no set-up step and may rely on the
    // reference.
    if (!_skillSelectionManager)
        _skillSelectionManager = Engine::RefTo(Owner().AddComponent<UIPetSkillSelectionManager>());
    _skillSelectionManager->selectionMode = Korvane::UISelectionMode::Toggle;
    return *_skillSelectionManager;
}

Korvane::UIList& UIPetAbilityManager::SkillList()
{
    // OnDisable destroys this list and clears the reference, so the next call after that builds a
    // new one. The prefab and container are assigned just at creation.
    if (!_skillList) {
        Korvane::UIList& list = Owner().AddComponent<Korvane::UIList>();
        if (skillSelectorPrefab && skillSelectorContainer) {
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(skillSelectorPrefab->Owner());
            list.uiContainer = skillSelectorContainer;
        }
        _skillList = Engine::RefTo(list);
    }
    return *_skillList;
}

void UIPetAbilityManager::OnEnable()
{
    // OnDisable does not remove this listener. Without the removal here, enabling the view again
    // would make one selection run OnSelectedSkill twice.
    SkillSelectionManager().eventOnSelect.RemoveListener(*this, &UIPetAbilityManager::OnSelectedSkill);
    SkillSelectionManager().eventOnSelect.AddListener(*this, &UIPetAbilityManager::OnSelectedSkill);
    SkillSelectionManager().Clear();
    SkillList().HideAll();
    if (expGauge) {
        expGauge->OnMaxValueReached.AddListener(*this, &UIPetAbilityManager::OnUpdatedValueGauge);
        expGauge->OnValueChanged.AddListener(*this, &UIPetAbilityManager::OnGaugeValueChanged);
    }
}

void UIPetAbilityManager::OnDisable()
{
    // The entries are destroyed before Clear below, because they are reached through the manager's
    // own list.
    if (skillSelectorContainer)
        for (const Engine::Ref<UISubPetSkillSelector>& entry : SkillSelectionManager().GetAllUIs())
            if (entry)
                Engine::Destroy(entry->Owner());
    SkillSelectionManager().Clear();
    if (_skillList)
        Engine::Destroy(*_skillList);
    _skillList = nullptr;
    // Forgetting the pet id makes the next UpdateSkills build the entries anew. With the id kept,
    // the same pet would take the refresh path and look for entries that are gone.
    _dataId.reset();
    if (expGauge) {
        expGauge->OnMaxValueReached.RemoveListeners(*this);
        expGauge->OnValueChanged.RemoveListeners(*this);
    }
}

std::int32_t UIPetAbilityManager::Threshold(std::int32_t index) const
{
    return pac::At(_currentSkillExpTable, index);
}

// The pointer leads into _petSkills, so it must not be kept across UpdateSkills, which can clear
// that map. It is null when the selected id has no experience entry.
const PetEXPData* UIPetAbilityManager::SelectedExp() const
{
    const auto found = _petSkills.find(_cacheIndex);
    return found == _petSkills.end() ? nullptr : &found->second;
}

bool UIPetAbilityManager::AtMaximum() const
{
    const PetEXPData* exp = SelectedExp();
    // No selection counts as the maximum, so nothing can be upgraded in that state.
    return !exp || exp->level >= pac::Count(_currentSkillExpTable);
}

// Takes one of three ways: a pet without skills empties the view, the pet already shown is
// refreshed in place, and another pet gets new entries. Refreshing in place keeps the selected
// skill after an upgrade.
void UIPetAbilityManager::UpdateSkills(std::int32_t dataId, const std::vector<PetSkill>& skills,
                                       const std::shared_ptr<std::vector<PetEXPData>>& exps)
{
    if (skills.empty()) {
        // The tab shows nothing for such a pet, not the skills of the pet shown before it.
        _petSkills.clear();
        _dataId.reset();
        _cacheIndex = 0;
        SkillSelectionManager().Clear();
        SkillList().HideAll();
        Engine::Log::Error(pac::LogTag, "ERROR!!: This pet not have assigned skills");
        return;
    }
    // This works on a copy of the list, so writing the record back further down cannot change it
    // midway. Skills beyond its end read as default experience.
    const std::vector<PetEXPData> given = exps ? *exps : std::vector<PetEXPData>();
    const auto expAt = [&given](std::size_t i) { return i < given.size() ? given[i] : PetEXPData{}; };
    if (_dataId && *_dataId == dataId) {
        for (std::size_t i = 0; i < skills.size(); ++i)
            if (skills[i].skill)
                _petSkills[skills[i].skill->DataId()] = expAt(i);
        const std::vector<Engine::Ref<UISubPetSkillSelector>> entries = SkillSelectionManager().GetAllUIs();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i])
                entries[i]->UpdateSkillLevel(expAt(i));
        // Selecting the same entry again reloads the labels and gauge from the values just stored
        // in _petSkills.
        OnSelectedSkill(SkillSelectionManager().SelectedUI());
        return;
    }
    _petSkills.clear();
    SkillSelectionManager().Clear();
    SkillList().HideAll();
    // Fewer experience entries than skills means the record is incomplete: three skills with one
    // entry gain two default ones. The padded list goes back through the lobby manager and this
    // call stops, so the entries are built by a later call that brings the full list.
    if (given.size() < skills.size()) {
        if (!attributeManager)
            return;
        PetCharacterData record = attributeManager->CurrentPetData();
        // A new vector is filled because the old one is shared, and resizing it would change it
        // for its other holders.
        auto filled = std::make_shared<std::vector<PetEXPData>>(given);
        filled->resize(skills.size());
        record.skillExpData = std::move(filled);
        attributeManager->SetCurrentPetData(std::move(record));
        return;
    }
    // The id is stored just once the list is known to be complete. Set earlier, it would send the
    // follow-up call down the refresh path with no entries built.
    _dataId = dataId;
    std::vector<PetSkillEXPData> pairs;
    for (std::size_t i = 0; i < skills.size(); ++i)
        pairs.push_back({skills[i], given[i]});
    const Engine::Ref<UIPetAbilityManager> self(*this);
    SkillList().Generate(pairs, [&](int, const PetSkillEXPData& pair, const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UISubPetSkillSelector> ui = entry ? entry->GetComponent<UISubPetSkillSelector>() : nullptr;
        if (!ui)
            return;
        // Id 0 stands for an entry without a skill, and UpdateEXP treats a selected id of 0 as
        // nothing to upgrade.
        const std::int32_t id = pair.petSkill.skill ? pair.petSkill.skill->DataId() : 0;
        ui->SetManager(self);
        ui->SetCacheIndex(id);
        ui->SetData(pair);
        // The experience is stored before the entry is added, so a selection made while adding
        // would already find it under this id.
        _petSkills[id] = pair.expData;
        SkillSelectionManager().Add(ui);
    });
    OnSelectedSkill(SkillSelectionManager().SelectedUI());
}

void UIPetAbilityManager::OnSelectedSkill(Engine::Ref<UISubPetSkillSelector> skillSelector)
{
    if (!skillSelector)
        return;
    // The skill, table and id are set together before anything is drawn, because SelectedExp,
    // AtMaximum and ShowData below all depend on them.
    _currentSelectedSkill = skillSelector->GetPetSkill();
    _currentSkillExpTable = pac::Thresholds(_currentSelectedSkill.expTable);
    _cacheIndex = skillSelector->CacheIndex();
    const PetEXPData* exp = SelectedExp();
    const std::int32_t level = exp ? exp->level : 0;
    // The next-level panel and the arrow may still show a preview for the previously selected
    // skill.
    pac::SetActive(nextSkillLevelText ? Engine::Ref<Engine::SceneObject>(nextSkillLevelText->Owner()) : nullptr, false);
    pac::SetActive(upgradeArrowObject, false);
    const Engine::Ref<Korvane::BaseSkill>& skill = _currentSelectedSkill.skill;
    const std::string title = skill ? skill->Title() : std::string();
    pac::SetText(skillNameText,
                 level == 0 ? Engine::Strings::Format(
                                  Korvane::LanguageManager::GetText("UI_FORMAT_PET_LOCKED_SKILL", "(LOCK) {0}"), title)
                            : title);
    if (skillStatusText) {
        // The status line exists just for locked skills. For others it is hidden and emptied.
        skillStatusText->SetSceneObjectActive(level == 0);
        skillStatusText->SetText(
            level == 0 ? Korvane::LanguageManager::GetText("UI_LABEL_PET_UPGRADE_TO_UNLOCK", "UPGRADE TO UNLOCK") : "");
        skillStatusText->SetColor(level == 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
    }
    pac::SetText(skillDescriptionText, skill ? skill->Description() : std::string());
    if (currentSkillLevelText)
        currentSkillLevelText->SetSkillInfo(_currentSelectedSkill, level);
    ShowData();
    // Amounts chosen for the previous skill must not carry over to this one. The reset comes last
    // because its events run UpdateEXP, which needs the new table, id and gauge range.
    if (attributeManager)
        attributeManager->ResetAmountAllUpgrade();
}

void UIPetAbilityManager::ShowData()
{
    const PetEXPData* exp = SelectedExp();
    if (!exp)
        return;
    const bool atMaximum = AtMaximum();
    if (attributeManager) {
        attributeManager->SetConfirmUpgradeButtonState(!atMaximum, atMaximum);
        attributeManager->SetAllUpgradeItemsState(!atMaximum);
    }
    const std::int32_t level = exp->level;
    // The threshold below the current level is the start of the bar. Level 0 has none, so its bar
    // starts at 0.
    const float start = level == 0 ? 0.0f : static_cast<float>(Threshold(level - 1));
    const float next = static_cast<float>(PetExpLevels::GetMaxExpByCurrentExp(_currentSkillExpTable, exp->currentExp));
    pac::SetBars(expGauge, start, next, start);
    if (!atMaximum) {
        pac::SetBars(expGauge, start, next, static_cast<float>(exp->currentExp));
        pac::SetText(expText, UIGaugeString::SetEXP(exp->currentExp, Threshold(level)));
    } else {
        // No threshold follows the maximum, so the gauge is drawn full on a 0 to 1 range and the
        // text shows the experience against itself.
        pac::SetBars(expGauge, 0.0f, 1.0f, 1.0f);
        pac::SetText(expText, UIGaugeString::SetEXP(exp->currentExp, exp->currentExp));
    }
}

void UIPetAbilityManager::UpdateEXP()
{
    if (!attributeManager || attributeManager->IsInSetEXP)
        return;
    const std::int32_t total = attributeManager->GetTotalIncreaseEXP();
    // A bar whose maximum is 0 has not been given a range yet. With nothing chosen either, there
    // is no preview to draw.
    if (expGauge && expGauge->allGaugeBody.size() >= 2 &&
        (expGauge->allGaugeBody[0].maxValue == 0 || expGauge->allGaugeBody[1].maxValue == 0) && total == 0)
        return;
    const PetEXPData* exp = SelectedExp();
    // Without a selected skill the pet data is loaded again, which selects an entry if there is
    // one.
    if (!exp || _cacheIndex == 0) {
        attributeManager->UpdateData(attributeManager->CurrentPetData());
        return;
    }
    if (AtMaximum()) {
        const float next =
            static_cast<float>(PetExpLevels::GetMaxExpByCurrentExp(_currentSkillExpTable, exp->currentExp));
        pac::SetBar(expGauge, 0, next);
        pac::SetBar(expGauge, 1, next);
        pac::SetText(expText, UIGaugeString::SetEXP(exp->currentExp, exp->currentExp));
        return;
    }
    const std::int32_t level = exp->level;
    const std::int32_t reached = exp->currentExp + total;
    const bool reaching = reached >= Threshold(level);
    // The goal shown stays that of the current level, even if the gain passes it. The affinity
    // view differs here and shows the goal of the level reached.
    pac::SetText(expText, UIGaugeString::SetEXP(exp->currentExp, Threshold(level), total));
    if (nextSkillLevelText) {
        // The panel is given the level at the full previewed experience, which can lie several
        // levels ahead of the current one.
        nextSkillLevelText->SetSkillInfo(_currentSelectedSkill,
                                         PetExpLevels::GetLevelByCurrentExp(_currentSkillExpTable, reached));
        nextSkillLevelText->Owner().SetActive(reaching);
    }
    pac::SetActive(upgradeArrowObject, reaching);
    // Just the preview bar moves. Bar 0 keeps showing the confirmed experience.
    pac::AnimateBar(expGauge, 1, static_cast<float>(reached));
}

// Fixes the goal of the upgrade in _cache and starts the animation. The gauge handlers do the
// rest, so the sum must not be taken from the slots again, as they are emptied here.
void UIPetAbilityManager::ConfirmSetEXP()
{
    const PetEXPData* exp = SelectedExp();
    if (!exp || !attributeManager)
        return;
    const std::int32_t level = exp->level;
    _cache.cacheLevelUpTurn = 0;
    const std::int32_t sum = exp->currentExp + attributeManager->GetTotalIncreaseEXP();
    _cache.cacheSumExp = sum;
    // With a threshold of 100, a sum of 80 gives 0 and no level-up, while 350 gives 250. A sum of
    // exactly 100 gives 1 instead of 0, because 0 would end the upgrade without raising the level.
    _cache.cacheEXP = sum < Threshold(level) ? 0 : std::max(sum - Threshold(level), 1);
    // The reset raises amount events, but IsInSetEXP is already set, so UpdateEXP ignores them.
    attributeManager->ResetAmountAllUpgrade();
    pac::SetText(expText, UIGaugeString::SetEXP(sum, Threshold(level)));
    pac::AnimateBar(expGauge, 0, static_cast<float>(sum));
    pac::SetBar(expGauge, 1, static_cast<float>(sum));
}

// Handles one full bar during an upgrade. Take thresholds 100, 300 and 600, level 0 and a sum of
// 650. The first call sets the range 100-300, the second 300-600, and the third finds j = 3 and
// finishes at level 3 with 600 experience, dropping the other 50.
void UIPetAbilityManager::OnUpdatedValueGauge()
{
    if (!attributeManager || !attributeManager->IsInSetEXP)
        return;
    const PetEXPData* exp = SelectedExp();
    if (!exp)
        return;
    // The level is copied out here, since the pointer may no longer be valid once Finish has
    // written the record.
    const std::int32_t level = exp->level;
    const std::int32_t sum = _cache.cacheSumExp;
    const std::int32_t n = pac::Count(_currentSkillExpTable);
    // No surplus is left, so the full bar is the end of the upgrade.
    if (_cache.cacheEXP < 1) {
        Finish(sum, Threshold(level + _cache.cacheLevelUpTurn), level + _cache.cacheLevelUpTurn);
        return;
    }
    const std::int32_t k = level + _cache.cacheLevelUpTurn;
    _cache.cacheLevelUpTurn += 1;
    // The sum sits exactly on the threshold just crossed, so this level is the last one gained.
    if (sum == Threshold(k))
        _cache.cacheEXP = 0;
    const std::int32_t j = k + 1 <= n ? k + 1 : k;
    if (j >= n) {
        pac::SetText(expText, UIGaugeString::SetEXP(Threshold(n - 1), Threshold(n - 1)));
        Finish(Threshold(n - 1), Threshold(n - 1), n);
        if (expGauge) {
            expGauge->SetCurrentMax(1.0f, 0, 0.0f);
            expGauge->SetGauge(1.0f, 0);
        }
        return;
    }
    // The new range starts at the threshold just crossed, and bar 0 is placed there before it
    // animates on towards the sum.
    pac::SetBars(expGauge, static_cast<float>(Threshold(k)), static_cast<float>(Threshold(j)), std::nullopt);
    pac::SetBar(expGauge, 0, static_cast<float>(Threshold(k)));
    pac::SetBar(expGauge, 1, static_cast<float>(sum));
    pac::AnimateBar(expGauge, 0, static_cast<float>(sum));
    pac::SetText(expText, UIGaugeString::SetEXP(sum, Threshold(j)));
    // The next-level panel and the arrow stay visible just while another threshold lies within the
    // sum.
    const bool passes = sum >= Threshold(j);
    pac::SetActive(nextSkillLevelText ? Engine::Ref<Engine::SceneObject>(nextSkillLevelText->Owner()) : nullptr,
                   passes);
    pac::SetActive(upgradeArrowObject, passes);
    // The level just gained is j: crossing the first threshold has k = 0 and shows level 1.
    if (currentSkillLevelText)
        currentSkillLevelText->SetSkillInfo(_currentSelectedSkill, j);
    if (nextSkillLevelText)
        nextSkillLevelText->SetSkillInfo(_currentSelectedSkill,
                                         PetExpLevels::GetLevelByCurrentExp(_currentSkillExpTable, sum));
    // The animation now ends inside this range, so OnGaugeValueChanged is allowed to finish.
    if (sum < Threshold(j))
        _cache.cacheEXP = 0;
}

// Ends an upgrade whose sum stops short of the next threshold. While cacheEXP is nonzero another
// level is due, and finishing then would store too low a level.
void UIPetAbilityManager::OnGaugeValueChanged()
{
    if (!attributeManager || !attributeManager->IsInSetEXP || _cache.cacheEXP != 0)
        return;
    const PetEXPData* exp = SelectedExp();
    if (!exp)
        return;
    const std::int32_t level = exp->level + _cache.cacheLevelUpTurn;
    Finish(_cache.cacheSumExp, Threshold(level), level);
}

void UIPetAbilityManager::Finish(std::int32_t exp, std::int32_t next, std::int32_t level)
{
    if (!attributeManager)
        return;
    attributeManager->IsInSetEXP = false;
    attributeManager->SetConfirmUpgradeButtonState(true, false);
    attributeManager->SetAllUpgradeItemsState(true);
    PetCharacterData record = attributeManager->CurrentPetData();
    const Engine::Ref<PetCharacter> petClass = record.PetClass();
    // The entry is found by comparing skills, and its position is the same in both lists. The
    // copied record still shares the experience vector, so this assignment also changes it for its
    // other holders.
    if (petClass && record.skillExpData)
        for (std::size_t i = 0; i < petClass->skills.size() && i < record.skillExpData->size(); ++i)
            if (petClass->skills[i].skill == _currentSelectedSkill.skill) {
                (*record.skillExpData)[i] = PetEXPData{level, exp, next};
                // Just the first match is written, so a skill listed twice would have its first
                // entry updated.
                break;
            }
    // Handing the record back is needed even though the vector was changed in place, as this is
    // how the lobby manager learns of the result.
    attributeManager->SetCurrentPetData(std::move(record));
}

// ---- The attribute panel

void UIPetAttributeManager::Awake()
{
    for (const Engine::Ref<BasePetEXPItem>& item : allEXPItems) {
        if (!item)
            continue;
        // An item goes to the first slot of its tier, and an item whose tier has no slot is
        // skipped. This has to run before OnEnable, which asks the slots for their items.
        for (const Engine::Ref<UISubPetUseUpgradeItem>& slot : upgradeItems)
            if (slot && slot->tier == item->itemTier) {
                slot->SetItemData(item);
                break;
            }
    }
}

void UIPetAttributeManager::OnEnable()
{
    if (changeNameButton)
        changeNameButton->onClick.AddListener(*this, &UIPetAttributeManager::OpenChangeNamePopUp);
    if (confirmUpgradeButton)
        confirmUpgradeButton->onClick.AddListener(*this, &UIPetAttributeManager::ConfirmUpgrade);
    for (const Engine::Ref<UISubPetUseUpgradeItem>& slot : upgradeItems)
        if (slot)
            slot->OnAmountChanged.AddListener(*this, &UIPetAttributeManager::UpdateEXPFromUpgradeItems);
    if (changePetNamePopUp)
        changePetNamePopUp->onOpenPopUp.AddListener(*this, &UIPetAttributeManager::UpdateCurrentPetName);
    // Comes after the listeners are added, because changing the slots' items raises amount events
    // that the panel should receive.
    SetCurrentShowTab(PetAttributeType::Ability);
}

void UIPetAttributeManager::OnDisable()
{
    if (changeNameButton)
        changeNameButton->onClick.RemoveListeners(*this);
    if (confirmUpgradeButton)
        confirmUpgradeButton->onClick.RemoveListeners(*this);
    for (const Engine::Ref<UISubPetUseUpgradeItem>& slot : upgradeItems)
        if (slot)
            slot->OnAmountChanged.RemoveListeners(*this);
    if (changePetNamePopUp)
        changePetNamePopUp->onOpenPopUp.RemoveListeners(*this);
}

// Without a lobby manager a shared empty record is returned, so callers always get a valid
// reference.
const PetCharacterData& UIPetAttributeManager::CurrentPetData() const
{
    static const PetCharacterData none;
    return petLobbyManager ? petLobbyManager->CurrentPetCharacter() : none;
}

void UIPetAttributeManager::SetCurrentPetData(PetCharacterData value)
{
    if (petLobbyManager)
        petLobbyManager->SetCurrentPetCharacter(std::move(value));
}

void UIPetAttributeManager::ShowTabCanvases()
{
    // For a locked pet the canvases keep the state they had.
    if (CurrentPetData().isLocked)
        return;
    UIExt::SetCanvasGroupState(abilitiesCanvas, _currentShowTab == PetAttributeType::Ability);
    UIExt::SetCanvasGroupState(affinityCanvas, _currentShowTab == PetAttributeType::Affinity);
}

void UIPetAttributeManager::SetCurrentShowTab(PetAttributeType tab)
{
    // The tab must be stored first. The slot changes below raise amount events, and their handler
    // picks the view by _currentShowTab.
    _currentShowTab = tab;
    ShowTabCanvases();
    // The maximum grows with the slot's position: slots 0, 1 and 2 allow 12, 13 and 14 items.
    // Changing the item also sets the chosen amount back to 0.
    for (std::size_t i = 0; i < upgradeItems.size(); ++i)
        if (upgradeItems[i])
            upgradeItems[i]->ChangeItem(tab, 12 + static_cast<std::int32_t>(i));
    UpdateData(CurrentPetData());
}

void UIPetAttributeManager::OnToggleTab(const UIPetCurrentTab& toggleTab)
{
    SetCurrentShowTab(toggleTab.tab);
}

// Just the view of the current tab is brought up to date. The other one catches up in
// SetCurrentShowTab, which ends with this call.
void UIPetAttributeManager::UpdateData(const PetCharacterData& petData)
{
    const Engine::Ref<PetCharacter> petClass = petData.PetClass();
    if (!petClass)
        return;
    ShowTabCanvases();
    UpdateCurrentPetName();
    if (_currentShowTab == PetAttributeType::Affinity) {
        if (affinityManager)
            affinityManager->UpdateAffinity(petClass->affinities, petData.affinityExpData, petClass->affinityExpTable);
    } else if (abilityManager) {
        abilityManager->UpdateSkills(petData.DataId(), petClass->skills, petData.skillExpData);
    }
}

void UIPetAttributeManager::UpdateCurrentPetName()
{
    // The field is emptied without raising its change event, so clearing it is not taken for
    // typing.
    if (changePetNamePopUp && changePetNamePopUp->nameInputField)
        changePetNamePopUp->nameInputField->SetTextWithoutNotify("");
    pac::SetText(petNameText, CurrentPetData().petName);
}

void UIPetAttributeManager::UpdateEXPFromUpgradeItems()
{
    if (!CurrentPetData().PetClass())
        return;
    // The button is set from the new total first. The preview that follows may still reload the
    // view, which can switch it off at the maximum level.
    SetConfirmUpgradeButtonState(true, false);
    if (_currentShowTab == PetAttributeType::Affinity) {
        if (affinityManager)
            affinityManager->UpdateEXP();
    } else if (abilityManager) {
        abilityManager->UpdateEXP();
    }
}

// The model is passed to the affinity view alone, as its tabs are what play emotes.
void UIPetAttributeManager::UpdateCurrentPetModel(const Engine::Ref<PetModelController>& modelController)
{
    if (affinityManager)
        affinityManager->UpdatePetModelController(modelController);
}

// Two items worth 50 in one slot and one worth 200 in another give 300. The views read this for
// both the preview and the upgrade itself.
std::int32_t UIPetAttributeManager::GetTotalIncreaseEXP() const
{
    std::int32_t total = 0;
    for (const Engine::Ref<UISubPetUseUpgradeItem>& slot : upgradeItems)
        if (slot)
            total += slot->GetTotalExp();
    return total;
}

// Forcing skips the test for a positive total but cannot override a false state. At the maximum
// level the views pass false and true, which leaves the button off.
void UIPetAttributeManager::SetConfirmUpgradeButtonState(bool state, bool forced)
{
    if (confirmUpgradeButton)
        confirmUpgradeButton->SetInteractable(state && (forced || GetTotalIncreaseEXP() > 0));
}

void UIPetAttributeManager::SetAllUpgradeItemsState(bool state)
{
    for (const Engine::Ref<UISubPetUseUpgradeItem>& slot : upgradeItems)
        if (slot)
            slot->SetAddButtonActiveState(state);
}

void UIPetAttributeManager::ResetAmountAllUpgrade()
{
    for (const Engine::Ref<UISubPetUseUpgradeItem>& slot : upgradeItems)
        if (slot)
            slot->ResetAmount();
    // Slots are reset one by one, so their events may turn the button on while others still hold
    // items. This leaves it off in the end, also when no pet class is set and the handler does
    // nothing.
    if (confirmUpgradeButton)
        confirmUpgradeButton->SetInteractable(false);
}

void UIPetAttributeManager::ConfirmUpgrade()
{
    if (GetTotalIncreaseEXP() <= 0)
        return;
    // The flag has to be set before the view's ConfirmSetEXP. That call empties the slots, and
    // their events would otherwise start a preview over the new animation.
    IsInSetEXP = true;
    // The add buttons stay off until Finish turns them on again, so no items can be added while
    // the gauge is moving.
    SetAllUpgradeItemsState(false);
    if (confirmUpgradeButton)
        confirmUpgradeButton->SetInteractable(false);
    switch (_currentShowTab) {
        case PetAttributeType::Ability:
            if (abilityManager)
                abilityManager->ConfirmSetEXP();
            break;
        case PetAttributeType::Affinity:
            if (affinityManager)
                affinityManager->ConfirmSetEXP();
            break;
        default:
            Engine::Log::Error(pac::LogTag, "Error: Unidentified Attribute Type Detected!");
    }
}

void UIPetAttributeManager::OpenChangeNamePopUp()
{
    if (changePetNamePopUp)
        changePetNamePopUp->OpenPopUp();
}

// ---- The unused second gauge

void UILevelingGaugeValue::Awake()
{
    // Both gauges share one speed, so they move at the same pace when updated smoothly.
    assumeGauge.smoothingSpeed = transitionSpeed;
    valueGauge.smoothingSpeed = transitionSpeed;
}

namespace pet_attributes_cpp {
// The smoothing mode is set before Update so that it already applies to this change. It stays on
// the gauge until the next call sets it again.
void UpdateGage(Korvane::UIGageValue& gauge, bool smooth, float current, float max)
{
    gauge.smoothTransition = smooth;
    gauge.Update(current, max);
}
}  // namespace pet_attributes_cpp

// The SetUp methods turn smoothing off and place the value directly, while the Update methods
// below turn it on.
void UILevelingGaugeValue::SetUpGauge(float currentValue, float maxValue)
{
    Engine::Log::Error(pac::LogTag, "SetUpGauge: {0}/{1}", currentValue, maxValue);
    pac::UpdateGage(assumeGauge, false, currentValue, maxValue);
    pac::UpdateGage(valueGauge, false, currentValue, maxValue);
}

void UILevelingGaugeValue::SetUpAssumeGauge(float currentValue, float maxValue)
{
    Engine::Log::Error(pac::LogTag, "SetUp Assume Gauge: {0}/{1}", currentValue, maxValue);
    pac::UpdateGage(assumeGauge, false, currentValue, maxValue);
}

void UILevelingGaugeValue::SetUpValueGauge(float currentValue, float maxValue)
{
    Engine::Log::Error(pac::LogTag, "SetUp Value Gauge: {0}/{1}", currentValue, maxValue);
    pac::UpdateGage(valueGauge, false, currentValue, maxValue);
}

void UILevelingGaugeValue::UpdateAssumeGauge(float currentValue, float maxValue)
{
    Engine::Log::Error(pac::LogTag, "Update Assume Gauge: {0}/{1}", currentValue, maxValue);
    pac::UpdateGage(assumeGauge, true, currentValue, maxValue);
}

void UILevelingGaugeValue::UpdateValueGauge(float currentValue, float maxValue)
{
    Engine::Log::Error(pac::LogTag, "Update Value Gauge: {0}/{1}", currentValue, maxValue);
    pac::UpdateGage(valueGauge, true, currentValue, maxValue);
}

}  // namespace Dravel

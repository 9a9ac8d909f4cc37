#pragma once

#include "title/gameplay/pet_data.h"

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class ImageGraphic;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIList;
}  // namespace Korvane

namespace Dravel {

class PetModelController;
class UIPetAttributeManager;
class UIPetChangeNamePopUp;
class UIPetLobbyManager;
class UIValueGauge;

/// The exp texts of the leveling panels.
namespace UIGaugeString {
std::string SetEXP(std::int32_t currentExp, std::int32_t maxExp);
/// With the increase in green; the first form when the increase is 0.
std::string SetEXP(std::int32_t currentExp, std::int32_t maxExp, std::int32_t increasingExp);
}  // namespace UIGaugeString

/// Placed on a tab toggle of the attribute panel: switching it on shows its tab.
class UIPetCurrentTab : public Engine::Component {
public:
    PetAttributeType tab = PetAttributeType::Ability;
    Engine::Ref<UIPetAttributeManager> attributeManager;

    void OnToggle(bool isOn);
};

/// One upgrade slot: how many exp items of its tier to use, up to its limit. The player's inventory is not read and
/// nothing is consumed.
class UISubPetUseUpgradeItem : public Engine::Component {
public:
    PetItemUpgradeTier tier = PetItemUpgradeTier::Tier1;
    Engine::Ref<Engine::Button> useItemButton;
    Engine::Ref<Engine::Button> deductItemButton;
    Engine::Ref<Korvane::TextWrapper> amountText;
    Engine::Ref<Engine::ImageGraphic> iconImage;
    Engine::Event<> OnAmountChanged;

    void SetItemData(const Engine::Ref<BasePetEXPItem>& item);
    void ChangeItem(PetAttributeType type, std::int32_t maxAmount);
    void ResetAmount();
    void AddItem();
    void DeductItem();
    void WhenChangeAmount();
    void SetAddButtonActiveState(bool state);
    std::int32_t GetUseAmount() const { return _useAmount; }
    std::int32_t GetMaxAmount() const { return _maxAmount; }
    std::int32_t GetTotalExp() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowAmount();

    std::array<Engine::Ref<BasePetEXPItem>, 2> _petItemData;
    std::int32_t _useAmount = 0;
    std::int32_t _maxAmount = 0;
    PetAttributeType _currentAttributeType = PetAttributeType::Ability;
};

/// The preview, confirmation and gauge-full steps of a leveling view.
class ILevelingGaugeValue {
public:
    virtual ~ILevelingGaugeValue() = default;
    virtual void UpdateEXP() = 0;
    virtual void ConfirmSetEXP() = 0;
    virtual void OnUpdatedValueGauge() = 0;
};

/// The level, the stats a skill's buff gives at that level, one line each.
class UISubSkillLevelPanel : public Engine::Component {
public:
    Engine::Ref<Korvane::TextWrapper> skillLevelText;
    Engine::Ref<Korvane::TextWrapper> skillStatTextFirst;
    Engine::Ref<Korvane::TextWrapper> skillStatPrefab;
    std::vector<Engine::Ref<Korvane::TextWrapper>> skillStatOthers;

    void SetSkillInfo(const PetSkill& skill, std::int32_t level);
};

class UIPetAbilityManager;

/// One skill of the ability list, with its level; a skill at level 0 is locked.
class UISubPetSkillSelector : public Korvane::UISelectionEntry<PetSkillEXPData> {
public:
    Engine::Ref<Engine::ImageGraphic> skillIcon;
    Engine::Ref<Korvane::TextWrapper> skillLevelText;
    Engine::Ref<Engine::Button> skillSelectButton;
    Engine::Ref<Engine::SceneObject> selectedObj;
    Engine::Ref<Engine::SceneObject> lockedObject;
    glm::vec4 enabledColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 disabledColor{1.0f, 1.0f, 1.0f, 0.25f};

    void UpdateSkillLevel(const PetEXPData& exp);
    void SetSelectedState(bool state);
    void SetManager(Engine::Ref<UIPetAbilityManager> manager) { _abilityManager = std::move(manager); }
    const PetSkill& GetPetSkill() const { return Data().petSkill; }
    /// The skill's data id, the key of the ability view's exp map.
    std::int32_t CacheIndex() const { return _cacheIndex; }
    void SetCacheIndex(std::int32_t index) { _cacheIndex = index; }

protected:
    void UpdateData() override;

private:
    Engine::Ref<UIPetAbilityManager> _abilityManager;
    std::int32_t _cacheIndex = 0;
};

class UIPetSkillSelectionManager : public Korvane::UISelectionManager<PetSkillEXPData, UISubPetSkillSelector> {};

/// The state that both leveling views keep while a confirmed upgrade runs through the levels.
struct PetLevelingCache {
    std::int32_t cacheEXP = 0;
    std::int32_t cacheLevelUpTurn = 0;
    std::int32_t cacheSumExp = 0;
};

/// The ability tab: the pet's skills, each levelled by its own exp table.
class UIPetAbilityManager : public Engine::Component, public ILevelingGaugeValue {
public:
    Engine::Ref<Engine::Transform> skillSelectorContainer;
    Engine::Ref<UISubPetSkillSelector> skillSelectorPrefab;
    Engine::Ref<Korvane::TextWrapper> skillNameText;
    Engine::Ref<Korvane::TextWrapper> skillStatusText;
    Engine::Ref<Korvane::TextWrapper> skillDescriptionText;
    Engine::Ref<Engine::SceneObject> upgradeArrowObject;
    Engine::Ref<UISubSkillLevelPanel> currentSkillLevelText;
    Engine::Ref<UISubSkillLevelPanel> nextSkillLevelText;
    Engine::Ref<UIValueGauge> expGauge;
    Engine::Ref<Korvane::TextWrapper> expText;
    Engine::Ref<UIPetAttributeManager> attributeManager;

    void UpdateSkills(std::int32_t dataId, const std::vector<PetSkill>& skills,
                      const std::shared_ptr<std::vector<PetEXPData>>& exps);
    void OnSelectedSkill(Engine::Ref<UISubPetSkillSelector> skillSelector);
    void UpdateEXP() override;
    void ConfirmSetEXP() override;
    void OnUpdatedValueGauge() override;
    /// The gauge's change event: finishes the sequence once no level is left to pass.
    void OnGaugeValueChanged();

    const std::optional<std::int32_t>& ListedDataId() const { return _dataId; }
    const PetEXPData* SelectedExp() const;
    UIPetSkillSelectionManager& SkillSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Korvane::UIList& SkillList();
    bool AtMaximum() const;
    void ShowData();
    void Finish(std::int32_t exp, std::int32_t next, std::int32_t level);
    std::int32_t Threshold(std::int32_t index) const;

    Engine::Ref<Korvane::UIList> _skillList;
    Engine::Ref<UIPetSkillSelectionManager> _skillSelectionManager;
    std::optional<std::int32_t> _dataId;
    std::vector<std::int32_t> _currentSkillExpTable;
    PetLevelingCache _cache;
    std::int32_t _cacheIndex = 0;
    tsl::ordered_map<std::int32_t, PetEXPData> _petSkills;
    PetSkill _currentSelectedSkill;
};

class UIPetAffinityManager;

/// One affinity stage: its emote plays on the page's pet model once the pet's affinity reached the stage.
class UISubPetAffinityTab : public Engine::Component {
public:
    Engine::Ref<UIPetAffinityManager> affinityManager;
    Engine::Ref<Korvane::TextWrapper> affinityNameText;
    Engine::Ref<Engine::ImageGraphic> iconImage;
    Engine::Ref<Engine::ImageGraphic> btnBgImage;
    Engine::Ref<Engine::Button> tabButton;
    glm::vec4 activatedColorBtn{0.86f, 0.55f, 0.19f, 1.0f};
    glm::vec4 enableColorBtn{0.19f, 0.2f, 0.215f, 1.0f};
    glm::vec4 disableColorBtn{0.3f, 0.3f, 0.3f, 0.6f};
    Engine::Event<Engine::Ref<UISubPetAffinityTab>> OnPlayAnimAction;

    void SetUp(Engine::Ref<UIPetAffinityManager> manager, const PetAffinity& affinity);
    void SetAffinityState(bool isEnable);
    void SetAnimState();
    void PlayPetAnimation();
    void StopPlayAnimation();
    bool IsPlaying() const { return _isPlaying; }
    const PetAffinity& Affinity() const { return _petAffinity; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PetAffinity _petAffinity;
    bool _isPlaying = false;
};

/// The affinity tab: the pet's affinity level and one tab per affinity stage.
class UIPetAffinityManager : public Engine::Component, public ILevelingGaugeValue {
public:
    Engine::Ref<UIValueGauge> expValueGauge;
    Engine::Ref<Korvane::TextWrapper> skillLevelText;
    Engine::Ref<Korvane::TextWrapper> expText;
    Engine::Ref<UISubPetAffinityTab> tabPrefab;
    Engine::Ref<Engine::Transform> tabTransform;
    glm::vec4 normalTextColor{0.93f, 0.91f, 0.87f, 1.0f};
    glm::vec4 nextLevelColor{0.0f, 0.82f, 0.25f, 1.0f};
    Engine::Ref<UIPetAttributeManager> attributeManager;

    void UpdatePetModelController(const Engine::Ref<PetModelController>& modelController);
    void UpdateAffinity(const std::vector<PetAffinity>& affinity, const PetEXPData& exp,
                        const Engine::Ref<Korvane::ExpTable>& expTable);
    void ShowCurrentOnPlayAnim(Engine::Ref<UISubPetAffinityTab> tab);
    void StopAllAffinityTab();
    void UpdateEXP() override;
    void ConfirmSetEXP() override;
    void OnUpdatedValueGauge() override;
    void OnGaugeValueChanged();

    const Engine::Ref<PetModelController>& PetAnimController() const { return _petAnimController; }
    const std::vector<Engine::Ref<UISubPetAffinityTab>>& AffinitiesTab() const { return _affinitiesTab; }
    const PetEXPData& ExpData() const { return _expData; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetUpTabs(const std::vector<PetAffinity>& affinity, std::int32_t level);
    bool AtMaximum() const;
    std::int32_t Level() const;
    std::int32_t LevelOf(std::int32_t exp) const;
    void ShowLevel(std::int32_t level, bool next);
    void ShowData();
    void Finish(std::int32_t exp, std::int32_t next, std::int32_t level);
    std::int32_t Threshold(std::int32_t index) const;

    Engine::Ref<PetModelController> _petAnimController;
    std::vector<Engine::Ref<UISubPetAffinityTab>> _affinitiesTab;
    std::vector<std::int32_t> _currentSkillExpTable;
    PetLevelingCache _cache;
    PetEXPData _expData;
};

/// The attribute panel of the pet page: the pet's name, the ability and affinity tabs, the three upgrade slots and
/// the confirm button. A confirmed upgrade runs the exp gauge through every level gained, then writes the page's
/// record; no request is sent and no item is used.
class UIPetAttributeManager : public Engine::Component {
public:
    bool IsInSetEXP = false;
    Engine::Ref<Korvane::TextWrapper> petNameText;
    Engine::Ref<Engine::Button> changeNameButton;
    Engine::Ref<Engine::CanvasGroup> abilitiesCanvas;
    Engine::Ref<Engine::CanvasGroup> affinityCanvas;
    std::vector<Engine::Ref<UISubPetUseUpgradeItem>> upgradeItems;
    Engine::Ref<Engine::Button> confirmUpgradeButton;
    Engine::Ref<UIPetChangeNamePopUp> changePetNamePopUp;
    Engine::Ref<UIPetLobbyManager> petLobbyManager;
    Engine::Ref<UIPetAbilityManager> abilityManager;
    Engine::Ref<UIPetAffinityManager> affinityManager;
    std::vector<Engine::Ref<BasePetEXPItem>> allEXPItems;

    PetAttributeType CurrentShowTab() const { return _currentShowTab; }
    void SetCurrentShowTab(PetAttributeType tab);
    void OnToggleTab(const UIPetCurrentTab& toggleTab);
    const PetCharacterData& CurrentPetData() const;
    void SetCurrentPetData(PetCharacterData value);
    void UpdateData(const PetCharacterData& petData);
    void UpdateCurrentPetName();
    void UpdateEXPFromUpgradeItems();
    void UpdateCurrentPetModel(const Engine::Ref<PetModelController>& modelController);
    std::int32_t GetTotalIncreaseEXP() const;
    void SetConfirmUpgradeButtonState(bool state, bool forced);
    void SetAllUpgradeItemsState(bool state);
    void ResetAmountAllUpgrade();
    void ConfirmUpgrade();
    void OpenChangeNamePopUp();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowTabCanvases();

    PetAttributeType _currentShowTab = PetAttributeType::Ability;
};

/// A second leveling gauge over two value gauges, which the panels do not use; every step is logged.
class UILevelingGaugeValue : public Engine::Component {
public:
    float transitionSpeed = 50;
    Korvane::UIGageValue assumeGauge;
    Korvane::UIGageValue valueGauge;

    void SetUpGauge(float currentValue, float maxValue);
    void SetUpAssumeGauge(float currentValue, float maxValue);
    void SetUpValueGauge(float currentValue, float maxValue);
    void UpdateAssumeGauge(float currentValue, float maxValue);
    void UpdateValueGauge(float currentValue, float maxValue);

protected:
    void Awake() override;
};

}  // namespace Dravel

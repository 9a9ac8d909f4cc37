#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_drag_handler.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/items/hotkey_guild_skill_views.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/network/game_records.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Engine {
class ImageGraphic;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class GuildData;
class GuildSkill;
class TextWrapper;
class UIBuff;
class UIGuildSkill;
class UIList;

/// A guild skill at the level shown; the skill may be none (an id the game data does not have).
struct UIGuildSkillData {
    Engine::Ref<Korvane::GuildSkill> guildSkill;
    std::int32_t targetLevel = 0;
};

class GuildSkillEvent : public Engine::AuthoredEvent<UIGuildSkillData> {};
class UIGuildSkillEvent : public Engine::AuthoredEvent<Engine::Ref<UIGuildSkill>> {};
class UIGuildSkillSelectionManager
    : public UISelectionManager<UIGuildSkillData, UIGuildSkill, GuildSkillEvent, UIGuildSkillEvent> {};

/// One guild skill at a level: texts, bonuses, buff, the next level, its cool-down from the playing character's
/// records, and the commands to raise and to use it. An entry without a skill shows the unknown texts, hides what
/// needs the skill, and its commands do nothing.
class UIGuildSkill : public UISelectionEntry<UIGuildSkillData>, public IHotkeyGuildSkillView {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    UILocaleKeySetting formatKeyCoolDownDuration{UIFormatKeys::UI_FORMAT_SKILL_COOLDOWN_DURATION};
    UILocaleKeySetting formatKeyCoolDownRemainsDuration{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeySkillType{UIFormatKeys::UI_FORMAT_SKILL_TYPE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiTextLevel;
    Engine::Ref<TextWrapper> uiTextSkillType;
    Engine::Ref<TextWrapper> uiTextCoolDownDuration;
    Engine::Ref<TextWrapper> uiTextCoolDownRemainsDuration;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::ImageGraphic> imageCoolDownGage;
    std::vector<Engine::Ref<Engine::SceneObject>> countDownObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> noCountDownObjects;
    Engine::Ref<TextWrapper> uiTextIncreaseMaxMember;
    Engine::Ref<TextWrapper> uiTextIncreaseExpGainPercentage;
    Engine::Ref<TextWrapper> uiTextIncreaseSoftCurrencyGainPercentage;
    Engine::Ref<TextWrapper> uiTextIncreaseShareExpGainPercentage;
    Engine::Ref<TextWrapper> uiTextIncreaseShareSoftCurrencyGainPercentage;
    Engine::Ref<TextWrapper> uiTextDecreaseExpLostPercentage;
    Engine::Ref<UIBuff> uiSkillBuff;
    bool showBuff = false;
    Engine::AuthoredEvent<> onSetLevelZeroData;
    Engine::AuthoredEvent<> onSetNonLevelZeroData;
    Engine::AuthoredEvent<> onAbleToLevelUp;
    Engine::AuthoredEvent<> onUnableToLevelUp;
    Engine::AuthoredEvent<> onAbleToUse;
    Engine::AuthoredEvent<> onUnableToUse;
    Engine::AuthoredEvent<> onMaxedLevel;
    Engine::AuthoredEvent<> onNotMaxedLevel;
    Engine::Ref<UIGuildSkill> uiNextLevelSkill;

    const Engine::Ref<Korvane::GuildSkill>& GuildSkill() const { return Data().guildSkill; }
    std::int32_t Level() const { return Data().targetLevel; }
    float CoolDownRemainsDuration() const noexcept { return _coolDownRemainsDuration; }

    void UpdateCoolDownRemainsDuration(float diffToChangeRemainsDuration);
    /// Asks the server for the next level; the answer's key goes to the game-message display only.
    void OnClickAdd();
    void OnClickUse();
    void ShowForHotkey(const Engine::Ref<Korvane::GuildSkill>& guildSkill, std::int32_t level,
                       const Engine::Ref<UICharacterHotkey>& slot) override;
    void ShowForAssigner(const Engine::Ref<Korvane::GuildSkill>& guildSkill, std::int32_t level,
                         const Engine::Ref<UICharacterHotkeyAssigner>& assigner) override;

protected:
    void UpdateData() override;
    void UpdateUI() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The assigner's selection of a guild skill: binds it when this entry is the one chosen.
    void OnChosenForHotkey(Engine::Ref<UIGuildSkill> ui);

    float _coolDownRemainsDuration = 0;
    Engine::Ref<UICharacterHotkeyAssigner> _hotkeyAssigner;
};

/// The skills the joined guild has learned, with a detail view of the selected one. It fills when enabled and follows
/// the guild's update notices while enabled.
class UIGuildSkills : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIGuildSkill> uiDialog;
    Engine::Ref<UIGuildSkill> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;

    Engine::Ref<UIList> CacheList();
    Engine::Ref<UIGuildSkillSelectionManager> CacheSelectionManager();
    void UpdateData();
    /// (data id, level) pairs.
    void UpdateData(std::span<const std::pair<std::int32_t, std::int32_t>> skillLevels);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UIGuildSkill> ui);
    virtual void OnDeselect(Engine::Ref<UIGuildSkill> ui);

private:
    void OnGuildUpdated(UpdateGuildMessage::UpdateType updateType, const std::shared_ptr<GuildData>& guild);

    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIGuildSkillSelectionManager> _cacheSelectionManager;
};

/// Drags a guild skill from its entry onto a hotkey slot, or off a slot: released outside any slot, the slot is
/// cleared (unless a drop area is required or clearing is off).
class UIGuildSkillDragHandler : public UIDragHandler, public IGuildSkillDragSource {
public:
    enum class SourceLocation : std::uint8_t { Skills = 0, Hotkey = 1 };

    bool requireDropArea = false;
    bool enableUnassignHotkeyAction = true;

    SourceLocation Location() const { return _location; }
    const Engine::Ref<UIGuildSkill>& UISkill() const { return _uiSkill; }
    const Engine::Ref<UICharacterHotkey>& UIHotkey() const { return _uiHotkey; }
    /// The entry on this handler's object (or above it), looked up once.
    Engine::Ref<UIGuildSkill> CacheUI();

    void SetupForSkills(const Engine::Ref<UIGuildSkill>& uiGuildSkill);
    void SetupForHotkey(const Engine::Ref<UICharacterHotkey>& uiGuildHotkey);
    bool CanDrag() const override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    Engine::Ref<Korvane::GuildSkill> DraggedGuildSkill() const override;
    Engine::Ref<UICharacterHotkey> DraggedFromHotkey() const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    SourceLocation _location = SourceLocation::Skills;
    Engine::Ref<UIGuildSkill> _uiSkill;
    Engine::Ref<UICharacterHotkey> _uiHotkey;
    Engine::Ref<UIGuildSkill> _cacheUI;
};

}  // namespace Korvane

#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/social/ui_social_character.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/character/social_messages.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
class Toggle;
class Transform;
}  // namespace Engine

namespace Korvane {

class DropdownWrapper;
class InputFieldWrapper;
class TextWrapper;
class UIGuildRole;
class UIList;

class GuildRoleEvent : public Engine::AuthoredEvent<GuildRoleData> {};
class UIGuildRoleEvent : public Engine::AuthoredEvent<Engine::Ref<UIGuildRole>> {};
class UIGuildRoleSelectionManager
    : public UISelectionManager<GuildRoleData, UIGuildRole, GuildRoleEvent, UIGuildRoleEvent> {};

/// A guild member in a list: the social entry, plus the member's role name and share-exp percentage.
class UIGuildCharacter : public UISocialCharacter {
public:
    UILocaleKeySetting formatKeyGuildRole{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyShareExpPercentage{UIFormatKeys::UI_FORMAT_SHARE_EXP_PERCENTAGE};
    Engine::Ref<TextWrapper> uiTextGuildRole;
    Engine::Ref<TextWrapper> uiTextShareExpPercentage;

    std::uint8_t GuildRole() const noexcept { return _guildRole; }
    const Korvane::GuildRoleData& GuildRoleData() const noexcept { return _guildRoleData; }
    /// Stores the role, sets the member (the whole social entry refreshes), then writes the role labels.
    void Setup(const SocialCharacterData& data, std::uint8_t guildRole, const Korvane::GuildRoleData& guildRoleData);

protected:
    void CloneTo(const Engine::Ref<UISelectionEntry<SocialCharacterData>>& target) override;
    void OnDestroy() override;

private:
    std::uint8_t _guildRole = 0;
    Korvane::GuildRoleData _guildRoleData;
};

/// One role: its name, its three rights as texts and signs, and its share-exp percentage.
class UIGuildRole : public UISelectionEntry<GuildRoleData> {
public:
    UILocaleKeySetting formatKeyRoleName{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyShareExpPercentage{UIFormatKeys::UI_FORMAT_SHARE_EXP_PERCENTAGE};
    Engine::Ref<TextWrapper> textRoleName;
    Engine::Ref<TextWrapper> textCanInvite;
    Engine::Ref<TextWrapper> textCanKick;
    Engine::Ref<TextWrapper> textCanUseStorage;
    Engine::Ref<TextWrapper> textShareExpPercentage;
    std::vector<Engine::Ref<Engine::SceneObject>> canInviteObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> canNotInviteObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> canKickObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> canNotKickObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> canUseStorageObjects;
    /// A role index a user of the entry may keep; the entry does not read it.
    std::uint8_t guildRole = 0;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

/// A list of roles with a detail view of the selected one.
class UIGuildRoles : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIGuildRole> uiDialog;
    Engine::Ref<UIGuildRole> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;

    Engine::Ref<UIList> CacheList();
    Engine::Ref<UIGuildRoleSelectionManager> CacheSelectionManager();
    void UpdateData(std::span<const GuildRoleData> roles);
    /// The joined guild's roles; without a guild, an empty list.
    void UpdateData();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UIGuildRole> ui);
    virtual void OnDeselect(Engine::Ref<UIGuildRole> ui);
    /// Called for every listed entry after it got its data, before it is shown.
    virtual void OnListed(const Engine::Ref<UIGuildRole>&) {}

private:
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIGuildRoleSelectionManager> _cacheSelectionManager;
};

/// Edits one role's name, rights and share-exp percentage for the guild's leader. Only an empty name and a
/// percentage that is no number from 0 to 255 are refused here; the server judges the rest.
class UIGuildRoleSetting : public UIBase {
public:
    Engine::Ref<InputFieldWrapper> inputFieldRoleName;
    Engine::Ref<Engine::Toggle> toggleCanInvite;
    Engine::Ref<Engine::Toggle> toggleCanKick;
    Engine::Ref<Engine::Toggle> toggleCanUseStorage;
    Engine::Ref<InputFieldWrapper> inputFieldShareExpPercentage;

    void Show(std::uint8_t guildRole, const GuildRoleData& guildRoleData);
    using UIBase::Show;
    void OnClickSetting();

protected:
    void OnDestroy() override;

private:
    std::uint8_t _guildRole = 0;
};

/// Gives one member a role other than the leader's, chosen from a dropdown ("None" first) or a role list.
class UIGuildMemberRoleSetting : public UIGuildCharacter {
public:
    Engine::Ref<DropdownWrapper> dropdownRoles;
    Engine::Ref<UIGuildRoles> guildRoles;
    bool hideOnSettingDone = true;

    void Show(std::span<const Korvane::GuildRoleData> roles, const SocialCharacterData& member, std::uint8_t guildRole);
    using UIBase::Show;
    void OnClickSetting();

protected:
    void OnDestroy() override;

private:
    std::string _memberId;
};

/// A role whose share-exp percentage the player sets with a field and two buttons, never above the settings' maximum.
class UIGuildRoleShareExpSetting : public UIGuildRole {
public:
    Engine::Ref<InputFieldWrapper> inputFieldShareExpPercentage;
    Engine::Ref<Engine::Button> buttonDecrease;
    Engine::Ref<Engine::Button> buttonIncrease;
    std::uint8_t step = 5;

    std::uint8_t ShareExpPercentageSetting() const noexcept { return _shareExpPercentageSetting; }
    void SetShareExpPercentageSetting(std::uint8_t value);
    void OnInputFieldShareExpPercentageChange(std::string text);
    void OnClickIncrease();
    void OnClickDecrease();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateData() override;

private:
    std::uint8_t _shareExpPercentageSetting = 0;
};

/// Every role of the joined guild with its share-exp percentage, saved in one batch of role changes.
class UIGuildRolesShareExpSetting : public UIGuildRoles {
public:
    bool hideOnSettingDone = true;

    void OnClickSetting();

protected:
    void OnEnable() override;

private:
    std::uint8_t _sentCount = 0;
    std::uint8_t _answeredCount = 0;
    /// Counts only the answers of the batch now running.
    std::uint32_t _batch = 0;
};

namespace GuildRoleTexts {
/// An integer from 0 to 255, or nothing.
bool TryParsePercentage(const std::string& text, std::uint8_t& value);
/// The settings' maximum share-exp percentage (20 without settings).
std::uint8_t MaxShareExpPercentage();
}  // namespace GuildRoleTexts

}  // namespace Korvane

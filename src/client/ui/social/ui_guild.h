#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/social/ui_guild_roles.h"
#include "client/ui/social/ui_social_group.h"
#include "engine/scene/component.h"
#include "game/network/game_records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Toggle;
}

namespace Korvane {

class GuildData;
class InputFieldWrapper;
class UIGuildCreate;
class UIGuildIcon;
class UIGuildIconUpdater;
class UIGuildSkill;
class UIGuildSkillSelectionManager;

/// Sends the first guild message from its field; the answer's key goes only to the game-message display.
class UIGuildMessageUpdater : public Engine::Component {
public:
    Engine::Ref<InputFieldWrapper> inputField;

    void UpdateData();

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// The same for the second guild message.
class UIGuildMessage2Updater : public Engine::Component {
public:
    Engine::Ref<InputFieldWrapper> inputField;

    void UpdateData();

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// Sends whether join requests are accepted automatically, from the on-toggle.
class UIGuildAutoAcceptRequestUpdater : public Engine::Component {
public:
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Toggle> toggleOff;

    void UpdateData();

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// The joined guild's name anywhere in the HUD; its label hides without a guild.
class UIGuildName : public UIBase {
public:
    UILocaleKeySetting formatKeyGuildName{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> textGuildName;

protected:
    void Update() override;
    void OnDestroy() override;
};

/// The joined guild: icon, name, leader, level and experience, skill points, messages, score, rank and the
/// auto-accept state; its members with their roles, its roles and every guild skill of the game data; and the
/// leader's commands. Every command is a request: the view follows the server's guild update notices. Typed
/// message text survives updates that do not change that message. A member list longer than the panel can hold
/// (`maxListedMembers`) lists its first members and is logged once.
class UIGuild : public UISocialGroup<UIGuildCharacter> {
public:
    UILocaleKeySetting formatKeyGuildName{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyLeaderName{UIFormatKeys::UI_FORMAT_SOCIAL_LEADER};
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    UILocaleKeySetting formatKeySkillPoint{UIFormatKeys::UI_FORMAT_SKILL_POINTS};
    UILocaleKeySetting formatKeyMessage{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyMessage2{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyScore{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRank{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<UIGuildCreate> uiGuildCreate;
    Engine::Ref<UIGuildRoleSetting> uiGuildRoleSetting;
    Engine::Ref<UIGuildMemberRoleSetting> uiGuildMemberRoleSetting;
    Engine::Ref<UIGuildRole> uiRoleDialog;
    Engine::Ref<UIGuildRole> uiRolePrefab;
    Engine::Ref<Engine::Transform> uiRoleContainer;
    Engine::Ref<UIGuildSkill> uiSkillDialog;
    Engine::Ref<UIGuildSkill> uiSkillPrefab;
    Engine::Ref<Engine::Transform> uiSkillContainer;
    Engine::Ref<UIGuildIcon> uiGuildIcon;
    Engine::Ref<TextWrapper> textGuildName;
    Engine::Ref<TextWrapper> textLeaderName;
    Engine::Ref<TextWrapper> textLevel;
    Engine::Ref<TextWrapper> textSkillPoint;
    Engine::Ref<TextWrapper> textMessage;
    Engine::Ref<TextWrapper> textMessage2;
    Engine::Ref<TextWrapper> textScore;
    Engine::Ref<TextWrapper> textRank;
    UIGageValue uiGageExp;
    std::vector<Engine::Ref<Engine::SceneObject>> autoAcceptRequestsObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notAutoAcceptRequestsObjects;
    Engine::Ref<InputFieldWrapper> inputFieldMessage;
    Engine::Ref<InputFieldWrapper> inputFieldMessage2;
    Engine::Ref<Engine::Toggle> toggleAutoAcceptRequests;
    Engine::Ref<Engine::Toggle> toggleNotAutoAcceptRequests;
    int maxListedMembers = 500;

    /// The game instance's joined guild, or none.
    static const std::shared_ptr<GuildData>& Guild();

    Engine::Ref<UIList> RoleList();
    Engine::Ref<UIGuildRoleSelectionManager> RoleSelectionManager();
    Engine::Ref<UIList> SkillList();
    Engine::Ref<UIGuildSkillSelectionManager> SkillSelectionManager();
    Engine::Ref<UIGuildMessageUpdater> GuildMessageUpdater();
    Engine::Ref<UIGuildMessage2Updater> GuildMessage2Updater();
    Engine::Ref<UIGuildAutoAcceptRequestUpdater> GuildAutoAcceptRequestUpdater();
    Engine::Ref<UIGuildIconUpdater> GuildIconUpdater();

    int GetSocialId() override;
    int GetMaxMemberAmount() override;
    bool IsLeader(const std::string& characterId) override;
    bool CanKick(const std::string& characterId) override;
    bool OwningCharacterIsLeader() override;
    bool OwningCharacterCanKick() override;
    bool IsRoleAvailable(std::uint8_t guildRole);
    void UpdateUIs() override;
    void UpdateGuildUIs(UpdateGuildMessage::UpdateType updateType, const std::shared_ptr<GuildData>& guild);

    void OnClickCreateGuild();
    void OnClickChangeLeader();
    void OnClickSetRole();
    void OnClickSetMemberRole();
    void OnClickSetGuildMessage();
    void OnClickSetGuildMessage2();
    void OnClickSetGuildIcon();
    void OnClickLeaveGuild();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// The member dialog shows the member's role too.
    void OnSelectMember(Engine::Ref<UISocialCharacter> ui) override;
    void OnSelectRole(Engine::Ref<UIGuildRole> ui);
    void OnDeselectRole(Engine::Ref<UIGuildRole> ui);
    void OnRoleDialogHide();
    void OnSelectSkill(Engine::Ref<UIGuildSkill> ui);
    void OnDeselectSkill(Engine::Ref<UIGuildSkill> ui);
    void OnSkillDialogHide();

private:
    template <class Updater>
    Engine::Ref<Updater> UpdaterOf(Engine::Ref<Updater>& cache);
    void UpdateMembers(GuildData& guild);
    void UpdateRoles(const GuildData& guild);
    void UpdateSkills(const GuildData& guild);
    void ShowMessage(const std::string& message, std::optional<std::string>& remembered,
                     const Engine::Ref<TextWrapper>& label, const UILocaleKeySetting& format,
                     const Engine::Ref<InputFieldWrapper>& field);

    std::optional<std::string> _guildMessage;
    std::optional<std::string> _guildMessage2;
    std::optional<bool> _autoAcceptRequests;
    /// The member count last logged as cut, so a long list is logged once.
    std::int32_t _loggedCutMembers = 0;
    Engine::Ref<UIList> _roleList;
    Engine::Ref<UIGuildRoleSelectionManager> _roleSelectionManager;
    Engine::Ref<UIList> _skillList;
    Engine::Ref<UIGuildSkillSelectionManager> _skillSelectionManager;
    Engine::Ref<UIGuildMessageUpdater> _guildMessageUpdater;
    Engine::Ref<UIGuildMessage2Updater> _guildMessage2Updater;
    Engine::Ref<UIGuildAutoAcceptRequestUpdater> _guildAutoAcceptRequestUpdater;
    Engine::Ref<UIGuildIconUpdater> _guildIconUpdater;
};

}  // namespace Korvane

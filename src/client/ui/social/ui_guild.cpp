/*
 * Shows the joined guild with its members, roles and skills, and sends the leader's changes to the
 * server. The data comes from GameInstance::JoinedGuild; UpdateGuildUIs redraws the panel on
 * enabling and on each guild notification. A redraw empties and refills the lists, so the update
 * methods remember the selection, clear it and select the same entry again at the end. Selecting a
 * role or skill opens its detail dialog, and closing that dialog deselects the entry. Small
 * updater components, found or added on first use, send the settings from their input controls.
 */
#include "client/ui/social/ui_guild.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_guild_icon.h"
#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/social/social_dialogs.h"
#include "client/ui/social/social_request.h"
#include "client/ui/social/ui_guild_create.h"
#include "client/ui/social/ui_guild_skill.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/toggle.h"
#include "game/character/player_character_data.h"
#include "game/data/skills/guild_skill.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/guild_request_records.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"

#include <algorithm>

DESCRIBE(Korvane::UIGuildMessageUpdater, Engine::Component, FIELDS(inputField), METHODS(UpdateData));
DESCRIBE(Korvane::UIGuildMessage2Updater, Engine::Component, FIELDS(inputField), METHODS(UpdateData));
DESCRIBE(Korvane::UIGuildAutoAcceptRequestUpdater, Engine::Component, FIELDS(toggle, toggleOff), METHODS(UpdateData));
DESCRIBE(Korvane::UIGuildName, Korvane::UIBase, FIELDS(formatKeyGuildName, textGuildName));
DESCRIBE_UI_SOCIAL_GROUP(Korvane::UIGuild, Korvane::UIGuildCharacter,
                         FIELDS(formatKeyGuildName, formatKeyLeaderName, formatKeyLevel, formatKeySkillPoint,
                                formatKeyMessage, formatKeyMessage2, formatKeyScore, formatKeyRank, uiGuildCreate,
                                uiGuildRoleSetting, uiGuildMemberRoleSetting, uiRoleDialog, uiRolePrefab,
                                uiRoleContainer, uiSkillDialog, uiSkillPrefab, uiSkillContainer, uiGuildIcon,
                                textGuildName, textLeaderName, textLevel, textSkillPoint, textMessage, textMessage2,
                                textScore, textRank, uiGageExp, autoAcceptRequestsObjects, notAutoAcceptRequestsObjects,
                                inputFieldMessage, inputFieldMessage2, toggleAutoAcceptRequests,
                                toggleNotAutoAcceptRequests, maxListedMembers),
                         METHODS(OnClickCreateGuild, OnClickChangeLeader, OnClickSetRole, OnClickSetMemberRole,
                                 OnClickSetGuildMessage, OnClickSetGuildMessage2, OnClickSetGuildIcon,
                                 OnClickLeaveGuild));

namespace Korvane {

namespace ui_guild_cpp {

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

std::string PlayingCharacterId()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    return playing ? playing->Id() : std::string();
}

// Sends the field's text as the first or second guild message. The flag picks the request and the
// response action, which have to belong together; an empty text is sent like any other.
void SendMessage(bool second, const Engine::Ref<InputFieldWrapper>& field)
{
    if (!field)
        return;
    RequestChangeGuildMessageMessage request;
    request.message = field->Text();
    SocialRequest::Send(
        GameInstance::ClientGuildHandlers(),
        second ? &IClientGuildHandlers::RequestChangeGuildMessage2 : &IClientGuildHandlers::RequestChangeGuildMessage,
        request,
        second ? &ClientGuildActions::ResponseChangeGuildMessage2 : &ClientGuildActions::ResponseChangeGuildMessage, {},
        false);
}

// Fills the cache on first use, taking a component already on the owner before adding a new one,
// so settings made on an existing one are kept. Afterwards the cache is set, which is why the
// callers use it without a test.
template <class Component>
void Find(Engine::SceneObject& owner, Engine::Ref<Component>& cache)
{
    if (cache)
        return;
    cache = owner.GetComponent<Component>();
    if (!cache)
        cache = Engine::RefTo(owner.AddComponent<Component>());
}

// Adds a new UIList instead of looking for one, because roles and skills have separate lists on
// the same owner and a search by type could return the wrong one. Callers must keep the result, or
// each call adds another list.
Engine::Ref<UIList> MakeList(Engine::SceneObject& owner, const Engine::Ref<Engine::SceneObject>& prefab,
                             const Engine::Ref<Engine::Transform>& container)
{
    UIList& list = owner.AddComponent<UIList>();
    list.uiPrefab = prefab;
    list.uiContainer = container;
    return Engine::RefTo(list);
}

}  // namespace ui_guild_cpp

void UIGuildMessageUpdater::OnEnable()
{
    // Starts the editor from the current message; without a guild the text stays as it was.
    if (inputField && GameInstance::JoinedGuild())
        inputField->SetText(GameInstance::JoinedGuild()->guildMessage);
}

void UIGuildMessageUpdater::UpdateData()
{
    ui_guild_cpp::SendMessage(false, inputField);
}

void UIGuildMessageUpdater::OnDestroy()
{
    inputField = nullptr;
}

void UIGuildMessage2Updater::OnEnable()
{
    if (inputField && GameInstance::JoinedGuild())
        inputField->SetText(GameInstance::JoinedGuild()->guildMessage2);
}

void UIGuildMessage2Updater::UpdateData()
{
    ui_guild_cpp::SendMessage(true, inputField);
}

void UIGuildMessage2Updater::OnDestroy()
{
    inputField = nullptr;
}

void UIGuildAutoAcceptRequestUpdater::OnEnable()
{
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    if (!guild)
        return;
    if (toggle)
        toggle->SetIsOn(guild->autoAcceptRequests);
    // This toggle shows the setting inverted: with the flag true, toggle is on and toggleOff is
    // off.
    if (toggleOff)
        toggleOff->SetIsOn(!guild->autoAcceptRequests);
}

void UIGuildAutoAcceptRequestUpdater::UpdateData()
{
    if (!toggle)
        return;
    RequestChangeGuildAutoAcceptRequestsMessage request;
    // The value is read from toggle alone; toggleOff has no part in the request.
    request.autoAcceptRequests = toggle->IsOn();
    SocialRequest::Send(GameInstance::ClientGuildHandlers(),
                        &IClientGuildHandlers::RequestChangeGuildAutoAcceptRequests, request,
                        &ClientGuildActions::ResponseChangeGuildAutoAcceptRequests, {}, false);
}

void UIGuildAutoAcceptRequestUpdater::OnDestroy()
{
    toggle = nullptr;
    toggleOff = nullptr;
}

void UIGuildName::Update()
{
    if (!textGuildName)
        return;
    // Read again on each Update, so the label follows joining, leaving and renaming without an
    // event.
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    FormattedLabel::Show(textGuildName, static_cast<bool>(guild), formatKeyGuildName,
                         guild ? guild->guildName : std::string());
}

void UIGuildName::OnDestroy()
{
    UIBase::OnDestroy();
    textGuildName = nullptr;
}

// Returns a reference to the game instance's own pointer, which is null outside a guild and may be
// replaced later; test it before use.
const std::shared_ptr<GuildData>& UIGuild::Guild()
{
    return GameInstance::JoinedGuild();
}

Engine::Ref<UIList> UIGuild::RoleList()
{
    // The prefab and container are read once, when the list is made. A missing prefab gives a list
    // without one, but UpdateRoles returns before it would use that list.
    if (!_roleList)
        _roleList = ui_guild_cpp::MakeList(
            Owner(), uiRolePrefab ? Engine::Ref<Engine::SceneObject>(uiRolePrefab->Owner()) : nullptr, uiRoleContainer);
    return _roleList;
}

Engine::Ref<UIGuildRoleSelectionManager> UIGuild::RoleSelectionManager()
{
    ui_guild_cpp::Find(Owner(), _roleSelectionManager);
    // Set on each call because the manager may be one already on the owner, with another mode. The
    // dialog and the role button work on a single selection.
    _roleSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _roleSelectionManager;
}

Engine::Ref<UIList> UIGuild::SkillList()
{
    if (!_skillList)
        _skillList = ui_guild_cpp::MakeList(
            Owner(), uiSkillPrefab ? Engine::Ref<Engine::SceneObject>(uiSkillPrefab->Owner()) : nullptr,
            uiSkillContainer);
    return _skillList;
}

Engine::Ref<UIGuildSkillSelectionManager> UIGuild::SkillSelectionManager()
{
    ui_guild_cpp::Find(Owner(), _skillSelectionManager);
    _skillSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _skillSelectionManager;
}

Engine::Ref<UIGuildMessageUpdater> UIGuild::GuildMessageUpdater()
{
    ui_guild_cpp::Find(Owner(), _guildMessageUpdater);
    // Assigned on each call, so the updater reads the panel's present field even if it was changed
    // after the updater was made.
    _guildMessageUpdater->inputField = inputFieldMessage;
    return _guildMessageUpdater;
}

Engine::Ref<UIGuildMessage2Updater> UIGuild::GuildMessage2Updater()
{
    ui_guild_cpp::Find(Owner(), _guildMessage2Updater);
    _guildMessage2Updater->inputField = inputFieldMessage2;
    return _guildMessage2Updater;
}

Engine::Ref<UIGuildAutoAcceptRequestUpdater> UIGuild::GuildAutoAcceptRequestUpdater()
{
    ui_guild_cpp::Find(Owner(), _guildAutoAcceptRequestUpdater);
    _guildAutoAcceptRequestUpdater->toggle = toggleAutoAcceptRequests;
    return _guildAutoAcceptRequestUpdater;
}

Engine::Ref<UIGuildIconUpdater> UIGuild::GuildIconUpdater()
{
    ui_guild_cpp::Find(Owner(), _guildIconUpdater);
    _guildIconUpdater->uiGuildIcon = uiGuildIcon;
    return _guildIconUpdater;
}

// Without a playing character the id is 0, which this panel treats as no guild.
int UIGuild::GetSocialId()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    return playing ? playing->GuildId() : 0;
}

int UIGuild::GetMaxMemberAmount()
{
    return Guild() ? Guild()->MaxMember() : 0;
}

// This and the checks below answer false without a guild, so buttons guarded by them do nothing
// then.
bool UIGuild::IsLeader(const std::string& characterId)
{
    return Guild() && Guild()->IsLeader(characterId);
}

bool UIGuild::CanKick(const std::string& characterId)
{
    return Guild() && Guild()->CanKick(characterId);
}

bool UIGuild::OwningCharacterIsLeader()
{
    return IsLeader(ui_guild_cpp::PlayingCharacterId());
}

bool UIGuild::OwningCharacterCanKick()
{
    return CanKick(ui_guild_cpp::PlayingCharacterId());
}

bool UIGuild::IsRoleAvailable(std::uint8_t guildRole)
{
    return Guild() && Guild()->IsRoleAvailable(guildRole);
}

// Shows a message when it differs from the one last shown. UpdateGuildUIs also runs for changes
// elsewhere in the guild, and writing the field each time would wipe out text being typed. If
// "Raid at 8" is remembered and arrives again, nothing is touched; "Raid at 9" replaces label and
// field.
void UIGuild::ShowMessage(const std::string& message, std::optional<std::string>& remembered,
                          const Engine::Ref<TextWrapper>& label, const UILocaleKeySetting& format,
                          const Engine::Ref<InputFieldWrapper>& field)
{
    if (message.empty() || remembered == message)
        return;
    remembered = message;
    FormattedLabel::Set(label, format, message);
    if (field)
        field->SetText(message);
}

void UIGuild::UpdateUIs()
{
    using ui_guild_cpp::SetAll;
    const std::shared_ptr<GuildData>& guild = Guild();
    if (uiGuildIcon)
        uiGuildIcon->SetDataByDataId(guild ? GuildOptions::Read(guild->options).iconDataId : 0);
    const std::string unknown = LanguageManager::GetUnknowTitle();
    FormattedLabel::Set(textGuildName, formatKeyGuildName, guild ? guild->guildName : unknown);
    SocialCharacterData leader;
    // The leader's name has to come from the member list, since leaderId is just an id; if no such
    // member is found, the unknown title is shown.
    const bool hasLeader = guild && guild->TryGetMember(guild->leaderId, leader);
    FormattedLabel::Set(textLeaderName, formatKeyLeaderName, hasLeader ? leader.characterName : unknown);
    if (guild)
        FormattedLabel::Set(textLevel, formatKeyLevel, FormattedLabel::N0(guild->level));
    else if (textLevel)
        textLevel->SetText("0");
    // Both stay 0 when there is no guild or no exp table, which gives the gauge 0 of 0.
    std::int32_t currentExp = 0;
    std::int32_t nextExp = 0;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (guild && instance && instance->SocialSystemSetting() && instance->SocialSystemSetting()->GuildExpTable())
        instance->SocialSystemSetting()->GuildExpTable()->GetProperCurrentByNextLevelExp(guild->level, guild->exp,
                                                                                         currentExp, nextExp);
    uiGageExp.Update(currentExp, nextExp);
    if (guild)
        FormattedLabel::Set(textSkillPoint, formatKeySkillPoint, FormattedLabel::N0(guild->skillPoint));
    else if (textSkillPoint)
        textSkillPoint->SetText("0");
    if (!guild) {
        // Nothing stays remembered without a guild: a guild joined next shows its own messages and flag.
        _guildMessage.reset();
        _guildMessage2.reset();
        _autoAcceptRequests.reset();
        FormattedLabel::Set(textMessage, formatKeyMessage, std::string());
        FormattedLabel::Set(textMessage2, formatKeyMessage2, std::string());
        if (inputFieldMessage)
            inputFieldMessage->SetText({});
        if (inputFieldMessage2)
            inputFieldMessage2->SetText({});
        // Set without notifying, so showing the state does not count as a user's click and trigger
        // the toggle's listeners.
        if (toggleAutoAcceptRequests)
            toggleAutoAcceptRequests->SetIsOnWithoutNotify(false);
        if (toggleNotAutoAcceptRequests)
            toggleNotAutoAcceptRequests->SetIsOnWithoutNotify(true);
    } else {
        ShowMessage(guild->guildMessage, _guildMessage, textMessage, formatKeyMessage, inputFieldMessage);
        ShowMessage(guild->guildMessage2, _guildMessage2, textMessage2, formatKeyMessage2, inputFieldMessage2);
        // After a reset the remembered flag is empty, which differs from true and from false, so
        // the first update sets the toggles even for false. Later updates with the same value
        // leave alone a toggle the user has changed.
        if (_autoAcceptRequests != guild->autoAcceptRequests) {
            _autoAcceptRequests = guild->autoAcceptRequests;
            if (toggleAutoAcceptRequests)
                toggleAutoAcceptRequests->SetIsOnWithoutNotify(guild->autoAcceptRequests);
            if (toggleNotAutoAcceptRequests)
                toggleNotAutoAcceptRequests->SetIsOnWithoutNotify(!guild->autoAcceptRequests);
        }
    }
    if (guild)
        FormattedLabel::Set(textScore, formatKeyScore, FormattedLabel::N0(guild->score));
    else if (textScore)
        textScore->SetText("0");
    // A rank of 0 is shown as N/A, as when there is no guild.
    if (guild && guild->rank != 0)
        FormattedLabel::Set(textRank, formatKeyRank, FormattedLabel::N0(guild->rank));
    else if (textRank)
        textRank->SetText("N/A");
    // No guild counts as not accepting automatically, so one of the two object groups is active
    // and the other is not.
    const bool autoAccept = guild && guild->autoAcceptRequests;
    SetAll(autoAcceptRequestsObjects, autoAccept);
    SetAll(notAutoAcceptRequestsObjects, !autoAccept);
    UISocialGroup<>::UpdateUIs();
}

// Redraws the panel whatever the update type, so the type needs no case here. UpdateUIs reads the
// joined guild itself, while the lists are built from the guild passed in; without one nothing is
// redrawn.
void UIGuild::UpdateGuildUIs(UpdateGuildMessage::UpdateType, const std::shared_ptr<GuildData>& guild)
{
    if (!guild)
        return;
    // Stored first, so that UpdateUIs runs with the new count.
    memberAmount = guild->CountMember();
    UpdateUIs();
    UpdateMembers(*guild);
    UpdateRoles(*guild);
    UpdateSkills(*guild);
}

void UIGuild::UpdateMembers(GuildData& guild)
{
    const Engine::Ref<UISocialCharacterSelectionManager> manager = MemberSelectionManager();
    const Engine::Ref<UISocialCharacter> selected = manager->SelectedUI();
    // The selection is remembered by character id, since sorting, joining and leaving can move a
    // member to another index. It must be read before the manager is cleared.
    const std::string selectedId = selected ? selected->Data().id : std::string();
    manager->DeselectSelectedUI();
    manager->Clear();
    if (!uiMemberPrefab)
        return;
    std::vector<SocialCharacterData> members;
    std::vector<std::uint8_t> roles;
    // The two vectors run in parallel: roles[i] is the role of members[i], so they have to be cut
    // together below.
    guild.GetSortedMembers(members, roles);
    // At least one member can be listed. Without max, a setting of -1 would turn into a huge
    // size_t and lift the limit.
    const std::size_t limit = static_cast<std::size_t>(std::max(maxListedMembers, 1));
    if (members.size() > limit) {
        // Warns when the member count changes, not on each redraw: with a limit of 100, a guild of
        // 120 is logged once, and again when it has 121.
        if (_loggedCutMembers != guild.CountMember()) {
            _loggedCutMembers = guild.CountMember();
            Engine::Log::Warning("guild", "guild {} has {} members; its panel lists the first {}", guild.id,
                                 members.size(), limit);
        }
        members.resize(limit);
        roles.resize(limit);
    }
    const Engine::Ref<UISocialGroup<>> self = Engine::RefTo<UISocialGroup<>>(*this);
    Engine::Ref<UISocialCharacter> reselect;
    MemberList()->Generate(
        members, [&](int i, const SocialCharacterData& member, const Engine::Ref<Engine::SceneObject>& object) {
            const Engine::Ref<UIGuildCharacter> entry = object ? object->GetComponent<UIGuildCharacter>() : nullptr;
            if (!entry)
                return;
            const std::uint8_t role = roles[static_cast<std::size_t>(i)];
            entry->index = i;
            entry->uiSocialGroup = self;
            // Setup gets the role's number and its data, as the member dialog and the role setting
            // later read them from the entry.
            entry->Setup(member, role, guild.GetRole(role));
            entry->Show();
            manager->Add(entry);
            if (!selectedId.empty() && member.id == selectedId)
                reselect = entry;
        });
    if (memberListEmptyObject)
        memberListEmptyObject->SetActive(members.empty());
    // Selected after the list is complete, because selecting runs the listeners that fill the
    // dialog. A member who left or fell behind the limit is not found, and nothing is selected
    // again.
    if (reselect)
        reselect->SelectByManager();
}

void UIGuild::UpdateRoles(const GuildData& guild)
{
    const Engine::Ref<UIGuildRoleSelectionManager> manager = RoleSelectionManager();
    // Roles are remembered by index, because a role's number is its position in guild.roles.
    const int selectedIndex = manager->SelectedIndex();
    manager->DeselectSelectedUI();
    manager->Clear();
    if (!uiRolePrefab)
        return;
    Engine::Ref<UIGuildRole> reselect;
    RoleList()->Generate(
        guild.roles, [&](int i, const GuildRoleData& role, const Engine::Ref<Engine::SceneObject>& object) {
            const Engine::Ref<UIGuildRole> entry = object ? object->GetComponent<UIGuildRole>() : nullptr;
            if (!entry)
                return;
            entry->guildRole = static_cast<std::uint8_t>(i);
            entry->SetData(role);
            entry->Show();
            manager->Add(entry);
            if (i == selectedIndex)
                reselect = entry;
        });
    if (reselect)
        reselect->SelectByManager();
}

void UIGuild::UpdateSkills(const GuildData& guild)
{
    const Engine::Ref<UIGuildSkillSelectionManager> manager = SkillSelectionManager();
    const Engine::Ref<UIGuildSkill> selected = manager->SelectedUI();
    // Skills are remembered by data id; 0 stands for no selection.
    const std::int32_t selectedId = selected && selected->GuildSkill() ? selected->GuildSkill()->DataId() : 0;
    manager->DeselectSelectedUI();
    manager->Clear();
    if (!uiSkillPrefab)
        return;
    // Lists the guild skills of the game, not just those learned; the level of each comes from the
    // guild.
    std::vector<Engine::Ref<GuildSkill>> skills;
    for (const auto& [id, skill] : GameInstance::GuildSkills())
        skills.push_back(skill);
    Engine::Ref<UIGuildSkill> reselect;
    SkillList()->Generate(
        skills, [&](int, const Engine::Ref<GuildSkill>& skill, const Engine::Ref<Engine::SceneObject>& object) {
            const Engine::Ref<UIGuildSkill> entry = object ? object->GetComponent<UIGuildSkill>() : nullptr;
            if (!entry || !skill)
                return;
            entry->SetData(UIGuildSkillData{skill, guild.GetSkillLevel(skill->DataId())});
            entry->Show();
            if (const Engine::Ref<UIGuildSkillDragHandler> drag =
                    entry->Owner().GetComponentInChildren<UIGuildSkillDragHandler>(true))
                drag->SetupForSkills(entry);
            manager->Add(entry);
            if (skill->DataId() == selectedId)
                reselect = entry;
        });
    if (reselect)
        reselect->SelectByManager();
}

void UIGuild::OnClickCreateGuild()
{
    // Opens the form just for a character without a guild, whose id is below 1.
    if (CurrentSocialId() < 1 && uiGuildCreate)
        uiGuildCreate->Show();
}

void UIGuild::OnClickChangeLeader()
{
    const Engine::Ref<UISocialCharacter> selected = MemberSelectionManager()->SelectedUI();
    if (!OwningCharacterIsLeader() || !selected)
        return;
    // The member is copied and the id captured by value, because a redraw may change the selection
    // while the dialog is open; confirming still names the member that was shown.
    const SocialCharacterData member = selected->Data();
    SocialDialogs::Confirm(UITextKeys::UI_GUILD_CHANGE_LEADER, UITextKeys::UI_GUILD_CHANGE_LEADER_DESCRIPTION,
                           member.characterName, [id = member.id] {
                               RequestChangeGuildLeaderMessage request;
                               request.memberId = id;
                               SocialRequest::Send(GameInstance::ClientGuildHandlers(),
                                                   &IClientGuildHandlers::RequestChangeGuildLeader, request,
                                                   &ClientGuildActions::ResponseChangeGuildLeader);
                           });
}

void UIGuild::OnClickSetRole()
{
    const Engine::Ref<UIGuildRoleSelectionManager> manager = RoleSelectionManager();
    if (!OwningCharacterIsLeader() || !Guild() || !manager->SelectedUI() || !uiGuildRoleSetting)
        return;
    const int index = manager->SelectedIndex();
    // A role number is one byte. Without this test, -1 would become 255 and 256 would become 0,
    // and the dialog would open for another role.
    if (index < 0 || index > 255)
        return;
    uiGuildRoleSetting->Show(static_cast<std::uint8_t>(index), Guild()->GetRole(static_cast<std::uint8_t>(index)));
}

void UIGuild::OnClickSetMemberRole()
{
    const Engine::Ref<UISocialCharacter> selected = MemberSelectionManager()->SelectedUI();
    if (!OwningCharacterIsLeader() || !Guild() || !selected || !uiGuildMemberRoleSetting)
        return;
    // The member manager holds the general entry type; the role is read from UIGuildCharacter, so
    // another kind of entry is refused.
    const Engine::Ref<UIGuildCharacter> member = selected.As<UIGuildCharacter>();
    if (!member)
        return;
    const std::vector<GuildRoleData> roles = Guild()->roles;
    uiGuildMemberRoleSetting->Show(roles, member->Data(), member->GuildRole());
}

// Does nothing for a member who is not the leader. The text is taken from inputFieldMessage, which
// the getter hands to the updater.
void UIGuild::OnClickSetGuildMessage()
{
    if (OwningCharacterIsLeader())
        GuildMessageUpdater()->UpdateData();
}

void UIGuild::OnClickSetGuildMessage2()
{
    if (OwningCharacterIsLeader())
        GuildMessage2Updater()->UpdateData();
}

void UIGuild::OnClickSetGuildIcon()
{
    if (OwningCharacterIsLeader())
        GuildIconUpdater()->UpdateData();
}

void UIGuild::OnClickLeaveGuild()
{
    // Leaving has no leader check, unlike the changes above; the request goes out after
    // confirmation.
    SocialDialogs::Confirm(UITextKeys::UI_GUILD_LEAVE, UITextKeys::UI_GUILD_LEAVE_DESCRIPTION, {}, [] {
        SocialRequest::Send(GameInstance::ClientGuildHandlers(), &IClientGuildHandlers::RequestLeaveGuild,
                            EmptyMessage{}, &ClientGuildActions::ResponseLeaveGuild);
    });
}

void UIGuild::OnEnable()
{
    UISocialGroup<>::OnEnable();
    // The selection listeners are connected before the first redraw, so a selection made during it
    // reaches the dialogs.
    const Engine::Ref<UIGuildRoleSelectionManager> roles = RoleSelectionManager();
    UIListDetailDialog::Listen(*this, roles->eventOnSelect, &UIGuild::OnSelectRole, roles->eventOnDeselect,
                               &UIGuild::OnDeselectRole, uiRoleDialog, &UIGuild::OnRoleDialogHide);
    const Engine::Ref<UIGuildSkillSelectionManager> skills = SkillSelectionManager();
    UIListDetailDialog::Listen(*this, skills->eventOnSelect, &UIGuild::OnSelectSkill, skills->eventOnDeselect,
                               &UIGuild::OnDeselectSkill, uiSkillDialog, &UIGuild::OnSkillDialogHide);
    // Draws the present state at once, since a notification may be long in coming. The update type
    // given here has no effect.
    UpdateGuildUIs(UpdateGuildMessage::UpdateType::Create, Guild());
    // Removed first so that repeated enabling leaves one subscription and one redraw per
    // notification.
    ClientGuildActions::onNotifyGuildUpdated().RemoveListener(*this, &UIGuild::UpdateGuildUIs);
    ClientGuildActions::onNotifyGuildUpdated().AddListener(*this, &UIGuild::UpdateGuildUIs);
}

void UIGuild::OnDisable()
{
    UISocialGroup<>::OnDisable();
    if (uiGuildCreate)
        uiGuildCreate->Hide();
    // The hide listeners are removed before the deselection below, so dialogs closed by it do not
    // call back into this panel.
    if (uiRoleDialog)
        uiRoleDialog->onHide.RemoveListener(*this, &UIGuild::OnRoleDialogHide);
    if (uiSkillDialog)
        uiSkillDialog->onHide.RemoveListener(*this, &UIGuild::OnSkillDialogHide);
    RoleSelectionManager()->DeselectSelectedUI();
    SkillSelectionManager()->DeselectSelectedUI();
    ClientGuildActions::onNotifyGuildUpdated().RemoveListener(*this, &UIGuild::UpdateGuildUIs);
}

// Clears the references set on the panel and those the getters cached. A getter called afterwards
// would find or add its component again.
void UIGuild::OnDestroy()
{
    SocialGroupBase::OnDestroy();
    uiGuildCreate = nullptr;
    uiGuildRoleSetting = nullptr;
    uiGuildMemberRoleSetting = nullptr;
    uiRoleDialog = nullptr;
    uiRolePrefab = nullptr;
    uiRoleContainer = nullptr;
    uiSkillDialog = nullptr;
    uiSkillPrefab = nullptr;
    uiSkillContainer = nullptr;
    uiGuildIcon = nullptr;
    for (Engine::Ref<TextWrapper>* label : {&textGuildName, &textLeaderName, &textLevel, &textSkillPoint, &textMessage,
                                            &textMessage2, &textScore, &textRank})
        *label = nullptr;
    uiGageExp = UIGageValue{};
    autoAcceptRequestsObjects.clear();
    notAutoAcceptRequestsObjects.clear();
    inputFieldMessage = nullptr;
    inputFieldMessage2 = nullptr;
    toggleAutoAcceptRequests = nullptr;
    toggleNotAutoAcceptRequests = nullptr;
    _roleList = nullptr;
    _roleSelectionManager = nullptr;
    _skillList = nullptr;
    _skillSelectionManager = nullptr;
    _guildMessageUpdater = nullptr;
    _guildMessage2Updater = nullptr;
    _guildAutoAcceptRequestUpdater = nullptr;
    _guildIconUpdater = nullptr;
}

void UIGuild::OnSelectMember(Engine::Ref<UISocialCharacter> ui)
{
    UISocialGroup<>::OnSelectMember(ui);
    // The base handles the selection first; the dialog is then given the guild role as well, which
    // comes from UIGuildCharacter.
    const Engine::Ref<UIGuildCharacter> member = ui.As<UIGuildCharacter>();
    if (uiMemberDialog && member)
        uiMemberDialog->Setup(member->Data(), member->GuildRole(), member->GuildRoleData());
}

void UIGuild::OnSelectRole(Engine::Ref<UIGuildRole> ui)
{
    if (!uiRoleDialog || !ui)
        return;
    // The dialog gets the manager and the data before Show, so it opens on the entry just
    // selected.
    uiRoleDialog->selectionManager = Engine::Ref<UISelectionManager<>>(*RoleSelectionManager());
    uiRoleDialog->SetData(ui->Data());
    uiRoleDialog->Show();
}

void UIGuild::OnDeselectRole(Engine::Ref<UIGuildRole>)
{
    UIListDetailDialog::HideDeselected(*this, uiRoleDialog, &UIGuild::OnRoleDialogHide);
}

// Closing the dialog also clears the selection, so that list and dialog agree.
void UIGuild::OnRoleDialogHide()
{
    RoleSelectionManager()->DeselectSelectedUI();
}

void UIGuild::OnSelectSkill(Engine::Ref<UIGuildSkill> ui)
{
    if (!uiSkillDialog || !ui)
        return;
    // The typed manager is passed as its common base, the form in which the dialog keeps it.
    uiSkillDialog->selectionManager = Engine::Ref<UISelectionManager<>>(*SkillSelectionManager());
    uiSkillDialog->SetData(ui->Data());
    uiSkillDialog->Show();
}

void UIGuild::OnDeselectSkill(Engine::Ref<UIGuildSkill>)
{
    UIListDetailDialog::HideDeselected(*this, uiSkillDialog, &UIGuild::OnSkillDialogHide);
}

void UIGuild::OnSkillDialogHide()
{
    SkillSelectionManager()->DeselectSelectedUI();
}

}  // namespace Korvane

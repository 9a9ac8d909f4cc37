/*
 * Shows a guild's roles and sends edits of them, and of the role a member holds, to the guild
 * handlers. A role list fills its entries from the joined guild or a given span, registers them
 * with a selection manager and passes the selected entry's data to a detail dialog. The editing
 * windows check their input, build a request and close after a successful answer. A role is
 * identified by its index in the guild's role list, so entry order, manager order and dropdown
 * order have to stay aligned.
 */
#include "client/ui/social/ui_guild_roles.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/framework/dropdown_wrapper.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/social/social_dialogs.h"
#include "client/ui/social/social_request.h"
#include "client/ui/social/ui_party.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/guild_request_records.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"

#include <algorithm>
#include <charconv>
#include <memory>

DESCRIBE(Korvane::GuildRoleEvent, Engine::AuthoredEvent<Korvane::GuildRoleData>);
DESCRIBE(Korvane::UIGuildRoleEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UIGuildRole>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIGuildRoleSelectionManager);
DESCRIBE(Korvane::UIGuildCharacter, Korvane::UISocialCharacter,
         FIELDS(formatKeyGuildRole, formatKeyShareExpPercentage, uiTextGuildRole, uiTextShareExpPercentage));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIGuildRole,
                            FIELDS(formatKeyRoleName, formatKeyShareExpPercentage, textRoleName, textCanInvite,
                                   textCanKick, textCanUseStorage, textShareExpPercentage, canInviteObjects,
                                   canNotInviteObjects, canKickObjects, canNotKickObjects, canUseStorageObjects));
DESCRIBE(Korvane::UIGuildRoles, Korvane::UIBase, FIELDS(listEmptyObject, uiDialog, uiPrefab, uiContainer));
DESCRIBE(Korvane::UIGuildRoleSetting, Korvane::UIBase,
         FIELDS(inputFieldRoleName, toggleCanInvite, toggleCanKick, toggleCanUseStorage, inputFieldShareExpPercentage),
         METHODS(OnClickSetting));
DESCRIBE(Korvane::UIGuildMemberRoleSetting, Korvane::UIGuildCharacter,
         FIELDS(dropdownRoles, guildRoles, hideOnSettingDone), METHODS(OnClickSetting));
DESCRIBE(Korvane::UIGuildRoleShareExpSetting, Korvane::UIGuildRole,
         FIELDS(inputFieldShareExpPercentage, buttonDecrease, buttonIncrease, step),
         METHODS(OnClickIncrease, OnClickDecrease));
DESCRIBE(Korvane::UIGuildRolesShareExpSetting, Korvane::UIGuildRoles, FIELDS(hideOnSettingDone),
         METHODS(OnClickSetting));

namespace Korvane {

namespace ui_guild_roles_cpp {

// Null references in the list are skipped, so an unset sign does not stop the others from
// switching.
void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

// The text is looked up on each call and not kept, so a label holds its old text until its entry
// is refreshed.
void SetText(const Engine::Ref<TextWrapper>& label, UITextKeys key)
{
    if (label)
        label->SetText(LanguageManager::GetText(KeyName(key)));
}

// Shared by the single-role editor and the batch save. The message carries a whole role and not
// just the changed field, so a caller has to fill in the name and all three rights even when it
// edits the percentage alone.
void SendRole(std::uint8_t guildRole, const GuildRoleData& role, std::function<void(bool)> onAnswer)
{
    RequestChangeGuildRoleMessage request;
    request.guildRole = guildRole;
    request.guildRoleData = role;
    SocialRequest::Send(GameInstance::ClientGuildHandlers(), &IClientGuildHandlers::RequestChangeGuildRole, request,
                        &ClientGuildActions::ResponseChangeGuildRole, std::move(onAnswer));
}

}  // namespace ui_guild_roles_cpp

// Writes value only on success; on failure the caller's variable keeps what it held. The text is
// not trimmed, and from_chars accepts neither leading spaces nor a plus sign.
bool GuildRoleTexts::TryParsePercentage(const std::string& text, std::uint8_t& value)
{
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, parsed);
    // The comparison of at with end demands that the whole text was consumed. "20" gives 20, "20%"
    // stops at the percent sign and is refused, "300" and "-5" parse but fail the range test, and
    // a number too large for int sets error.
    if (text.empty() || error != std::errc() || at != end || parsed < 0 || parsed > 255)
        return false;
    value = static_cast<std::uint8_t>(parsed);
    return true;
}

// Either the instance or its settings can be absent, so both are tested before use. The value is
// read afresh on each call, so a limit that changes takes effect at the next edit or refresh.
std::uint8_t GuildRoleTexts::MaxShareExpPercentage()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->SocialSystemSetting() ? instance->SocialSystemSetting()->MaxShareExpPercentage()
                                                       : std::uint8_t{20};
}

void UIGuildCharacter::Setup(const SocialCharacterData& data, std::uint8_t guildRole,
                             const Korvane::GuildRoleData& guildRoleData)
{
    // CloneTo reads these two fields, so they are in place before SetData refreshes the entry; a
    // clone made during that refresh gets the new role and not the previous one.
    _guildRole = guildRole;
    _guildRoleData = guildRoleData;
    SetData(data);
    FormattedLabel::Set(uiTextGuildRole, formatKeyGuildRole, guildRoleData.roleName);
    FormattedLabel::Set(uiTextShareExpPercentage, formatKeyShareExpPercentage,
                        FormattedLabel::N0(static_cast<std::int32_t>(guildRoleData.shareExpPercentage)));
}

// The base call handles the social part. The role lies outside the social data, so a target that
// is itself a guild entry receives it through Setup, and other targets keep the base result.
void UIGuildCharacter::CloneTo(const Engine::Ref<UISelectionEntry<SocialCharacterData>>& target)
{
    UISocialCharacter::CloneTo(target);
    // A target that is in the middle of its own refresh is left alone, because Setup calls SetData
    // and would start another refresh inside the running one.
    if (const Engine::Ref<UIGuildCharacter> guildTarget = target.As<UIGuildCharacter>(); guildTarget)
        if (!guildTarget->IsRefreshing())
            guildTarget->Setup(Data(), _guildRole, _guildRoleData);
}

void UIGuildCharacter::OnDestroy()
{
    UISocialCharacter::OnDestroy();
    uiTextGuildRole = nullptr;
    uiTextShareExpPercentage = nullptr;
}

// Every text and sign is derived from Data() again, so nothing of an earlier role remains when an
// entry is given a new one.
void UIGuildRole::UpdateData()
{
    using namespace ui_guild_roles_cpp;
    const GuildRoleData& role = Data();
    FormattedLabel::Set(textRoleName, formatKeyRoleName, role.roleName);
    SetText(textCanInvite,
            role.canInvite ? UITextKeys::UI_GUILD_ROLE_CAN_INVITE : UITextKeys::UI_GUILD_ROLE_CANNOT_INVITE);
    SetText(textCanKick, role.canKick ? UITextKeys::UI_GUILD_ROLE_CAN_KICK : UITextKeys::UI_GUILD_ROLE_CANNOT_KICK);
    SetText(textCanUseStorage, role.canUseStorage ? UITextKeys::UI_GUILD_ROLE_CAN_USE_STORAGE
                                                  : UITextKeys::UI_GUILD_ROLE_CANNOT_USE_STORAGE);
    FormattedLabel::Set(textShareExpPercentage, formatKeyShareExpPercentage,
                        FormattedLabel::N0(static_cast<std::int32_t>(role.shareExpPercentage)));
    // The two sign lists of a right are switched in opposite directions: with canInvite true the
    // first is on and the second off. The storage right has a single list, so its refusal is told
    // by the text alone.
    SetAll(canInviteObjects, role.canInvite);
    SetAll(canNotInviteObjects, !role.canInvite);
    SetAll(canKickObjects, role.canKick);
    SetAll(canNotKickObjects, !role.canKick);
    SetAll(canUseStorageObjects, role.canUseStorage);
}

void UIGuildRole::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    textRoleName = nullptr;
    textCanInvite = nullptr;
    textCanKick = nullptr;
    textCanUseStorage = nullptr;
    textShareExpPercentage = nullptr;
    for (auto* signs :
         {&canInviteObjects, &canNotInviteObjects, &canKickObjects, &canNotKickObjects, &canUseStorageObjects})
        signs->clear();
}

// Creates the list component on first use and returns that same one later. The prefab and
// container are handed over at creation, so assigning either field afterwards does not reach a
// list that already exists.
Engine::Ref<UIList> UIGuildRoles::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::RefTo(list);
    }
    return _cacheList;
}

// Takes a manager already on the object and adds one when there is none, which is why callers use
// the result without a null test.
Engine::Ref<UIGuildRoleSelectionManager> UIGuildRoles::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIGuildRoleSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(Owner().AddComponent<UIGuildRoleSelectionManager>());
    }
    return _cacheSelectionManager;
}

// Rebuilds the list from the given roles. The manager is emptied first because the entries are
// added again below; left in place, the old ones would shift its indexes away from the role order.
void UIGuildRoles::UpdateData(std::span<const GuildRoleData> roles)
{
    const Engine::Ref<UIGuildRoleSelectionManager> manager = CacheSelectionManager();
    // Comes before Clear, while the manager still holds the selected entry and can deselect it.
    manager->DeselectSelectedUI();
    manager->Clear();
    if (roles.empty()) {
        if (uiDialog)
            uiDialog->Hide();
        CacheList()->HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        return;
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
    CacheList()->Generate(roles, [&](int i, const GuildRoleData& role, const Engine::Ref<Engine::SceneObject>& object) {
        // An object without a role component is passed over: it gets no data and does not enter
        // the manager.
        const Engine::Ref<UIGuildRole> entry = object ? object->GetComponent<UIGuildRole>() : nullptr;
        if (!entry)
            return;
        // The position within the given span, which is not necessarily the guild's index. The
        // member setting passes the roles without the first one, so there entry 0 stands for guild
        // role 1.
        entry->guildRole = static_cast<std::uint8_t>(i);
        entry->SetData(role);
        OnListed(entry);
        entry->Show();
        manager->Add(entry);
    });
}

void UIGuildRoles::UpdateData()
{
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    if (!guild) {
        UpdateData(std::span<const GuildRoleData>());
        return;
    }
    // Works on a copy, so the span stays valid during the rebuild even if the guild's own vector
    // changes or the joined guild is replaced meanwhile.
    const std::vector<GuildRoleData> roles = guild->roles;
    UpdateData(roles);
}

void UIGuildRoles::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UIGuildRoleSelectionManager> manager = CacheSelectionManager();
    // Set again on each enable, so an owner that wants another mode has to choose it after this
    // has run.
    manager->selectionMode = UISelectionMode::SelectSingle;
    UIListDetailDialog::Listen(*this, manager->eventOnSelected, &UIGuildRoles::OnSelect, manager->eventOnDeselected,
                               &UIGuildRoles::OnDeselect, uiDialog, &UIGuildRoles::OnDialogHide);
}

// Undoes the dialog link and clears the selection, so the list does not come back later with an
// entry still selected from before.
void UIGuildRoles::OnDisable()
{
    UIBase::OnDisable();
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIGuildRoles::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
}

void UIGuildRoles::OnDestroy()
{
    UIBase::OnDestroy();
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

// Keeps list and dialog in step: once the detail view is closed, its entry does not stay selected.
void UIGuildRoles::OnDialogHide()
{
    CacheSelectionManager()->DeselectSelectedUI();
}

// The dialog receives the manager and the entry's data before it is shown, so it opens on the
// newly selected role and not on the last one.
void UIGuildRoles::OnSelect(Engine::Ref<UIGuildRole> ui)
{
    if (!uiDialog || !ui)
        return;
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(*CacheSelectionManager());
    uiDialog->SetData(ui->Data());
    uiDialog->Show();
}

// OnDialogHide is passed along because hiding the dialog is what that listener reacts to, and here
// the deselection has already taken place.
void UIGuildRoles::OnDeselect(Engine::Ref<UIGuildRole>)
{
    UIListDetailDialog::HideDeselected(*this, uiDialog, &UIGuildRoles::OnDialogHide);
}

// Fills the form from the role and remembers its index, which OnClickSetting later sends with the
// edited values. Inputs that are not assigned are skipped here.
void UIGuildRoleSetting::Show(std::uint8_t guildRole, const GuildRoleData& guildRoleData)
{
    UIBase::Show();
    _guildRole = guildRole;
    if (inputFieldRoleName) {
        inputFieldRoleName->SetContentType(Engine::InputContentType::Standard);
        inputFieldRoleName->SetText(guildRoleData.roleName);
    }
    SocialToggles::Set(toggleCanInvite, guildRoleData.canInvite);
    SocialToggles::Set(toggleCanKick, guildRoleData.canKick);
    SocialToggles::Set(toggleCanUseStorage, guildRoleData.canUseStorage);
    if (inputFieldShareExpPercentage) {
        inputFieldShareExpPercentage->SetContentType(Engine::InputContentType::IntegerNumber);
        inputFieldShareExpPercentage->SetText(
            FormattedLabel::N0(static_cast<std::int32_t>(guildRoleData.shareExpPercentage)));
    }
}

// Checks the name first and the percentage second. The first failure shows its error and returns
// before anything is sent, leaving the form open with its input.
void UIGuildRoleSetting::OnClickSetting()
{
    if (!inputFieldRoleName || inputFieldRoleName->Text().empty()) {
        SocialDialogs::Error(UITextKeys::UI_ERROR_GUILD_ROLE_NAME_TOO_SHORT);
        return;
    }
    std::uint8_t percentage = 0;
    // A missing field is treated like unreadable text. The integer content type set in Show guides
    // typing, but an empty field is still possible, so the text is parsed here.
    if (!inputFieldShareExpPercentage ||
        !GuildRoleTexts::TryParsePercentage(inputFieldShareExpPercentage->Text(), percentage)) {
        SocialDialogs::Error(UITextKeys::UI_ERROR_GUILD_ROLE_SHARE_EXP_NOT_NUMBER);
        return;
    }
    GuildRoleData role;
    role.roleName = inputFieldRoleName->Text();
    role.canInvite = SocialToggles::IsOn(toggleCanInvite);
    role.canKick = SocialToggles::IsOn(toggleCanKick);
    role.canUseStorage = SocialToggles::IsOn(toggleCanUseStorage);
    // A value above the maximum is lowered and not refused: with a maximum of 20, an entered 35 is
    // sent as 20, while 300 has already failed the parse.
    role.shareExpPercentage = std::min(percentage, GuildRoleTexts::MaxShareExpPercentage());
    // Captured for the answer, which can arrive after the click handler has returned, so the
    // reference is tested again before Hide. After a failed answer the window stays open.
    const Engine::Ref<UIGuildRoleSetting> self = Engine::RefTo(*this);
    ui_guild_roles_cpp::SendRole(_guildRole, role, [self](bool succeeded) {
        if (succeeded && self)
            self->Hide();
    });
}

void UIGuildRoleSetting::OnDestroy()
{
    UIBase::OnDestroy();
    inputFieldRoleName = nullptr;
    toggleCanInvite = nullptr;
    toggleCanKick = nullptr;
    toggleCanUseStorage = nullptr;
    inputFieldShareExpPercentage = nullptr;
}

// Opens the window for one member and preselects the current role in both pickers, either of which
// may be unassigned. Roles are counted by guild index, with 0 as the one that cannot be given.
void UIGuildMemberRoleSetting::Show(std::span<const Korvane::GuildRoleData> roles, const SocialCharacterData& member,
                                    std::uint8_t guildRole)
{
    UIBase::Show();
    std::uint8_t role = guildRole;
    // An index past the end falls back to the last role: with 3 roles, 7 becomes 2. Without roles
    // it becomes 0 and Setup gets a default role, which avoids indexing an empty span.
    if (role >= roles.size())
        role = roles.empty() ? 0 : static_cast<std::uint8_t>(roles.size() - 1);
    Setup(member, role, roles.empty() ? Korvane::GuildRoleData{} : roles[role]);
    _memberId = member.id;
    // Leaves out role 0. An empty span is passed on as it is, because subspan(1) requires at least
    // one element.
    const std::span<const Korvane::GuildRoleData> choosable = roles.empty() ? roles : roles.subspan(1);
    if (dropdownRoles) {
        std::vector<DropdownWrapper::OptionData> options;
        // This option fills position 0, so a dropdown position equals the guild role index. For
        // roles A, B and C the options are None, B and C, and value 2 means C.
        options.emplace_back(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_NONE)));
        for (const Korvane::GuildRoleData& choice : choosable)
            options.emplace_back(choice.roleName);
        dropdownRoles->SetOptions(options);
        dropdownRoles->SetValue(role);
    }
    if (guildRoles) {
        // Done after UIBase::Show because UIGuildRoles::OnEnable sets SelectSingle and would undo
        // a mode chosen before the list was enabled.
        guildRoles->CacheSelectionManager()->selectionMode = UISelectionMode::Toggle;
        guildRoles->UpdateData(choosable);
        // The list has no entry for None, so its positions are one lower than the role index: role
        // 2 is entry 1. Role 0 has no entry and selects nothing.
        if (role != 0)
            guildRoles->CacheSelectionManager()->Select(role - 1);
    }
}

// A selected list entry wins over the dropdown. Without a list, or with nothing selected in it,
// the dropdown's value counts, and without either picker the choice is 0.
void UIGuildMemberRoleSetting::OnClickSetting()
{
    int chosen = dropdownRoles ? dropdownRoles->Value() : 0;
    if (guildRoles) {
        const int index = guildRoles->CacheSelectionManager()->SelectedIndex();
        if (index >= 0)
            chosen = index + 1;
    }
    // Refuses 0, which is both None and the absence of a choice. The upper bound keeps the cast to
    // one byte below from changing the number.
    if (chosen <= 0 || chosen > 255) {
        SocialDialogs::Error(UITextKeys::UI_ERROR_INVALID_GUILD_ROLE);
        return;
    }
    RequestChangeMemberGuildRoleMessage request;
    request.memberId = _memberId;
    request.guildRole = static_cast<std::uint8_t>(chosen);
    const Engine::Ref<UIGuildMemberRoleSetting> self = Engine::RefTo(*this);
    SocialRequest::Send(GameInstance::ClientGuildHandlers(), &IClientGuildHandlers::RequestChangeMemberGuildRole,
                        request, &ClientGuildActions::ResponseChangeMemberGuildRole, [self](bool succeeded) {
                            if (succeeded && self && self->hideOnSettingDone)
                                self->Hide();
                        });
}

void UIGuildMemberRoleSetting::OnDestroy()
{
    UIGuildCharacter::OnDestroy();
    dropdownRoles = nullptr;
    guildRoles = nullptr;
}

// The field and both buttons end here, so the limit is applied in one place whatever the source of
// the value.
void UIGuildRoleShareExpSetting::SetShareExpPercentageSetting(std::uint8_t value)
{
    _shareExpPercentageSetting = std::min(value, GuildRoleTexts::MaxShareExpPercentage());
    // Written without notification because the field's change event leads back to this method.
    // With a maximum of 20, typing 45 puts 20 into the field.
    if (inputFieldShareExpPercentage)
        inputFieldShareExpPercentage->SetTextWithoutNotify(
            std::to_string(static_cast<int>(_shareExpPercentageSetting)));
    // The entry's own role has to follow the edit so that its label agrees with the field. SetData
    // takes a whole role, hence the copy with one value changed.
    GuildRoleData role = Data();
    role.shareExpPercentage = _shareExpPercentageSetting;
    SetData(role);
}

// Text that does not parse, an emptied field included, counts as 0, and the setter then writes
// that 0 back into the field.
void UIGuildRoleShareExpSetting::OnInputFieldShareExpPercentageChange(std::string text)
{
    std::uint8_t value = 0;
    if (!GuildRoleTexts::TryParsePercentage(text, value))
        value = 0;
    SetShareExpPercentageSetting(value);
}

void UIGuildRoleShareExpSetting::OnClickIncrease()
{
    // The sum is formed as int and limited before the cast, so it cannot wrap around a byte: with
    // a step of 5 and a maximum of 20, 18 goes to 23 and is cut to 20.
    const int raised = std::min<int>(_shareExpPercentageSetting + step, GuildRoleTexts::MaxShareExpPercentage());
    SetShareExpPercentageSetting(static_cast<std::uint8_t>(raised));
}

void UIGuildRoleShareExpSetting::OnClickDecrease()
{
    // The difference can go below zero as an int and is raised to 0 before the cast: 3 minus a
    // step of 5 gives -2, then 0.
    const int lowered = std::max<int>(_shareExpPercentageSetting - step, 0);
    SetShareExpPercentageSetting(static_cast<std::uint8_t>(lowered));
}

void UIGuildRoleShareExpSetting::UpdateData()
{
    // Stores and shows the value only: the setter sets the data, which would run this refresh again. A role above
    // the maximum is still lowered to it, so that what is shown is what a save sends.
    UIGuildRole::UpdateData();
    _shareExpPercentageSetting = std::min(Data().shareExpPercentage, GuildRoleTexts::MaxShareExpPercentage());
    if (inputFieldShareExpPercentage)
        inputFieldShareExpPercentage->SetTextWithoutNotify(
            std::to_string(static_cast<int>(_shareExpPercentageSetting)));
}

// Listeners are removed before they are added, so repeated enabling leaves one subscription. With
// two, a click would move the value by two steps, 10 instead of 5.
void UIGuildRoleShareExpSetting::OnEnable()
{
    UIGuildRole::OnEnable();
    if (inputFieldShareExpPercentage) {
        inputFieldShareExpPercentage->SetContentType(Engine::InputContentType::IntegerNumber);
        if (Engine::AuthoredEvent<std::string>* changed = inputFieldShareExpPercentage->OnValueChanged()) {
            changed->RemoveListener(*this, &UIGuildRoleShareExpSetting::OnInputFieldShareExpPercentageChange);
            changed->AddListener(*this, &UIGuildRoleShareExpSetting::OnInputFieldShareExpPercentageChange);
        }
    }
    if (buttonDecrease) {
        buttonDecrease->onClick.RemoveListener(*this, &UIGuildRoleShareExpSetting::OnClickDecrease);
        buttonDecrease->onClick.AddListener(*this, &UIGuildRoleShareExpSetting::OnClickDecrease);
    }
    if (buttonIncrease) {
        buttonIncrease->onClick.RemoveListener(*this, &UIGuildRoleShareExpSetting::OnClickIncrease);
        buttonIncrease->onClick.AddListener(*this, &UIGuildRoleShareExpSetting::OnClickIncrease);
    }
}

// Mirrors OnEnable, including the null test on the field's change event, so a disabled entry no
// longer reacts to its field or buttons.
void UIGuildRoleShareExpSetting::OnDisable()
{
    UIGuildRole::OnDisable();
    if (inputFieldShareExpPercentage)
        if (Engine::AuthoredEvent<std::string>* changed = inputFieldShareExpPercentage->OnValueChanged())
            changed->RemoveListener(*this, &UIGuildRoleShareExpSetting::OnInputFieldShareExpPercentageChange);
    if (buttonDecrease)
        buttonDecrease->onClick.RemoveListener(*this, &UIGuildRoleShareExpSetting::OnClickDecrease);
    if (buttonIncrease)
        buttonIncrease->onClick.RemoveListener(*this, &UIGuildRoleShareExpSetting::OnClickIncrease);
}

// Resets the counts so that a save can start, and raises the batch number so that answers still
// under way from an earlier opening are not counted. The reload then replaces edits that were not
// saved.
void UIGuildRolesShareExpSetting::OnEnable()
{
    UIGuildRoles::OnEnable();
    _sentCount = 0;
    _answeredCount = 0;
    ++_batch;
    UpdateData();
}

// Sends a request for every active entry, whether or not its percentage was edited.
void UIGuildRolesShareExpSetting::OnClickSetting()
{
    // While fewer answers are counted than requests were sent, a further click does nothing, so
    // two batches do not overlap.
    if (_answeredCount != _sentCount)
        return;
    _sentCount = 0;
    _answeredCount = 0;
    const std::uint32_t batch = ++_batch;
    const Engine::Ref<UIGuildRolesShareExpSetting> self = Engine::RefTo(*this);
    const Engine::Ref<UIGuildRoleSelectionManager> manager = CacheSelectionManager();
    // The manager holds the entries in role order, so the loop index is sent as the guild role
    // index. An entry skipped below still uses up its index, and the roles after it keep theirs.
    for (int i = 0; i < manager->Count(); ++i) {
        const Engine::Ref<UIGuildRole> entry = manager->Get(i);
        const auto shareEntry = entry.As<UIGuildRoleShareExpSetting>();
        if (!shareEntry || !shareEntry->Owner().ActiveInHierarchy())
            continue;
        GuildRoleData role = shareEntry->Data();
        // The name and rights come from the entry's data, the percentage from the limited setting.
        role.shareExpPercentage = shareEntry->ShareExpPercentageSetting();
        ++_sentCount;
        ui_guild_roles_cpp::SendRole(static_cast<std::uint8_t>(i), role, [self, batch](bool succeeded) {
            if (!succeeded || !self || self->_batch != batch)
                return;
            // Reached only by an answer to the current batch. With 3 requests sent, the third
            // success makes the counts equal and closes the window if hideOnSettingDone is set.
            ++self->_answeredCount;
            if (self->_answeredCount == self->_sentCount && self->hideOnSettingDone)
                self->Hide();
        });
    }
}

}  // namespace Korvane

/*
 * Fills the friend, friend-request and search panels from the server, and keeps the request badge
 * and the online-only objects up to date. Enabling a panel subscribes its refresh method, empties
 * its text field and sends a request; the answer builds the entries, and a success on an entry
 * sends the same request again. The two friend lists narrow the answer here, whereas the two
 * searches send their text to the server. Callbacks hold a reference to their panel and test it
 * before use, because the answer arrives later.
 */
#include "client/ui/social/ui_friends.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/social/ui_guild_list.h"
#include "engine/base/text.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/character/unlockable_content.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/friend_request_records.h"
#include "game/rules/social_character_data.h"
#include "services/mmo/map/map_network_manager.h"

#include <algorithm>
#include <cctype>

DESCRIBE(Korvane::UIFriend, Korvane::UIOpenSocialList, FIELDS(inputCharacterName, buttonRefresh), METHODS(Refresh));
DESCRIBE(Korvane::UIFriendRequest, Korvane::UIOpenSocialList, FIELDS(inputCharacterName, buttonRefresh),
         METHODS(Refresh));
DESCRIBE(Korvane::UIFriendRequestNotification, Korvane::UIBase, FIELDS(notificationObjects, notificationCountTexts),
         METHODS(Refresh));
DESCRIBE(Korvane::UIFindCharacters, Korvane::UIOpenSocialList, FIELDS(inputCharacterName, buttonFind),
         METHODS(OnClickFindCharacters));
DESCRIBE(Korvane::UIShowWhenOnline, Engine::Component, FIELDS(objects), METHODS(Refresh));
DESCRIBE(Korvane::UIFindUserHandles, Korvane::UIOpenSocialList, FIELDS(inputHandleName, buttonFind),
         METHODS(OnClickFindUserHandles));

namespace Korvane {

namespace ui_friends_cpp {

// Counts an empty text as blank too, since all_of is true for an empty range. Both the filter
// field and the compared values go through this test.
bool IsBlank(const std::string& text)
{
    // The character is taken as unsigned char because isspace is undefined for negative values,
    // which the bytes of a non-ASCII name can have where char is signed.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

/// The filter test of both friend lists: the name or the id contains the text in any letter case.
bool Matches(const SocialCharacterData& data, const std::string& text)
{
    const std::string wanted = Engine::Strings::ToLower(text);
    const auto contains = [&](const std::string& value) {
        // A blank name or id matches nothing, not even an empty filter, which find would otherwise
        // locate at position 0. With the filter "AN", the name "Dante" becomes "dante" and matches
        // at position 1.
        return !IsBlank(value) && Engine::Strings::ToLower(value).find(wanted) != std::string::npos;
    };
    return contains(data.characterName) || contains(data.id);
}

/// Characters first, then the handles converted, each in the order received; narrowed by the filter field.
template <class Panel>
std::vector<SocialCharacterData> Build(const Panel& panel, const std::vector<SocialCharacterData>& characters,
                                       const std::vector<UserHandleData>& handles)
{
    std::vector<SocialCharacterData> all = characters;
    for (const UserHandleData& handle : handles)
        all.push_back(SocialCharacterData::Create(handle));
    // Without filter text the list is returned whole, before Fillter runs, so entries whose name
    // and id are both blank stay in it; a filter text drops them.
    if (!panel.inputCharacterName || IsBlank(panel.inputCharacterName->Text()))
        return all;
    std::vector<SocialCharacterData> kept;
    // The loop takes non-const references so that kept entries can be moved out; nothing reads the
    // source list afterwards.
    for (SocialCharacterData& data : all)
        if (panel.Fillter(data))
            kept.push_back(std::move(data));
    return kept;
}

/// Subscribes `refresh` once to each event, removing an earlier identical subscription first.
template <class Owner>
void ListenOnce(Owner& owner, std::initializer_list<Engine::AuthoredEvent<>*> events, void (Owner::*refresh)())
{
    for (Engine::AuthoredEvent<>* event : events) {
        // Panels call this on each enabling and again for the entries of each answer, so adding
        // without removing could let one event send several requests.
        event->RemoveListener(owner, refresh);
        event->AddListener(owner, refresh);
    }
}

template <class Owner>
void ListenToButton(Owner& owner, const Engine::Ref<Engine::Button>& button, void (Owner::*refresh)())
{
    if (button)
        ListenOnce(owner, {&button->onClick}, refresh);
}

void ClearField(const Engine::Ref<InputFieldWrapper>& field)
{
    if (field)
        field->SetText({});
}

}  // namespace ui_friends_cpp

void UIFriend::OnEnable()
{
    UISocialGroup<>::OnEnable();
    ui_friends_cpp::ListenOnce(*this, {&onFriendRemoved}, &UIFriend::Refresh);
    ui_friends_cpp::ListenToButton(*this, buttonRefresh, &UIFriend::Refresh);
    // Cleared before the request goes out, so a filter left from the last opening does not narrow
    // the new list.
    ui_friends_cpp::ClearField(inputCharacterName);
    Refresh();
}

void UIFriend::Refresh()
{
    const Engine::Ref<IClientFriendHandlers>& sender = GameInstance::ClientFriendHandlers();
    if (!sender)
        return;
    RequestGetFriendsMessage request;
    request.skip = 0;
    request.limit = 50;
    const Engine::Ref<UIFriend> self = Engine::RefTo(*this);
    sender->RequestGetFriends(request, [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                              const ResponseGetFriendsMessage& response) {
        // Runs before the checks below, so the shared response handling gets failed answers too,
        // even when this panel is gone.
        ClientFriendActions::ResponseGetFriends(data, code, response);
        // The dialog call stands first in the condition, so an error is still reported after the
        // panel was destroyed; self is tested last, just before it is used.
        if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message) || !self)
            return;
        self->UpdateFriendsUIs(ui_friends_cpp::Build(*self, response.friends, response.userFriends));
    });
}

// Shows the given entries and subscribes this panel to the removal event of each, so removing a
// friend from within the list fetches it again.
void UIFriend::UpdateFriendsUIs(std::span<const SocialCharacterData> friends)
{
    ShowMembers(friends, [this](UISocialCharacter& entry) {
        ui_friends_cpp::ListenOnce(*this, {&entry.onFriendRemoved}, &UIFriend::Refresh);
    });
}

// Build calls this for a non-blank filter. Called directly with a missing or empty field, it
// accepts data that has a non-blank name or id.
bool UIFriend::Fillter(const SocialCharacterData& data) const
{
    return ui_friends_cpp::Matches(data, inputCharacterName ? inputCharacterName->Text() : std::string());
}

void UIFriend::OnDestroy()
{
    UISocialGroup<UISocialCharacter>::OnDestroy();
    inputCharacterName = nullptr;
    buttonRefresh = nullptr;
}

void UIFriendRequest::OnEnable()
{
    UISocialGroup<>::OnEnable();
    // Accepting and declining both change the open requests, so they lead to the same refresh.
    ui_friends_cpp::ListenOnce(*this, {&onFriendRequestAccepted, &onFriendRequestDeclined}, &UIFriendRequest::Refresh);
    ui_friends_cpp::ListenToButton(*this, buttonRefresh, &UIFriendRequest::Refresh);
    ui_friends_cpp::ClearField(inputCharacterName);
    Refresh();
}

void UIFriendRequest::Refresh()
{
    // There is no early return here, unlike in UIFriend::Refresh: the badges below are refreshed
    // even when there is no handler, and then fall to 0.
    if (const Engine::Ref<IClientFriendHandlers>& sender = GameInstance::ClientFriendHandlers()) {
        RequestGetFriendRequestsMessage request;
        request.skip = 0;
        request.limit = 50;
        const Engine::Ref<UIFriendRequest> self = Engine::RefTo(*this);
        sender->RequestGetFriendRequests(request, [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                                         const ResponseGetFriendRequestsMessage& response) {
            ClientFriendActions::ResponseGetFriendRequests(data, code, response);
            if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message) || !self)
                return;
            self->UpdateFriendRequestsUIs(
                ui_friends_cpp::Build(*self, response.friendRequests, response.userFriendRequests));
        });
    }
    // The badges ask the server themselves, without waiting for the list's answer. Inactive ones
    // are skipped, because their OnEnable fetches the count when they are next shown.
    for (const Engine::Ref<UIFriendRequestNotification>& badge :
         Engine::FindObjectsOfType<UIFriendRequestNotification>())
        if (badge && badge->IsActiveAndEnabled())
            badge->Refresh();
}

void UIFriendRequest::UpdateFriendRequestsUIs(std::span<const SocialCharacterData> friends)
{
    ShowMembers(friends, [this](UISocialCharacter& entry) {
        ui_friends_cpp::ListenOnce(*this, {&entry.onFriendRequestAccepted, &entry.onFriendRequestDeclined},
                                   &UIFriendRequest::Refresh);
    });
}

bool UIFriendRequest::Fillter(const SocialCharacterData& data) const
{
    return ui_friends_cpp::Matches(data, inputCharacterName ? inputCharacterName->Text() : std::string());
}

void UIFriendRequest::OnDestroy()
{
    UISocialGroup<UISocialCharacter>::OnDestroy();
    inputCharacterName = nullptr;
    buttonRefresh = nullptr;
}

void UIFriendRequestNotification::OnEnable()
{
    UIBase::OnEnable();
    Refresh();
}

// Asks for the count alone, not the requests themselves, and passes it to SetNotificationCount,
// unless the badge is gone by then.
void UIFriendRequestNotification::Refresh()
{
    const Engine::Ref<IClientFriendHandlers>& sender = GameInstance::ClientFriendHandlers();
    // Without a handler the count is unknown, so the badge is hidden instead of keeping an old
    // number.
    if (!sender) {
        SetNotificationCount(0);
        return;
    }
    const Engine::Ref<UIFriendRequestNotification> self = Engine::RefTo(*this);
    sender->RequestFriendRequestNotification(
        EmptyMessage{}, [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                               const ResponseFriendRequestNotificationMessage& response) {
            ClientFriendActions::ResponseFriendRequestNotification(data, code, response);
            if (self)
                self->SetNotificationCount(response.notificationCount);
        });
}

// A count of 0 or below hides the objects and labels; 1 or more shows them.
void UIFriendRequestNotification::SetNotificationCount(std::int32_t count)
{
    for (const Engine::Ref<Engine::SceneObject>& object : notificationObjects)
        if (object)
            object->SetActive(count > 0);
    for (const Engine::Ref<TextWrapper>& label : notificationCountTexts) {
        if (!label)
            continue;
        label->SetText(UIGuildRequestNotification::CountText(count));
        label->SetSceneObjectActive(count > 0);
    }
}

void UIFriendRequestNotification::OnDestroy()
{
    UIBase::OnDestroy();
    notificationObjects.clear();
    notificationCountTexts.clear();
}

void UIFindCharacters::OnEnable()
{
    UISocialGroup<>::OnEnable();
    // A new request or friendship can change what a match should offer, so the search runs again
    // with the text then in the field.
    ui_friends_cpp::ListenOnce(*this, {&onFriendRequested, &onFriendAdded}, &UIFindCharacters::OnClickFindCharacters);
    ui_friends_cpp::ListenToButton(*this, buttonFind, &UIFindCharacters::OnClickFindCharacters);
    ui_friends_cpp::ClearField(inputCharacterName);
    OnClickFindCharacters();
}

void UIFindCharacters::OnClickFindCharacters()
{
    const Engine::Ref<IClientFriendHandlers>& sender = GameInstance::ClientFriendHandlers();
    if (!sender)
        return;
    RequestFindCharactersMessage request;
    // The text goes to the server as typed, an empty one included, and the answer is shown without
    // a further filter here. A missing field searches with an empty name.
    request.characterName = inputCharacterName ? inputCharacterName->Text() : std::string();
    request.skip = 0;
    request.limit = 50;
    const Engine::Ref<UIFindCharacters> self = Engine::RefTo(*this);
    sender->RequestFindCharacters(request, [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                                  const ResponseSocialCharacterListMessage& response) {
        ClientFriendActions::ResponseFindCharacters(data, code, response);
        if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message) || !self)
            return;
        self->UpdateFoundCharactersUIs(response.characters);
    });
}

void UIFindCharacters::UpdateFoundCharactersUIs(std::span<const SocialCharacterData> foundCharacters)
{
    ShowMembers(foundCharacters, [this](UISocialCharacter& entry) {
        ui_friends_cpp::ListenOnce(*this, {&entry.onFriendRequested, &entry.onFriendAdded},
                                   &UIFindCharacters::OnClickFindCharacters);
    });
}

void UIFindCharacters::OnDestroy()
{
    UISocialGroup<UISocialCharacter>::OnDestroy();
    inputCharacterName = nullptr;
    buttonFind = nullptr;
}

void UIFindUserHandles::OnEnable()
{
    UISocialGroup<>::OnEnable();
    ui_friends_cpp::ListenOnce(*this, {&onFriendRequested, &onFriendAdded}, &UIFindUserHandles::OnClickFindUserHandles);
    ui_friends_cpp::ListenToButton(*this, buttonFind, &UIFindUserHandles::OnClickFindUserHandles);
    ui_friends_cpp::ClearField(inputHandleName);
    OnClickFindUserHandles();
}

void UIFindUserHandles::OnClickFindUserHandles()
{
    const Engine::Ref<IClientFriendHandlers>& sender = GameInstance::ClientFriendHandlers();
    if (!sender)
        return;
    RequestFindUserHandlesMessage request;
    request.handleName = inputHandleName ? inputHandleName->Text() : std::string();
    request.skip = 0;
    request.limit = 50;
    const Engine::Ref<UIFindUserHandles> self = Engine::RefTo(*this);
    sender->RequestFindUserHandles(request, [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                                   const ResponseUserHandleListMessage& response) {
        ClientFriendActions::ResponseFindUserHandles(data, code, response);
        if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message) || !self)
            return;
        self->UpdateFoundUserHandlesUIs(response.userHandles);
    });
}

void UIFindUserHandles::UpdateFoundUserHandlesUIs(std::span<const UserHandleData> foundUserHandles)
{
    // The handles become SocialCharacterData, as in the friend list, because the entries shown by
    // ShowMembers work with that type.
    std::vector<SocialCharacterData> matches;
    for (const UserHandleData& handle : foundUserHandles)
        matches.push_back(SocialCharacterData::Create(handle));
    ShowMembers(matches, [this](UISocialCharacter& entry) {
        ui_friends_cpp::ListenOnce(*this, {&entry.onFriendRequested, &entry.onFriendAdded},
                                   &UIFindUserHandles::OnClickFindUserHandles);
    });
}

void UIFindUserHandles::OnDestroy()
{
    UISocialGroup<UISocialCharacter>::OnDestroy();
    inputHandleName = nullptr;
    buttonFind = nullptr;
}

void UIShowWhenOnline::OnEnable()
{
    // The first check comes without delay, then one follows each second, which catches a network
    // manager that appears or changes later.
    InvokeRepeating(&UIShowWhenOnline::Refresh, 0.0f, 1.0f);
}

void UIShowWhenOnline::Refresh()
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    // As gives null for a manager of another type, so a missing manager and a LAN one both count
    // as offline.
    const bool online = manager && manager.As<MMO::MapNetworkManager>();
    // SetActive is called just for objects in the wrong state, so the repeated check does little
    // while nothing changes.
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object && object->ActiveSelf() != online)
            object->SetActive(online);
}

}  // namespace Korvane

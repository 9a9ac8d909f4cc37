/*
 * Shows a lobby chat line together with its sender's user handle, which arrives later from the
 * user service. UpdateData files the line in a static table under the sender's id and starts a
 * request; the answer is passed to OnUserHandleDataLoaded on each live line filed under that id.
 * The table is shared by all lines, so a line has to be taken out under the same id it was filed
 * with, which _registeredUserId remembers. Update separately fits the layout height to the message
 * frame.
 */
#include "client/ui/mmo/ui_lobby_chat_message.h"

#include "client/ui/character/ui_user_handle.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/user_rest_client.h"

#include <algorithm>
#include <vector>

DESCRIBE(Korvane::MMO::UILobbyChatMessage, Korvane::UIChatMessage,
         FIELDS(uiUserHandle, chatMessageFrameTransform, minLayoutHeight, chatMessageTopMargin));

namespace Korvane::MMO {

namespace ui_lobby_chat_message_cpp {

using Waiting = tsl::ordered_map<std::string, std::vector<Engine::Ref<UILobbyChatMessage>>>;

// The table is built on first use, so it exists for whichever caller comes first, whatever the
// order in which static objects are set up.
Waiting& Table()
{
    static Waiting waiting;
    return waiting;
}

const Engine::ProcessReset::Registration reset{"lobby chat handle table", [] { Table().clear(); }};

/// The live lines of an id; dead ones leave the list.
std::vector<Engine::Ref<UILobbyChatMessage>>* Live(const std::string& userId)
{
    // A null result means the id has no list, while a list whose lines have all gone stays in the
    // table and comes back empty. The pointer leads into the table, so it must not be kept across
    // a change to it or across a co_await.
    auto found = Table().find(userId);
    if (found == Table().end())
        return nullptr;
    auto& entries = found.value();
    std::erase_if(entries, [](const Engine::Ref<UILobbyChatMessage>& entry) { return !entry; });
    return &entries;
}

}  // namespace ui_lobby_chat_message_cpp

void UILobbyChatMessage::AddOnLoadUserHandleAction(const std::string& userId,
                                                   const Engine::Ref<UILobbyChatMessage>& entry)
{
    if (userId.empty())
        return;
    auto& entries = ui_lobby_chat_message_cpp::Table()[userId];
    // Adding the same line twice leaves one entry, so an answer calls it once.
    if (std::find(entries.begin(), entries.end(), entry) == entries.end())
        entries.push_back(entry);
}

void UILobbyChatMessage::RemoveOnLoadUserHandleAction(const std::string& userId,
                                                      const Engine::Ref<UILobbyChatMessage>& entry)
{
    if (userId.empty())
        return;
    if (auto* entries = ui_lobby_chat_message_cpp::Live(userId))
        std::erase(*entries, entry);
}

std::size_t UILobbyChatMessage::WaitingCount(const std::string& userId)
{
    const auto* entries = ui_lobby_chat_message_cpp::Live(userId);
    return entries ? entries->size() : 0;
}

// The id is taken by value because UpdateData passes _registeredUserId, which may change while the
// request is out.
Engine::Task<> UILobbyChatMessage::UpdateUserHandleData(std::string userId)
{
    if (userId.empty())
        co_return;
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->UserRestClient())
        co_return;
    const UserRestClient::Result<UserHandleData> result = co_await client->UserRestClient()->GetUserHandle(userId);
    if (MmoUI::Failed(result))
        co_return;
    // The list is looked up only after the answer has come, so lines that joined during the wait
    // are served and lines that left are not.
    auto* entries = ui_lobby_chat_message_cpp::Live(userId);
    if (!entries)
        co_return;
    // A line may leave or join the list from inside its call.
    const std::vector<Engine::Ref<UILobbyChatMessage>> waiting = *entries;
    // Each entry is tested again, since an earlier line's call may have destroyed a later one.
    for (const Engine::Ref<UILobbyChatMessage>& entry : waiting)
        if (entry)
            entry->OnUserHandleDataLoaded(result.Content());
}

void UILobbyChatMessage::Awake()
{
    UIChatMessage::Awake();
    _layoutElement = GetComponent<Engine::LayoutElement>();
}

void UILobbyChatMessage::Update()
{
    UIChatMessage::Update();
    if (!_layoutElement || !chatMessageFrameTransform)
        return;
    // With the defaults of 100 and 40, a frame 50 high gives 90 and is raised to 100, while a
    // frame 90 high gives 130.
    _layoutElement->SetPreferredHeight(
        std::max(minLayoutHeight, chatMessageFrameTransform->GetRect().height + chatMessageTopMargin));
}

void UILobbyChatMessage::UpdateData()
{
    UIChatMessage::UpdateData();
    if (!uiUserHandle)
        return;
    const Engine::Ref<UILobbyChatMessage> self = Engine::RefTo(*this);
    // The removal must run before _registeredUserId is overwritten, or the line would stay filed
    // under its former sender and receive that handle. On the first call the id is still empty and
    // the removal does nothing.
    RemoveOnLoadUserHandleAction(_registeredUserId, self);
    _registeredUserId = Data().senderUserId;
    AddOnLoadUserHandleAction(_registeredUserId, self);
    UpdateUserHandleData(_registeredUserId).Forget();
}

void UILobbyChatMessage::OnUserHandleDataLoaded(const UserHandleData& handle)
{
    if (uiUserHandle)
        uiUserHandle->SetData(handle);
    prevUserId = handle.id;
}

void UILobbyChatMessage::OnDestroy()
{
    UIChatMessage::OnDestroy();
    RemoveOnLoadUserHandleAction(_registeredUserId, Engine::RefTo(*this));
}

}  // namespace Korvane::MMO

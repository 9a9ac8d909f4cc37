#pragma once

#include "client/ui/social/ui_chat_message.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <string>

namespace Engine {
class LayoutElement;
class RectTransform;
}  // namespace Engine

namespace Korvane {
class UIUserHandle;
struct UserHandleData;
}  // namespace Korvane

namespace Korvane::MMO {

/// The lobby's chat line: the message, the sender's user handle fetched from the user service, and a height that
/// grows with the message frame. All lines share one table of the lines waiting per sender id, so one answer
/// reaches every line of that sender. A line is registered once, under the sender of the message it shows now,
/// and leaves the table when it is destroyed, so a reused line never shows an earlier sender's handle.
class UILobbyChatMessage : public UIChatMessage {
public:
    Engine::Ref<UIUserHandle> uiUserHandle;
    Engine::Ref<Engine::RectTransform> chatMessageFrameTransform;
    float minLayoutHeight = 100;
    float chatMessageTopMargin = 40;
    /// The id of the handle this line showed last.
    std::string prevUserId;

    virtual void OnUserHandleDataLoaded(const UserHandleData& handle);

    /// Adds a line under a user id; nothing for an empty id.
    static void AddOnLoadUserHandleAction(const std::string& userId, const Engine::Ref<UILobbyChatMessage>& entry);
    /// Removes a line from a user id's list; nothing for an empty id or an id without list.
    static void RemoveOnLoadUserHandleAction(const std::string& userId, const Engine::Ref<UILobbyChatMessage>& entry);
    /// Fetches one handle and hands it to every line waiting under that id; nothing for an empty id.
    static Engine::Task<> UpdateUserHandleData(std::string userId);
    /// The lines now waiting under a user id (dead ones dropped).
    static std::size_t WaitingCount(const std::string& userId);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void UpdateData() override;

private:
    Engine::Ref<Engine::LayoutElement> _layoutElement;
    std::string _registeredUserId;
};

}  // namespace Korvane::MMO

#pragma once

#include "services/mmo/rooms/base_room_manager.h"

#include <cstdint>
#include <string>

namespace Korvane::MMO {

/// Notices from the services to a signed-in user's client, without a map server between: today only new mail. The
/// owner joins with the base's operations and chooses the token; a notice without a subscriber is dropped.
class UserNotificationRoomManager : public BaseRoomManager<UntypedRoomState> {
public:
    static constexpr std::uint8_t MSG_NOTIFY_NEW_MAIL = 0;

    using UserIdDelegate = Engine::Event<UserNotificationRoomManager&, const std::string&>;
    static inline UserIdDelegate OnRecvNotifyNewMail;

    UserNotificationRoomManager();
    UserNotificationRoomManager(std::string roomName, Engine::RoomValue options);

    void OnMsgNotifyNewMail(const std::string& userId);

protected:
    void InitRoomData(const Engine::Ref<Engine::Room>& room) override;
    std::string ManagerName() const override { return "UserNotificationRoomManager"; }
};

}  // namespace Korvane::MMO

#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/network/client_handlers.h"

namespace Korvane {

class BaseGameNetworkManager;

/// The stock online-status cache of this client: the server's answers to messages 108 and 124 (seconds since each
/// id was last online) and the time each id was last asked. The cache is process-wide and safe from any thread;
/// asking goes through the network manager on the same object. An offset of 30 s or less counts as online; an id the
/// server never reported counts as offline since 2021-01-01 00:00 local time.
class DefaultClientOnlinePlayerHandlers : public Engine::Component, public IClientOnlinePlayerHandlers {
public:
    static constexpr float RequestThrottleSeconds = 22.5f;
    static constexpr std::int32_t OnlineOffsetLimit = 31;

    DefaultClientOnlinePlayerHandlers();

    std::int32_t DefaultOfflineOffsets() const { return _defaultOfflineOffsets; }
    bool IsCharacterOnline(const std::string& characterId) override;
    bool IsUserOnline(const std::string& userId) override;
    std::int32_t GetCharacterOfflineOffsets(const std::string& characterId) override;
    std::int32_t GetUserOfflineOffsets(const std::string& userId) override;
    void RequestOnlineCharacter(const std::string& characterId) override;
    void RequestOnlineUser(const std::string& userId) override;
    void HandleNotifyOnlineCharacter(Engine::MessageContext& context) override;
    void HandleNotifyOnlineUser(Engine::MessageContext& context) override;
    void ClearOnlinePlayers() override;

protected:
    void Awake() override;

private:
    Engine::Ref<BaseGameNetworkManager> ResolveManager();

    std::int32_t _defaultOfflineOffsets = 0;
    Engine::Ref<BaseGameNetworkManager> _manager;
};

}  // namespace Korvane

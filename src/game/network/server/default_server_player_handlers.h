#pragma once

#include "engine/scene/component.h"
#include "game/network/server_handlers.h"

#include <optional>

namespace Korvane {

class BaseGameNetworkManager;

/// The stock online marks: when each user and character was last marked online, in unscaled seconds since start.
/// The two tables are process-wide (every instance shares them) and safe from any thread; entries stay until
/// ClearOnlinePlayers. A query answers the seconds since the mark, never "online" as such, and an id never marked
/// gets no answer at all. Answers go out through the network manager on the same object, found when it wakes or at
/// first use (it may be added after this set).
class DefaultServerPlayerHandlers : public Engine::Component, public IServerPlayerHandlers {
public:
    const Engine::Ref<BaseGameNetworkManager>& Manager() const { return _manager; }
    void SetManager(Engine::Ref<BaseGameNetworkManager> manager) { _manager = std::move(manager); }

    void HandleRequestOnlineCharacter(Engine::MessageContext& context) override;
    void HandleRequestOnlineUser(Engine::MessageContext& context) override;
    void MarkOnlinePlayer(const std::string& userId, const std::string& characterId) override;
    void ClearOnlinePlayers() override;
    void Respawn(std::int32_t option, IPlayerCharacterData& playerCharacter) override;

    /// The time of the last mark, none when the id was never marked.
    static std::optional<float> LastOnlineUserTime(const std::string& userId);
    static std::optional<float> LastOnlineCharacterTime(const std::string& characterId);

protected:
    void Awake() override;
    /// The manager, looked up on the object when none is known yet.
    BaseGameNetworkManager* ResolveManager();

private:
    void AnswerOnlineQuery(Engine::MessageContext& context, std::uint16_t messageId, bool users);

    Engine::Ref<BaseGameNetworkManager> _manager;
};

}  // namespace Korvane

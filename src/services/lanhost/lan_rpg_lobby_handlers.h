#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/network/client_handlers.h"
#include "game/network/server_message_handlers.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Korvane {

class LanRpgNetworkManager;
class PlayerCharacterData;

/// The client lobby of offline and LAN play: it lists, creates and deletes characters from this device's save files
/// and answers those requests itself on the next frame, never inside the call. Selecting a character, customizing it
/// and setting a pet go to the host. Requests the LAN lobby does not serve (user handle creation, presets) are taken
/// and never answered: a caller must not wait on them. Needs the LanRpgNetworkManager on its object.
class LanRpgClientLobbyHandlers : public Engine::Component, public IClientLobbyHandlers {
public:
    const Engine::Ref<LanRpgNetworkManager>& Manager() const { return _manager; }

    /// The usable saved characters in file order, and in `selectedCharacterId` the id of the first file's character
    /// (also when that one was dropped as unusable).
    std::vector<std::shared_ptr<PlayerCharacterData>> GetCharacters(std::string& selectedCharacterId) const;

#define DRAVEL_LAN_LOBBY_OPERATION(id, Name, Operation, RequestRecord, ResponseRecord, Act) \
    bool Request##Name(const RequestRecord& data, Engine::ResponseHandler<ResponseRecord> callback) override;
    DRAVEL_LOBBY_REQUESTS(DRAVEL_LAN_LOBBY_OPERATION)
#undef DRAVEL_LAN_LOBBY_OPERATION
    bool RequestMoveToSafeArea(Engine::ResponseHandler<ResponseMoveToSafeAreaMessage> callback) override;

protected:
    void Awake() override;

private:
    /// Shows, once each, the character files that cannot be read (the list leaves them out).
    void TellUnreadableCharacters();

    Engine::Ref<LanRpgNetworkManager> _manager;
    std::set<std::string> _toldUnreadable;
};

/// The host's side of the LAN lobby: selecting a character (only on a lobby, only a character that no other
/// connection plays), customizing the spawned character's appearance, and refusing pets. The other lobby requests are
/// never answered.
class LanRpgServerLobbyMessageHandlers : public Engine::Component, public IServerLobbyMessageHandlers {
public:
    const Engine::Ref<LanRpgNetworkManager>& Manager() const { return _manager; }

#define DRAVEL_LAN_SERVER_LOBBY_OPERATION(id, Name, Operation, Request, Response, Act) \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                   Engine::RequestResponder<Response> result) override;
    DRAVEL_LOBBY_REQUESTS(DRAVEL_LAN_SERVER_LOBBY_OPERATION)
#undef DRAVEL_LAN_SERVER_LOBBY_OPERATION

protected:
    void Awake() override;

private:
    Engine::Ref<LanRpgNetworkManager> _manager;
};

}  // namespace Korvane

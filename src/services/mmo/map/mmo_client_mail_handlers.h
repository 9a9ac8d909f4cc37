#pragma once

#include "engine/scene/component.h"
#include "game/network/client_handlers.h"

namespace Korvane {
class BaseGameNetworkManager;
class MailRestClient;
}  // namespace Korvane

namespace Korvane::MMO {

/// The client's mail requests in the online layer. Listing, reading, deleting and the unread count go to the mail
/// web service with the player's token and come back as the map server's answers would; claiming and sending go to
/// the connected map server (requests 106, 172 and 108). Every service route calls back once, on the main loop,
/// also when the service failed or sent no body: with the error code and an empty answer.
class MMOClientMailHandlers : public Engine::Component, public IClientMailHandlers {
public:
    const Engine::Ref<BaseGameNetworkManager>& Manager() const { return _manager; }
    /// The running client instance's mail client; empty without one.
    static Engine::Ref<Korvane::MailRestClient> MailRestClient();

#define DRAVEL_MMO_CLIENT_MAIL_OPERATION(id, Name, Operation, RequestRecord, ResponseRecord, Act) \
    bool Request##Name(const RequestRecord& data, Engine::ResponseHandler<ResponseRecord> callback) override;
    DRAVEL_MAIL_REQUESTS(DRAVEL_MMO_CLIENT_MAIL_OPERATION)
#undef DRAVEL_MMO_CLIENT_MAIL_OPERATION

protected:
    void Awake() override;

private:
    Engine::Ref<BaseGameNetworkManager> _manager;
};

}  // namespace Korvane::MMO

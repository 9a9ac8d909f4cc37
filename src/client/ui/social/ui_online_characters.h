#pragma once

#include "client/ui/social/ui_social_group.h"
#include "engine/net/net_messages.h"

#include <span>

namespace Korvane {

struct ResponseSocialCharacterListMessage;

/// Every player character online on the map server this client is connected to, fetched each time the panel is
/// shown (and by Refresh), not while it stays open. It always counts as a group without limit that nobody leads
/// and nobody may be kicked from. A rebuild keeps the same character selected while it is still online and closes
/// the member dialog when it is not. A failed fetch shows the error dialog and keeps the list as it was.
class UIOnlineCharacters : public UIOpenSocialList {
public:
    /// Sends the get-online-characters request; nothing without a network manager.
    void Refresh();
    void UpdateCharactersUIs(std::span<const SocialCharacterData> characters);

protected:
    void OnEnable() override;

private:
    void OnResponse(Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                    const ResponseSocialCharacterListMessage& response);
};

}  // namespace Korvane

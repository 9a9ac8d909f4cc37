#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_types.h"

#include <string>

namespace Korvane {

class IPlayerCharacterData;

/// What the LAN party and guild handlers look up about the players of a request.
namespace LanRpgSocialRequests {

/// The connection's character; with `liveEntity` only a spawned player character entity counts.
Engine::Ref<IPlayerCharacterData> FindRequester(Engine::ConnectionId connectionId, bool liveEntity);
/// An online character by character id, and its connection; false when either is missing.
bool FindOnline(const std::string& characterId, Engine::Ref<IPlayerCharacterData>& character,
                Engine::ConnectionId& connectionId);

}  // namespace LanRpgSocialRequests

}  // namespace Korvane

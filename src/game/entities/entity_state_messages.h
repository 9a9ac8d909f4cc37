#pragma once

#include <cstdint>

namespace Engine {
class NetworkManager;
struct MessageContext;
}  // namespace Engine

namespace Korvane {
class BaseGameNetworkManager;
}  // namespace Korvane

namespace Korvane::EntityStateMessages {

/// The entity state message: the object id (packed), the sender's tick timestamp (packed long), then the movement
/// payload up to the end, on channel 3. Its id is the same both ways.
inline constexpr uint16_t MessageId = 119;

/// A client's handler: hands the payload to the spawned entity under the id; unknown ids are dropped.
void ReadAtClient(Engine::NetworkManager& manager, Engine::MessageContext& context);
/// The server's handler: also drops a message from any connection but the entity's owner.
void ReadAtServer(Engine::NetworkManager& manager, Engine::MessageContext& context);
/// The same, the entity found in the game manager's map of registered entities.
void ReadAtServer(BaseGameNetworkManager& manager, Engine::MessageContext& context);

}  // namespace Korvane::EntityStateMessages

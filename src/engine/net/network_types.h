#pragma once

#include "engine/net/net_types.h"

#include <cstdint>

namespace Engine {

/// A spawned object's id on one server; 0 is none (and, when spawning, "assign one").
using ObjectId = std::uint32_t;

/// Who writes a synchronised element and who receives it.
enum class SyncMode : std::uint8_t {
    ServerToClients = 0,      ///< The server writes; every observer receives.
    ServerToOwnerClient = 1,  ///< The server writes; only the owning client receives.
    ClientMulticast = 2,      ///< The owning client (or the server) writes; the server takes it from the owner
                              ///< only and relays it to the other observers.
};

enum class ListOperation : std::uint8_t {
    Add = 0,
    Clear = 1,
    Insert = 2,
    RemoveAt = 3,
    Set = 4,
    Dirty = 5,
    RemoveFirst = 6,
    RemoveLast = 7,
    AddInitial = 8,  ///< An entry of the content an observer receives when it first sees the list.
};

/// Who may start a remote call and where it runs.
enum class CallKind : std::uint8_t {
    Command,    ///< Owner client to server; refused from any other sender.
    ToOwner,    ///< Server to the owning client (or to one named connection).
    Broadcast,  ///< Server to every observer; also runs on the server at once, once on a host. The owning
                ///< client may start one: it runs there at once and the server runs and relays it.
};

/// Why an object was network-destroyed on a peer.
enum class DestroyReason : std::uint8_t {
    RequestedToDestroy = 0,
    RemovedFromSubscribing = 1,
};

/// Settings of one synchronised element or remote call; the defaults are channel 0, reliable ordered.
struct SyncSettings {
    DeliveryMethod deliveryMethod = DeliveryMethod::ReliableOrdered;
    std::uint8_t channel = 0;
    SyncMode syncMode = SyncMode::ServerToClients;
    float sendInterval = 0;  ///< Seconds between sends of a field that keeps changing; 0 sends every tick.
};

/// The layer's own message ids, below the game's (which start at 100).
namespace ObjectMessages {
inline constexpr std::uint16_t Spawn = 1;           ///< server: object id, asset, scene flag, owner flag, pose, state
inline constexpr std::uint16_t Destroy = 2;         ///< server: object id, reason
inline constexpr std::uint16_t OwnerChanged = 3;    ///< server: object id, owner flag
inline constexpr std::uint16_t FieldValue = 4;      ///< either way: object id, behaviour, element, value
inline constexpr std::uint16_t ListOperations = 5;  ///< server: object id, behaviour, element, operations
inline constexpr std::uint16_t Call = 6;            ///< either way: object id, behaviour, call, arguments
inline constexpr std::uint16_t ServerTime = 7;      ///< server: its Unix ms at the send
inline constexpr std::uint16_t SceneObjectsReady = 8;  ///< server: the spawn messages of the scene have gone
}  // namespace ObjectMessages

}  // namespace Engine

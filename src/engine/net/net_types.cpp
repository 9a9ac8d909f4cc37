/*
 * Gives the text for a disconnect reason and tells which delivery methods are reliable; both
 * results depend on nothing but the argument.
 */
#include "engine/net/net_types.h"

namespace Engine {

std::string_view ToString(DisconnectReason reason)
{
    switch (reason) {
        case DisconnectReason::ConnectionFailed:
            return "connection failed";
        case DisconnectReason::Timeout:
            return "time-out";
        case DisconnectReason::HostUnreachable:
            return "host unreachable";
        case DisconnectReason::NetworkUnreachable:
            return "network unreachable";
        case DisconnectReason::RemoteConnectionClose:
            return "remote closed the connection";
        case DisconnectReason::DisconnectPeerCalled:
            return "disconnected by peer";
        case DisconnectReason::ConnectionRejected:
            return "connection rejected";
        case DisconnectReason::InvalidProtocol:
            return "invalid protocol";
        case DisconnectReason::UnknownHost:
            return "unknown host";
        case DisconnectReason::Reconnect:
            return "reconnect";
        case DisconnectReason::PeerToPeerConnection:
            return "peer to peer connection";
        case DisconnectReason::PeerNotFound:
            return "peer not found";
    }
    // Reached only by a value that names no enumerator, such as 12 cast from a number. The switch
    // has no default label, so a compiler can warn when a new reason lacks its text.
    return "unknown";
}

// Sequenced and Unreliable give false, as would a method added to the enum until it is listed
// here.
bool IsReliable(DeliveryMethod method)
{
    return method == DeliveryMethod::ReliableOrdered || method == DeliveryMethod::ReliableUnordered ||
           method == DeliveryMethod::ReliableSequenced;
}

}  // namespace Engine

/*
 * Sends a text to the local network as marked UDP datagrams and picks such datagrams up again. The
 * announcing and the listening socket are independent, and either may be open alone. Once one is
 * started, Update drives both halves: Announce packs the mark and the text and sends them to each
 * address when the interval has passed, and Listen empties its socket, drops what doesn't parse
 * and raises onHostFound for the rest.
 */
#include "engine/net/lan_discovery.h"

#include "engine/net/enet_library.h"

#include <enet/enet.h>
#include <boost/asio/ip/address.hpp>

#include <array>

namespace Engine {

namespace lan_discovery {

// Every announcement starts with these bytes, so that other traffic on the port is ignored.
constexpr std::array<std::uint8_t, 5> Mark = {'D', 'R', 'V', 'L', 1};
// Bounds the work of one Listen call, so heavy traffic on the port cannot hold up the caller's
// frame. Datagrams beyond it wait in the socket for the next Update.
constexpr int DatagramsPerUpdate = 256;
constexpr const char* LoopbackBroadcast = "127.255.255.255";

// A null handle is the only record that a half is stopped; IsAnnouncing and IsListening compare
// against it.
struct Sockets {
    ENetSocket announcer = ENET_SOCKET_NULL;
    ENetSocket listener = ENET_SOCKET_NULL;
};

// Nulls the caller's own handle, so a second close does nothing.
void Close(ENetSocket& socket)
{
    if (socket != ENET_SOCKET_NULL)
        enet_socket_destroy(socket);
    socket = ENET_SOCKET_NULL;
}

// The host must be a numeric address: it is parsed without a name lookup, and a name gives false.
// A send that would block or fails also gives false.
bool SendTo(ENetSocket socket, const char* host, std::uint16_t port, const std::vector<std::uint8_t>& bytes)
{
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, host) != 0)
        return false;
    address.port = port;
    ENetBuffer buffer;
    buffer.data = const_cast<std::uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    return enet_socket_send(socket, &address, &buffer, 1) > 0;
}

}  // namespace lan_discovery

LanDiscovery::LanDiscovery() : _sockets(std::make_unique<lan_discovery::Sockets>()) {}

// The handles have no destructor of their own, so they must be closed before _sockets is freed.
LanDiscovery::~LanDiscovery()
{
    StopAnnouncing();
    StopListening();
}

bool LanDiscovery::StartAnnouncing()
{
    if (_text.size() > MaxTextBytes)
        return false;
    if (IsAnnouncing())
        return true;
    if (!EnsureEnetLibrary())
        return false;
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL)
        return false;
    // A full send buffer then loses an announcement instead of stalling the frame. Without the
    // second option the system refuses sends to a broadcast address.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    _sockets->announcer = socket;
    _nextAnnounceMs = _clock();
    Announce();
    return true;
}

void LanDiscovery::StopAnnouncing()
{
    lan_discovery::Close(_sockets->announcer);
}

bool LanDiscovery::IsAnnouncing() const
{
    return _sockets->announcer != ENET_SOCKET_NULL;
}

bool LanDiscovery::StartListening()
{
    if (IsListening())
        return true;
    if (!EnsureEnetLibrary())
        return false;
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL)
        return false;
    // Listen reads until nothing is waiting, so a blocking socket would hang it.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    // Lets every listener of this machine bind the port; each one gets its copy of a broadcast.
    enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = _port;
    // The handle is not stored yet, so it is destroyed here and IsListening stays false.
    if (enet_socket_bind(socket, &address) != 0) {
        enet_socket_destroy(socket);
        return false;
    }
    _sockets->listener = socket;
    return true;
}

void LanDiscovery::StopListening()
{
    lan_discovery::Close(_sockets->listener);
}

bool LanDiscovery::IsListening() const
{
    return _sockets->listener != ENET_SOCKET_NULL;
}

void LanDiscovery::Update()
{
    if (IsAnnouncing() && _clock() >= _nextAnnounceMs)
        Announce();
    if (IsListening())
        Listen();
}

void LanDiscovery::Announce()
{
    // Counted from now and not from the missed time, so a long pause causes no burst: with an
    // interval of 1000, due at 5000 and called at 9000, the next is due at 10000. An interval of
    // zero or less becomes 1 ms.
    _nextAnnounceMs = _clock() + std::max<std::int64_t>(_intervalMs, 1);
    // The text may have been replaced since the start; one that is too long skips this round while
    // announcing goes on.
    if (_text.size() > MaxTextBytes)
        return;
    BinaryWriter writer;
    writer.PutRaw(lan_discovery::Mark);
    writer.PutString(_text);
    std::vector<std::uint8_t> bytes = writer.TakeData();
    for (const std::string& address : AnnouncementAddresses())
        lan_discovery::SendTo(_sockets->announcer, address.c_str(), _port, bytes);
}

std::vector<std::string> LanDiscovery::AnnouncementAddresses() const
{
    // Nobody on the network could join a game that listens on the loopback, so the network is not told of it.
    if (IsLoopbackAddress(_hostAddress) || _broadcastAddress == lan_discovery::LoopbackBroadcast)
        return {lan_discovery::LoopbackBroadcast};
    // Whether a network broadcast comes back to this machine depends on the interface it leaves by (a tunnel or a
    // link without broadcast keeps it away), so listeners here get their own copy through the loopback.
    return {_broadcastAddress, lan_discovery::LoopbackBroadcast};
}

bool LanDiscovery::IsLoopbackAddress(const std::string& address)
{
    boost::system::error_code error;
    const boost::asio::ip::address parsed = boost::asio::ip::make_address(address, error);
    if (error)
        return false;
    if (parsed.is_v6() && parsed.to_v6().is_v4_mapped())
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, parsed.to_v6()).is_loopback();
    return parsed.is_loopback();
}

void LanDiscovery::Listen()
{
    std::vector<std::uint8_t> buffer(65536);
    // IsListening is asked again each round because a handler of onHostFound may stop the
    // listening.
    for (int budget = lan_discovery::DatagramsPerUpdate; budget > 0 && IsListening(); --budget) {
        ENetAddress from{};
        ENetBuffer target;
        target.data = buffer.data();
        target.dataLength = buffer.size();
        int got = enet_socket_receive(_sockets->listener, &from, &target, 1);
        if (got == 0)
            return;
        if (got < 0)
            continue;  // truncated or refused; the next one may be fine
        std::span<const std::uint8_t> bytes(buffer.data(), static_cast<std::size_t>(got));
        // The length comes first, since the comparison would otherwise read past a short datagram.
        if (bytes.size() < lan_discovery::Mark.size() ||
            !std::equal(lan_discovery::Mark.begin(), lan_discovery::Mark.end(), bytes.begin()))
            continue;
        std::string text;
        try {
            BinaryReader reader(bytes.subspan(lan_discovery::Mark.size()));
            text = reader.GetString();
            // Bytes left after the text mean another format, so the datagram is dropped like one
            // that is cut short.
            if (!reader.AtEnd())
                continue;
        } catch (const ReadError&) {
            continue;
        }
        char host[64] = {};
        if (enet_address_get_host_ip(&from, host, sizeof host) != 0)
            continue;
        // The announcing socket is never bound, so this is a port the system picked for it, not
        // one to join the game on.
        onHostFound.Invoke(std::string(host), from.port, text);
    }
}

}  // namespace Engine

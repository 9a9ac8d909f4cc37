// A stream of relay messages from peers: each record is a connection byte, a message byte and a length byte, then
// that many bytes of body. The rooms must keep each connection in at most one room, hold no empty room, and write
// member lists that read back whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/base/binary.h"
#include "services/voice/voice_relay_rooms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace Op = Korvane::VoiceRelayOpcodes;
    Korvane::VoiceRelayRooms rooms;
    std::span<const uint8_t> rest(data, size);
    while (rest.size() >= 3) {
        const Engine::ConnectionId id = rest[0] % 8;
        const uint8_t kind = rest[1] % 5;
        const size_t length = std::min<size_t>(rest[2], rest.size() - 3);
        Engine::BinaryReader reader(rest.subspan(3, length));
        rest = rest.subspan(3 + length);
        switch (kind) {
            case 0:
                rooms.OnJoin(id, reader);
                break;
            case 1:
                rooms.OnSetTransform(id, reader);
                break;
            case 2:
                rooms.OnSetPayload(id, reader);
                break;
            case 3:
                rooms.RemoveClient(id);
                break;
            default: {
                const auto list = Korvane::VoiceRelayRooms::ReadSync(reader);
                if (list && list->size() > length)
                    std::abort();
            }
        }
    }
    size_t members = 0;
    for (const auto& [name, ids] : rooms.ClientsByRoomName()) {
        if (ids.empty())
            std::abort();
        for (const Engine::ConnectionId id : ids) {
            const auto it = rooms.JoinedClients().find(id);
            if (it == rooms.JoinedClients().end() || it->second.roomName != name)
                std::abort();
        }
        members += ids.size();
        const std::vector<uint8_t> bytes = rooms.WriteSync(ids);
        Engine::BinaryReader reader(bytes);
        const auto list = Korvane::VoiceRelayRooms::ReadSync(reader);
        if (!list || list->size() != ids.size())
            std::abort();
    }
    if (members != rooms.JoinedClients().size())
        std::abort();
    return 0;
}

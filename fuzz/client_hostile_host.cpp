// A guest that has entered the game, and a host gone hostile: the input is a sequence of the host's messages and
// requests to that guest, each "kind, id (two bytes), length, payload" (kind bit 0: a request, else a message;
// bit 1: unreliable; the length one to three bytes, see ForEachRecord). The guest must survive any of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "lan_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_lan_game;
    static const std::filesystem::path folder = FolderOf("fuzz_client_hostile_host");
    std::optional<Game> made(std::in_place, folder);
    Game& game = *made;
    if (!game.Enter())
        std::abort();  // the set-up itself must work, or nothing is being tested
    Engine::ConnectionId guest = -1;
    for (Engine::ConnectionId id : game.host->ConnectionIds())
        if (id != game.host->LocalClientConnectionId())
            guest = id;
    ForgetTheSetUpsEdges();
    ForEachRecord(
        data, size, game,
        [&](std::uint8_t kind, std::uint16_t id, Engine::DeliveryMethod method, const Engine::PayloadWriter& write) {
            if ((kind & 1) != 0)
                game.host->ServerSendRequest<Engine::EmptyMessage, Engine::EmptyMessage>(guest, id, {}, {}, 30000,
                                                                                         write);
            else
                game.host->ServerSendMessage(guest, id, 0, method, write);
        });
    {
        const EdgesLeftOut clearingUp;
        made.reset();
    }
    return 0;
}

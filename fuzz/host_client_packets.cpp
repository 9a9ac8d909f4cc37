// A LAN host with one guest that has entered the game: the input is a sequence of that guest's messages and
// requests, each "kind, id (two bytes), length, payload" (kind bit 0: a request, else a message; bit 1: unreliable).
// The host must survive any of them, and the guest may not come out richer: its bag, storage and currencies hold
// no more items or money than when it entered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lan_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_lan_game;
    static const std::filesystem::path folder = FolderOf("fuzz_host_client_packets");
    Game game(folder);
    if (!game.Enter())
        std::abort();  // the set-up itself must work, or nothing is being tested
    const Wealth before = WealthOf(*game.host, "guest1");
    ForEachRecord(
        data, size, game,
        [&](std::uint8_t kind, std::uint16_t id, Engine::DeliveryMethod method, const Engine::PayloadWriter& write) {
            if ((kind & 1) != 0)
                game.guest->ClientSendRequest<Engine::EmptyMessage, Engine::EmptyMessage>(id, {}, {}, 30000, write);
            else
                game.guest->ClientSendMessage(id, 0, method, write);
        });
    const Wealth after = WealthOf(*game.host, "guest1");
    if (after.items > before.items || after.money > before.money)
        std::abort();  // something from nothing
    return 0;
}

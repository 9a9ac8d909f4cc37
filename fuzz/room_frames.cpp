// Any bytes as a frame from the room service, and as one from a room client: reading never does more than throw
// ReadError or RoomValueError, a joined state takes the changes that read against its schema, and every client frame
// that reads writes back to the same bytes' meaning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "engine/base/binary.h"
#include "engine/net/room_state.h"
#include "engine/net/room_value.h"
#include "engine/net/room_wire.h"

namespace {

// The last number of "players" is the index in `types` of what the map holds: 1, the entry with
// "id" to "isReady". Index 0 is the root, so the order of the two entries matters.
std::shared_ptr<const Engine::RoomSchema> PartySchema()
{
    using Engine::RoomFieldType;
    auto schema = std::make_shared<Engine::RoomSchema>();
    schema->types = {
        {{0, "players", RoomFieldType::Map, 1},
         {1, "leaderId", RoomFieldType::String, 0},
         {2, "settings", RoomFieldType::String, 0}},
        {{0, "id", RoomFieldType::String, 0},
         {1, "userId", RoomFieldType::String, 0},
         {2, "data", RoomFieldType::String, 0},
         {3, "isReady", RoomFieldType::Boolean, 0}},
    };
    return schema;
}

// Swallows just the two errors that malformed bytes may cause; any other exception leaves the fuzz
// entry point and ends the run as a finding.
template <class F>
void Reading(F&& read)
{
    try {
        read();
    } catch (const Engine::ReadError&) {
    } catch (const Engine::RoomValueError&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same bytes go through three separate readings, so a throw in one does not keep the
    // others from running.
    const std::span<const std::uint8_t> bytes(data, size);
    // Built on the first input and shared by later ones, which can't change it through this
    // pointer to const.
    static const auto schema = PartySchema();
    Reading([&] {
        const auto frame = Engine::RoomWire::ReadServiceFrame(bytes, nullptr);
        if (const auto* joined = std::get_if<Engine::RoomWire::Joined>(&frame)) {
            Engine::RoomState state(joined->state);
            for (std::size_t slot = 0; slot < state.Root().FieldCount(); ++slot)
                state.ListenChange(state.Root().FieldAt(slot).name, [](const auto&, const auto&) {}, true);
        }
    });
    Reading([&] {
        const auto frame = Engine::RoomWire::ReadServiceFrame(bytes, schema);
        if (const auto* patch = std::get_if<Engine::RoomWire::Patch>(&frame)) {
            // A fresh root for each input, of the schema the patch was read against, so no earlier
            // changes carry over.
            Engine::RoomState state(std::make_shared<Engine::RoomStateNode>(schema, 0));
            int seen = 0;
            // Registered before Apply, so that players added by the patch reach it.
            state.ListenAdd("players",
                            [&](const auto&, const Engine::RoomStateNode& item) { seen += item.Flag("isReady"); });
            state.Apply(patch->changes);
        }
    });
    Reading([&] {
        const auto frame = Engine::RoomWire::ReadClientFrame(bytes);
        const auto again = Engine::RoomWire::ReadClientFrame(Engine::RoomWire::Write(frame));
        if (const auto* send = std::get_if<Engine::RoomWire::SendMessage>(&frame)) {
            // Should the second reading give another kind of frame, std::get throws
            // std::bad_variant_access, which Reading lets through.
            const auto& back = std::get<Engine::RoomWire::SendMessage>(again);
            // An abort, unlike a throw, cannot be caught by Reading.
            if (!(back.type == send->type) || !(back.value == send->value))
                std::abort();
        } else if (const auto* join = std::get_if<Engine::RoomWire::JoinRequest>(&frame)) {
            const auto& back = std::get<Engine::RoomWire::JoinRequest>(again);
            if (back.target != join->target || back.token != join->token || !(back.options == join->options))
                std::abort();
        }
    });
    return 0;
}

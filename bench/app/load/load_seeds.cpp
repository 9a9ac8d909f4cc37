/*
 * Turns a bot's recorded session into fuzz seeds. Datagrams are cut into their frames, and the
 * messages and game requests among them are kept in the order they came. Writing then groups each
 * direction's records by id, picks starting points spread over the session and saves a short run
 * of consecutive records from each as one binary file. The order of the records matters, since a
 * seed replays neighbours as they followed each other.
 */
#include "load/load_seeds.h"

#include "engine/base/binary.h"
#include "engine/net/net_protocol.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace load_seeds {

/// Records kept of one direction; a long session keeps its first ones.
constexpr std::size_t MaxRecords = 50000;
/// Records in one seed.
constexpr std::size_t RunLength = 6;

}  // namespace load_seeds

void SeedRecorder::Take(std::span<const std::uint8_t> datagram, bool unreliable, std::vector<Record>& into)
{
    using Engine::NetProtocol::FrameKind;
    try {
        Engine::BinaryReader reader(datagram);
        if (reader.GetByte() != Engine::NetProtocol::DatagramMark)
            return;
        // The limit is on the whole list, not on this datagram, and is checked before each frame,
        // so a datagram may be kept in part.
        while (!reader.AtEnd() && into.size() < load_seeds::MaxRecords) {
            const auto kind = static_cast<FrameKind>(reader.GetByte());
            const std::uint64_t length = reader.GetPackedULong();
            // Compared at 64 bits, before the cast below could narrow it; the records of earlier
            // frames stay.
            if (length > reader.Remaining())
                return;
            // Taking the frame's bytes here moves the outer reader past it, so a skipped frame
            // still leaves the reader at the next one.
            Engine::BinaryReader body(reader.GetRaw(static_cast<std::size_t>(length)));
            Record record;
            record.unreliable = unreliable;
            if (kind == FrameKind::Message) {
                record.id = body.GetUShort();
            } else if (kind == FrameKind::Request) {
                // The handshake's own requests are done before a fuzz input begins.
                if (static_cast<Engine::NetProtocol::RequestSpace>(body.GetByte()) !=
                    Engine::NetProtocol::RequestSpace::Game)
                    continue;
                record.request = true;
                record.id = body.GetUShort();
                body.GetPackedULong();  // the serial, which the sender numbers anew
            } else {
                continue;
            }
            const auto payload = body.GetRaw(body.Remaining());
            record.payload.assign(payload.begin(), payload.end());
            // Added only once read whole: a read that throws above leaves no half-filled record.
            into.push_back(std::move(record));
        }
    } catch (const Engine::ReadError&) {
        // Not a datagram of the layer: nothing of it is kept past what was read whole.
    }
}

std::size_t SeedRecorder::Write(const std::filesystem::path& guestSends, const std::filesystem::path& hostSends,
                                std::size_t perFolder, const std::string& prefix) const
{
    std::size_t written = 0;
    auto writeFolder = [&](const std::vector<Record>& records, const std::filesystem::path& folder) {
        std::map<std::uint16_t, std::vector<std::size_t>> byId;
        for (std::size_t i = 0; i < records.size(); ++i)
            byId[records[i].id].push_back(i);
        // The starts: an equal share of the seeds for every id, begun at its occurrences spread over the session,
        // id by id in turn.
        const std::size_t runs = byId.empty() ? 0 : (perFolder + byId.size() - 1) / byId.size();
        // The share is rounded up: 10 seeds over 4 ids give 3 rounds and up to 12 starts, of which
        // the loop below writes at most 10. An id met 10 times with 4 rounds starts at its
        // occurrences 0, 2, 5 and 7.
        std::vector<std::pair<std::uint16_t, std::size_t>> starts;
        for (std::size_t round = 0; round < runs; ++round)
            for (const auto& [id, at] : byId)
                if (round < at.size())
                    starts.emplace_back(id, at[round * at.size() / runs]);
        std::filesystem::create_directories(folder);
        std::set<std::vector<std::uint8_t>> seen;
        std::size_t inFolder = 0;
        for (const auto& [id, start] : starts) {
            if (inFolder >= perFolder)
                break;
            std::vector<std::uint8_t> seed;
            // A run that starts near the end is shorter: from record 98 of 100 it holds two.
            for (std::size_t i = start; i < std::min(records.size(), start + load_seeds::RunLength); ++i) {
                const Record& record = records[i];
                // Bit 0 marks a request, bit 1 an unreliable send; the id follows, low byte first.
                seed.push_back(static_cast<std::uint8_t>((record.request ? 1 : 0) | (record.unreliable ? 2 : 0)));
                seed.push_back(static_cast<std::uint8_t>(record.id & 0xFF));
                seed.push_back(static_cast<std::uint8_t>(record.id >> 8));
                // Seven bits a byte, lowest first, the high bit set while more follow: 300 becomes
                // AC 02, and an empty payload still gets its one zero byte.
                for (std::size_t length = record.payload.size();; length >>= 7) {
                    seed.push_back(static_cast<std::uint8_t>((length & 0x7F) | (length >= 0x80 ? 0x80 : 0)));
                    if (length < 0x80)
                        break;
                }
                seed.insert(seed.end(), record.payload.begin(), record.payload.end());
            }
            // A repeated run uses up neither a file number nor a place in the folder's limit.
            if (!seen.insert(seed).second)
                continue;
            std::ofstream out(folder / (prefix + std::to_string(id) + "_" + std::to_string(inFolder)),
                              std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
            ++inFolder;
            ++written;
        }
    };
    writeFolder(_sent, guestSends);
    writeFolder(_received, hostSends);
    return written;
}

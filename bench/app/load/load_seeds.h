#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

/// Keeps the messages and requests of a bot's session, both ways, and writes short runs of them as seed files of the
/// two network fuzz targets: what the guest sent for the host's target, what the host sent for the guest's. A seed is
/// a sequence of records "kind, id (two bytes, low first), length, payload"; kind bit 0 is a request, bit 1
/// unreliable delivery. The length takes one to three bytes of seven bits each, low first, a set top bit saying that
/// another follows, as the fuzz targets read it (fuzz/lan_game.h); every message of the session fits.
class SeedRecorder {
public:
    /// One datagram of the message layer as it crossed the wire; anything else is ignored.
    void Sent(std::span<const std::uint8_t> datagram, bool unreliable) { Take(datagram, unreliable, _sent); }
    void Received(std::span<const std::uint8_t> datagram) { Take(datagram, false, _received); }

    /// Writes up to `perFolder` seeds to each folder: runs of a few records, begun at occurrences of every id in
    /// turn, so that each id the session used opens an equal share; identical seeds are written once. Returns the
    /// count written.
    /// File names begin with `prefix`, so that several sessions can write to one folder.
    std::size_t Write(const std::filesystem::path& guestSends, const std::filesystem::path& hostSends,
                      std::size_t perFolder, const std::string& prefix) const;

private:
    struct Record {
        bool request = false;
        bool unreliable = false;
        std::uint16_t id = 0;
        std::vector<std::uint8_t> payload;
    };
    void Take(std::span<const std::uint8_t> datagram, bool unreliable, std::vector<Record>& into);

    std::vector<Record> _sent;
    std::vector<Record> _received;
};

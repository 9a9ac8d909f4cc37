#pragma once

#include "game/character/save_entries.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Korvane {

/// Maps the bare type names that a save file may carry (no namespace) to the current record types; the assembly
/// name is ignored. Names it does not know are left to the save file reader, which knows only the full names of
/// the same save types; anything else fails the read.
class PlayerCharacterDataTypeBinder {
public:
    std::optional<SaveType> BindToType(std::string_view assemblyName, std::string_view typeName) const;
};

/// The byte layout of save files. A file is the marker "DRVSAVE" and a zero byte, the format version (ushort),
/// the length of the body (uint), the body and a CRC-32 of everything before it (uint), all little-endian. The
/// body is one object: a type name, then its named, typed entries. A file that is cut short, has trailing bytes,
/// another version or a wrong checksum is damaged and is refused whole.
namespace SaveFileFormat {

inline constexpr uint16_t Version = 1;
/// Objects nest no deeper than this (character, weapon set, item is three).
inline constexpr int MaxDepth = 16;

std::vector<uint8_t> Encode(const SaveObject& root);
/// The file of `body`: the header before it and the checksum after it.
std::vector<uint8_t> Seal(std::span<const uint8_t> body);
/// The body of a sealed file, once its header, length, version and checksum hold; Engine::ReadError otherwise.
std::span<const uint8_t> Unseal(std::span<const uint8_t> bytes);
/// Throws Engine::ReadError for a damaged file and for a type the binder and the reader both do not know. Counts
/// and lengths are checked against the bytes left before anything is allocated for them.
SaveObject Decode(std::span<const uint8_t> bytes, const PlayerCharacterDataTypeBinder& binder = {});

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace SaveFileFormat

}  // namespace Korvane

#pragma once

#include "engine/base/binary.h"

#include <cstdint>
#include <vector>

namespace Korvane::Testing {

using Bytes = std::vector<std::uint8_t>;

template <class Record>
Bytes WireOf(const Record& record)
{
    Engine::BinaryWriter writer;
    record.Serialize(writer);
    return Bytes(writer.Data().begin(), writer.Data().end());
}

/// Reads `record` from `bytes` and checks that every byte was used.
template <class Record>
Record ReadWhole(const Bytes& bytes, Record record = {})
{
    Engine::BinaryReader reader(bytes);
    record.Deserialize(reader);
    if (!reader.AtEnd())
        throw Engine::ReadError("bytes left over");
    return record;
}

/// Concatenates byte pieces, so an expected form can be written field by field.
inline Bytes Join(std::initializer_list<Bytes> pieces)
{
    Bytes all;
    for (const Bytes& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

}  // namespace Korvane::Testing

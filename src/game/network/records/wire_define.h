#pragma once

// The WIRE macros, for the sources that define records (they need the list macros of the describe header).
#include "engine/base/describe.h"
#include "game/network/records/wire_record.h"

#define DRAVEL_WIRE_FIELD(entry) DRAVEL_WIRE_FIELD_INNER entry
#define DRAVEL_WIRE_FIELD_INNER(name, encoding) \
    ::Korvane::Wire::Detail::MakeField<::Korvane::Wire::Encoding::encoding>(&WiredSelf::name),

#define DRAVEL_WIRE_DEFINE(Class, gated, ...)                                                             \
    static const ::Korvane::Wire::Layout& DRAVEL_CONCAT(WireLayoutOf, Class)()                            \
    {                                                                                                     \
        using WiredSelf [[maybe_unused]] = Class;                                                         \
        static const ::Korvane::Wire::Field fields[] = {DRAVEL_FOR_EACH(DRAVEL_WIRE_FIELD, __VA_ARGS__)}; \
        static const ::Korvane::Wire::Layout layout{fields, gated};                                       \
        return layout;                                                                                    \
    }                                                                                                     \
    void Class::Serialize(Engine::BinaryWriter& writer) const                                             \
    {                                                                                                     \
        ::Korvane::Wire::Write(DRAVEL_CONCAT(WireLayoutOf, Class)(), this, writer);                       \
    }                                                                                                     \
    void Class::Deserialize(Engine::BinaryReader& reader)                                                 \
    {                                                                                                     \
        ::Korvane::Wire::Read(DRAVEL_CONCAT(WireLayoutOf, Class)(), this, reader);                        \
    }                                                                                                     \
    static_assert(true)

/// In the record's source, inside namespace Korvane: `WIRE(RequestSellItemMessage, (index, PackedInt), (amount,
/// PackedInt));` lists the fields in wire order with their encodings. Every field is always written and read.
#define WIRE(Class, ...) DRAVEL_WIRE_DEFINE(Class, false, __VA_ARGS__)
/// The same for a gated response: the first entry is `(message, Key)`.
#define WIRE_GATED(Class, ...) DRAVEL_WIRE_DEFINE(Class, true, __VA_ARGS__)

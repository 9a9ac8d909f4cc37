/*
 * Backs a value tagged with its kind: each typed getter checks the tag before it hands out the
 * matching content, and throws RoomValueError on a mismatch. The As getters test the value itself,
 * while the At getters first look up a member of a record and name it in the error. Members sit in
 * a plain list in the order they were set, so a lookup is a linear search.
 */
#include "engine/net/room_value.h"

#include <fmt/core.h>

#include <limits>

namespace Engine {

namespace room_value_cpp {

const char* KindName(RoomValue::Kind kind)
{
    switch (kind) {
        case RoomValue::Kind::None:
            return "none";
        case RoomValue::Kind::Bool:
            return "a flag";
        case RoomValue::Kind::Int:
            return "an integer";
        case RoomValue::Kind::Text:
            return "a text";
        case RoomValue::Kind::Bytes:
            return "a byte array";
        case RoomValue::Kind::Record:
            return "a record";
    }
    return "unknown";
}

void Expect(const RoomValue& value, RoomValue::Kind kind)
{
    if (value.GetKind() != kind)
        throw RoomValueError(fmt::format("expected {}, found {}", KindName(kind), KindName(value.GetKind())));
}

}  // namespace room_value_cpp

// An empty record differs from a default value: Members gives an empty list here and throws for
// None.
RoomValue RoomValue::MakeRecord()
{
    RoomValue value;
    value._kind = Kind::Record;
    return value;
}

bool RoomValue::AsBool() const
{
    // Flags share the integer's storage, yet RoomValue(1) is an Int and is refused here.
    room_value_cpp::Expect(*this, Kind::Bool);
    return _integer != 0;
}

std::int64_t RoomValue::AsInt() const
{
    room_value_cpp::Expect(*this, Kind::Int);
    return _integer;
}

const std::string& RoomValue::AsText() const
{
    room_value_cpp::Expect(*this, Kind::Text);
    return _text;
}

const RoomValue::Bytes& RoomValue::AsBytes() const
{
    room_value_cpp::Expect(*this, Kind::Bytes);
    return _bytes;
}

const std::vector<RoomValue::Member>& RoomValue::Members() const
{
    room_value_cpp::Expect(*this, Kind::Record);
    return _members;
}

// The pointer leads into the member list, so a Set that adds a member can invalidate it.
const RoomValue* RoomValue::Find(std::string_view name) const noexcept
{
    if (_kind != Kind::Record)
        return nullptr;
    for (const Member& member : _members)
        if (member.first == name)
            return &member.second;
    return nullptr;
}

RoomValue& RoomValue::Set(std::string_view name, RoomValue value)
{
    // The old content is dropped: Set("a", 1) on the integer 5 leaves a record with "a" alone.
    // Replacing the whole object also clears the stored number, which the defaulted comparison
    // would otherwise count.
    if (_kind != Kind::Record) {
        *this = MakeRecord();
    }
    for (Member& member : _members)
        if (member.first == name) {
            member.second = std::move(value);
            return member.second;
        }
    _members.emplace_back(std::string(name), std::move(value));
    return _members.back().second;
}

const RoomValue& RoomValue::MemberAt(std::string_view name) const
{
    // Find also gives null for a value that is no record, so that case is reported as a missing
    // member too.
    const RoomValue* member = Find(name);
    if (member == nullptr)
        throw RoomValueError(fmt::format("the member \"{}\" is missing", name));
    return *member;
}

bool RoomValue::BoolAt(std::string_view name) const
{
    const RoomValue& member = MemberAt(name);
    if (member.GetKind() != Kind::Bool)
        throw RoomValueError(fmt::format("the member \"{}\" is not a flag", name));
    return member._integer != 0;
}

std::int64_t RoomValue::IntAt(std::string_view name) const
{
    const RoomValue& member = MemberAt(name);
    if (member.GetKind() != Kind::Int)
        throw RoomValueError(fmt::format("the member \"{}\" is not an integer", name));
    return member._integer;
}

std::int32_t RoomValue::Int32At(std::string_view name) const
{
    const std::int64_t value = IntAt(name);
    // Tested before the cast, which would wrap: 2147483648 would turn into -2147483648.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw RoomValueError(fmt::format("the member \"{}\" is out of range", name));
    return static_cast<std::int32_t>(value);
}

std::uint8_t RoomValue::ByteAt(std::string_view name) const
{
    const std::int64_t value = IntAt(name);
    // Without the test, 256 would become 0 in the cast.
    if (value < 0 || value > 255)
        throw RoomValueError(fmt::format("the member \"{}\" is out of range", name));
    return static_cast<std::uint8_t>(value);
}

const std::string& RoomValue::TextAt(std::string_view name) const
{
    const RoomValue& member = MemberAt(name);
    if (member.GetKind() != Kind::Text)
        throw RoomValueError(fmt::format("the member \"{}\" is not a text", name));
    return member._text;
}

const RoomValue::Bytes& RoomValue::BytesAt(std::string_view name) const
{
    const RoomValue& member = MemberAt(name);
    if (member.GetKind() != Kind::Bytes)
        throw RoomValueError(fmt::format("the member \"{}\" is not a byte array", name));
    return member._bytes;
}

// The quotes keep the text "5" apart from the number 5 in a log.
std::string RoomMessageType::Describe() const
{
    return _isText ? fmt::format("\"{}\"", _text) : fmt::format("{}", _number);
}

}  // namespace Engine

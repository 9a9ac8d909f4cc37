#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// Thrown by the typed getters of RoomValue when a value is not what the reader expects; the room drops the message.
class RoomValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The value of a typed room message: none, a flag, an integer, a text, a byte array, or a record whose members carry
/// field names (in the order they were set). Plain value; copying copies deeply.
class RoomValue {
public:
    enum class Kind : std::uint8_t { None, Bool, Int, Text, Bytes, Record };
    using Bytes = std::vector<std::uint8_t>;
    using Member = std::pair<std::string, RoomValue>;

    RoomValue() = default;
    RoomValue(bool value) : _kind(Kind::Bool), _integer(value ? 1 : 0) {}
    RoomValue(std::int64_t value) : _kind(Kind::Int), _integer(value) {}
    RoomValue(int value) : RoomValue(static_cast<std::int64_t>(value)) {}
    RoomValue(std::string value) : _kind(Kind::Text), _text(std::move(value)) {}
    RoomValue(std::string_view value) : RoomValue(std::string(value)) {}
    RoomValue(const char* value) : RoomValue(std::string(value)) {}
    RoomValue(Bytes value) : _kind(Kind::Bytes), _bytes(std::move(value)) {}
    static RoomValue MakeRecord();

    Kind GetKind() const noexcept { return _kind; }
    bool IsNone() const noexcept { return _kind == Kind::None; }

    /// Each throws RoomValueError for another kind.
    bool AsBool() const;
    std::int64_t AsInt() const;
    const std::string& AsText() const;
    const Bytes& AsBytes() const;
    const std::vector<Member>& Members() const;

    /// The member, or null when absent or when this is no record.
    const RoomValue* Find(std::string_view name) const noexcept;
    /// Adds or replaces a member; makes this a record first.
    RoomValue& Set(std::string_view name, RoomValue value);

    /// Members of a record read by name; each throws RoomValueError when the member is missing or of another kind,
    /// and the integer readers also when the number does not fit.
    bool BoolAt(std::string_view name) const;
    std::int64_t IntAt(std::string_view name) const;
    std::int32_t Int32At(std::string_view name) const;
    std::uint8_t ByteAt(std::string_view name) const;
    const std::string& TextAt(std::string_view name) const;
    const Bytes& BytesAt(std::string_view name) const;

    bool operator==(const RoomValue&) const = default;

private:
    const RoomValue& MemberAt(std::string_view name) const;

    Kind _kind = Kind::None;
    std::int64_t _integer = 0;
    std::string _text;
    Bytes _bytes;
    std::vector<Member> _members;
};

/// A message type: a byte or a text. Two types are equal only when both kind and value agree.
class RoomMessageType {
public:
    RoomMessageType(std::uint8_t number) : _number(number) {}
    RoomMessageType(int number) : _number(static_cast<std::uint8_t>(number)) {}
    RoomMessageType(std::string text) : _isText(true), _text(std::move(text)) {}
    RoomMessageType(const char* text) : RoomMessageType(std::string(text)) {}

    bool IsText() const noexcept { return _isText; }
    std::uint8_t Number() const noexcept { return _number; }
    const std::string& Text() const noexcept { return _text; }
    /// "5" or "\"chat\"", for log lines.
    std::string Describe() const;

    bool operator==(const RoomMessageType&) const = default;

private:
    bool _isText = false;
    std::uint8_t _number = 0;
    std::string _text;
};

}  // namespace Engine

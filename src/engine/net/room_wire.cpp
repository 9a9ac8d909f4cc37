/*
 * Turns room frames into bytes and back. A frame opens with a byte for its kind, and the Put and
 * Get helpers form pairs that must agree on the order of what they handle, so an edit to one needs
 * the same edit to the other. Values carry their own tags, but state nodes can be read only with
 * the schema, which travels in the Joined frame and must be handed to ReadServiceFrame for later
 * patches. WritePatch brings the state forward as it writes. The frame readers refuse leftover
 * bytes.
 */
#include "engine/net/room_wire.h"

#include "engine/base/binary.h"

#include <fmt/core.h>

namespace Engine::RoomWire {

namespace room_wire_cpp {

// The numbers are part of the wire format. Client and service frames use separate ranges, and each
// reader lists its own kinds, so a Joined byte given to ReadClientFrame ends in its default case.
enum class FrameId : std::uint8_t {
    Join = 1,
    Send = 2,
    Leave = 3,
    Joined = 10,
    Refused = 11,
    Message = 12,
    Patch = 13
};
// Numbered by position, None 0 to Record 5, so a new tag belongs at the end. PutValue maps
// RoomValue::Kind to it by name, which leaves the order of Kind free to differ.
enum class ValueTag : std::uint8_t { None, Bool, Int, Text, Bytes, Record };

// Bounds the recursion of the readers. Depths 0 to 16 pass, so a value may have 16 records around
// it and is refused inside a seventeenth. It also caps the steps of a change path.
constexpr int MaxDepth = 16;
constexpr std::size_t MaxTypes = 64;
constexpr std::size_t MaxFields = 64;

void PutCount(BinaryWriter& writer, std::size_t count)
{
    writer.PutInt(static_cast<std::int32_t>(count));
}

/// Texts carry their byte length in full: the game protocol's short strings would empty a long settings text.
void PutText(BinaryWriter& writer, std::string_view text)
{
    writer.PutBytesWithLength(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The length counts bytes, not characters. The bytes are copied, so the text outlives the frame's
// data, and zero bytes inside it are kept.
std::string GetText(BinaryReader& reader)
{
    const std::size_t length = reader.GetCount();
    const auto bytes = reader.GetRaw(length);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void PutType(BinaryWriter& writer, const RoomMessageType& type)
{
    writer.PutBool(type.IsText());
    if (type.IsText())
        PutText(writer, type.Text());
    else
        writer.PutByte(type.Number());
}

RoomMessageType GetType(BinaryReader& reader)
{
    // Read as a plain byte so that 2 and above can be refused.
    const std::uint8_t isText = reader.GetByte();
    if (isText > 1)
        throw RoomValueError("a message type is neither a byte nor a text");
    if (isText == 1)
        return RoomMessageType(GetText(reader));
    return RoomMessageType(reader.GetByte());
}

// A tag comes first, then the content. The record {"a": true} gives tag 5, count 1, the text "a",
// tag 1 and the flag. The nesting limit is enforced on reading, in GetValue.
void PutValue(BinaryWriter& writer, const RoomValue& value)
{
    switch (value.GetKind()) {
        case RoomValue::Kind::None:
            writer.PutByte(static_cast<std::uint8_t>(ValueTag::None));
            return;
        case RoomValue::Kind::Bool:
            writer.PutByte(static_cast<std::uint8_t>(ValueTag::Bool));
            writer.PutBool(value.AsBool());
            return;
        case RoomValue::Kind::Int:
            writer.PutByte(static_cast<std::uint8_t>(ValueTag::Int));
            writer.PutPackedLong(value.AsInt());
            return;
        case RoomValue::Kind::Text:
            writer.PutByte(static_cast<std::uint8_t>(ValueTag::Text));
            PutText(writer, value.AsText());
            return;
        case RoomValue::Kind::Bytes:
            writer.PutByte(static_cast<std::uint8_t>(ValueTag::Bytes));
            writer.PutBytesWithLength(value.AsBytes());
            return;
        case RoomValue::Kind::Record:
            writer.PutByte(static_cast<std::uint8_t>(ValueTag::Record));
            PutCount(writer, value.Members().size());
            for (const auto& [name, member] : value.Members()) {
                PutText(writer, name);
                PutValue(writer, member);
            }
            return;
    }
}

RoomValue GetValue(BinaryReader& reader, int depth)
{
    if (depth > MaxDepth)
        throw RoomValueError("a value nests too deeply");
    // Any byte may be cast to the tag; one above 5 matches no case and reaches the throw at the
    // end.
    switch (static_cast<ValueTag>(reader.GetByte())) {
        case ValueTag::None:
            return RoomValue();
        case ValueTag::Bool: {
            const std::uint8_t flag = reader.GetByte();
            if (flag > 1)
                throw RoomValueError("a flag is neither 0 nor 1");
            return RoomValue(flag == 1);
        }
        case ValueTag::Int:
            return RoomValue(reader.GetPackedLong());
        case ValueTag::Text:
            return RoomValue(GetText(reader));
        case ValueTag::Bytes:
            return RoomValue(reader.GetBytesWithLength());
        case ValueTag::Record: {
            RoomValue record = RoomValue::MakeRecord();
            const std::size_t count = reader.GetCount(2);
            for (std::size_t i = 0; i < count; ++i) {
                // The name is read in a statement of its own because it precedes its value in the
                // bytes, and C++ leaves open the order in which arguments are evaluated.
                std::string name = GetText(reader);
                // Set would silently replace the first member, so a repeat has to be caught here.
                if (record.Find(name) != nullptr)
                    throw RoomValueError(fmt::format("the member \"{}\" comes twice", name));
                record.Set(name, GetValue(reader, depth + 1));
            }
            return record;
        }
    }
    throw RoomValueError("a value of an unknown kind");
}

void PutSchema(BinaryWriter& writer, const RoomSchema& schema)
{
    PutCount(writer, schema.types.size());
    for (const auto& fields : schema.types) {
        PutCount(writer, fields.size());
        for (const RoomSchemaField& field : fields) {
            writer.PutByte(field.index);
            PutText(writer, field.name);
            // The type travels as a word, so the numbers of RoomFieldType do not reach the wire.
            // The item type follows for maps alone, and GetSchema reads it under the same
            // condition.
            PutText(writer, RoomFieldTypeWord(field.type));
            if (field.type == RoomFieldType::Map)
                writer.PutPackedUInt(field.itemType);
        }
    }
}

std::shared_ptr<const RoomSchema> GetSchema(BinaryReader& reader)
{
    auto schema = std::make_shared<RoomSchema>();
    const std::size_t typeCount = reader.GetCount(4);
    // At least one type is needed, as type 0 describes the root.
    if (typeCount == 0 || typeCount > MaxTypes)
        throw RoomValueError("a state schema needs from 1 to 64 types");
    for (std::size_t t = 0; t < typeCount; ++t) {
        const std::size_t fieldCount = reader.GetCount(3);
        if (fieldCount > MaxFields)
            throw RoomValueError("a state type has more than 64 fields");
        auto& fields = schema->types.emplace_back();
        for (std::size_t f = 0; f < fieldCount; ++f) {
            RoomSchemaField field;
            field.index = reader.GetByte();
            field.name = GetText(reader);
            const std::string word = GetText(reader);
            const auto type = RoomFieldTypeOfWord(word);
            if (!type)
                throw RoomValueError(fmt::format("a state field of the unknown type \"{}\"", word));
            field.type = *type;
            if (field.type == RoomFieldType::Map) {
                field.itemType = reader.GetPackedUInt();
                // Compared with the announced count, not with the types read so far, so a type may
                // refer to itself or to a later one: with 3 types, type 0 may hold items of type
                // 2, while 3 is refused.
                if (field.itemType >= typeCount)
                    throw RoomValueError("a map of an unknown item type");
            }
            // SlotAt and SlotOf return the first match, so a second field with the same number or
            // name could not be reached by it. With at most 64 fields, a type needs no more than
            // 2016 comparisons.
            for (const RoomSchemaField& other : fields)
                if (other.index == field.index || other.name == field.name)
                    throw RoomValueError("a state field comes twice");
            fields.push_back(std::move(field));
        }
    }
    return schema;
}

void PutNode(BinaryWriter& writer, const RoomStateNode& node);

// No type is written with the value; the reader takes it from the schema. Map items are
// dereferenced and so must not be null.
void PutFieldValue(BinaryWriter& writer, const RoomSchemaField& field, const RoomFieldValue& value)
{
    switch (field.type) {
        case RoomFieldType::String:
            PutText(writer, value.text);
            return;
        case RoomFieldType::Boolean:
            writer.PutBool(value.flag);
            return;
        case RoomFieldType::Map:
            PutCount(writer, value.map.size());
            for (const auto& [key, item] : value.map) {
                PutText(writer, key);
                PutNode(writer, *item);
            }
            return;
    }
}

// All fields are written, defaults too, each led by its number, by which GetNode finds the slot
// without relying on order.
void PutNode(BinaryWriter& writer, const RoomStateNode& node)
{
    PutCount(writer, node.FieldCount());
    for (std::size_t slot = 0; slot < node.FieldCount(); ++slot) {
        writer.PutByte(node.FieldAt(slot).index);
        PutFieldValue(writer, node.FieldAt(slot), node.ValueAt(slot));
    }
}

std::shared_ptr<RoomStateNode> GetNode(BinaryReader& reader, const std::shared_ptr<const RoomSchema>& schema,
                                       std::uint32_t type, int depth);

RoomFieldValue GetFieldValue(BinaryReader& reader, const std::shared_ptr<const RoomSchema>& schema,
                             const RoomSchemaField& field, int depth)
{
    RoomFieldValue value;
    switch (field.type) {
        case RoomFieldType::String:
            value.text = GetText(reader);
            break;
        case RoomFieldType::Boolean: {
            const std::uint8_t flag = reader.GetByte();
            if (flag > 1)
                throw RoomValueError("a boolean field is neither 0 nor 1");
            value.flag = flag == 1;
            break;
        }
        case RoomFieldType::Map: {
            const std::size_t count = reader.GetCount(5);
            for (std::size_t i = 0; i < count; ++i) {
                std::string key = GetText(reader);
                // Each nested node adds one level. The depth has to be counted because a schema
                // whose type holds its own type sets no limit by itself.
                auto item = GetNode(reader, schema, field.itemType, depth + 1);
                // emplace leaves an existing key alone and reports false, which exposes a
                // duplicate.
                if (!value.map.emplace(std::move(key), std::move(item)).second)
                    throw RoomValueError("a map key comes twice");
            }
            break;
        }
    }
    return value;
}

std::shared_ptr<RoomStateNode> GetNode(BinaryReader& reader, const std::shared_ptr<const RoomSchema>& schema,
                                       std::uint32_t type, int depth)
{
    if (depth > MaxDepth)
        throw RoomValueError("a state nests too deeply");
    auto node = std::make_shared<RoomStateNode>(schema, type);
    // Fields that the bytes leave out keep their default value, so a count of 0 gives a node of
    // defaults.
    const std::size_t count = reader.GetCount(2);
    for (std::size_t i = 0; i < count; ++i) {
        const auto slot = schema->SlotAt(type, reader.GetByte());
        if (!slot)
            throw RoomValueError("a state names an unknown field");
        node->ValueAt(*slot) = GetFieldValue(reader, schema, node->FieldAt(*slot), depth);
    }
    return node;
}

// Writes the path while walking the live state along it, so the items on it must exist before the
// change is written. The walk ends at the node whose type tells how `field` is encoded. A throw
// leaves the writer half filled, and WritePatch then abandons it.
void PutChange(BinaryWriter& writer, const RoomStateNode& root, const RoomStateChange& change)
{
    PutCount(writer, change.path.size());
    const RoomStateNode* node = &root;
    for (const auto& [index, key] : change.path) {
        writer.PutByte(index);
        PutText(writer, key);
        const auto slot = node->Schema().SlotAt(node->Type(), index);
        if (!slot)
            throw RoomValueError("a change addresses no item");
        const RoomStateMap& map = node->ValueAt(*slot).map;
        const auto found = map.find(key);
        if (found == map.end())
            throw RoomValueError("a change addresses no item");
        node = found->second.get();
    }
    writer.PutByte(static_cast<std::uint8_t>(change.op));
    writer.PutByte(change.field);
    const auto slot = node->Schema().SlotAt(node->Type(), change.field);
    if (!slot)
        throw RoomValueError("a change names an unknown field");
    switch (change.op) {
        case RoomStateChange::Op::Set:
            PutFieldValue(writer, node->FieldAt(*slot), change.value);
            break;
        case RoomStateChange::Op::Put:
            PutText(writer, change.key);
            PutNode(writer, *change.item);
            break;
        case RoomStateChange::Op::Remove:
            PutText(writer, change.key);
            break;
    }
}

// Follows the path through the schema, not through a state, so the shape is checked here and the
// presence of the items later, when the change is applied.
RoomStateChange GetChange(BinaryReader& reader, const std::shared_ptr<const RoomSchema>& schema)
{
    RoomStateChange change;
    const std::size_t steps = reader.GetCount(3);
    if (steps > static_cast<std::size_t>(MaxDepth))
        throw RoomValueError("a change path is too long");
    std::uint32_t type = 0;
    for (std::size_t i = 0; i < steps; ++i) {
        const std::uint8_t index = reader.GetByte();
        std::string key = GetText(reader);
        const auto slot = schema->SlotAt(type, index);
        if (!slot || schema->types[type][*slot].type != RoomFieldType::Map)
            throw RoomValueError("a change path walks through no map");
        // The next lookup uses the item type: if field 3 of type 0 is a map of type 2, the path
        // (3, "a") leaves `type` at 2, and `field` is then a number within type 2.
        type = schema->types[type][*slot].itemType;
        change.path.emplace_back(index, std::move(key));
    }
    const std::uint8_t op = reader.GetByte();
    // Tested before the cast. Remove is the highest operation, 2, so one added after it has to
    // take its place here.
    if (op > static_cast<std::uint8_t>(RoomStateChange::Op::Remove))
        throw RoomValueError("a change of an unknown kind");
    change.op = static_cast<RoomStateChange::Op>(op);
    change.field = reader.GetByte();
    const auto slot = schema->SlotAt(type, change.field);
    if (!slot)
        throw RoomValueError("a change names an unknown field");
    const RoomSchemaField& field = schema->types[type][*slot];
    if (change.op != RoomStateChange::Op::Set && field.type != RoomFieldType::Map)
        throw RoomValueError("an item change on a field that is no map");
    switch (change.op) {
        case RoomStateChange::Op::Set:
            change.value = GetFieldValue(reader, schema, field, 1);
            break;
        case RoomStateChange::Op::Put:
            change.key = GetText(reader);
            change.item = GetNode(reader, schema, field.itemType, 1);
            break;
        case RoomStateChange::Op::Remove:
            change.key = GetText(reader);
            break;
    }
    return change;
}

// Leftover bytes mean that the frame was not read the way it was written, so it is refused whole.
void ExpectEnd(const BinaryReader& reader)
{
    if (!reader.AtEnd())
        throw RoomValueError("a frame carries bytes after its end");
}

}  // namespace room_wire_cpp

std::vector<std::uint8_t> Write(const ClientFrame& frame)
{
    using namespace room_wire_cpp;
    BinaryWriter writer;
    if (const auto* join = std::get_if<JoinRequest>(&frame)) {
        writer.PutByte(static_cast<std::uint8_t>(FrameId::Join));
        writer.PutByte(static_cast<std::uint8_t>(join->mode));
        PutText(writer, join->target);
        // The flag tells an empty token from an absent one.
        writer.PutBool(join->token.has_value());
        if (join->token)
            PutText(writer, *join->token);
        PutValue(writer, join->options);
    } else if (const auto* send = std::get_if<SendMessage>(&frame)) {
        writer.PutByte(static_cast<std::uint8_t>(FrameId::Send));
        PutType(writer, send->type);
        PutValue(writer, send->value);
    } else {
        writer.PutByte(static_cast<std::uint8_t>(FrameId::Leave));
        // std::get throws std::bad_variant_access for another alternative, so a new client frame
        // needs a branch above.
        writer.PutBool(std::get<LeaveRequest>(frame).consented);
    }
    return writer.TakeData();
}

std::vector<std::uint8_t> Write(const ServiceFrame& frame)
{
    using namespace room_wire_cpp;
    BinaryWriter writer;
    if (const auto* joined = std::get_if<Joined>(&frame)) {
        writer.PutByte(static_cast<std::uint8_t>(FrameId::Joined));
        PutText(writer, joined->roomId);
        PutText(writer, joined->roomName);
        PutText(writer, joined->sessionId);
        // The schema goes first, because the reader needs it to decode the node. `state` must not
        // be null.
        PutSchema(writer, joined->state->Schema());
        PutNode(writer, *joined->state);
    } else if (const auto* refused = std::get_if<Refused>(&frame)) {
        writer.PutByte(static_cast<std::uint8_t>(FrameId::Refused));
        writer.PutPackedInt(refused->code);
        PutText(writer, refused->text);
    } else if (const auto* message = std::get_if<ServiceMessage>(&frame)) {
        writer.PutByte(static_cast<std::uint8_t>(FrameId::Message));
        PutType(writer, message->type);
        PutValue(writer, message->value);
    } else {
        // A patch can be encoded only against a state, which this overload does not have.
        throw RoomValueError("a patch is written with WritePatch");
    }
    return writer.TakeData();
}

// On a throw no bytes are returned, while `state` keeps the changes before the failing one.
std::vector<std::uint8_t> WritePatch(RoomStateNode& state, const Patch& patch)
{
    using namespace room_wire_cpp;
    BinaryWriter writer;
    writer.PutByte(static_cast<std::uint8_t>(FrameId::Patch));
    PutCount(writer, patch.changes.size());
    for (const RoomStateChange& change : patch.changes) {
        // Written and applied one by one, since a later path may run through an item that an
        // earlier change adds: after a Put of "a", a Set inside "a" resolves. Writing first also
        // records the item as it was put, before a later change alters the shared node.
        PutChange(writer, state, change);
        ApplyRoomStateChange(state, change);
    }
    return writer.TakeData();
}

ClientFrame ReadClientFrame(std::span<const std::uint8_t> data)
{
    using namespace room_wire_cpp;
    BinaryReader reader(data);
    ClientFrame frame;
    switch (static_cast<FrameId>(reader.GetByte())) {
        case FrameId::Join: {
            JoinRequest join;
            const std::uint8_t mode = reader.GetByte();
            if (mode > static_cast<std::uint8_t>(JoinMode::JoinById))
                throw RoomValueError("a join of an unknown kind");
            join.mode = static_cast<JoinMode>(mode);
            join.target = GetText(reader);
            if (reader.GetBool())
                join.token = GetText(reader);
            join.options = GetValue(reader, 0);
            // None is refused like the other kinds, so options without content have to come as an
            // empty record.
            if (join.options.GetKind() != RoomValue::Kind::Record)
                throw RoomValueError("join options are no record");
            frame = std::move(join);
            break;
        }
        case FrameId::Send: {
            SendMessage send;
            send.type = GetType(reader);
            send.value = GetValue(reader, 0);
            frame = std::move(send);
            break;
        }
        case FrameId::Leave:
            frame = LeaveRequest{reader.GetBool()};
            break;
        default:
            throw RoomValueError("a frame of an unknown kind");
    }
    ExpectEnd(reader);
    return frame;
}

ServiceFrame ReadServiceFrame(std::span<const std::uint8_t> data, const std::shared_ptr<const RoomSchema>& schema)
{
    using namespace room_wire_cpp;
    BinaryReader reader(data);
    ServiceFrame frame;
    switch (static_cast<FrameId>(reader.GetByte())) {
        case FrameId::Joined: {
            Joined joined;
            joined.roomId = GetText(reader);
            joined.roomName = GetText(reader);
            joined.sessionId = GetText(reader);
            // The frame's own schema is used, not the parameter. The nodes share ownership of it,
            // and SharedSchema of the root gives it back for reading later patches.
            const auto joinedSchema = GetSchema(reader);
            joined.state = GetNode(reader, joinedSchema, 0, 0);
            frame = std::move(joined);
            break;
        }
        case FrameId::Refused: {
            Refused refused;
            refused.code = reader.GetPackedInt();
            refused.text = GetText(reader);
            frame = std::move(refused);
            break;
        }
        case FrameId::Message: {
            ServiceMessage message;
            message.type = GetType(reader);
            message.value = GetValue(reader, 0);
            frame = std::move(message);
            break;
        }
        case FrameId::Patch: {
            // `schema` comes from an earlier Joined frame; without it the field numbers in a patch
            // have no meaning.
            if (!schema)
                throw RoomValueError("a state change before the join");
            Patch patch;
            const std::size_t count = reader.GetCount(3);
            // Changes are decoded here but not applied, so a malformed one throws before any of
            // the frame reaches a state.
            for (std::size_t i = 0; i < count; ++i)
                patch.changes.push_back(GetChange(reader, schema));
            frame = std::move(patch);
            break;
        }
        default:
            throw RoomValueError("a frame of an unknown kind");
    }
    ExpectEnd(reader);
    return frame;
}

}  // namespace Engine::RoomWire

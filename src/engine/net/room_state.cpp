/*
 * Keeps a tree of typed nodes in step with incoming changes and tells listeners what changed at
 * its root. Changes name a field by number and callers by name; the schema turns both into a slot,
 * the position in a node's value list. ApplyRoomStateChange walks from the root to the addressed
 * node and edits it there. RoomState::Apply runs a batch through it, gathers notices on the way
 * and calls the handlers after the last change, so they see the finished state.
 */
#include "engine/net/room_state.h"

#include "engine/base/log.h"
#include "engine/net/room_value.h"

#include <fmt/core.h>

namespace Engine {

namespace room_state_cpp {

// Follows the path one map item at a time; an empty path gives the root. With (3, "a"), (0, "b")
// it takes item "a" of the root's field 3, then item "b" of that item's field 0. A null item
// counts as absent.
RoomStateNode& Walk(RoomStateNode& root, const RoomStateChange& change)
{
    RoomStateNode* node = &root;
    for (const auto& [index, key] : change.path) {
        const auto slot = node->Schema().SlotAt(node->Type(), index);
        if (!slot || node->FieldAt(*slot).type != RoomFieldType::Map)
            throw RoomValueError(fmt::format("field {} is no map", index));
        RoomStateMap& map = node->ValueAt(*slot).map;
        const auto found = map.find(key);
        if (found == map.end() || !found->second)
            throw RoomValueError(fmt::format("no item \"{}\" in field {}", key, index));
        node = found->second.get();
    }
    return *node;
}

// A field's number is not its position: with fields numbered 0, 4 and 7, number 7 gives slot 2.
std::size_t SlotFor(const RoomStateNode& node, std::uint8_t index)
{
    const auto slot = node.Schema().SlotAt(node.Type(), index);
    if (!slot)
        throw RoomValueError(fmt::format("no field {}", index));
    return *slot;
}

}  // namespace room_state_cpp

std::string_view RoomFieldTypeWord(RoomFieldType type) noexcept
{
    switch (type) {
        case RoomFieldType::String:
            return "string";
        case RoomFieldType::Boolean:
            return "boolean";
        case RoomFieldType::Map:
            return "map";
    }
    return "string";
}

std::optional<RoomFieldType> RoomFieldTypeOfWord(std::string_view word) noexcept
{
    if (word == "string")
        return RoomFieldType::String;
    if (word == "boolean")
        return RoomFieldType::Boolean;
    if (word == "map")
        return RoomFieldType::Map;
    return std::nullopt;
}

std::optional<std::size_t> RoomSchema::SlotOf(std::uint32_t type, std::string_view name) const noexcept
{
    if (type >= types.size())
        return std::nullopt;
    for (std::size_t slot = 0; slot < types[type].size(); ++slot)
        if (types[type][slot].name == name)
            return slot;
    return std::nullopt;
}

std::optional<std::size_t> RoomSchema::SlotAt(std::uint32_t type, std::uint8_t index) const noexcept
{
    if (type >= types.size())
        return std::nullopt;
    for (std::size_t slot = 0; slot < types[type].size(); ++slot)
        if (types[type][slot].index == index)
            return slot;
    return std::nullopt;
}

RoomStateNode::RoomStateNode(std::shared_ptr<const RoomSchema> schema, std::uint32_t type)
    : _schema(std::move(schema)), _type(type)
{
    // The check reads the member, since the parameter has been moved from. Past it the type is a
    // valid index, and each field gets a default value: empty text, false, empty map.
    if (!_schema || type >= _schema->types.size())
        throw RoomValueError(fmt::format("no state type {}", type));
    _values.resize(_schema->types[type].size());
}

std::size_t RoomStateNode::Slot(std::string_view field, RoomFieldType type) const
{
    const auto slot = _schema->SlotOf(_type, field);
    // A wrong type is refused like a wrong name; otherwise Text on a map field would return the
    // unused text of its value.
    if (!slot || FieldAt(*slot).type != type)
        throw RoomValueError(fmt::format("the state has no {} field \"{}\"", RoomFieldTypeWord(type), field));
    return *slot;
}

const std::string& RoomStateNode::Text(std::string_view field) const
{
    return _values[Slot(field, RoomFieldType::String)].text;
}

bool RoomStateNode::Flag(std::string_view field) const
{
    return _values[Slot(field, RoomFieldType::Boolean)].flag;
}

const RoomStateMap& RoomStateNode::Map(std::string_view field) const
{
    return _values[Slot(field, RoomFieldType::Map)].map;
}

void RoomStateNode::SetText(std::string_view field, std::string value)
{
    _values[Slot(field, RoomFieldType::String)].text = std::move(value);
}

void RoomStateNode::SetFlag(std::string_view field, bool value)
{
    _values[Slot(field, RoomFieldType::Boolean)].flag = value;
}

// Items added through this reference are not compared with the field's item type. The caller must
// add nodes of that type and no null, because writing the state dereferences each item.
RoomStateMap& RoomStateNode::MutableMap(std::string_view field)
{
    return _values[Slot(field, RoomFieldType::Map)].map;
}

void ApplyRoomStateChange(RoomStateNode& root, const RoomStateChange& change)
{
    RoomStateNode& node = room_state_cpp::Walk(root, change);
    const std::size_t slot = room_state_cpp::SlotFor(node, change.field);
    const RoomSchemaField& field = node.FieldAt(slot);
    RoomFieldValue& value = node.ValueAt(slot);
    switch (change.op) {
        case RoomStateChange::Op::Set:
            // The member that belongs to the field's type is copied, the others stay as they are.
            // A copied map shares its nodes with the change.
            switch (field.type) {
                case RoomFieldType::String:
                    value.text = change.value.text;
                    break;
                case RoomFieldType::Boolean:
                    value.flag = change.value.flag;
                    break;
                case RoomFieldType::Map:
                    value.map = change.value.map;
                    break;
            }
            return;
        case RoomStateChange::Op::Put:
            // The type numbers must agree: a map of type 1 refuses a node of type 2. They are
            // comparable only under one schema, so item and state must share it.
            if (field.type != RoomFieldType::Map || !change.item || change.item->Type() != field.itemType)
                throw RoomValueError(fmt::format("field {} takes no such item", change.field));
            // Replacing an existing key keeps its place in the order; a new key goes to the end.
            value.map[change.key] = change.item;
            return;
        case RoomStateChange::Op::Remove:
            if (field.type != RoomFieldType::Map)
                throw RoomValueError(fmt::format("field {} is no map", change.field));
            value.map.erase(change.key);
            return;
    }
}

std::size_t RoomState::RootSlot(std::string_view field, bool mustBeMap) const
{
    const auto slot = _root->Schema().SlotOf(_root->Type(), field);
    if (!slot || (mustBeMap && _root->FieldAt(*slot).type != RoomFieldType::Map))
        throw RoomValueError(fmt::format("the state has no {}field \"{}\"", mustBeMap ? "map " : "", field));
    return *slot;
}

void RoomState::Raise(const Listener&, const std::function<void()>& call) const
{
    try {
        call();
    } catch (...) {
        Log::Exception(nullptr, "a room state handler");
    }
}

void RoomState::ListenChange(std::string_view field, ChangeHandler handler, bool immediate)
{
    const std::size_t slot = RootSlot(field, false);
    // The list gets a copy and the local handler is called below, so a handler that registers
    // another listener, and makes the list grow, does not move the function being run.
    _listeners.push_back({Kind::Change, slot, handler, {}});
    if (immediate)
        Raise(_listeners.back(), [&] { handler(_root->ValueAt(slot), RoomFieldValue{}); });
}

void RoomState::ListenAdd(std::string_view mapField, ItemHandler handler, bool immediate)
{
    const std::size_t slot = RootSlot(mapField, true);
    _listeners.push_back({Kind::Add, slot, {}, handler});
    if (!immediate)
        return;
    // The loop runs over a copy: a handler that calls Apply may alter the live map, and the copied
    // pointers keep the items alive meanwhile.
    const RoomStateMap items = _root->ValueAt(slot).map;
    for (const auto& [key, item] : items)
        if (item)
            Raise(_listeners.back(), [&] { handler(key, *item); });
}

void RoomState::ListenItemChange(std::string_view mapField, ItemHandler handler)
{
    _listeners.push_back({Kind::ItemChange, RootSlot(mapField, true), {}, std::move(handler)});
}

void RoomState::ListenRemove(std::string_view mapField, ItemHandler handler)
{
    _listeners.push_back({Kind::Remove, RootSlot(mapField, true), {}, std::move(handler)});
}

void RoomState::ClearListeners()
{
    _listeners.clear();
}

void RoomState::Apply(const std::vector<RoomStateChange>& changes)
{
    struct Notice {
        Kind kind;
        std::size_t slot;
        RoomFieldValue current;
        RoomFieldValue previous;
        std::string key;
        std::shared_ptr<RoomStateNode> item;
    };
    std::vector<Notice> notices;
    for (const RoomStateChange& change : changes) {
        if (!change.path.empty()) {
            ApplyRoomStateChange(*_root, change);
            // A change below the root is reported for the root's item it lies in, however deep:
            // one at (3, "a"), (0, "b") raises an item change for "a" on field 3. The lookup
            // succeeds because the walk has just passed through that item.
            const std::size_t slot = room_state_cpp::SlotFor(*_root, change.path.front().first);
            const RoomStateMap& map = _root->ValueAt(slot).map;
            const auto found = map.find(change.path.front().second);
            notices.push_back({Kind::ItemChange, slot, {}, {}, change.path.front().second, found->second});
            continue;
        }
        const std::size_t slot = room_state_cpp::SlotFor(*_root, change.field);
        const RoomFieldValue& value = _root->ValueAt(slot);
        switch (change.op) {
            case RoomStateChange::Op::Set: {
                // Copied before the change, as `value` refers to the live entry. Setting an equal
                // value still raises a notice.
                RoomFieldValue previous = value;
                ApplyRoomStateChange(*_root, change);
                notices.push_back({Kind::Change, slot, _root->ValueAt(slot), std::move(previous), {}, {}});
                break;
            }
            case RoomStateChange::Op::Put: {
                // Asked before the change, since the key is present afterwards in either case. Two
                // Puts of a new key in one batch give an add, then an item change.
                const bool existed = value.map.contains(change.key);
                ApplyRoomStateChange(*_root, change);
                notices.push_back({existed ? Kind::ItemChange : Kind::Add, slot, {}, {}, change.key, change.item});
                break;
            }
            case RoomStateChange::Op::Remove: {
                const auto found = value.map.find(change.key);
                // Holding the pointer keeps the node alive past the erase, so remove handlers can
                // still read it. An absent key leaves it null and raises nothing.
                std::shared_ptr<RoomStateNode> removed = found == value.map.end() ? nullptr : found->second;
                ApplyRoomStateChange(*_root, change);
                if (removed)
                    notices.push_back({Kind::Remove, slot, {}, {}, change.key, std::move(removed)});
                break;
            }
        }
    }
    // Handlers may add or clear listeners; the copy keeps this round steady, and a listener added
    // now hears of later batches. Notices go out in the order of the changes, each to its
    // listeners in order of registration.
    const std::vector<Listener> listeners = _listeners;
    for (const Notice& notice : notices)
        for (const Listener& listener : listeners) {
            if (listener.kind != notice.kind || listener.slot != notice.slot)
                continue;
            if (notice.kind == Kind::Change)
                Raise(listener, [&] { listener.change(notice.current, notice.previous); });
            else if (notice.item)
                Raise(listener, [&] { listener.item(notice.key, *notice.item); });
        }
}

}  // namespace Engine

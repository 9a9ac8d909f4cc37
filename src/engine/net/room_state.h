#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// The kinds of a synchronised field, named on the wire by the words "string", "boolean" and "map".
enum class RoomFieldType : std::uint8_t { String, Boolean, Map };

std::string_view RoomFieldTypeWord(RoomFieldType type) noexcept;
std::optional<RoomFieldType> RoomFieldTypeOfWord(std::string_view word) noexcept;

struct RoomSchemaField {
    std::uint8_t index = 0;  ///< The field's number on the wire.
    std::string name;
    RoomFieldType type = RoomFieldType::String;
    std::uint32_t itemType = 0;  ///< For a map: the type of its items.
};

/// The shape of a room's state, sent by the service with the join: a list of types, the first being the root. A map
/// field holds items of another type (or of its own) keyed by text.
struct RoomSchema {
    std::vector<std::vector<RoomSchemaField>> types;

    /// The slot of a field in a node of `type`, or none.
    std::optional<std::size_t> SlotOf(std::uint32_t type, std::string_view name) const noexcept;
    std::optional<std::size_t> SlotAt(std::uint32_t type, std::uint8_t index) const noexcept;
};

class RoomStateNode;
/// Items keep the order in which they were first added.
using RoomStateMap = tsl::ordered_map<std::string, std::shared_ptr<RoomStateNode>>;

/// One field's value; only the member of the field's type is used.
struct RoomFieldValue {
    std::string text;
    bool flag = false;
    RoomStateMap map;
};

/// An instance of a schema type: one value per field of its type, in the schema's order.
class RoomStateNode {
public:
    RoomStateNode(std::shared_ptr<const RoomSchema> schema, std::uint32_t type);

    std::uint32_t Type() const noexcept { return _type; }
    const RoomSchema& Schema() const noexcept { return *_schema; }
    const std::shared_ptr<const RoomSchema>& SharedSchema() const noexcept { return _schema; }

    /// Fields by name; each throws RoomValueError for a name that is not a field of that type.
    const std::string& Text(std::string_view field) const;
    bool Flag(std::string_view field) const;
    const RoomStateMap& Map(std::string_view field) const;

    RoomFieldValue& ValueAt(std::size_t slot) { return _values.at(slot); }
    const RoomFieldValue& ValueAt(std::size_t slot) const { return _values.at(slot); }
    const RoomSchemaField& FieldAt(std::size_t slot) const { return _schema->types.at(_type).at(slot); }
    std::size_t FieldCount() const noexcept { return _values.size(); }

    void SetText(std::string_view field, std::string value);
    void SetFlag(std::string_view field, bool value);
    RoomStateMap& MutableMap(std::string_view field);

private:
    std::size_t Slot(std::string_view field, RoomFieldType type) const;

    std::shared_ptr<const RoomSchema> _schema;
    std::uint32_t _type;
    std::vector<RoomFieldValue> _values;
};

/// One change of a state, addressed from the root: `path` walks map fields by number and item key.
struct RoomStateChange {
    enum class Op : std::uint8_t {
        Set,     ///< A field of the addressed node takes `value` (a whole map for a map field).
        Put,     ///< The map field `field` adds or replaces the item `key` with `item`.
        Remove,  ///< The map field `field` removes the item `key`.
    };
    std::vector<std::pair<std::uint8_t, std::string>> path;
    Op op = Op::Set;
    std::uint8_t field = 0;
    std::string key;
    RoomFieldValue value;
    std::shared_ptr<RoomStateNode> item;
};

/// Applies changes to a tree without raising anything; throws RoomValueError at a change that does not fit the
/// schema (the changes before it stay applied). Used by the service side as it is by RoomState.
void ApplyRoomStateChange(RoomStateNode& root, const RoomStateChange& change);

/// A joined room's synchronised state, with handlers on the root's fields. Handlers run on the main loop after each
/// batch of changes is applied; one that throws is logged and the others still run.
class RoomState {
public:
    using ChangeHandler = std::function<void(const RoomFieldValue& current, const RoomFieldValue& previous)>;
    using ItemHandler = std::function<void(const std::string& key, const RoomStateNode& item)>;

    explicit RoomState(std::shared_ptr<RoomStateNode> root) : _root(std::move(root)) {}

    const RoomStateNode& Root() const noexcept { return *_root; }

    /// Each throws RoomValueError for a field that the root does not have (or that is no map). With `immediate` the
    /// handler is called at once: a change handler with the present value (and an empty previous one), an add handler
    /// for every item already there.
    void ListenChange(std::string_view field, ChangeHandler handler, bool immediate = false);
    void ListenAdd(std::string_view mapField, ItemHandler handler, bool immediate = false);
    void ListenItemChange(std::string_view mapField, ItemHandler handler);
    void ListenRemove(std::string_view mapField, ItemHandler handler);
    void ClearListeners();

    /// Applies a batch and raises the handlers of what changed. Throws RoomValueError at a change that does not fit.
    void Apply(const std::vector<RoomStateChange>& changes);

private:
    enum class Kind : std::uint8_t { Change, Add, ItemChange, Remove };
    struct Listener {
        Kind kind;
        std::size_t slot;
        ChangeHandler change;
        ItemHandler item;
    };
    std::size_t RootSlot(std::string_view field, bool mustBeMap) const;
    void Raise(const Listener& listener, const std::function<void()>& call) const;

    std::shared_ptr<RoomStateNode> _root;
    std::vector<Listener> _listeners;
};

}  // namespace Engine

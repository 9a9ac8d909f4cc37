#pragma once

#include "engine/net/room_value.h"

#include <tsl/ordered_map.h>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class RoomStateNode;
}

namespace Korvane {
class IPlayerCharacterData;
class PlayerCharacterData;
}  // namespace Korvane

/// What the party match-making room carries: its requests, answers, settings and synchronised state.
namespace Korvane::MMO::PartyMatchMaking {

struct ReqKick {
    std::string id;
    Engine::RoomValue ToRoomValue() const;
};
struct ReqChangeLeader {
    std::string id;
    Engine::RoomValue ToRoomValue() const;
};
struct ReqChangeSetting {
    std::string settings;
    Engine::RoomValue ToRoomValue() const;
};
struct ReqChat {
    std::string message;
    Engine::RoomValue ToRoomValue() const;
};
struct RespChat {
    std::string sender;
    std::string message;
    /// Throws Engine::RoomValueError for a value that is not such a record.
    static RespChat FromRoomValue(const Engine::RoomValue& value);
};
struct RespStart {
    std::string id;
    std::string settings;
    static RespStart FromRoomValue(const Engine::RoomValue& value);
};

/// The room's settings, carried as the JSON text of an object with these four members.
struct Setting {
    bool shareExp = false;
    bool shareItem = false;
    std::string channelId;
    bool enterSafeArea = false;

    std::string ToJson() const;
    /// Takes the members present and leaves the others at their defaults; throws std::invalid_argument for a text
    /// that is not a JSON object.
    static Setting FromJson(const std::string& text);
    bool operator==(const Setting&) const = default;
};

/// One changed field of a record as the room client hands it over: its name, new and previous values (a
/// std::string, a bool or a PlayerMap; empty for none).
struct FieldChange {
    std::string field;
    std::any value;
    std::any previousValue;
};

/// Ends one subscription; a second call does nothing.
using Unsubscribe = std::function<void()>;

/// The change handlers of a record by field, the count of listeners per field name, and which text fields hold a
/// value (a new record's texts hold none; an empty text is a value). Shared by the copies of a record, so that what
/// is subscribed through one copy hears the changes dispatched through any other. Main thread only; a raise walks the
/// handler list as it was.
class FieldNotices : public std::enable_shared_from_this<FieldNotices> {
public:
    using Handler = std::function<void(const std::any& current, const std::any& previous)>;

    Unsubscribe Subscribe(const std::string& field, Handler handler);
    /// False, calling nothing, when the field has no handler.
    bool Raise(const std::string& field, const std::any& current, const std::any& previous) const;
    int ListenerCount(std::string_view field) const;
    bool Holds(std::string_view field) const { return _held.contains(std::string(field)); }
    void Hold(const std::string& field) { _held[field] = true; }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    std::map<std::string, std::shared_ptr<const std::vector<Entry>>, std::less<>> _handlers;
    std::map<std::string, int, std::less<>> _counts;
    std::map<std::string, bool> _held;
    std::uint64_t _nextId = 0;
};

using TextChangeHandler = std::function<void(const std::string& current, const std::string& previous)>;
using FlagChangeHandler = std::function<void(bool current, bool previous)>;

/// One member of the room, decoded from its schema type: 0 `id` (the character id), 1 `userId`, 2 `data` (the
/// packed player text), all "string", and 3 `isReady`, "boolean".
struct Player {
    std::string id;
    std::string userId;
    std::string data;
    bool isReady = false;
    std::shared_ptr<FieldNotices> notices = std::make_shared<FieldNotices>();

    /// A member as the room holds it: every text holds a value.
    static Player Read(const Engine::RoomStateNode& node);
    /// The fields alone.
    bool operator==(const Player& other) const
    {
        return id == other.id && userId == other.userId && data == other.data && isReady == other.isReady;
    }

    /// With `immediate`, a text that holds a value is handed over at once (with an empty previous text), and a
    /// ready flag only when it is set (true, false).
    Unsubscribe OnIdChange(TextChangeHandler handler, bool immediate = true) const;
    Unsubscribe OnUserIdChange(TextChangeHandler handler, bool immediate = true) const;
    Unsubscribe OnDataChange(TextChangeHandler handler, bool immediate = true) const;
    Unsubscribe OnIsReadyChange(FlagChangeHandler handler, bool immediate = true) const;
    /// Hands a changed field to its handlers; a name that is not one of the four does nothing.
    void TriggerFieldChange(const FieldChange& change) const;
};

using PlayerMap = tsl::ordered_map<std::string, Player>;
using PlayersChangeHandler = std::function<void(const PlayerMap& current, const PlayerMap& previous)>;

/// The room's state, decoded from the root type: 0 `players` ("map" of Player, by the service's member key),
/// 1 `leaderId` and 2 `settings` ("string").
struct RoomState {
    PlayerMap players;
    std::string leaderId;
    std::string settings;
    std::shared_ptr<FieldNotices> notices = std::make_shared<FieldNotices>();

    static RoomState Read(const Engine::RoomStateNode& node);

    /// The member map always holds a value, so `immediate` always hands it over at once.
    Unsubscribe OnPlayersChange(PlayersChangeHandler handler, bool immediate = true) const;
    Unsubscribe OnLeaderIdChange(TextChangeHandler handler, bool immediate = true) const;
    Unsubscribe OnSettingsChange(TextChangeHandler handler, bool immediate = true) const;
    void TriggerFieldChange(const FieldChange& change) const;
};

/// A member's look and equipment in one line of text: "id:name:entity:data:level:six appearance ids", then
/// "right|left" hands as "dataId:level", then the equipped items as "dataId:level" joined by "|".
namespace PlayerDataSerializer {

/// "UNKNOW_ID:UNKNOW" for a missing character.
std::string From(const IPlayerCharacterData* playerCharacter);
/// Never fails on malformed text: what does not read keeps the value of a new record.
std::shared_ptr<PlayerCharacterData> To(const std::string& text);

}  // namespace PlayerDataSerializer

}  // namespace Korvane::MMO::PartyMatchMaking

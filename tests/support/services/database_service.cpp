/*
 * Answers the database service's POST requests on a loopback server, with its data kept in maps in
 * memory. The constructor gives each entry of the handler map a route; a request takes the lock,
 * passes the checks for a replaced reply, the method, the secret and the body, and then reaches
 * its handler, whose returned value is sent as JSON. The handlers keep no state of their own and
 * work on the one Tables object they are passed. Characters, parties and guilds refer to each
 * other by id, so a handler that changes a membership writes both sides. Tests fill and read the
 * same maps directly through AddRow, Row and ReservedStorages, under the same lock.
 */
#include "support/services/database_service.h"

#include "engine/base/json.h"
#include "engine/base/value.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Korvane::Testing {

namespace database_service_cpp {

using Engine::Value;
using Engine::Testing::LoopbackReply;
using Engine::Testing::ReceivedRequest;

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can have. The text is changed byte by byte, so letters that
    // take several bytes in UTF-8 are not folded.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Compares whole names without regard to case: "Aria" is the same as "ARIA" but not as "Aria2".
// The searches that accept a part of a name use Lower and find instead.
bool SameName(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

Value Object(std::initializer_list<std::pair<std::string_view, Value>> members)
{
    // The elements of an initializer list are const, so each value is copied into the object and
    // the arguments stay as they were.
    Value object = Value::MakeObject();
    for (const auto& [key, value] : members)
        object.Set(key, value);
    return object;
}

// Serves both as the starting balance of a new user and as the list of keys that AddCurrencies
// walks, so a currency added here is known to both.
Value EmptyCurrencies()
{
    return Object({{"softCurrency", 0},
                   {"hardCurrency", 0},
                   {"friendCurrency", 0},
                   {"guildCurrency", 0},
                   {"equipmentShard", 0},
                   {"characterShard", 0},
                   {"petShard", 0},
                   {"skinShard", 0}});
}

/// Adds each of the eight amounts of `change` to `currencies`.
void AddCurrencies(Value& currencies, const Value& change)
{
    // The keys come from the fixed list and not from `change`, so other members of `change` are
    // ignored. The amounts are differences, not totals: a balance of 100 with a change of -30
    // becomes 70. The sum is not held at zero.
    const Value keys = EmptyCurrencies();
    for (const auto& [key, amount] : keys.AsObject()) {
        // Only the key is used; the cast keeps the compiler from warning about the unused half of
        // the binding.
        static_cast<void>(amount);
        currencies.Set(key, currencies[key].AsInt64() + change[key].AsInt64());
    }
}

/// Replaces the entry of the same id in `list`, or appends it.
void Upsert(Value& list, const Value& entry, std::string_view idKey)
{
    // A match is replaced whole, not merged, and keeps its place; a new entry goes to the end.
    // With the ids a and b in the list, an entry b leaves the order a, b, and an entry c gives a,
    // b, c. The search stops at the first match.
    Value::Array& entries = list.MutableArray();
    for (Value& existing : entries) {
        if (existing[idKey] == entry[idKey]) {
            existing = entry;
            return;
        }
    }
    entries.push_back(entry);
}

// Cuts one page out of results that are already filtered, so Skip counts matches and not table
// rows. With five found, Skip 2 and Limit 2 give the entries at 2 and 3; a Skip of five or more
// gives an empty list.
Value Page(const std::vector<Value>& found, const Value& request)
{
    // A negative Skip is raised to 0 before the cast to std::size_t below, which would otherwise
    // turn it into a huge index and the page into an empty one.
    const std::int64_t skip = std::max<std::int64_t>(0, request["Skip"].AsInt64());
    const std::int64_t limit = request["Limit"].AsInt64();
    Value list = Value::MakeArray();
    for (std::size_t i = static_cast<std::size_t>(skip); i < found.size(); ++i) {
        // A Limit of zero or less means no limit; the page then runs to the end of the results.
        if (limit > 0 && static_cast<std::int64_t>(list.Size()) >= limit)
            break;
        list.Push(found[i]);
    }
    return list;
}

/// The service's tables. The stand-in guards them with one lock: the server answers on threads of its own.
struct Tables {
    // Keyed by user id. The records are made on demand by User().
    std::map<std::string, Value> users;       ///< level, currencies, unbanTime, handle, unlocks, presets
    std::map<std::string, Value> characters;  ///< the character records as they were written
    std::map<std::string, Value> summonBuffs;
    std::map<std::string, Value> storages;  ///< "<type>_<owner>": items
    // Storage key to the id of the reserver. It is kept apart from the items, so a storage can be
    // reserved before it holds anything, and a later reserver takes the place of the earlier one.
    std::map<std::string, std::string> reservations;
    // Each link has a direction, from Id1 to Id2; the same pair the other way round is a link of
    // its own.
    std::vector<Value> friends;  ///< Type, Id1, Id2, State
    std::map<std::int64_t, Value> parties;
    std::map<std::int64_t, Value> guilds;
    // Guild id to the ids of the characters who asked to join, in the order they asked and without
    // repeats.
    std::map<std::int64_t, std::vector<std::string>> guildRequests;
    std::map<std::pair<std::string, std::string>, Value> buildings;  ///< (channel, map): building id -> record
    // Ids start at 1 because a PartyId or GuildId of 0 in a character record is what the clearing
    // handlers write for "none". They only count up, so a deleted id is not handed out again.
    std::int64_t nextPartyId = 1;
    std::int64_t nextGuildId = 1;

    using Handler = std::function<Value(Tables&, const Value&)>;

    // Finds the user or makes one with empty defaults, so a handler that merely reads also leaves
    // a record behind. The reference stays good while other users are added, since std::map does
    // not move its elements and no handler erases a user.
    Value& User(const Value& id)
    {
        Value& user = users[id.AsString()];
        // The [] above inserts a null value for a new id, and that null is how a first visit is
        // told from a later one.
        if (user.IsNull())
            user = Object({{"level", 0},
                           {"currencies", EmptyCurrencies()},
                           {"unbanTime", 0},
                           {"handle", Value()},
                           {"unlocks", Value::MakeArray()},
                           {"presets", Value::MakeArray()}});
        return user;
    }
    // Gives a pointer into the table, so writes through it change the stored record. It is null
    // for an unknown id and must not be used after the record is erased.
    Value* Character(const Value& id)
    {
        const auto found = characters.find(id.AsString());
        return found == characters.end() ? nullptr : &found->second;
    }
    // Walks the characters in the order of their ids, so where two share a name the one with the
    // lower id is found.
    Value* CharacterNamed(const Value& name)
    {
        for (auto& [id, character] : characters) {
            if (SameName(character["CharacterName"].AsString(), name.AsString()))
                return &character;
        }
        return nullptr;
    }
    // Builds the short form of a character used in friend, party and guild lists, turning the
    // record's capitalised keys into the lower-case ones of that form. It is a copy: later changes
    // to the record do not reach it.
    Value Social(const std::string& id) const
    {
        // An unknown id yields an object with nothing but the id, so a list built from links keeps
        // one entry per link. Looking up with find() rather than [] avoids creating an empty
        // character.
        const auto found = characters.find(id);
        if (found == characters.end())
            return Object({{"id", id}});
        const Value& c = found->second;
        return Object({{"id", id},
                       {"userId", c["UserId"]},
                       {"characterName", c["CharacterName"]},
                       {"dataId", c["DataId"]},
                       {"level", c["Level"]},
                       {"factionId", c["FactionId"]},
                       {"partyId", c["PartyId"]},
                       {"guildId", c["GuildId"]},
                       {"guildRole", c["GuildRole"]},
                       {"currentHp", c["CurrentHp"]},
                       {"currentMp", c["CurrentMp"]},
                       {"iconDataId", c["IconDataId"]},
                       {"frameDataId", c["FrameDataId"]},
                       {"titleDataId", c["TitleDataId"]}});
    }
    // A missing character is told by the absent CharacterData member of an empty object, not by an
    // error. The party, guild and handle answers follow the same convention.
    Value CharacterAnswer(const Value* character) const
    {
        return character ? Object({{"CharacterData", *character}}) : Value::MakeObject();
    }
    // Joins type and owner, so type 1 with the owner "u7" gives "1_u7". Where handlers build the
    // key themselves they use type 1 with a user id, 3 with a building id and 4 with a character
    // id; these must agree with what get-storage-items is asked for.
    static std::string StorageKey(const Value& type, const Value& owner)
    {
        return std::to_string(type.AsInt64()) + "_" + owner.AsString();
    }
    Value PartyAnswer(std::int64_t id) const
    {
        const auto found = parties.find(id);
        return found == parties.end() ? Value::MakeObject() : Object({{"PartyData", found->second}});
    }
    Value GuildAnswer(std::int64_t id) const
    {
        const auto found = guilds.find(id);
        return found == guilds.end() ? Value::MakeObject() : Object({{"GuildData", found->second}});
    }
    // A null `type` pointer means every type; otherwise only entries of that type are copied out.
    Value UnlocksOf(const Value& userId, const Value* type)
    {
        Value list = Value::MakeArray();
        for (const Value& content : User(userId)["unlocks"].AsArray()) {
            if (type == nullptr || content["type"] == *type)
                list.Push(content);
        }
        return list;
    }
    // Both type and dataId must match. The pointer leads into the user's own list, so use it
    // before anything more is pushed there: a growing array may move its entries.
    Value* Unlock(const Value& userId, const Value& type, const Value& dataId)
    {
        for (Value& content : User(userId).MutableObject()["unlocks"].MutableArray()) {
            if (content["type"] == type && content["dataId"] == dataId)
                return &content;
        }
        return nullptr;
    }
    Value HandleAnswer(const Value& userId)
    {
        // A user has a null handle until create-user-handle or AddRow sets one, and until then the
        // answer is an empty object.
        const Value& handle = User(userId)["handle"];
        return handle.IsNull() ? Value::MakeObject() : Object({{"UserHandleData", handle}});
    }
    // Gives the slot even while it holds null. Assigning to it creates the handle; callers that
    // set single members check IsNull first, so that an update does not make a handle with only
    // some of its members.
    Value& Handle(const Value& userId) { return User(userId).MutableObject()["handle"]; }
    // Finds the links in a given State that have the asked id on one side, Id1 by default and Id2
    // when ReadById2 is set. For a link from a to b, asking for b with ReadById2 finds it, and
    // Other() then gives a. The pointers hold until `friends` is changed.
    std::vector<const Value*> Links(const Value& request) const
    {
        const std::string key = request["ReadById2"].AsBool() ? "Id2" : "Id1";
        std::vector<const Value*> found;
        for (const Value& link : friends) {
            if (link[key] == request["Id"] && link["State"].AsInt64() == request["State"].AsInt64())
                found.push_back(&link);
        }
        return found;
    }
    static std::string Other(const Value& request, const Value& link)
    {
        // Reads the same flag as Links, the other way round. The two must stay in step, or the
        // list would name the asker instead of the other side.
        return (request["ReadById2"].AsBool() ? link["Id1"] : link["Id2"]).AsString();
    }
    Value& Building(const Value& request)
    {
        // One object of buildings per channel and map, so equal building ids on two maps do not
        // meet. The [] makes the entry the first time a pair is asked for, reads included.
        return buildings[{request["ChannelId"].AsString(), request["MapName"].AsString()}];
    }
    void SetCharacterMember(const std::string& id, std::string_view key, Value value)
    {
        // An unknown character is passed over in silence, so a party or guild can have a member
        // for whom no character record exists.
        if (Value* character = Character(Value(id)))
            character->Set(key, std::move(value));
    }
    void RemoveFromGuilds(const std::string& characterId)
    {
        // Goes through every guild instead of following the character's GuildId, so it works from
        // the character id alone. The id must leave both `members` and `memberRoles`, and the
        // character's own fields are zeroed to match.
        for (auto& [id, guild] : guilds) {
            guild.MutableObject()["members"].Erase(characterId);
            guild.MutableObject()["memberRoles"].Erase(characterId);
        }
        SetCharacterMember(characterId, "GuildId", 0);
        SetCharacterMember(characterId, "GuildRole", 0);
    }

    Value SetGuild(const Value& request, std::string_view key, const Value& value)
    {
        const std::int64_t id = request["GuildId"].AsInt64();
        // The check comes before the [] because [] would create a guild for an unknown id. Such an
        // id changes nothing and is answered with an empty object.
        if (guilds.contains(id))
            guilds[id].Set(key, value);
        return GuildAnswer(id);
    }
};

/// What each path does, keyed by the path.
const std::map<std::string, Tables::Handler>& Handlers()
{
    using S = Tables;
    // Built once, on the first call, and shared by every instance; that works because the handlers
    // capture nothing and reach all data through their first argument. The keys have no leading
    // slash, which the constructor adds. Each handler runs while its caller holds the lock, so it
    // must not take the mutex again.
    static const std::map<std::string, Tables::Handler> handlers = {
        // Accounts, currencies and rewards.
        {"get-user-level", [](S& s, const Value& r) { return Object({{"UserLevel", s.User(r["UserId"])["level"]}}); }},
        {"get-soft-currency",
         [](S& s, const Value& r) {
             return Object({{"SoftCurrency", s.User(r["UserId"])["currencies"]["softCurrency"]}});
         }},
        {"change-soft-currency",
         [](S& s, const Value& r) {
             Value& currencies = s.User(r["UserId"]).MutableObject()["currencies"];
             // ChangeAmount is a difference and may be negative: a balance of 50 with -20 becomes
             // 30, and the new balance is the answer.
             currencies.Set("softCurrency", currencies["softCurrency"].AsInt64() + r["ChangeAmount"].AsInt64());
             return Object({{"SoftCurrency", currencies["softCurrency"]}});
         }},
        {"get-hard-currency",
         [](S& s, const Value& r) {
             return Object({{"HardCurrency", s.User(r["UserId"])["currencies"]["hardCurrency"]}});
         }},
        {"change-hard-currency",
         [](S& s, const Value& r) {
             Value& currencies = s.User(r["UserId"]).MutableObject()["currencies"];
             currencies.Set("hardCurrency", currencies["hardCurrency"].AsInt64() + r["ChangeAmount"].AsInt64());
             return Object({{"HardCurrency", currencies["hardCurrency"]}});
         }},
        {"get-user-currencies",
         [](S& s, const Value& r) { return Object({{"Currencies", s.User(r["UserId"])["currencies"]}}); }},
        {"change-user-currencies",
         [](S& s, const Value& r) {
             Value& currencies = s.User(r["UserId"]).MutableObject()["currencies"];
             AddCurrencies(currencies, r["ChangeAmount"]);
             return Object({{"Currencies", currencies}});
         }},
        {"gave-rewards",
         [](S& s, const Value& r) {
             // This reference is used until the answer is built, across the calls to Unlock that
             // look the same user up again; the map keeps it valid.
             Value& user = s.User(r["UserId"]);
             AddCurrencies(user.MutableObject()["currencies"], r["ChangeUserCurrencies"]);
             // These defaults are the answer when the character is unknown. The user's currencies,
             // storage and unlocks are still changed in that case.
             Value characterCurrencies = Object({{"softCurrency", 0}});
             Value characterItems = Value::MakeArray();
             if (Value* character = s.Character(r["CharacterId"])) {
                 // Refers into the stored record, so the Set below changes the character itself.
                 // Of the character's currencies only softCurrency is changed here.
                 Value& owned = character->MutableObject()["CharacterCurrencies"];
                 owned.Set("softCurrency",
                           owned["softCurrency"].AsInt64() + r["ChangeCharacterCurrencies"]["softCurrency"].AsInt64());
                 Value& items = character->MutableObject()["NonEquipItems"];
                 // The items come as finished entries and not as differences: an entry with a
                 // known id replaces the stored one, amount and all.
                 for (const Value& item : r["UpdateCharacterItems"].AsArray())
                     Upsert(items, item, "id");
                 characterCurrencies = owned;
                 characterItems = items;
             }
             // The same key as the player storage in update-character, so both handlers write one
             // list. The [] can leave a null value here when no items are sent, which is why the
             // answer below turns null into an empty array.
             Value& storage = s.storages[S::StorageKey(Value(1), r["UserId"])];
             for (const Value& item : r["UpdateStorageItems"].AsArray())
                 Upsert(storage, item, "id");
             // Each content replaces the stored entry of the same type and dataId, or is added;
             // progression is not summed as it is in change-user-unlock-content-progression.
             for (const Value& content : r["ChangeUnlockableContents"].AsArray()) {
                 if (Value* existing = s.Unlock(r["UserId"], content["type"], content["dataId"]))
                     *existing = content;
                 else
                     user.MutableObject()["unlocks"].Push(content);
             }
             return Object({{"UserCurrencies", user["currencies"]},
                            {"CharacterCurrencies", characterCurrencies},
                            {"StorageItems", storage.IsNull() ? Value::MakeArray() : storage},
                            {"CharacterItems", characterItems},
                            {"UnlockableContents", user["unlocks"]}});
         }},
        {"get-user-unban-time",
         [](S& s, const Value& r) { return Object({{"UnbanTime", s.User(r["UserId"])["unbanTime"]}}); }},
        {"set-user-unban-time-by-character-name",
         [](S& s, const Value& r) {
             // The name leads to a character but the ban is kept on its user, so it holds for all
             // characters of that account. An unknown name changes nothing and gets the same empty
             // answer.
             if (Value* character = s.CharacterNamed(r["CharacterName"]))
                 s.User((*character)["UserId"]).Set("unbanTime", r["UnbanTime"]);
             return Value::MakeObject();
         }},
        {"set-character-unmute-time-by-name",
         [](S& s, const Value& r) {
             // Unlike the ban above, the mute is stored on the one character; others of the same
             // user are not touched.
             if (Value* character = s.CharacterNamed(r["CharacterName"]))
                 character->Set("UnmuteTime", r["UnmuteTime"]);
             return Value::MakeObject();
         }},

        // Characters.
        {"create-character",
         [](S& s, const Value& r) {
             // A copy, because the request is const and the owner has to be written in. The UserId
             // of the request replaces one in the record, and the handlers that check ownership
             // compare against it.
             Value character = r["CharacterData"];
             character.Set("UserId", r["UserId"]);
             const std::string id = character["Id"].AsString();
             s.characters[id] = character;
             return s.CharacterAnswer(s.Character(Value(id)));
         }},
        {"get-character",
         [](S& s, const Value& r) {
             Value* character = s.Character(r["CharacterId"]);
             // A character of another user is answered just like a missing one, so both ids must
             // be right to read it.
             if (character != nullptr && (*character)["UserId"] != r["UserId"])
                 character = nullptr;
             return s.CharacterAnswer(character);
         }},
        {"get-characters",
         [](S& s, const Value& r) {
             // The list is ordered by character id, not by time of creation, since it follows the
             // map.
             Value list = Value::MakeArray();
             for (const auto& [id, character] : s.characters) {
                 if (character["UserId"] == r["UserId"])
                     list.Push(character);
             }
             return Object({{"List", list}});
         }},
        {"update-character",
         [](S& s, const Value& r) {
             const Value& character = r["CharacterData"];
             const std::string id = character["Id"].AsString();
             // The whole record is replaced, PartyId and GuildId included, and it is created if
             // missing. Here the owner comes from the record itself, not from a separate member of
             // the request.
             s.characters[id] = character;
             // An absent list and an empty one differ: without the member the stored buffs stay,
             // while an empty array replaces them. The two storage lists below work the same way.
             if (r.Contains("SummonBuffs"))
                 s.summonBuffs[id] = r["SummonBuffs"];
             // The player storage belongs to the user and is shared by all of that user's
             // characters; the protected one belongs to this character.
             const std::string player = S::StorageKey(Value(1), character["UserId"]);
             const std::string protectedStorage = S::StorageKey(Value(4), Value(id));
             if (r.Contains("PlayerStorageItems"))
                 s.storages[player] = r["PlayerStorageItems"];
             if (r.Contains("ProtectedStorageItems"))
                 s.storages[protectedStorage] = r["ProtectedStorageItems"];
             // Both reservations are released once the items are stored. All of it happens under
             // one lock, so no other request sees the storage free with its old items.
             if (r["DeleteStorageReservation"].AsBool()) {
                 s.reservations.erase(player);
                 s.reservations.erase(protectedStorage);
             }
             return s.CharacterAnswer(s.Character(Value(id)));
         }},
        {"delete-character",
         [](S& s, const Value& r) {
             const Value* character = s.Character(r["CharacterId"]);
             // Only the owner's request erases the record, and the answer does not tell whether it
             // did. Friend links keep the id, for which Social then gives an object with just the
             // id.
             if (character != nullptr && (*character)["UserId"] == r["UserId"])
                 s.characters.erase(r["CharacterId"].AsString());
             return Value::MakeObject();
         }},
        {"find-character-name",
         [](S& s, const Value& r) {
             // Counts whole names without regard to case: "aria" counts "Aria" but not "Ariana".
             // The search in find-characters also accepts a part of the name.
             std::int64_t found = 0;
             for (const auto& [id, character] : s.characters)
                 found += SameName(character["CharacterName"].AsString(), r["CharacterName"].AsString()) ? 1 : 0;
             return Object({{"FoundAmount", found}});
         }},
        {"find-characters",
         [](S& s, const Value& r) {
             std::vector<Value> found;
             // The wanted name is lowered once, ahead of the loop. An empty name is found in every
             // name, so it lists all characters but the finder, who is always left out.
             const std::string name = Lower(r["CharacterName"].AsString());
             for (const auto& [id, character] : s.characters) {
                 if (id != r["FinderId"].AsString() &&
                     Lower(character["CharacterName"].AsString()).find(name) != std::string::npos)
                     found.push_back(s.Social(id));
             }
             return Object({{"List", Page(found, r)}});
         }},
        {"get-social-character",
         [](S& s, const Value& r) {
             // The character is checked for first because Social gives an object even for an
             // unknown id.
             return s.Character(r["CharacterId"]) ? Object({{"SocialCharacterData", s.Social(r["CharacterId"].AsString())}})
                                                  : Value::MakeObject();
         }},
        {"get-id-by-character-name",
         [](S& s, const Value& r) {
             const Value* character = s.CharacterNamed(r["CharacterName"]);
             return character ? Object({{"Id", (*character)["Id"]}}) : Value::MakeObject();
         }},
        {"get-user-id-by-character-name",
         [](S& s, const Value& r) {
             const Value* character = s.CharacterNamed(r["CharacterName"]);
             return character ? Object({{"UserId", (*character)["UserId"]}}) : Value::MakeObject();
         }},
        {"get-summon-buffs",
         [](S& s, const Value& r) {
             // Looking up with find() does not create an entry, so Row still reports no
             // summonBuffs row after a mere read.
             const auto found = s.summonBuffs.find(r["CharacterId"].AsString());
             return Object({{"SummonBuffs", found == s.summonBuffs.end() ? Value::MakeArray() : found->second}});
         }},
        {"update-preset-locations",
         [](S& s, const Value& r) {
             // The list is replaced whole. A null is stored as an empty array so that
             // get-preset-locations has an array to answer with.
             s.User(r["UserId"]).Set("presets", r["PresetLocations"].IsNull() ? Value::MakeArray() : r["PresetLocations"]);
             return Value::MakeObject();
         }},
        {"get-preset-locations",
         [](S& s, const Value& r) { return Object({{"List", s.User(r["UserId"])["presets"]}}); }},
        {"find-character-entity-id",
         [](S& s, const Value& r) {
             // The entity id is only compared within one user's characters; the same EntityId
             // under another user does not count.
             std::int64_t found = 0;
             for (const auto& [id, character] : s.characters)
                 found += character["UserId"] == r["UserId"] && character["EntityId"] == r["EntityId"] ? 1 : 0;
             return Object({{"FoundAmount", found}});
         }},
        {"count-characters",
         [](S& s, const Value& r) {
             std::int64_t count = 0;
             for (const auto& [id, character] : s.characters)
                 count += character["UserId"] == r["UserId"] ? 1 : 0;
             return Object({{"Count", count}});
         }},
        {"update-character-appearances",
         [](S& s, const Value& r) {
             // Sets the one member and keeps the rest of the record, unlike update-character,
             // which replaces it all.
             if (Value* character = s.Character(r["CharacterId"]))
                 character->Set("Appearances", r["Appearances"]);
             return Value::MakeObject();
         }},

        // Friends and social characters.
        {"create-friend",
         [](S& s, const Value& r) {
             // Removing the old link first keeps at most one per Type, Id1 and Id2, so sending the
             // same pair again with another State replaces the State. The link in the opposite
             // direction stays.
             std::erase_if(s.friends, [&](const Value& link) {
                 return link["Type"] == r["Type"] && link["Id1"] == r["Id1"] && link["Id2"] == r["Id2"];
             });
             // The request itself becomes the link; Links and the notification count later read
             // Type, Id1, Id2 and State from it.
             s.friends.push_back(r);
             return Value::MakeObject();
         }},
        {"delete-friend",
         [](S& s, const Value& r) {
             // State takes no part in the match, so the link goes whatever state it is in.
             std::erase_if(s.friends, [&](const Value& link) {
                 return link["Type"] == r["Type"] && link["Id1"] == r["Id1"] && link["Id2"] == r["Id2"];
             });
             return Value::MakeObject();
         }},
        {"get-friends",
         [](S& s, const Value& r) {
             std::vector<Value> found;
             for (const Value* link : s.Links(r))
                 found.push_back(s.Social(S::Other(r, *link)));
             return Object({{"List", Page(found, r)}});
         }},
        {"user-friends",
         [](S& s, const Value& r) {
             std::vector<Value> found;
             for (const Value* link : s.Links(r)) {
                 // The links are read here as holding user ids. A user without a handle is listed
                 // by id alone, which keeps one entry per link.
                 const Value& handle = s.User(Value(S::Other(r, *link)))["handle"];
                 found.push_back(handle.IsNull() ? Object({{"id", S::Other(r, *link)}}) : handle);
             }
             return Object({{"List", Page(found, r)}});
         }},
        {"get-friend-request-notification",
         [](S& s, const Value& r) {
             // Counts only links that point at the character through Id2 and have State 1; links
             // that start from the character are not counted.
             std::int64_t count = 0;
             for (const Value& link : s.friends)
                 count += link["Type"].AsInt64() == r["Type"].AsInt64() && link["Id2"] == r["CharacterId"] &&
                                  link["State"].AsInt64() == 1
                              ? 1
                              : 0;
             return Object({{"NotificationCount", count}});
         }},

        // User handles and unlockable contents.
        {"create-user-handle",
         [](S& s, const Value& r) {
             // An existing handle is replaced, so its level goes back to 1 and its exp to 0.
             s.Handle(r["UserId"]) = Object({{"id", r["UserId"]},
                                             {"handleName", r["HandleName"]},
                                             {"level", 1},
                                             {"exp", 0},
                                             {"iconDataId", 0},
                                             {"frameDataId", 0},
                                             {"titleDataId", 0}});
             return s.HandleAnswer(r["UserId"]);
         }},
        {"get-user-handle", [](S& s, const Value& r) { return s.HandleAnswer(r["UserId"]); }},
        {"find-user-handle-name",
         [](S& s, const Value& r) {
             // Users without a handle do not count. There can be many of those, since User() makes
             // a record for any id it is asked about.
             std::int64_t found = 0;
             for (const auto& [id, user] : s.users)
                 found += SameName(user["handle"]["handleName"].AsString(), r["HandleName"].AsString()) &&
                                  !user["handle"].IsNull()
                              ? 1
                              : 0;
             return Object({{"FoundAmount", found}});
         }},
        {"user-handles",
         [](S& s, const Value& r) {
             std::vector<Value> found;
             const std::string name = Lower(r["HandleName"].AsString());
             for (const auto& [id, user] : s.users) {
                 // The check for a null handle comes first, so the name is only read where there
                 // is one. As in find-characters, the finder is left out and a part of the name is
                 // enough.
                 if (!user["handle"].IsNull() && id != r["FinderId"].AsString() &&
                     Lower(user["handle"]["handleName"].AsString()).find(name) != std::string::npos)
                     found.push_back(user["handle"]);
             }
             return Object({{"List", Page(found, r)}});
         }},
        {"update-user-handle-level",
         [](S& s, const Value& r) {
             // Only an existing handle is changed; without one the answer is an empty object. The
             // icon, frame and title handlers below keep the same rule.
             if (!s.Handle(r["UserId"]).IsNull()) {
                 s.Handle(r["UserId"]).Set("level", r["Level"]);
                 s.Handle(r["UserId"]).Set("exp", r["Exp"]);
             }
             return s.HandleAnswer(r["UserId"]);
         }},
        {"update-user-handle-icon",
         [](S& s, const Value& r) {
             if (!s.Handle(r["UserId"]).IsNull())
                 s.Handle(r["UserId"]).Set("iconDataId", r["IconDataId"]);
             return s.HandleAnswer(r["UserId"]);
         }},
        {"update-user-handle-frame",
         [](S& s, const Value& r) {
             if (!s.Handle(r["UserId"]).IsNull())
                 s.Handle(r["UserId"]).Set("frameDataId", r["FrameDataId"]);
             return s.HandleAnswer(r["UserId"]);
         }},
        {"update-user-handle-title",
         [](S& s, const Value& r) {
             if (!s.Handle(r["UserId"]).IsNull())
                 s.Handle(r["UserId"]).Set("titleDataId", r["TitleDataId"]);
             return s.HandleAnswer(r["UserId"]);
         }},
        {"get-user-unlock-contents",
         [](S& s, const Value& r) { return Object({{"List", s.UnlocksOf(r["UserId"], &r["Type"])}}); }},
        {"get-all-user-unlock-contents",
         [](S& s, const Value& r) { return Object({{"List", s.UnlocksOf(r["UserId"], nullptr)}}); }},
        {"get-user-unlock-content",
         [](S& s, const Value& r) {
             // Reads without creating an entry, whereas the progression change below makes one
             // when it is missing.
             const Value* content = s.Unlock(r["UserId"], r["Type"], r["DataId"]);
             return content ? Object({{"UnlockableContent", *content}}) : Value::MakeObject();
         }},
        {"change-user-unlock-content-progression",
         [](S& s, const Value& r) {
             Value* content = s.Unlock(r["UserId"], r["Type"], r["DataId"]);
             // A missing entry starts at progression 0 and locked, then goes through the same two
             // changes as an existing one. Push gives a reference to the new entry inside the
             // list, so the writes below land in the stored data.
             if (content == nullptr) {
                 content = &s.User(r["UserId"]).MutableObject()["unlocks"].Push(Object(
                     {{"type", r["Type"]}, {"dataId", r["DataId"]}, {"progression", 0}, {"unlocked", false}}));
             }
             // Amount is added to the progression: 3 with an Amount of 2 becomes 5.
             content->Set("progression", (*content)["progression"].AsInt64() + r["Amount"].AsInt64());
             // Once unlocked, the content stays so here, whatever a later request says. Only the
             // handlers that replace the whole entry can lock it again.
             content->Set("unlocked", (*content)["unlocked"].AsBool() || r["Unlocked"].AsBool());
             return Object({{"UnlockableContent", *content}});
         }},
        {"update-user-unlock-content",
         [](S& s, const Value& r) {
             const Value& entry = r["UnlockableContent"];
             if (Value* content = s.Unlock(r["UserId"], entry["type"], entry["dataId"]))
                 *content = entry;
             else
                 s.User(r["UserId"]).MutableObject()["unlocks"].Push(entry);
             return Value::MakeObject();
         }},

        // Parties.
        {"create-party",
         [](S& s, const Value& r) {
             const std::int64_t id = s.nextPartyId++;
             const std::string leader = r["LeaderCharacterId"].AsString();
             Value members = Value::MakeObject();
             // The leader is the first member, stored as a copy of the social data at this moment;
             // later changes to the character do not show in the party.
             members.Set(leader, s.Social(leader));
             s.parties[id] = Object({{"id", id},
                                     {"leaderId", leader},
                                     {"members", members},
                                     {"shareExp", r["ShareExp"]},
                                     {"shareItem", r["ShareItem"]}});
             // Writes the other side of the membership, so the character's record and its social
             // data carry the party id.
             s.SetCharacterMember(leader, "PartyId", id);
             return s.PartyAnswer(id);
         }},
        {"update-party",
         [](S& s, const Value& r) {
             const std::int64_t id = r["PartyId"].AsInt64();
             // Checked before the [] below, which would otherwise create a party for an unknown
             // id.
             if (s.parties.contains(id)) {
                 s.parties[id].Set("shareExp", r["ShareExp"]);
                 s.parties[id].Set("shareItem", r["ShareItem"]);
             }
             return s.PartyAnswer(id);
         }},
        {"update-party-leader",
         [](S& s, const Value& r) {
             const std::int64_t id = r["PartyId"].AsInt64();
             if (s.parties.contains(id))
                 s.parties[id].Set("leaderId", r["LeaderCharacterId"]);
             return s.PartyAnswer(id);
         }},
        {"delete-party",
         [](S& s, const Value& r) {
             s.parties.erase(r["PartyId"].AsInt64());
             return Value::MakeObject();
         }},
        {"update-character-party",
         [](S& s, const Value& r) {
             const std::int64_t id = r["PartyId"].AsInt64();
             const Value& member = r["SocialCharacterData"];
             // The member's data is taken as sent, not read from the character table. Members are
             // keyed by id, so sending one again refreshes the entry and adds no second one.
             if (s.parties.contains(id)) {
                 s.parties[id].MutableObject()["members"].Set(member["id"].AsString(), member);
                 s.SetCharacterMember(member["id"].AsString(), "PartyId", id);
             }
             return s.PartyAnswer(id);
         }},
        {"clear-character-party",
         [](S& s, const Value& r) {
             const std::int64_t id = r["PartyId"].AsInt64();
             if (s.parties.contains(id))
                 s.parties[id].MutableObject()["members"].Erase(r["CharacterId"].AsString());
             // Outside the check on purpose of order: the character's PartyId is cleared even if
             // the party is already gone, as after delete-party.
             s.SetCharacterMember(r["CharacterId"].AsString(), "PartyId", 0);
             return Value::MakeObject();
         }},
        {"get-party", [](S& s, const Value& r) { return s.PartyAnswer(r["PartyId"].AsInt64()); }},

        // Guilds and guild requests.
        {"create-guild",
         [](S& s, const Value& r) {
             const std::int64_t id = s.nextGuildId++;
             const std::string leader = r["LeaderCharacterId"].AsString();
             Value members = Value::MakeObject();
             members.Set(leader, s.Social(leader));
             Value roles = Value::MakeObject();
             // The leader holds role 0, here and in the GuildRole written to the character below.
             roles.Set(leader, 0);
             // `roles` and `memberRoles` are two different things: the first is an array of role
             // data indexed by role number, the second maps a character id to such a number.
             s.guilds[id] = Object({{"id", id},
                                    {"leaderId", leader},
                                    {"members", members},
                                    {"guildName", r["GuildName"]},
                                    {"level", 1},
                                    {"exp", 0},
                                    {"skillPoint", 0},
                                    {"guildMessage", ""},
                                    {"guildMessage2", ""},
                                    {"softCurrency", 0},
                                    {"score", 0},
                                    {"options", ""},
                                    {"autoAcceptRequests", false},
                                    {"rank", 0},
                                    {"roles", Value::MakeArray()},
                                    {"memberRoles", roles},
                                    {"skillLevels", Value::MakeObject()}});
             s.SetCharacterMember(leader, "GuildId", id);
             s.SetCharacterMember(leader, "GuildRole", 0);
             return s.GuildAnswer(id);
         }},
        {"update-guild-leader", [](S& s, const Value& r) { return s.SetGuild(r, "leaderId", r["LeaderCharacterId"]); }},
        {"update-guild-message", [](S& s, const Value& r) { return s.SetGuild(r, "guildMessage", r["GuildMessage"]); }},
        {"update-guild-message-2",
         [](S& s, const Value& r) { return s.SetGuild(r, "guildMessage2", r["GuildMessage"]); }},
        {"update-guild-options", [](S& s, const Value& r) { return s.SetGuild(r, "options", r["Options"]); }},
        {"update-guild-auto-accept-requests",
         [](S& s, const Value& r) { return s.SetGuild(r, "autoAcceptRequests", r["AutoAcceptRequests"]); }},
        {"update-guild-role",
         [](S& s, const Value& r) {
             const std::int64_t id = r["GuildId"].AsInt64();
             if (s.guilds.contains(id)) {
                 Value::Array& roles = s.guilds[id].MutableObject()["roles"].MutableArray();
                 const auto role = static_cast<std::size_t>(r["GuildRole"].AsInt64());
                 // The array grows to fit the index and the gap is filled with empty objects. With
                 // one role stored, GuildRole 3 resizes it to four, leaving 1 and 2 empty and 3
                 // for the new data.
                 if (roles.size() <= role)
                     roles.resize(role + 1, Value::MakeObject());
                 roles[role] = r["GuildRoleData"];
             }
             return s.GuildAnswer(id);
         }},
        {"update-guild-member-role",
         [](S& s, const Value& r) {
             const std::int64_t id = r["GuildId"].AsInt64();
             if (s.guilds.contains(id)) {
                 // The role number is kept both in the guild and on the character, and the two
                 // must change together.
                 s.guilds[id].MutableObject()["memberRoles"].Set(r["MemberCharacterId"].AsString(), r["GuildRole"]);
                 s.SetCharacterMember(r["MemberCharacterId"].AsString(), "GuildRole", r["GuildRole"]);
             }
             return s.GuildAnswer(id);
         }},
        {"delete-guild",
         [](S& s, const Value& r) {
             s.guilds.erase(r["GuildId"].AsInt64());
             // The join requests are kept in a map of their own, so they have to be erased along
             // with the guild.
             s.guildRequests.erase(r["GuildId"].AsInt64());
             return Value::MakeObject();
         }},
        {"update-character-guild",
         [](S& s, const Value& r) {
             const std::int64_t id = r["GuildId"].AsInt64();
             const Value& member = r["SocialCharacterData"];
             const std::string memberId = member["id"].AsString();
             // Three places must agree on a membership: the guild's members, its memberRoles and
             // the character's own fields. For an unknown guild none of them is written.
             if (s.guilds.contains(id)) {
                 s.guilds[id].MutableObject()["members"].Set(memberId, member);
                 s.guilds[id].MutableObject()["memberRoles"].Set(memberId, r["GuildRole"]);
                 s.SetCharacterMember(memberId, "GuildId", id);
                 s.SetCharacterMember(memberId, "GuildRole", r["GuildRole"]);
             }
             return s.GuildAnswer(id);
         }},
        {"clear-character-guild",
         [](S& s, const Value& r) {
             // Needs only the character id; the helper takes it out of whichever guild holds it.
             s.RemoveFromGuilds(r["CharacterId"].AsString());
             return Value::MakeObject();
         }},
        {"find-guild-name",
         [](S& s, const Value& r) {
             std::int64_t found = 0;
             for (const auto& [id, guild] : s.guilds)
                 found += SameName(guild["guildName"].AsString(), r["GuildName"].AsString()) ? 1 : 0;
             return Object({{"FoundAmount", found}});
         }},
        {"find-guilds",
         [](S& s, const Value& r) {
             std::vector<Value> found;
             const std::string name = Lower(r["GuildName"].AsString());
             for (const auto& [id, g] : s.guilds) {
                 if (Lower(g["guildName"].AsString()).find(name) == std::string::npos)
                     continue;
                 // Builds a list entry with capitalised keys instead of sending the stored guild,
                 // and gives the number of members in place of the members themselves.
                 found.push_back(Object({{"Id", id},
                                         {"GuildName", g["guildName"]},
                                         {"Level", g["level"]},
                                         {"FieldOptions", 255},
                                         {"GuildMessage", g["guildMessage"]},
                                         {"GuildMessage2", g["guildMessage2"]},
                                         {"Score", g["score"]},
                                         {"Options", g["options"]},
                                         {"AutoAcceptRequests", g["autoAcceptRequests"]},
                                         {"Rank", g["rank"]},
                                         {"CurrentMembers", static_cast<std::int64_t>(g["members"].Size())},
                                         {"MaxMembers", g["maxMember"]}}));
             }
             return Object({{"List", Page(found, r)}});
         }},
        {"get-guild", [](S& s, const Value& r) { return s.GuildAnswer(r["GuildId"].AsInt64()); }},
        {"increase-guild-exp",
         [](S& s, const Value& r) {
             // Exp is added to what the guild has; the guild's level is not worked out from it and
             // stays as stored.
             const std::int64_t id = r["GuildId"].AsInt64();
             if (s.guilds.contains(id))
                 s.guilds[id].Set("exp", s.guilds[id]["exp"].AsInt64() + r["Exp"].AsInt64());
             return s.GuildAnswer(id);
         }},
        {"add-guild-skill",
         [](S& s, const Value& r) {
             const std::int64_t id = r["GuildId"].AsInt64();
             if (s.guilds.contains(id)) {
                 Value& levels = s.guilds[id].MutableObject()["skillLevels"];
                 // Keys of a JSON object are strings, so the number is written out: skill 7 is
                 // kept under "7". Each call raises that skill by one level.
                 const std::string skill = std::to_string(r["SkillId"].AsInt64());
                 levels.Set(skill, levels[skill].AsInt64() + 1);
             }
             return s.GuildAnswer(id);
         }},
        {"get-guild-soft-currency",
         [](S& s, const Value& r) {
             // Looked up with find() so that asking about an unknown guild does not create it; the
             // answer is then 0.
             const auto found = s.guilds.find(r["GuildId"].AsInt64());
             return Object({{"SoftCurrency", found == s.guilds.end() ? Value(0) : found->second["softCurrency"]}});
         }},
        {"change-guild-soft-currency",
         [](S& s, const Value& r) {
             const auto found = s.guilds.find(r["GuildId"].AsInt64());
             // For an unknown guild the change is dropped and 0 is answered, so the amount is not
             // kept for a guild made later.
             if (found == s.guilds.end())
                 return Object({{"SoftCurrency", 0}});
             found->second.Set("softCurrency", found->second["softCurrency"].AsInt64() + r["ChangeAmount"].AsInt64());
             return Object({{"SoftCurrency", found->second["softCurrency"]}});
         }},
        {"create-guild-request",
         [](S& s, const Value& r) {
             std::vector<std::string>& requests = s.guildRequests[r["GuildId"].AsInt64()];
             const std::string requester = r["RequesterId"].AsString();
             // Asking twice leaves one request, at the place of the first. The guild itself is not
             // looked up.
             if (std::find(requests.begin(), requests.end(), requester) == requests.end())
                 requests.push_back(requester);
             return Value::MakeObject();
         }},
        {"delete-guild-request",
         [](S& s, const Value& r) {
             // Erases by value, so withdrawing a request that was never made changes nothing.
             std::erase(s.guildRequests[r["GuildId"].AsInt64()], r["RequesterId"].AsString());
             return Value::MakeObject();
         }},
        {"get-guild-requests",
         [](S& s, const Value& r) {
             std::vector<Value> found;
             // A requester without a character record is still listed, by id alone.
             for (const std::string& requester : s.guildRequests[r["GuildId"].AsInt64()])
                 found.push_back(s.Social(requester));
             return Object({{"List", Page(found, r)}});
         }},
        {"get-guild-request-notification",
         [](S& s, const Value& r) {
             return Object(
                 {{"NotificationCount", static_cast<std::int64_t>(s.guildRequests[r["GuildId"].AsInt64()].size())}});
         }},
        {"update-guild-member-count",
         [](S& s, const Value& r) {
             // Uses SetGuild for its check that the guild exists and drops its answer, as this
             // path replies with an empty object. The stored number shows up as MaxMembers in
             // find-guilds.
             s.SetGuild(r, "maxMember", r["MaxGuildMember"]);
             return Value::MakeObject();
         }},

        // Buildings and storage.
        {"create-building",
         [](S& s, const Value& r) {
             const Value& building = r["BuildingData"];
             // Stored under the building's own Id within its channel and map, so a second create
             // with that Id replaces the first.
             s.Building(r).Set(building["Id"].AsString(), building);
             return Object({{"BuildingData", building}});
         }},
        {"update-building",
         [](S& s, const Value& r) {
             const Value& building = r["BuildingData"];
             s.Building(r).Set(building["Id"].AsString(), building);
             // The items are only replaced when the member is sent; an update without it leaves
             // the building's storage as it was.
             if (r.Contains("StorageItems"))
                 s.storages[S::StorageKey(Value(3), building["Id"])] = r["StorageItems"];
             return Object({{"BuildingData", building}});
         }},
        {"delete-building",
         [](S& s, const Value& r) {
             s.Building(r).Erase(r["BuildingId"].AsString());
             return Value::MakeObject();
         }},
        {"get-buildings",
         [](S& s, const Value& r) {
             // The buildings are kept as an object keyed by id; the answer is a plain list of the
             // records, without those keys.
             Value list = Value::MakeArray();
             for (const auto& [id, building] : s.Building(r).AsObject())
                 list.Push(building);
             return Object({{"List", list}});
         }},
        {"get-storage-items",
         [](S& s, const Value& r) {
             const std::string key = S::StorageKey(r["StorageType"], r["StorageOwnerId"]);
             // Reading with a ReserverId also reserves the storage, while a read without one
             // leaves any reservation as it is. The items are answered in both cases.
             if (r.Contains("ReserverId"))
                 s.reservations[key] = r["ReserverId"].AsString();
             // The [] leaves a null value for a storage not seen before; it is answered as an
             // empty array.
             const Value& items = s.storages[key];
             return Object({{"Error", 0}, {"StorageItems", items.IsNull() ? Value::MakeArray() : items}});
         }},
        {"update-storage-items",
         [](S& s, const Value& r) {
             const std::string key = S::StorageKey(r["StorageType"], r["StorageOwnerId"]);
             // The list is replaced whole, and a null is stored as an empty array.
             s.storages[key] = r["StorageItems"].IsNull() ? Value::MakeArray() : r["StorageItems"];
             // A write keeps the reservation unless the request asks to drop it, so a holder can
             // save several times.
             if (r["DeleteStorageReservation"].AsBool())
                 s.reservations.erase(key);
             return Value::MakeObject();
         }},
        {"delete-all-reserved-storage",
         [](S& s, const Value&) {
             // Drops every reservation, whoever holds it, and leaves the stored items alone.
             s.reservations.clear();
             return Value::MakeObject();
         }},
    };
    return handlers;
}

}  // namespace database_service_cpp

// Derives from Tables so that the state can be passed straight to a handler as its Tables
// argument, while the secret, the lock and the replaced replies stay out of the handlers' reach.
struct DatabaseServiceStandIn::State : database_service_cpp::Tables {
    std::string secret;
    // Guards the tables and `replaced`. A std::mutex cannot be locked twice by one thread, so
    // nothing that runs under it may call the public methods that lock.
    mutable std::mutex mutex;
    // Keyed like the handlers, by the path without its leading slash.
    std::map<std::string, Engine::Testing::LoopbackReply> replaced;
};

DatabaseServiceStandIn::DatabaseServiceStandIn(std::string secret) : _state(std::make_unique<State>())
{
    // Set before the server starts and only read after that.
    _state->secret = std::move(secret);
    using database_service_cpp::Object;
    using Engine::Value;
    using Engine::Testing::LoopbackReply;
    using Engine::Testing::ReceivedRequest;
    for (const auto& [path, handler] : database_service_cpp::Handlers()) {
        // The path and the handler are copied into the lambda, since the route is used long after
        // the loop ends. It also keeps `this`, so the object has to stay where it is while the
        // server runs.
        _server.Route("/" + path, [this, path = path, handler = handler](const ReceivedRequest& request) {
            // Held until the reply is built, so requests are handled one at a time and a handler's
            // several writes are seen as one step.
            std::lock_guard lock(_state->mutex);
            // Comes before all other checks, so a replaced reply is also given to a request with
            // the wrong method, secret or body. The handler does not run and the tables stay
            // unchanged.
            if (const auto replaced = _state->replaced.find(path); replaced != _state->replaced.end())
                return replaced->second;
            if (request.method != "POST")
                return LoopbackReply{
                    .status = 405, .body = R"({"error":"Method Not Allowed"})", .contentType = "application/json"};
            // With an empty secret every request that gets this far is refused; without that first
            // test, a header of "Bearer " and nothing after it would match.
            if (_state->secret.empty() || request.Header("Authorization") != "Bearer " + _state->secret)
                return LoopbackReply{
                    .status = 401, .body = R"({"error":"Unauthorized"})", .contentType = "application/json"};
            Value body;
            try {
                body = Engine::Json::Parse(request.body);
            } catch (const std::exception& error) {
                // The parser's message goes through Json::Write so that quotes in it are escaped
                // and the reply stays valid JSON.
                return LoopbackReply{.status = 400,
                                     .body = Engine::Json::Write(Object({{"error", error.what()}})),
                                     .contentType = "application/json"};
            }
            // Valid JSON is not enough: the handlers read the body by member name, so an array or
            // a bare number is turned away here.
            if (!body.IsObject())
                return LoopbackReply{
                    .status = 400, .body = R"({"error":"expected an object"})", .contentType = "application/json"};
            return LoopbackReply{.body = Engine::Json::Write(handler(*_state, body)),
                                 .contentType = "application/json"};
        });
    }
    // Started last, so that every route is in place before the first request can arrive.
    _server.Start();
}

// Defaulted here and not in the class because std::unique_ptr needs the complete State to delete
// it.
DatabaseServiceStandIn::~DatabaseServiceStandIn() = default;

std::string DatabaseServiceStandIn::ApiUrl() const
{
    return _server.Url("/");
}

int DatabaseServiceStandIn::Port() const
{
    return _server.Port();
}

std::vector<Engine::Testing::ReceivedRequest> DatabaseServiceStandIn::Requests() const
{
    return _server.Requests();
}

std::size_t DatabaseServiceStandIn::CountRequests(std::string_view path) const
{
    // The caller names the path as the handler map does, so "get-party" counts requests for
    // "/get-party". The whole path must be equal.
    const std::string wanted = "/" + std::string(path);
    std::size_t count = 0;
    for (const Engine::Testing::ReceivedRequest& request : _server.Requests())
        count += request.path == wanted ? 1 : 0;
    return count;
}

// The reply holds for every later request to the path until RestoreReply, and a second call
// replaces the first. The path is given without its slash; one that has no handler has no route
// here, so its reply is never looked up.
void DatabaseServiceStandIn::ReplaceReply(const std::string& path, Engine::Testing::LoopbackReply reply)
{
    std::lock_guard lock(_state->mutex);
    _state->replaced[path] = std::move(reply);
}

void DatabaseServiceStandIn::RestoreReply(const std::string& path)
{
    std::lock_guard lock(_state->mutex);
    // Erasing a path that was not replaced does nothing; otherwise the handler answers again, with
    // the tables as they were left.
    _state->replaced.erase(path);
}

void DatabaseServiceStandIn::AddRow(const std::string& table, const std::string& json)
{
    // Parsed and checked before the lock is taken, so bad input throws without holding up requests
    // or changing a table.
    const Engine::Value row = Engine::Json::Parse(json);
    if (!row.IsObject())
        throw std::invalid_argument("a row is a JSON object");
    std::lock_guard lock(_state->mutex);
    // Each table names its key differently, and a known table whose row lacks the right members
    // ends in the same exception as an unknown one. Rows replace what is stored, except
    // userCurrencies, which adds: softCurrency 100 and then 50 leaves 150.
    if (table == "characters" && row["Id"].IsString())
        _state->characters[row["Id"].AsString()] = row;
    else if (table == "summonBuffs" && row["CharacterId"].IsString() && row["SummonBuffs"].IsArray())
        _state->summonBuffs[row["CharacterId"].AsString()] = row["SummonBuffs"];
    else if (table == "userHandles" && row["id"].IsString() && !row["id"].AsString().empty())
        _state->Handle(row["id"]) = row;
    else if (table == "userLevels" && row["UserId"].IsString() && row["UserLevel"].IsNumber())
        _state->User(row["UserId"]).Set("level", row["UserLevel"]);
    else if (table == "userCurrencies" && row["UserId"].IsString() && row["Currencies"].IsObject())
        database_service_cpp::AddCurrencies(_state->User(row["UserId"]).MutableObject()["currencies"],
                                            row["Currencies"]);
    else
        throw std::invalid_argument("no such table or key: " + table);
}

// Gives the row as JSON text, or nothing for an unknown table or key. It looks users up with
// find() and not User(), so that asking does not create the record being asked about.
std::optional<std::string> DatabaseServiceStandIn::Row(const std::string& table, const std::string& key) const
{
    std::lock_guard lock(_state->mutex);
    if (table == "userCurrencies") {
        const auto user = _state->users.find(key);
        if (user == _state->users.end())
            return std::nullopt;
        // A user who exists but was never given currency yields the eight zero amounts, not an
        // empty result.
        return Engine::Json::Write(user->second["currencies"]);
    }
    if (table == "userHandles") {
        const auto user = _state->users.find(key);
        // A user may exist without a handle, so both a missing user and a null handle count as no
        // row.
        const Engine::Value* handle = user == _state->users.end() ? nullptr : user->second.Find("handle");
        if (handle == nullptr || handle->IsNull())
            return std::nullopt;
        return Engine::Json::Write(*handle);
    }
    // These two tables map a key straight to its record and can share one lookup; any other name
    // leaves the pointer null and gives no row.
    const std::map<std::string, Engine::Value>* rows = table == "characters"    ? &_state->characters
                                                       : table == "summonBuffs" ? &_state->summonBuffs
                                                                                : nullptr;
    if (rows == nullptr)
        return std::nullopt;
    const auto found = rows->find(key);
    if (found == rows->end())
        return std::nullopt;
    return Engine::Json::Write(found->second);
}

// Gives the storage keys, such as "1_u7", in the map's sorted order, without the reservers. It is
// a copy, so later requests do not change it.
std::vector<std::string> DatabaseServiceStandIn::ReservedStorages() const
{
    std::lock_guard lock(_state->mutex);
    std::vector<std::string> reserved;
    for (const auto& [key, reserver] : _state->reservations)
        reserved.push_back(key);
    return reserved;
}

}  // namespace Korvane::Testing

// The stand-in's guild activity, donation and reward endpoints, its unlockable contents and its party records.

#include "support/services/user_service_stand_in_state.h"

#include <algorithm>

namespace Engine::Testing {

namespace user_service_stand_in_guild_cpp {

/// The row of `table` whose members equal the pairs, or nothing.
Json* FindWhere(Json& table, std::initializer_list<std::pair<const char*, Json>> pairs)
{
    for (Json& row : table) {
        bool all = true;
        for (const auto& [key, value] : pairs)
            all = all && row.value(key, Json()) == value;
        if (all)
            return &row;
    }
    return nullptr;
}

}  // namespace user_service_stand_in_guild_cpp

Json& UserServiceStandIn::State::CharacterActivity(const std::string& characterId)
{
    Json& table = Table("character-guild-activity");
    if (Json* row = user_service_stand_in_guild_cpp::FindWhere(table, {{"characterId", characterId}}))
        return *row;
    table.push_back(Json{{"characterId", characterId},
                         {"guildId", 0},
                         {"sharedGuildExp", 0},
                         {"guildContribution", 0},
                         {"guildFund", 0}});
    return table.back();
}

Json& UserServiceStandIn::State::GuildActivity(std::int64_t guildId)
{
    Json& table = Table("guild-activity");
    if (Json* row = user_service_stand_in_guild_cpp::FindWhere(table, {{"id", guildId}}))
        return *row;
    table.push_back(Json{{"id", guildId}, {"guildContribution", 0}, {"guildFund", 0}});
    return table.back();
}

Reply UserServiceStandIn::State::Guild(const httplib::Request& request, const std::vector<std::string>& path,
                                       const Json& body)
{
    using user_service_stand_in_cpp::Number;
    const std::string& method = request.method;
    if (path[0] == "guild-activity") {
        if (method == "GET" && path.size() == 2 && Number(path[1]))
            return Reply{200, GuildActivity(*Number(path[1]))};
        if (method == "GET" && path.size() == 3 && path[1] == "members" && Number(path[2])) {
            Json members = Json::array();
            for (const Json& row : Table("character-guild-activity"))
                if (row.value("guildId", 0) == *Number(path[2]))
                    members.push_back(row);
            return Reply{200, members};
        }
        if (method == "GET" && path.size() == 3 && path[1] == "character")
            return Reply{200, CharacterActivity(path[2])};
        if (method == "GET" && path.size() == 4 && path[1] == "skill-level-up-requirements") {
            const std::optional<std::int64_t> level = Number(path[3]);
            Json* row = user_service_stand_in_guild_cpp::FindWhere(
                Table("guild-skill-requirement"), {{"dataId", path[2]}, {"level", level.value_or(-1)}});
            return row ? Reply{200, *row} : Error(404, "No such requirement");
        }
        if (!IsServer(request))
            return Error(401, "Unauthorized");
        if (method == "PATCH" && path.size() == 2 && path[1] == "character") {
            Json& row = CharacterActivity(body.value("characterId", ""));
            for (const char* key : {"guildId", "sharedGuildExp", "guildContribution", "guildFund"})
                if (body.contains(key))
                    row[key] = body[key];
            return Reply{200, row};
        }
        if (method == "POST" && path.size() == 2 && path[1] == "increase-skill-level") {
            const Json guildId = body.value("guildId", 0);
            const Json dataId = body.value("dataId", "");
            Json& levels = Table("guild-skill-level");
            Json* row = user_service_stand_in_guild_cpp::FindWhere(levels, {{"guildId", guildId}, {"dataId", dataId}});
            if (row == nullptr) {
                levels.push_back(Json{{"guildId", guildId}, {"dataId", dataId}, {"level", 0}});
                row = &levels.back();
            }
            (*row)["level"] = row->value("level", 0) + 1;
            return Reply{};
        }
        return Error(404, "Not found");
    }
    if (path[0] == "guild-donation") {
        if (method == "GET" && path.size() == 3 && path[1] == "today-donationable") {
            Json donationables = Json::array();
            for (const Json& donation : Table("guild-donation")) {
                const std::int64_t count = donationCounts[path[2]][donation.value("currencyType", 0)];
                donationables.push_back(Json{{"data", donation},
                                             {"countDonation", count},
                                             {"isDonatable", count < donation.value("perDayLimit", 0)}});
            }
            return Reply{200, Json{{"now", 1798761599000},
                                   {"from", 1798675200000},
                                   {"to", 1798761600000},
                                   {"donationables", donationables}}};
        }
        const std::optional<std::string> userId = User(request);
        if (!userId)
            return Error(401, "Unauthorized");
        if (method == "GET" && path.size() == 1)
            return Reply{200, Table("guild-donation")};
        if (method == "GET" && path.size() == 2 && Number(path[1])) {
            Json* row = Find("guild-donation", "currencyType", *Number(path[1]));
            return row ? Reply{200, *row} : Error(404, "No such donation");
        }
        if (method != "POST" || path.size() != 2 || path[1] != "donate")
            return Error(404, "Not found");
        const std::string characterId = body.value("characterId", "");
        const Json* donation = Find("guild-donation", "currencyType", body.value("currencyType", -1));
        if (donation == nullptr)
            return Error(404, "No such donation");
        Json& character = CharacterActivity(characterId);
        if (character.value("guildId", 0) == 0)
            return Error(400, "The character is in no guild");
        std::int64_t& count = donationCounts[characterId][donation->value("currencyType", 0)];
        if (count >= donation->value("perDayLimit", 0))
            return Error(400, "No more donations today");
        ++count;
        Json& guild = GuildActivity(character.value("guildId", 0));
        for (Json* record : {&character, &guild}) {
            (*record)["guildContribution"] =
                record->value("guildContribution", std::int64_t{0}) + donation->value("guildContribution", 0);
            (*record)["guildFund"] = record->value("guildFund", std::int64_t{0}) + donation->value("guildFund", 0);
        }
        Deliver(*userId, *donation, "Guild donation");
        return Reply{
            200,
            Json{{"characterGuildActivity", character}, {"guildActivity", guild}, {"mail", MailJson(mails.back())}}};
    }
    // "/guild-rewardining": rows open at the level of the character's guild ("guild-level" rows).
    const std::optional<std::string> userId = User(request);
    if (!userId)
        return Error(401, "Unauthorized");
    const auto info = [this](const std::string& tableId, const std::string& characterId) {
        const std::int64_t guildId = CharacterActivity(characterId).value("guildId", 0);
        const Json* level = Find("guild-level", "guildId", guildId);
        const std::int64_t guildLevel = guildId != 0 && level != nullptr ? level->value("level", 0) : 0;
        Json rewards = Json::array();
        for (const Json& row : Table("guild-reward")) {
            if (row.value("tableId", "") != tableId)
                continue;
            const bool claimed =
                claims.count("guild|" + characterId + "|" + tableId + "|" + std::to_string(row.value("guildLevel", 0)));
            rewards.push_back(Json{{"isClaimed", claimed},
                                   {"canClaim", !claimed && guildId != 0 && row.value("guildLevel", 0) <= guildLevel},
                                   {"reward", row}});
        }
        return Json{{"rewards", rewards}};
    };
    if (method == "GET" && path.size() == 2) {
        std::set<std::string> ids;
        Json all = Json::array();
        for (const Json& row : Table("guild-reward"))
            if (ids.insert(row.value("tableId", "")).second)
                all.push_back(info(row.value("tableId", ""), path[1]));
        return Reply{200, all};
    }
    if (method == "GET" && path.size() == 3)
        return Reply{200, info(path[1], path[2])};
    if (method != "POST" || path.size() != 2 || path[1] != "claim")
        return Error(404, "Not found");
    const std::string tableId = body.value("tableId", "");
    const std::string characterId = body.value("characterId", "");
    const std::int64_t rewardLevel = body.value("rewardLevel", -1);
    const Json rewards = info(tableId, characterId)["rewards"];
    for (const Json& entry : rewards) {
        if (entry["reward"].value("guildLevel", -1) != rewardLevel)
            continue;
        if (!entry["canClaim"].get<bool>())
            return Error(400, "The reward cannot be claimed");
        claims.insert("guild|" + characterId + "|" + tableId + "|" + std::to_string(rewardLevel));
        Deliver(*userId, entry["reward"], entry["reward"].value("mailTitle", "Guild reward"));
        return Reply{200, info(tableId, characterId)};
    }
    return Error(404, "No such reward");
}

Reply UserServiceStandIn::State::UnlockableContents(const httplib::Request& request,
                                                    const std::vector<std::string>& path, const Json& body)
{
    using user_service_stand_in_cpp::Number;
    // Rows of "unlockable-content" carry the owner's userId beside the four fields that are answered.
    const auto answer = [](Json row) {
        row.erase("userId");
        return row;
    };
    const auto listOf = [&](const std::string& userId, std::optional<std::int64_t> type) {
        Json list = Json::array();
        for (const Json& row : Table("unlockable-content"))
            if (row.value("userId", "") == userId && (!type || row.value("type", -1) == *type))
                list.push_back(answer(row));
        return list;
    };
    const auto one = [&](const std::string& userId, std::int64_t type, std::int64_t dataId) -> Reply {
        Json* row = user_service_stand_in_guild_cpp::FindWhere(
            Table("unlockable-content"), {{"userId", userId}, {"type", type}, {"dataId", dataId}});
        return row ? Reply{200, answer(*row)} : Error(404, "No such content");
    };
    const std::string& method = request.method;
    if (path.size() >= 2 && path[1] == "owner") {
        const std::optional<std::string> userId = User(request);
        if (!userId)
            return Error(401, "Unauthorized");
        if (method == "GET" && path.size() == 3 && Number(path[2]))
            return Reply{200, listOf(*userId, Number(path[2]))};
        if (method == "GET" && path.size() == 4 && Number(path[2]) && Number(path[3]))
            return one(*userId, *Number(path[2]), *Number(path[3]));
        return Error(404, "Not found");
    }
    if (method == "GET" && path.size() == 1) {
        const std::optional<std::string> userId = User(request);
        return userId ? Reply{200, listOf(*userId, std::nullopt)} : Error(401, "Unauthorized");
    }
    if (!IsServer(request))
        return Error(401, "Unauthorized");
    if (method == "GET" && path.size() == 3 && path[1] == "user")
        return Reply{200, listOf(path[2], std::nullopt)};
    if (method == "GET" && path.size() == 4 && path[1] == "user" && Number(path[3]))
        return Reply{200, listOf(path[2], Number(path[3]))};
    if (method == "GET" && path.size() == 5 && path[1] == "user" && Number(path[3]) && Number(path[4]))
        return one(path[2], *Number(path[3]), *Number(path[4]));
    if (method == "POST" && path.size() == 2 && path[1] == "rarity")
        return Reply{200, Table("unlockable-rarity")};
    if (method == "POST" && path.size() == 3 && (path[1] == "change-progression" || path[1] == "upsert")) {
        // A change adds to a content the user has; an upsert sets it, making the entry when it is missing.
        const Json key{{"userId", path[2]}, {"type", body.value("type", 0)}, {"dataId", body.value("dataId", 0)}};
        Json* row = user_service_stand_in_guild_cpp::FindWhere(
            Table("unlockable-content"), {{"userId", key["userId"]}, {"type", key["type"]}, {"dataId", key["dataId"]}});
        const bool change = path[1] == "change-progression";
        if (row == nullptr && change)
            return Error(404, "No such content");
        if (row == nullptr) {
            Table("unlockable-content").push_back(key);
            row = &Table("unlockable-content").back();
            (*row)["progression"] = 0;
            (*row)["unlocked"] = false;
        }
        (*row)["progression"] = (change ? row->value("progression", 0) : 0) + body.value("progression", 0);
        (*row)["unlocked"] = row->value("unlocked", false) || body.value("unlocked", false);
        return Reply{200, answer(*row)};
    }
    return Error(404, "Not found");
}

Reply UserServiceStandIn::State::PartyMatchMaking(const httplib::Request& request, const std::vector<std::string>& path)
{
    if (!IsServer(request))
        return Error(401, "Unauthorized");
    if (request.method != "GET" || path.size() < 2 || path.size() > 3 || (path.size() == 3 && path[1] != "user"))
        return Error(404, "Not found");
    for (const Json& party : Table("party"))
        if (path.size() == 2
                ? party.value("id", "") == path[1]
                : std::any_of(party["members"].begin(), party["members"].end(),
                              [&path](const Json& member) { return member.value("userId", "") == path[2]; }))
            return Reply{200, party};
    return Error(404, "No such party");
}

}  // namespace Engine::Testing

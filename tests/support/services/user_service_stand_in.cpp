#include "support/services/user_service_stand_in.h"

#include "engine/base/md5.h"
#include "support/services/user_service_stand_in_state.h"

namespace Engine::Testing {

Reply UserServiceStandIn::State::Handle(const httplib::Request& request)
{
    const std::vector<std::string> path = user_service_stand_in_cpp::Segments(request.target);
    Json body = Json::object();
    if (!request.body.empty()) {
        body = Json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return Error(400, "The body is no JSON object");
    }
    if (path.empty())
        return Error(404, "Not found");
    const std::string_view target = std::string_view(request.target).substr(0, request.target.find('?'));
    const Json& broken = Table("broken");
    for (auto row = broken.rbegin(); row != broken.rend(); ++row) {  // the latest answer for a path holds
        if (row->value("path", "") != target)
            continue;
        if (row->value("mended", false))
            break;
        if (row->value("unreachable", false))
            return Reply{0, Json(), std::nullopt, true};
        return Reply{200, Json(), row->value("body", "")};
    }
    if (path[0] == "auth")
        return Auth(request, path, body);
    if (path[0] == "gate")
        return Gate(request, path);
    if (path[0] == "mail")
        return Mail(request, path, body);
    if (path[0] == "user")
        return UserRecords(request, path, body);
    if (path[0] == "shop")
        return Shop(request, path, body);
    if (path[0] == "gacha")
        return Gacha(request, path, body);
    if (path[0] == "daily-rewardining")
        return DailyRewards(request, path, body);
    if (path[0] == "battle-pass")
        return BattlePass(request, path, body);
    if (path[0] == "quest")
        return Quest(request, path, body);
    if (path[0] == "exchange")
        return Exchange(request, path, body);
    if (path[0] == "chat-profanity-detector")
        return Profanity(request, path, body);
    if (path[0] == "subscriptions")
        return Subscriptions(request, path);
    if (path[0] == "iap-shop")
        return IAPShop(request, path, body);
    if (path[0] == "guild-activity" || path[0] == "guild-donation" || path[0] == "guild-rewardining")
        return Guild(request, path, body);
    if (path[0] == "unlockable-content")
        return UnlockableContents(request, path, body);
    if (path[0] == "party-match-making")
        return PartyMatchMaking(request, path);
    return Error(404, "Not found");
}

Reply UserServiceStandIn::State::Shop(const httplib::Request& request, const std::vector<std::string>& path,
                                      const Json& body)
{
    using user_service_stand_in_cpp::Number;
    const std::string& method = request.method;
    const std::string action = path.size() > 1 ? path[1] : "";
    const bool serverCall = (method == "POST" && (action == "add-items" || action == "update-item" ||
                                                  (action == "log" && path.size() == 2))) ||
                            method == "DELETE";
    if (serverCall) {
        if (!IsServer(request))
            return Error(401, "Unauthorized");
        Json& shop = Table("shop");
        if (action == "add-items") {
            const Json added = body.value("items", Json::array());
            for (const Json& item : added)
                shop.push_back(item);
            return Reply{200, Json{{"count", added.size()}}};
        }
        if (action == "update-item") {
            Json* item = Find("shop", "id", body.value("id", 0));
            if (item == nullptr)
                return Error(404, "No such item");
            const Json data = body.value("data", Json::object());
            for (const auto& [key, value] : data.items())
                (*item)[key] = value;
            return Reply{200, *item};
        }
        if (action == "log") {
            Json log{{"id", nextLogId++},
                     {"shopId", body.value("shopId", 0)},
                     {"userId", body.value("userId", "")},
                     {"createTime", "2026-12-31T10:00:00Z"}};
            Table("shop-log").push_back(log);
            return Reply{200, log};
        }
        const bool byId = action == "delete-item-id";
        if (!byId && action != "delete-item-tag")
            return Error(404, "Not found");
        const std::optional<std::int64_t> key = Number(request.get_param_value(byId ? "id" : "tag"));
        if (!key)
            return Error(400, "A number is needed");
        Json removed = Json::array();
        Json kept = Json::array();
        for (const Json& item : shop) {
            const bool match = byId ? item.value("id", 0) == *key : item.value("tag", "") == std::to_string(*key);
            (match ? removed : kept).push_back(item);
        }
        shop = kept;
        if (byId)
            return removed.empty() ? Error(404, "No such item") : Reply{200, removed[0]};
        return Reply{200, Json{{"count", removed.size()}}};
    }
    const std::optional<std::string> userId = User(request);
    if (!userId)
        return Error(401, "Unauthorized");
    const auto bought = [this, &userId](std::int64_t shopId) {
        std::int32_t count = 0;
        for (const Json& log : Table("shop-log"))
            count += log.value("userId", "") == *userId && log.value("shopId", 0) == shopId ? 1 : 0;
        return count;
    };
    const auto status = [&](const Json& item) {
        const std::int32_t limit = item.value("perUserLimit", 0);
        const std::int32_t done = bought(item.value("id", 0));
        return Json{{"canPurchase", limit == 0 || done < limit},
                    {"remainingAmount", limit == 0 ? 0 : limit - done},
                    {"remainingTime", 0}};
    };
    if (method == "GET" && path.size() == 1) {
        const std::int64_t skip = Number(request.get_param_value("skip")).value_or(0);
        const std::int64_t take = Number(request.get_param_value("take")).value_or(20);
        Json found = Json::array();
        std::int64_t index = 0;
        for (const Json& item : Table("shop"))
            if ((!request.has_param("tag") || item.value("tag", "") == request.get_param_value("tag")) &&
                index++ >= skip && static_cast<std::int64_t>(found.size()) < take)
                found.push_back(item);
        return Reply{200, found};
    }
    if (method == "GET" && action == "all" && path.size() == 2)
        return Reply{200, Table("shop")};
    if (method == "GET" && action == "log") {
        Json mine = Json::array();
        for (const Json& log : Table("shop-log"))
            if (log.value("userId", "") == *userId)
                mine.push_back(log);
        if (path.size() == 2)
            return Reply{200, mine};
        const std::optional<std::int64_t> id = path.size() == 3 ? Number(path[2]) : std::nullopt;
        for (const Json& log : mine)
            if (id && log.value("id", 0) == *id)
                return Reply{200, log};
        return Error(404, "No such log");
    }
    if (method == "GET" && (path.size() == 2 || (action == "status" && path.size() == 3))) {
        const std::optional<std::int64_t> id = Number(path.back());
        Json* item = id ? Find("shop", "id", *id) : nullptr;
        if (item == nullptr)
            return Error(404, "No such item");
        return Reply{200, path.size() == 3 ? status(*item) : *item};
    }
    if (method == "POST" && action == "buy" && path.size() == 2) {
        Json* item = Find("shop", "id", body.value("id", std::int64_t{0}));
        if (item == nullptr)
            return Error(404, "No such item");
        if (body.value("userId", *userId) != *userId)
            return Error(403, "Another user's purchase");
        const std::int32_t amount = body.value("amount", 0);
        if (amount < 1)
            return Error(400, "The amount is invalid");
        if (item->value("currencyType", 0) == 9)
            return Error(400, "Bought through the phone's store");
        Json mails = Json::array();
        for (std::int32_t i = 0; i < amount; ++i) {
            if (!status(*item)["canPurchase"].get<bool>())
                return Error(400, "The purchase limit is reached");
            Table("shop-log")
                .push_back(Json{{"id", nextLogId++},
                                {"shopId", item->value("id", 0)},
                                {"userId", *userId},
                                {"createTime", "2026-12-31T10:00:00Z"}});
            mails.push_back(Deliver(*userId, *item, item->value("title", "")));
        }
        return Reply{200, mails};
    }
    return Error(404, "Not found");
}

Reply UserServiceStandIn::State::Gacha(const httplib::Request& request, const std::vector<std::string>& path,
                                       const Json& body)
{
    const auto findBox = [this](std::int64_t id) -> Json* {
        for (Json& category : Table("gacha"))
            for (Json& box : category["gachas"])
                if (box.value("id", 0) == id)
                    return &box;
        return nullptr;
    };
    if (request.method == "GET" && path.size() == 3 && path[1] == "gachaId") {
        if (!IsServer(request))
            return Error(401, "Unauthorized");
        const std::optional<std::int64_t> id = user_service_stand_in_cpp::Number(path[2]);
        Json* box = id ? findBox(*id) : nullptr;
        return box ? Reply{200, *box} : Error(404, "No such gacha");
    }
    const std::optional<std::string> userId = User(request);
    if (!userId)
        return Error(401, "Unauthorized");
    std::map<std::int64_t, std::int64_t>& counts = gachaCounts[*userId];
    const auto countsJson = [&counts] {
        Json list = Json::array();
        for (const auto& [gachaId, count] : counts)
            list.push_back(Json{{"gachaId", gachaId}, {"count", count}});
        return list;
    };
    if (request.method == "GET" && path.size() == 2) {
        if (path[1] != *userId)
            return Error(403, "Another user's gacha");
        return Reply{200, Json{{"gachaCategory", Table("gacha")}, {"userGachaCount", countsJson()}}};
    }
    if (request.method != "POST" || path.size() != 2 || (path[1] != "open" && path[1] != "claim-item"))
        return Error(404, "Not found");
    const std::int64_t gachaId = body.value("gachaId", 0);
    Json* box = findBox(gachaId);
    if (box == nullptr)
        return Error(404, "No such gacha");
    Json rewards = Json::array();
    if (path[1] == "open") {
        const std::int32_t count = body.value("count", 0);
        const Json& items = (*box)["items"];
        if ((count != 1 && count != 10) || items.empty())
            return Error(400, "The count is invalid");
        for (std::int32_t i = 0; i < count; ++i)
            rewards.push_back(items[random() % items.size()]);
        counts[gachaId] += count;
    } else {
        const Json guarantee = box->value("guaranteeItem", Json());
        const std::int64_t needed = guarantee.is_object() ? guarantee.value("guarantee", 0) : 0;
        if (needed <= 0 || counts[gachaId] < needed)
            return Error(400, "The guarantee cannot be claimed yet");
        counts[gachaId] -= needed;
        rewards = guarantee.value("items", Json::array());
    }
    return Reply{200, Json{{"rewardData", rewards}, {"userGachaCount", countsJson()}}};
}

Reply UserServiceStandIn::State::DailyRewards(const httplib::Request& request, const std::vector<std::string>& path,
                                              const Json& body)
{
    const std::optional<std::string> userId = User(request);
    if (!userId)
        return Error(401, "Unauthorized");
    const auto claimKey = [&userId](const std::string& tableId, std::int64_t day) {
        return "daily|" + *userId + "|" + tableId + "|" + std::to_string(day);
    };
    // Days are claimed in order, one a day by the service's clock: the first one not yet claimed may be once the
    // day before it was claimed on an earlier date; the ones before it that were skipped by a buy-back are never
    // left behind.
    const std::int64_t now = ClockMilliseconds();
    const std::int64_t today = now / 86'400'000;
    const auto info = [&](const std::string& tableId) -> std::optional<Json> {
        Json rewards = Json::array();
        bool open = true;
        for (const Json& row : Table("daily")) {
            if (row.value("tableId", "") != tableId)
                continue;
            const std::string key = claimKey(tableId, row.value("day", 0));
            const bool claimed = claims.count(key) != 0;
            rewards.push_back(
                Json{{"isClaimed", claimed}, {"canClaim", !claimed && open}, {"canRetro", false}, {"reward", row}});
            const auto at = claimedAt.find(key);
            open = open && claimed && (at == claimedAt.end() || at->second / 86'400'000 < today);
        }
        if (rewards.empty())
            return std::nullopt;
        // Cycles of 28 days counted from 1970, by the service's clock.
        const std::int64_t cycleStart = today / 28 * 28 * 86'400'000;
        return Json{{"rewards", rewards},
                    {"currentDate", now},
                    {"cycleStart", cycleStart},
                    {"cycleEnd", cycleStart + 28 * std::int64_t{86'400'000}},
                    {"currentDateText", ""},
                    {"cycleStartText", ""},
                    {"cycleEndText", ""},
                    {"offset", 0},
                    {"type", 0}};
    };
    if (request.method == "GET" && path.size() == 1) {
        std::set<std::string> ids;
        Json all = Json::array();
        for (const Json& row : Table("daily"))
            if (ids.insert(row.value("tableId", "")).second)
                all.push_back(*info(row.value("tableId", "")));
        return Reply{200, all};
    }
    if (request.method == "GET" && path.size() == 2) {
        const std::optional<Json> table = info(path[1]);
        return table ? Reply{200, *table} : Error(404, "No such table");
    }
    if (request.method != "POST" || path.size() != 2 || (path[1] != "claim" && path[1] != "buy-retro"))
        return Error(404, "Not found");
    const std::string tableId = body.value("tableId", "");
    const std::int64_t day = body.value("day", -1);
    const std::optional<Json> table = info(tableId);
    if (!table)
        return Error(404, "No such table");
    for (const Json& entry : (*table)["rewards"]) {
        if (entry["reward"].value("day", -1) != day)
            continue;
        if (entry["isClaimed"].get<bool>())
            return Error(400, "The day is claimed");
        if (path[1] == "claim" && !entry["canClaim"].get<bool>())
            return Error(400, "The day cannot be claimed yet");
        claims.insert(claimKey(tableId, day));
        if (path[1] == "claim")
            claimedAt[claimKey(tableId, day)] = now;
        if (path[1] == "claim")
            return Reply{200, Block(entry["reward"])};
        return Reply{200, Json{{"tableId", tableId}, {"unlockDate", "2026-12-31T10:00:00Z"}}};
    }
    return Error(404, "No such day");
}

Reply UserServiceStandIn::State::BattlePass(const httplib::Request& request, const std::vector<std::string>& path,
                                            const Json& body)
{
    const std::optional<std::string> userId = User(request);
    if (!userId)
        return Error(401, "Unauthorized");
    const Json& seasons = Table("battle-pass");
    if (seasons.empty())
        return Error(404, "No season is running");
    const Json season = seasons.back();
    const std::string tableId = season.value("tableId", "");
    Json& progress = battlePassProgress[*userId];
    if (progress.is_null())
        progress = Json{{"tableId", tableId}, {"userId", *userId}, {"battlePassLevel", 1}, {"battlePassExp", 0}};
    const auto claimKey = [&](const Json& reward) {
        return "battle-pass|" + *userId + "|" + reward.value("tableId", "") + "|" +
               std::to_string(reward.value("battlePassLevel", 0)) + "|" + std::to_string(reward.value("rewardType", 0));
    };
    const auto rewards = [&] {
        Json list = Json::array();
        for (Json reward : Table("battle-pass-reward")) {
            if (reward.value("tableId", "") != tableId)
                continue;
            reward["isClaimed"] = claims.count(claimKey(reward)) != 0;
            reward["canClaim"] = !reward["isClaimed"].get<bool>() &&
                                 reward.value("battlePassLevel", 0) <= progress.value("battlePassLevel", 0);
            list.push_back(reward);
        }
        return list;
    };
    if (request.method == "GET" && path.size() == 1)
        return Reply{200, season};
    if (request.method == "GET" && path.size() == 2 && path[1] == "seasonal") {
        if (request.get_param_value("tableId") != tableId)
            return Error(404, "No such season");
        return Reply{200, Json{{"battlePass", season}, {"userBattlePass", progress}, {"battlePassRewards", rewards()}}};
    }
    if (request.method == "POST" && path.size() == 2 && path[1] == "claim") {
        for (const Json& reward : rewards())
            if (reward.value("tableId", "") == body.value("tableId", "") &&
                reward.value("battlePassLevel", 0) == body.value("battlePassLevel", -1) &&
                reward.value("rewardType", 0) == body.value("rewardType", -1)) {
                if (!reward["canClaim"].get<bool>())
                    return Error(400, "The reward cannot be claimed");
                claims.insert(claimKey(reward));
                return Reply{200, Block(reward)};
            }
        return Error(404, "No such reward");
    }
    if (request.method == "POST" && path.size() == 2 && path[1] == "buy-Level") {
        const std::int32_t levels = body.value("level", 0);
        if (levels < 1)
            return Error(400, "The level count is invalid");
        progress["battlePassLevel"] = progress.value("battlePassLevel", 0) + levels;
        return Reply{200, progress};
    }
    return Error(404, "Not found");
}

Reply UserServiceStandIn::State::Auth(const httplib::Request& request, const std::vector<std::string>& path,
                                      const Json& body)
{
    if (path.size() != 2 || (request.method != "POST" && !(request.method == "GET" && path[1] == "linked-accounts")))
        return Error(404, "Not found");
    const std::string& action = path[1];
    const auto text = [&body](const char* key) {
        const auto found = body.find(key);
        return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    if (action == "register") {
        const std::string username = text("username");
        if (username.empty() || text("password").empty())
            return Error(400, "A user name and a password are needed");
        for (const Account& account : accounts)
            if (account.username == username)
                return Error(409, "The user name is taken");
        Account& account = NewAccount();
        account.username = username;
        account.email = text("email");
        account.passwordHash = Digest::Md5Hex(text("password"));
        return Reply{};
    }
    if (action == "login") {
        const std::string name = text("usernameOrEmail");
        for (const Account& account : accounts)
            if ((account.username == name || (!account.email.empty() && account.email == name)) &&
                account.passwordHash == Digest::Md5Hex(text("password")))
                return account.disabled ? Error(403, "The account is disabled") : Reply{200, Tokens(account.userId)};
        return Error(401, "Wrong user name or password");
    }
    const auto providerLogin = [this](std::string Account::* member, const std::string& id) -> Reply {
        if (id.empty())
            return Error(400, "No provider token");
        for (const Account& account : accounts)
            if (account.*member == id)
                return account.disabled ? Error(403, "The account is disabled") : Reply{200, Tokens(account.userId)};
        Account& account = NewAccount();
        account.*member = id;
        return Reply{200, Tokens(account.userId)};
    };
    if (action == "login-guest")
        return providerLogin(&Account::guestUdid, text("udid"));
    if (action == "login-apple")
        return providerLogin(&Account::appleId, text("idToken"));
    if (action == "login-google")
        return providerLogin(&Account::googleId, text("idToken"));
    if (action == "login-facebook")
        return providerLogin(&Account::facebookId, text("id"));
    if (action == "validate-access-token") {
        const auto found = accessTokens.find(text("accessToken"));
        if (found == accessTokens.end())
            return Error(401, "Invalid access token");
        return Reply{200, Json{{"userId", found->second}, {"accessToken", found->first}, {"refreshToken", ""}}};
    }
    if (action == "refresh-tokens") {
        const auto found = refreshTokens.find(text("refreshToken"));
        if (found == refreshTokens.end())
            return Error(401, "Invalid refresh token");
        const std::string userId = found->second;
        refreshTokens.erase(found);
        return Reply{200, Tokens(userId)};
    }
    if (action == "logout" && !body.contains("accessToken") && !body.contains("refreshToken")) {
        const std::string header = request.get_header_value("Authorization");
        if (!User(request))
            return Error(401, "Unauthorized");
        accessTokens.erase(header.substr(7));
        return Reply{};
    }
    if (action == "logout") {
        accessTokens.erase(text("accessToken"));
        refreshTokens.erase(text("refreshToken"));
        return Reply{};
    }
    const std::optional<std::string> userId = User(request);
    if (!userId)
        return Error(401, "Unauthorized");
    Account* account = FindAccount(*userId);
    if (account == nullptr)
        return Error(404, "No such user");
    if (action == "disable-account") {
        account->disabled = true;
        return Reply{};
    }
    if (action == "link-apple")
        account->appleId = text("idToken");
    else if (action == "link-google")
        account->googleId = text("idToken");
    else if (action == "link-facebook")
        account->facebookId = text("id");
    else if (action == "unlink-apple")
        account->appleId.clear();
    else if (action == "unlink-google")
        account->googleId.clear();
    else if (action == "unlink-facebook")
        account->facebookId.clear();
    else if (action != "linked-accounts")
        return Error(404, "Not found");
    return Reply{200, Json{{"username", account->username},
                           {"guestUdid", account->guestUdid},
                           {"facebookId", account->facebookId},
                           {"googleId", account->googleId},
                           {"appleId", account->appleId},
                           {"steamId", ""},
                           {"customId", ""}}};
}

Reply UserServiceStandIn::State::Gate(const httplib::Request& request, const std::vector<std::string>& path)
{
    if (request.method != "GET" || path.size() < 2)
        return Error(404, "Not found");
    const auto list = [&](std::int32_t type) {
        const std::string tag = request.get_param_value("tag");
        const std::string title = request.get_param_value("title");
        const std::int64_t skip = std::atoll(request.get_param_value("skip").c_str());
        const std::int64_t take = request.has_param("take") ? std::atoll(request.get_param_value("take").c_str()) : 20;
        Json found = Json::array();
        std::int64_t index = 0;
        for (const StandInChannel& channel : channels) {
            if (channel.type != type || (request.has_param("tag") && channel.tag != tag) ||
                (!title.empty() && channel.title.find(title) == std::string::npos))
                continue;
            if (index++ >= skip && static_cast<std::int64_t>(found.size()) < take)
                found.push_back(Channel(channel));
        }
        return Reply{200, found};
    };
    const auto one = [&](std::int32_t type, const std::string& id) {
        for (const StandInChannel& channel : channels)
            if (channel.type == type && channel.channelId == id)
                return Reply{200, Channel(channel)};
        return Error(404, "No such channel");
    };
    if (path[1] == "lobby" && path.size() == 2)
        return list(0);
    if (path[1] == "lobby" && path.size() == 3)
        return one(0, path[2]);
    if (path[1] == "game" && path.size() == 2)
        return list(1);
    if (path[1] == "game" && path.size() == 3)
        return one(1, path[2]);
    if (path[1] == "random-lobby" && path.size() == 2) {
        std::vector<const StandInChannel*> lobbies;
        for (const StandInChannel& channel : channels)
            if (channel.type == 0)
                lobbies.push_back(&channel);
        if (lobbies.empty())
            return Error(404, "No lobby is running");
        return Reply{200, Channel(*lobbies[random() % lobbies.size()])};
    }
    if (path[1] == "playable" && path.size() == 3) {
        if (!IsServer(request))
            return Error(401, "Unauthorized");
        const Account* account = FindAccount(path[2]);
        return account != nullptr && !account->disabled ? Reply{} : Error(403, "Not playable");
    }
    return Error(404, "Not found");
}

Reply UserServiceStandIn::State::Mail(const httplib::Request& request, const std::vector<std::string>& path,
                                      const Json& body)
{
    const auto parseId = [](const std::string& text) -> std::optional<std::uint64_t> {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 20)
            return std::nullopt;
        return std::stoull(text);
    };
    const auto find = [this](std::uint64_t id, const std::string& receiverId) -> StandInMail* {
        for (StandInMail& mail : mails)
            if (mail.id == id && mail.receiverId == receiverId && !mail.isDelete)
                return &mail;
        return nullptr;
    };
    // Server calls: creating and claiming for a receiver named in the path.
    if ((path.size() == 1 && request.method == "POST") ||
        (path.size() >= 3 && (path[1] == "claim" || path[1] == "claimable"))) {
        if (!IsServer(request))
            return Error(401, "Unauthorized");
        if (path.size() == 1) {
            StandInMail mail;
            mail.id = nextMailId++;
            mail.senderId = body.value("senderId", "");
            mail.senderName = body.value("senderName", "");
            mail.receiverId = body.value("receiverId", "");
            mail.title = body.value("title", "");
            mail.content = body.value("content", "");
            mail.softCurrency = body.value("softCurrency", std::int64_t{0});
            mail.currencies = body.value("currencies", "");
            mail.items = body.value("items", "");
            mail.unlockableContents = body.value("unlockableContents", "");
            mails.push_back(mail);
            return Reply{};
        }
        const bool claim = path[1] == "claim";
        if ((claim && request.method != "POST") || (!claim && request.method != "GET") || path.size() > 4)
            return Error(404, "Not found");
        const std::string& receiverId = path[2];
        if (path.size() == 4) {
            const std::optional<std::uint64_t> id = parseId(path[3]);
            StandInMail* mail = id ? find(*id, receiverId) : nullptr;
            if (mail == nullptr || mail->isClaim)
                return Error(404, "No such mail to claim");
            if (claim)
                mail->isClaim = true;
            return Reply{200, Claimable(*mail)};
        }
        Json list = Json::array();
        for (StandInMail& mail : mails)
            if (mail.receiverId == receiverId && !mail.isDelete && !mail.isClaim) {
                list.push_back(Claimable(mail));
                if (claim)
                    mail.isClaim = true;
            }
        return Reply{200, Json{{"mails", list}}};
    }
    const std::optional<std::string> userId = User(request);
    if (!userId)
        return Error(401, "Unauthorized");
    if (request.method == "GET" && path.size() == 1) {
        Json list = Json::array();
        for (const StandInMail& mail : mails)
            if (mail.receiverId == *userId && !mail.isDelete)
                list.push_back(MailJson(mail));
        return Reply{200, Json{{"mails", list}}};
    }
    if (request.method == "GET" && path.size() == 2 && path[1] == "count-unread") {
        std::int32_t count = 0;
        for (const StandInMail& mail : mails)
            count += mail.receiverId == *userId && !mail.isDelete && !mail.isRead ? 1 : 0;
        return Reply{200, Json{{"count", count}}};
    }
    if (request.method == "DELETE" && path.size() == 2 && path[1].empty()) {
        Json list = Json::array();
        for (StandInMail& mail : mails)
            if (mail.receiverId == *userId && !mail.isDelete && (mail.isClaim || mail.HaveNoRewards())) {
                mail.isDelete = true;
                list.push_back(MailJson(mail));
            }
        return Reply{200, Json{{"mails", list}}};
    }
    const bool read = path.size() == 3 && path[1] == "read" && request.method == "GET";
    if (!read && path.size() != 2)
        return Error(404, "Not found");
    const std::optional<std::uint64_t> id = parseId(path.back());
    StandInMail* mail = id ? find(*id, *userId) : nullptr;
    if (mail == nullptr)
        return Error(404, "No such mail");
    if (read)
        mail->isRead = true;
    else if (request.method == "DELETE")
        mail->isDelete = true;
    else if (request.method != "GET")
        return Error(404, "Not found");
    return Reply{200, MailJson(*mail)};
}

Reply UserServiceStandIn::State::UserRecords(const httplib::Request& request, const std::vector<std::string>& path,
                                             const Json& body)
{
    if (path.size() < 2 || (path[1] != "combat-stats" && path[1] != "handle") || path.size() > 3)
        return Error(404, "Not found");
    const bool stats = path[1] == "combat-stats";
    std::string userId;
    if (stats && request.method == "POST" && path.size() == 2) {
        if (!IsServer(request))
            return Error(401, "Unauthorized");
        userId = body.value("userId", "");
        Json& kept = combatStats[userId];
        if (kept.is_null())
            kept = Json{{"userId", userId}};
        for (const auto& [key, value] : body.items())
            if (key != "userId" && value.is_number_integer())
                kept[key] = kept.value(key, 0) + value.get<std::int32_t>();
        return Reply{200, kept};
    }
    if (request.method != "GET")
        return Error(404, "Not found");
    if (path.size() == 3) {
        userId = path[2];
    } else {
        const std::optional<std::string> user = User(request);
        if (!user)
            return Error(401, "Unauthorized");
        userId = *user;
    }
    if (stats) {
        const auto found = combatStats.find(userId);
        return Reply{200, found == combatStats.end() ? Json{{"userId", userId}} : found->second};
    }
    // The handle is the database's: a user whose handle the lobby has not made has none.
    const std::optional<std::string> handle = handleOf ? handleOf(userId) : std::nullopt;
    if (!handle)
        return Error(404, "No such user handle");
    return Reply{200, Json::parse(*handle)};
}

UserServiceStandIn::UserServiceStandIn(std::string appSecret) : _state(std::make_shared<State>())
{
    _state->appSecret = std::move(appSecret);
    // One request a connection, so that stopping never waits for an idle client.
    _state->server.set_keep_alive_max_count(1);
    const auto handler = [state = _state.get()](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(state->mutex);
        state->requests.push_back(StandInRequest{request.method, request.target,
                                                 request.get_header_value("Authorization"),
                                                 request.get_header_value("x-api-key"), request.body});
        Reply reply;
        try {
            reply = state->Handle(request);
        } catch (const std::exception& error) {
            reply = Error(400, error.what());
        }
        if (reply.unreachable) {
            // Headers promise a body that never comes: the client sees the connection drop, not an answer.
            response.status = 200;
            response.set_content_provider(1, "application/json",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        response.status = reply.status;
        response.set_content(reply.raw ? *reply.raw : reply.body.dump(), "application/json");
    };
    for (const char* pattern : {".*"}) {
        _state->server.Get(pattern, handler);
        _state->server.Post(pattern, handler);
        _state->server.Delete(pattern, handler);
        _state->server.Patch(pattern, handler);
        _state->server.Put(pattern, handler);
    }
}

UserServiceStandIn::~UserServiceStandIn()
{
    Stop();
}

int UserServiceStandIn::Start(int port)
{
    if (port == 0)
        _port = _state->server.bind_to_any_port("127.0.0.1");
    else
        _port = _state->server.bind_to_port("127.0.0.1", port) ? port : -1;
    if (_port <= 0)
        throw std::runtime_error("the user service stand-in could not listen on 127.0.0.1");
    _state->thread = std::thread([state = _state.get()] { state->server.listen_after_bind(); });
    while (!_state->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _port;
}

void UserServiceStandIn::Stop()
{
    _state->server.stop();
    if (_state->thread.joinable())
        _state->thread.join();
}

std::string UserServiceStandIn::Url() const
{
    return "http://127.0.0.1:" + std::to_string(_port);
}

void UserServiceStandIn::AddChannel(StandInChannel channel)
{
    std::lock_guard lock(_state->mutex);
    _state->channels.push_back(std::move(channel));
}

std::uint64_t UserServiceStandIn::AddMail(StandInMail mail)
{
    std::lock_guard lock(_state->mutex);
    mail.id = _state->nextMailId++;
    _state->mails.push_back(mail);
    return mail.id;
}

std::vector<StandInMail> UserServiceStandIn::Mails() const
{
    std::lock_guard lock(_state->mutex);
    return _state->mails;
}

std::optional<std::string> UserServiceStandIn::UserOfAccessToken(const std::string& token) const
{
    std::lock_guard lock(_state->mutex);
    const auto found = _state->accessTokens.find(token);
    if (found == _state->accessTokens.end())
        return std::nullopt;
    return found->second;
}

std::string UserServiceStandIn::AddUser(const std::string& username, const std::string& password)
{
    std::lock_guard lock(_state->mutex);
    for (const Account& account : _state->accounts)
        if (account.username == username)
            return account.userId;
    Account& account = _state->NewAccount();
    account.username = username;
    account.passwordHash = Digest::Md5Hex(password);
    return account.userId;
}

std::vector<StandInRequest> UserServiceStandIn::Requests() const
{
    std::lock_guard lock(_state->mutex);
    return _state->requests;
}

void UserServiceStandIn::AddRow(const std::string& table, const std::string& json)
{
    std::lock_guard lock(_state->mutex);
    _state->Table(table).push_back(Json::parse(json));
}

void UserServiceStandIn::UseHandlesOf(HandleSource handleOf)
{
    std::lock_guard lock(_state->mutex);
    _state->handleOf = std::move(handleOf);
}

void UserServiceStandIn::SetClock(std::int64_t unixMilliseconds)
{
    std::lock_guard lock(_state->mutex);
    _state->clockMilliseconds = unixMilliseconds;
}

std::int64_t UserServiceStandIn::Clock() const
{
    std::lock_guard lock(_state->mutex);
    return _state->ClockMilliseconds();
}

std::vector<std::string> UserServiceStandIn::Rows(const std::string& table) const
{
    std::lock_guard lock(_state->mutex);
    std::vector<std::string> rows;
    for (const Json& row : _state->Table(table))
        rows.push_back(row.dump());
    return rows;
}

}  // namespace Engine::Testing

// The stand-in's missions, exchange tables, chat censor and real-money shop.
#include "support/services/user_service_stand_in_state.h"

namespace Engine::Testing {

namespace user_service_stand_in_trade_cpp {

/// The key members of one exchange table's rows, and the member of an add's body that lists new rows.
struct ExchangeTable {
    const char* name;
    const char* table;
    std::vector<const char*> keys;
    const char* added;
};

const ExchangeTable* FindExchangeTable(const std::string& name)
{
    static const std::vector<ExchangeTable> tables{
        {"currency", "exchange-currency", {"currencyType"}, "currencies"},
        {"item", "exchange-item", {"dataId"}, "items"},
        {"item-v2", "exchange-item-v2", {"exchangeCategory", "rarity"}, "items"},
        {"unlockable", "exchange-unlockable", {"type", "dataId"}, "unlockables"},
    };
    for (const ExchangeTable& table : tables)
        if (name == table.name)
            return &table;
    return nullptr;
}

/// A member as the text a path or a query writes it.
std::string Text(const Json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace user_service_stand_in_trade_cpp

Reply UserServiceStandIn::State::Quest(const httplib::Request& request, const std::vector<std::string>& path,
                                       const Json& body)
{
    const auto progressOf = [this](const std::string& userId, const Json& quest) {
        Json tasks = Json::array();
        bool done = true;
        for (Json task : quest.value("tasks", Json::array())) {
            const std::int64_t id = task.value("id", 0);
            const auto& mine = questProgress[userId];
            const auto found = mine.find(id);
            const std::int64_t progression = found == mine.end() ? 0 : found->second;
            done = done && progression >= task.value("targetProgression", 0);
            task["userQuestTasks"] = found == mine.end() ? Json::array()
                                                         : Json::array({Json{{"userId", userId},
                                                                             {"progression", progression},
                                                                             {"createTime", "2026-12-31T10:00:00Z"},
                                                                             {"updateTime", "2026-12-31T10:00:00Z"},
                                                                             {"questTaskId", id}}});
            tasks.push_back(task);
        }
        Json answer = quest;
        answer["tasks"] = tasks;
        answer["isClaimed"] = claims.count("quest|" + userId + "|" + std::to_string(quest.value("id", 0))) != 0;
        answer["canClaim"] = done && !answer["isClaimed"].get<bool>();
        return answer;
    };
    if (request.method == "POST" && path.size() == 2 && path[1] == "update-progression") {
        if (!IsServer(request))
            return Error(401, "Unauthorized");
        const std::string userId = body.value("userId", "");
        const std::int64_t amount = body.value("amount", 0);
        Json touched = Json::array();
        for (const Json& quest : Table("quest"))
            for (const Json& task : quest.value("tasks", Json::array())) {
                if (task.value("taskType", "") != body.value("taskType", "") ||
                    task.value("conditionType", "") != body.value("conditionType", "") ||
                    (!task.value("targetdataId", "").empty() &&
                     task.value("targetdataId", "") != body.value("targetdataId", "")))
                    continue;
                std::int64_t& progression = questProgress[userId][task.value("id", 0)];
                progression = std::min<std::int64_t>(progression + amount, task.value("targetProgression", 0));
                touched.push_back(Json{{"userId", userId},
                                       {"progression", progression},
                                       {"createTime", "2026-12-31T10:00:00Z"},
                                       {"updateTime", "2026-12-31T10:00:00Z"},
                                       {"questTaskId", task.value("id", 0)}});
            }
        return Reply{200, touched};
    }
    const std::optional<std::string> userId = User(request);
    if (!userId)
        return Error(401, "Unauthorized");
    if (request.method == "GET" && path.size() == 1) {
        Json quests = Json::array();
        for (const Json& quest : Table("quest"))
            if (!request.has_param("tag") || quest.value("tag", "") == request.get_param_value("tag"))
                quests.push_back(progressOf(*userId, quest));
        return Reply{200, Json{{"remainingTime", 86400}, {"quests", quests}}};
    }
    if (request.method == "POST" && path.size() == 2 && path[1] == "claim") {
        Json* quest = Find("quest", "id", body.value("questId", -1));
        if (quest == nullptr)
            return Error(404, "No such quest");
        if (!progressOf(*userId, *quest)["canClaim"].get<bool>())
            return Error(400, "The quest cannot be claimed");
        claims.insert("quest|" + *userId + "|" + std::to_string(quest->value("id", 0)));
        return Reply{200, Block(*quest)};
    }
    return Error(404, "Not found");
}

Reply UserServiceStandIn::State::Exchange(const httplib::Request& request, const std::vector<std::string>& path,
                                          const Json& body)
{
    using user_service_stand_in_trade_cpp::Text;
    const user_service_stand_in_trade_cpp::ExchangeTable* kind =
        path.size() > 1 ? user_service_stand_in_trade_cpp::FindExchangeTable(path[1]) : nullptr;
    if (kind == nullptr)
        return Error(404, "Not found");
    Json& rows = Table(kind->table);
    // The row whose keys are the given texts, in key order.
    const auto find = [&](const std::vector<std::string>& key) -> Json* {
        for (Json& row : rows) {
            bool match = key.size() == kind->keys.size();
            for (std::size_t i = 0; match && i < key.size(); ++i)
                match = Text(row.value(kind->keys[i], Json())) == key[i];
            if (match)
                return &row;
        }
        return nullptr;
    };
    if (request.method == "GET") {
        if (path.size() == 2)
            return Reply{200, rows};
        Json* row = find(std::vector<std::string>(path.begin() + 2, path.end()));
        return row ? Reply{200, *row} : Error(404, "No such exchange");
    }
    if (path.size() != 2)
        return Error(404, "Not found");
    if (!IsServer(request))
        return Error(401, "Unauthorized");
    if (request.method == "POST") {
        const Json added = body.value(kind->added, Json::array());
        for (const Json& row : added)
            rows.push_back(row);
        return Reply{200, Json{{"count", added.size()}}};
    }
    std::vector<std::string> key;
    for (const char* name : kind->keys)
        key.push_back(request.method == "DELETE" ? request.get_param_value(name) : Text(body.value(name, Json())));
    Json* row = find(key);
    if (row == nullptr)
        return Error(404, "No such exchange");
    if (request.method == "PATCH") {
        const Json data = body.value("data", Json::object());
        for (const auto& [member, value] : data.items())
            (*row)[member] = value;
        return Reply{200, *row};
    }
    if (request.method != "DELETE")
        return Error(404, "Not found");
    const Json removed = *row;
    rows.erase(rows.begin() + (row - &rows[0]));
    return Reply{200, removed};
}

Reply UserServiceStandIn::State::Profanity(const httplib::Request& request, const std::vector<std::string>& path,
                                           const Json& body)
{
    if (request.method != "POST" || path.size() != 2 || path[1] != "censor")
        return Error(404, "Not found");
    std::string message = body.value("message", "");
    std::int32_t found = 0;
    for (const Json& row : Table("profanity")) {
        const std::string word = row.value("word", "");
        for (std::size_t at = word.empty() ? message.npos : message.find(word); at != message.npos;
             at = message.find(word, at + word.size())) {
            message.replace(at, word.size(), std::string(word.size(), '*'));
            ++found;
        }
    }
    return Reply{200, Json{{"message", message},
                           {"shouldMutePlayer", found > 1},
                           {"shouldKickPlayer", found > 3},
                           {"muteMinutes", found > 1 ? 5 * found : 0}}};
}

Reply UserServiceStandIn::State::IAPShop(const httplib::Request& request, const std::vector<std::string>& path,
                                         const Json& body)
{
    const std::string action = path.size() > 1 ? path[1] : "";
    if (request.method == "GET" && action != "log") {
        if (path.size() == 1) {
            const std::int64_t skip = user_service_stand_in_cpp::Number(request.get_param_value("skip")).value_or(0);
            const std::int64_t take = user_service_stand_in_cpp::Number(request.get_param_value("take")).value_or(20);
            Json found = Json::array();
            std::int64_t index = 0;
            for (const Json& item : Table("iap-shop"))
                if ((!request.has_param("tag") || item.value("tag", "") == request.get_param_value("tag")) &&
                    index++ >= skip && static_cast<std::int64_t>(found.size()) < take)
                    found.push_back(item);
            return Reply{200, found};
        }
        const std::optional<std::int64_t> id = user_service_stand_in_cpp::Number(action);
        Json* item = id && path.size() == 2 ? Find("iap-shop", "id", *id) : nullptr;
        return item ? Reply{200, *item} : Error(404, "No such package");
    }
    if (request.method == "POST" && action == "log" && path.size() == 2) {
        if (!IsServer(request))
            return Error(401, "Unauthorized");
        Json log{{"id", nextLogId++},
                 {"shopId", body.value("iapShopId", 0)},
                 {"storeType", nullptr},
                 {"transactionId", ""},
                 {"quantity", 1},
                 {"userId", body.value("userId", "")},
                 {"createTime", "2026-12-31T10:00:00Z"}};
        Table("iap-log").push_back(log);
        return Reply{200, log};
    }
    const std::optional<std::string> userId = User(request);
    if (!userId)
        return Error(401, "Unauthorized");
    if (request.method == "GET" && action == "log") {
        Json mine = Json::array();
        for (const Json& log : Table("iap-log"))
            if (log.value("userId", "") == *userId)
                mine.push_back(log);
        if (path.size() == 2)
            return Reply{200, mine};
        const std::optional<std::int64_t> id =
            path.size() == 3 ? user_service_stand_in_cpp::Number(path[2]) : std::nullopt;
        for (const Json& log : mine)
            if (id && log.value("id", 0) == *id)
                return Reply{200, log};
        return Error(404, "No such log");
    }
    if (request.method != "POST" || action != "validate" || path.size() != 2)
        return Error(404, "Not found");
    // The stand-in's phone store signs nothing: its receipt is "fake-store:{package}:{transaction}", and the Android
    // signature is the data read backwards.
    const std::int64_t type = body.value("type", 255);
    std::string receipt;
    if (type == 0) {
        receipt = body.value("appleReceipt", "");
    } else if (type == 1) {
        receipt = body.value("googleData", "");
        if (body.value("googleSignature", "") != std::string(receipt.rbegin(), receipt.rend()))
            return Error(400, "The signature is wrong");
    } else {
        return Error(400, "Unknown store");
    }
    const std::size_t first = receipt.find(':');
    const std::size_t second = first == receipt.npos ? receipt.npos : receipt.find(':', first + 1);
    if (!receipt.starts_with("fake-store:") || second == receipt.npos)
        return Error(400, "The receipt is invalid");
    const std::optional<std::int64_t> packageId =
        user_service_stand_in_cpp::Number(receipt.substr(first + 1, second - first - 1));
    Json* package = packageId ? Find("iap-shop", "id", *packageId) : nullptr;
    // The shop's own offers sold through the store (currency type 9) are checked the same way.
    if (package == nullptr && packageId)
        if (Json* offer = Find("shop", "id", *packageId); offer != nullptr && offer->value("currencyType", 0) == 9)
            package = offer;
    const std::string transactionId = receipt.substr(second + 1);
    if (package == nullptr)
        return Error(400, "The receipt is invalid");
    if (!usedReceipts.insert(transactionId).second)
        return Error(400, "");
    Table("iap-log").push_back(Json{{"id", nextLogId++},
                                    {"shopId", *packageId},
                                    {"storeType", type},
                                    {"transactionId", transactionId},
                                    {"quantity", 1},
                                    {"userId", *userId},
                                    {"createTime", "2026-12-31T10:00:00Z"}});
    Deliver(*userId, *package, package->value("title", ""));
    return Reply{};
}

Reply UserServiceStandIn::State::Subscriptions(const httplib::Request& request, const std::vector<std::string>& path)
{
    if (request.method != "GET" || path.size() < 2 || path.size() > 3)
        return Error(404, "Not found");
    if (path[1] == "content") {
        Json contents = Json::array();
        for (const Json& row : Table("subscription"))
            if (path.size() == 2 || row["subContent"].value("id", "") == path[2])
                contents.push_back(row["subContent"]);
        if (path.size() == 2)
            return Reply{200, contents};
        return contents.empty() ? Error(404, "No such content") : Reply{200, contents[0]};
    }
    if (path[1] != "subscribed" && path[1] != "subscribed-ids")
        return Error(404, "Not found");
    // A named user's list is the server kind; the benefits read of a client comes without a key, so the list (not
    // the ids) is also answered without one.
    std::string userId;
    if (path.size() == 3) {
        if (!IsServer(request) && (path[1] != "subscribed" || !request.get_header_value("x-api-key").empty()))
            return Error(401, "Unauthorized");
        userId = path[2];
    } else {
        const std::optional<std::string> user = User(request);
        if (!user)
            return Error(401, "Unauthorized");
        userId = *user;
    }
    Json list = Json::array();
    for (const Json& row : Table("subscription"))
        if (row.value("userId", "") == userId)
            list.push_back(path[1] == "subscribed" ? row : row.value("subId", Json("")));
    return Reply{200, list};
}

}  // namespace Engine::Testing

#pragma once

// The stand-in's tables and handlers, shared by the sources that answer its endpoints.

#include "support/services/user_service_stand_in.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Engine::Testing {

namespace user_service_stand_in_cpp {

using Json = nlohmann::ordered_json;

struct Account {
    std::string userId;
    std::string username;
    std::string email;
    std::string passwordHash;
    std::string guestUdid;
    std::string appleId;
    std::string facebookId;
    std::string googleId;
    bool disabled = false;
};

struct Reply {
    int status = 200;
    Json body = Json::object();
    std::optional<std::string> raw;  ///< Sent in place of the body: an answer of the "broken" table.
    bool unreachable = false;        ///< The connection closes before any answer, as when the service is down.
};

inline std::string Decode(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

/// The raw path split at "/" and each piece decoded on its own.
inline std::vector<std::string> Segments(std::string_view target)
{
    target = target.substr(0, target.find('?'));
    std::vector<std::string> segments;
    std::size_t start = 1;
    while (start <= target.size()) {
        const std::size_t slash = target.find('/', start);
        segments.push_back(Decode(target.substr(start, slash == std::string_view::npos ? target.npos : slash - start)));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return segments;
}

inline Reply Error(int status, std::string text)
{
    return Reply{status, Json{{"error", std::move(text)}}};
}

/// A whole decimal number, or nothing.
inline std::optional<std::int64_t> Number(const std::string& text)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("-0123456789") != std::string::npos)
        return std::nullopt;
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace user_service_stand_in_cpp

using user_service_stand_in_cpp::Account;
using user_service_stand_in_cpp::Error;
using user_service_stand_in_cpp::Json;
using user_service_stand_in_cpp::Reply;

struct UserServiceStandIn::State {
    std::string appSecret;
    mutable std::mutex mutex;
    std::vector<Account> accounts;
    std::map<std::string, std::string> accessTokens;   // token -> user id
    std::map<std::string, std::string> refreshTokens;  // token -> user id
    std::vector<StandInChannel> channels;
    std::vector<StandInMail> mails;
    std::uint64_t nextMailId = 1;
    std::map<std::string, Json> combatStats;
    std::vector<StandInRequest> requests;
    /// The database's user handles, set by UseHandlesOf.
    UserServiceStandIn::HandleSource handleOf;
    std::map<std::string, Json> tables;  // name -> array of rows
    std::int64_t nextLogId = 1;
    std::map<std::string, std::map<std::int64_t, std::int64_t>> gachaCounts;     // user -> box -> draws
    std::set<std::string> claims;                                                // "kind|user|key"
    std::map<std::string, std::int64_t> claimedAt;                               // day claim -> its clock time
    std::optional<std::int64_t> clockMilliseconds;                               // set by SetClock, else the system's
    std::map<std::string, Json> battlePassProgress;                              // user -> level and exp
    std::map<std::string, std::map<std::int64_t, std::int64_t>> questProgress;   // user -> task -> progression
    std::set<std::string> usedReceipts;                                          // store transaction ids
    std::map<std::string, std::map<std::int64_t, std::int64_t>> donationCounts;  // character -> currency -> today
    std::mt19937_64 random{std::random_device{}()};
    httplib::Server server;
    std::thread thread;

    std::string NewToken()
    {
        static constexpr char digits[] = "0123456789abcdef";
        std::string token;
        for (int i = 0; i < 40; ++i)
            token += digits[random() & 0xF];
        return token;
    }

    Account* FindAccount(const std::string& userId)
    {
        for (Account& account : accounts)
            if (account.userId == userId)
                return &account;
        return nullptr;
    }

    Account& NewAccount()
    {
        Account account;
        account.userId = "u" + std::to_string(accounts.size() + 1);
        accounts.push_back(account);
        return accounts.back();
    }

    Json Tokens(const std::string& userId)
    {
        const std::string access = NewToken();
        const std::string refresh = NewToken();
        accessTokens[access] = userId;
        refreshTokens[refresh] = userId;
        return Json{{"userId", userId}, {"accessToken", access}, {"refreshToken", refresh}};
    }

    /// The user of a bearer token, or nothing.
    std::optional<std::string> User(const httplib::Request& request) const
    {
        const std::string header = request.get_header_value("Authorization");
        if (!header.starts_with("Bearer "))
            return std::nullopt;
        const auto found = accessTokens.find(header.substr(7));
        if (found == accessTokens.end())
            return std::nullopt;
        return found->second;
    }
    bool IsServer(const httplib::Request& request) const
    {
        return !appSecret.empty() && request.get_header_value("x-api-key") == appSecret;
    }

    static Json Channel(const StandInChannel& channel)
    {
        // Only a marker stands for a password.
        return Json{{"channelId", channel.channelId},
                    {"title", channel.title},
                    {"description", channel.description},
                    {"tag", channel.tag},
                    {"mapId", channel.mapId},
                    {"publicAddress", channel.publicAddress},
                    {"publicPort", channel.publicPort},
                    {"players", channel.players},
                    {"maxPlayers", channel.maxPlayers},
                    {"password", channel.password.empty() ? "" : "***"}};
    }
    static Json MailJson(const StandInMail& mail)
    {
        return Json{{"id", mail.id},
                    {"senderId", mail.senderId},
                    {"senderName", mail.senderName},
                    {"receiverId", mail.receiverId},
                    {"title", mail.title},
                    {"content", mail.content},
                    {"softCurrency", mail.softCurrency},
                    {"currencies", mail.currencies},
                    {"items", mail.items},
                    {"unlockableContents", mail.unlockableContents},
                    {"isRead", mail.isRead},
                    {"isClaim", mail.isClaim},
                    {"isDelete", mail.isDelete},
                    {"sentTime", mail.sentTime}};
    }
    static Json Claimable(const StandInMail& mail)
    {
        return Json{{"id", mail.id},
                    {"softCurrency", mail.softCurrency},
                    {"currencies", mail.currencies},
                    {"items", mail.items},
                    {"unlockableContents", mail.unlockableContents}};
    }

    std::int64_t ClockMilliseconds() const
    {
        if (clockMilliseconds)
            return *clockMilliseconds;
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    Json& Table(const std::string& name)
    {
        Json& table = tables[name];
        if (!table.is_array())
            table = Json::array();
        return table;
    }
    /// The first row whose member equals the value, or nothing.
    Json* Find(const std::string& table, const char* key, const Json& value)
    {
        for (Json& row : Table(table))
            if (row.value(key, Json()) == value)
                return &row;
        return nullptr;
    }
    /// The reward block of a row, as the claim endpoints answer it.
    static Json Block(const Json& row, std::int64_t multiplier = 1)
    {
        Json block{{"id", 0}};
        for (const char* key : {"softCurrency", "hardCurrency", "friendCurrency", "guildCurrency", "equipmentShard",
                                "characterShard", "petShard", "skinShard"})
            block[key] = row.value(key, std::int64_t{0}) * multiplier;
        for (const char* key : {"currencies", "items", "unlockableContents"})
            block[key] = row.value(key, "");
        return block;
    }
    /// A mail to the user holding the row's rewards, as a purchase delivers them.
    Json Deliver(const std::string& userId, const Json& row, const std::string& title)
    {
        StandInMail mail;
        mail.id = nextMailId++;
        mail.senderName = "Shop";
        mail.receiverId = userId;
        mail.title = title;
        mail.softCurrency = row.value("softCurrency", std::int64_t{0});
        mail.currencies = row.value("currencies", "");
        mail.items = row.value("items", "");
        mail.unlockableContents = row.value("unlockableContents", "");
        mails.push_back(mail);
        Json block = Block(row);
        block["id"] = mail.id;
        return block;
    }

    Reply Handle(const httplib::Request& request);
    Reply Shop(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply Gacha(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply DailyRewards(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply BattlePass(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply Quest(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply Exchange(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply Profanity(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply Subscriptions(const httplib::Request& request, const std::vector<std::string>& path);
    Reply IAPShop(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply Guild(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply UnlockableContents(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply PartyMatchMaking(const httplib::Request& request, const std::vector<std::string>& path);
    /// A character's or a guild's activity record, made at zero when missing.
    Json& CharacterActivity(const std::string& characterId);
    Json& GuildActivity(std::int64_t guildId);
    Reply Auth(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply Gate(const httplib::Request& request, const std::vector<std::string>& path);
    Reply Mail(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
    Reply UserRecords(const httplib::Request& request, const std::vector<std::string>& path, const Json& body);
};

}  // namespace Engine::Testing

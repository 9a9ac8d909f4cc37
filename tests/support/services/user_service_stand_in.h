#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Testing {

/// A channel that the gate stand-in lists; type 0 is a lobby, 1 a game map server.
struct StandInChannel {
    std::string channelId;
    std::string title;
    std::string description;
    std::string tag;
    std::string mapId;
    std::string publicAddress = "127.0.0.1";
    std::int32_t publicPort = 0;
    std::int32_t players = 0;
    std::int32_t maxPlayers = 0;
    std::string password;  ///< Answered only as a marker.
    std::int32_t type = 0;
};

/// A mail as the stand-in keeps it.
struct StandInMail {
    std::uint64_t id = 0;
    std::string senderId;
    std::string senderName;
    std::string receiverId;
    std::string title;
    std::string content;
    std::int64_t softCurrency = 0;
    std::string currencies;
    std::string items;
    std::string unlockableContents;
    bool isRead = false;
    bool isClaim = false;
    bool isDelete = false;
    std::string sentTime = "2026-12-31T10:00:00Z";

    bool HaveNoRewards() const
    {
        return softCurrency == 0 && currencies.empty() && items.empty() && unlockableContents.empty();
    }
};

/// One request as the stand-in received it: the raw target (still encoded) and the two authorisation headers.
struct StandInRequest {
    std::string method;
    std::string target;
    std::string authorization;
    std::string apiKey;
    std::string body;
};

/// The user web service on 127.0.0.1, for tests and for trying the online road on one machine: the account
/// ("/auth"), gate ("/gate"), mail ("/mail") and user ("/user") endpoints with in-memory tables. Player calls need a
/// bearer access token that it issued; server calls need "x-api-key" equal to its secret. Path segments are decoded
/// one by one, so an encoded "/" never makes a new segment. It answers on its own threads and stops when destroyed.
class UserServiceStandIn {
public:
    explicit UserServiceStandIn(std::string appSecret = "plomby");
    ~UserServiceStandIn();
    UserServiceStandIn(const UserServiceStandIn&) = delete;
    UserServiceStandIn& operator=(const UserServiceStandIn&) = delete;

    /// Listens on `port` (0: a free one) and returns the port.
    int Start(int port = 0);
    void Stop();
    int Port() const { return _port; }
    std::string Url() const;

    void AddChannel(StandInChannel channel);
    /// The mail's id is given here; returns it.
    std::uint64_t AddMail(StandInMail mail);
    std::vector<StandInMail> Mails() const;
    /// The user id of a user name, made when unknown (password "secret").
    std::string AddUser(const std::string& username, const std::string& password);
    /// The user of an access token that it issued and has not revoked.
    std::optional<std::string> UserOfAccessToken(const std::string& token) const;
    std::vector<StandInRequest> Requests() const;
    /// The service's clock, in milliseconds since 1970 UTC; the system clock until set. Day rewards open one a day
    /// by it: a table's next day can be claimed once the previous one was claimed on an earlier UTC date.
    void SetClock(std::int64_t unixMilliseconds);
    std::int64_t Clock() const;
    /// The user handles ("/user/handle") are the database's, where the online lobby reads and makes them:
    /// `handleOf` answers a user's handle as the database keeps it (JSON), or nothing when the user has none, which
    /// the service answers 404. Until it is set no user has a handle.
    using HandleSource = std::function<std::optional<std::string>(const std::string& userId)>;
    void UseHandlesOf(HandleSource handleOf);
    /// Adds a row, given as a JSON object, to one of the service's tables: "shop" (shop items), "gacha" (gacha
    /// categories with their boxes), "daily" (day rewards, each naming its tableId), "battle-pass" (the current
    /// season, replaced), "battle-pass-reward", "exchange-item", "exchange-item-v2", "exchange-currency",
    /// "exchange-unlockable", "quest" (quests with their tasks), "profanity" (words, {"word": ...}), "iap-shop"
    /// (packages; the stand-in's phone store makes receipts "fake-store:{package id}:{transaction id}", and a shop item
    /// of currency type 9 is checked as a package), "subscription"
    /// (one user's subscription with its subContent), "guild-activity", "character-guild-activity",
    /// "guild-skill-requirement", "guild-donation", "guild-reward", "guild-level" ({"guildId", "level"}: the level at
    /// which reward rows open), "guild-skill-level" (levels raised by the server call), "unlockable-content" (entries
    /// with their owner's "userId"), "unlockable-rarity", "party" (party records with their members), "broken"
    /// ({"path": ..., "body": text}: that path answers 200 with the text, for hostile tests; with "unreachable": true
    /// its connection drops before any answer, the request undone; with "mended": true it does its work again).
    void AddRow(const std::string& table, const std::string& json);
    /// The rows of a table as JSON texts, as the service keeps them now.
    std::vector<std::string> Rows(const std::string& table) const;

    struct State;

private:
    std::shared_ptr<State> _state;
    int _port = 0;
};

}  // namespace Engine::Testing

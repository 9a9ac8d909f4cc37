#pragma once

#include "support/http/loopback_server.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Testing {

/// The database web service on 127.0.0.1 for tests: every operation path of the database client, answered from
/// tables kept in memory as JSON, for as long as the object lives. A request without "Authorization: Bearer <secret>"
/// is answered 401. Every request is recorded, so a test can see what reached the service and how often.
class DatabaseServiceStandIn {
public:
    explicit DatabaseServiceStandIn(std::string secret = "plomby");
    ~DatabaseServiceStandIn();
    DatabaseServiceStandIn(const DatabaseServiceStandIn&) = delete;
    DatabaseServiceStandIn& operator=(const DatabaseServiceStandIn&) = delete;

    /// The address to give the client: "http://127.0.0.1:<port>/".
    std::string ApiUrl() const;
    int Port() const;

    std::vector<Engine::Testing::ReceivedRequest> Requests() const;
    /// Requests whose path is "/" followed by `path`.
    std::size_t CountRequests(std::string_view path) const;

    /// From now on `path` answers `reply` instead of doing its work (an answer cut short, not JSON, ...).
    void ReplaceReply(const std::string& path, Engine::Testing::LoopbackReply reply);
    void RestoreReply(const std::string& path);

    /// Storages whose reservation has not ended, as "<type>_<owner>".
    std::vector<std::string> ReservedStorages() const;

    /// Seeds a table with one JSON row: "characters" takes a character record (keyed by its "Id"), "summonBuffs" an
    /// object {"CharacterId": ..., "SummonBuffs": [...]}, "userHandles" a user's handle as get-user-handle answers it
    /// (keyed by its "id", the user's id), "userCurrencies" {"UserId": ..., "Currencies": {...}} added to that user's
    /// balances, "userLevels" {"UserId": ..., "UserLevel": N} that user's level. Throws on another table or a row that
    /// is not such an object.
    void AddRow(const std::string& table, const std::string& json);
    /// The row of that key as JSON ("characters" by id, "summonBuffs" by character id, "userHandles" by user id,
    /// "userCurrencies" a user's eight balances by user id), if there is one.
    std::optional<std::string> Row(const std::string& table, const std::string& key) const;

private:
    struct State;
    std::unique_ptr<State> _state;
    Engine::Testing::LoopbackServer _server;
};

}  // namespace Korvane::Testing

/*
 * Carries a check's verdict back to the handler that asked for it: pass or fail, a text key and,
 * from the longer constructor, the group's id and object. The party and guild types have the same
 * shape but are unrelated, so one cannot be returned for the other. Each holds a shared pointer,
 * so the group object lives at least as long as the result does.
 */
#pragma once

#include <cstdint>
#include <memory>

namespace Korvane {

class GuildData;
class PartyData;
// The fixed underlying type lets the enum be stored by value without its definition; it must match
// the one given there.
enum class UITextKeys : uint16_t;

/// The outcome of the checks a party handler runs before it acts; never sent. A passed check names the party it
/// goes on to change, except the creation check, which has none yet.
struct ValidatePartyRequestResult {
    // Leaves the id at 0 and the pointer null, so test Party() before using it, even after a
    // success.
    ValidatePartyRequestResult(bool isSuccess, UITextKeys gameMessageType)
        : _isSuccess(isSuccess), _gameMessage(gameMessageType)
    {}
    ValidatePartyRequestResult(bool isSuccess, UITextKeys gameMessageType, int32_t partyId,
                               std::shared_ptr<PartyData> party)
        : _isSuccess(isSuccess), _gameMessage(gameMessageType), _partyId(partyId), _party(std::move(party))
    {}

    bool IsSuccess() const { return _isSuccess; }
    // Changes the flag alone; the key, the id and the party keep their values.
    void SetIsSuccess(bool value) { _isSuccess = value; }
    UITextKeys GameMessage() const { return _gameMessage; }
    void SetGameMessage(UITextKeys value) { _gameMessage = value; }
    int32_t PartyId() const { return _partyId; }
    void SetPartyId(int32_t value) { _partyId = value; }
    // Refers to the member itself, so it is valid only while this result lives and changes with
    // SetParty. Copy the pointer to keep the party longer.
    const std::shared_ptr<PartyData>& Party() const { return _party; }
    void SetParty(std::shared_ptr<PartyData> value) { _party = std::move(value); }

private:
    bool _isSuccess;
    UITextKeys _gameMessage;
    int32_t _partyId = 0;
    std::shared_ptr<PartyData> _party;
};

/// The same for a guild handler.
struct ValidateGuildRequestResult {
    ValidateGuildRequestResult(bool isSuccess, UITextKeys gameMessageType)
        : _isSuccess(isSuccess), _gameMessage(gameMessageType)
    {}
    ValidateGuildRequestResult(bool isSuccess, UITextKeys gameMessageType, int32_t guildId,
                               std::shared_ptr<GuildData> guild)
        : _isSuccess(isSuccess), _gameMessage(gameMessageType), _guildId(guildId), _guild(std::move(guild))
    {}

    bool IsSuccess() const { return _isSuccess; }
    void SetIsSuccess(bool value) { _isSuccess = value; }
    UITextKeys GameMessage() const { return _gameMessage; }
    void SetGameMessage(UITextKeys value) { _gameMessage = value; }
    int32_t GuildId() const { return _guildId; }
    void SetGuildId(int32_t value) { _guildId = value; }
    const std::shared_ptr<GuildData>& Guild() const { return _guild; }
    void SetGuild(std::shared_ptr<GuildData> value) { _guild = std::move(value); }

private:
    bool _isSuccess;
    UITextKeys _gameMessage;
    int32_t _guildId = 0;
    std::shared_ptr<GuildData> _guild;
};

}  // namespace Korvane

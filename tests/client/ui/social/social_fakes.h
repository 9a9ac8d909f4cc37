/*
 * Provides fakes for the party, guild and online-player services that social panels call, so that
 * a test decides what the server says. The two senders write down each request as text and keep
 * its callback; the test then plays the server by calling Answer() with the position of the
 * request. The online fake replies at once from a map of seconds and notes which ids it was asked
 * to refresh. All three are components, so a test adds them to a scene object before handing them
 * to GameInstance.
 */
#pragma once

#include "engine/scene/component.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/party_request_records.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Korvane::social_test {

/// The party requests a social panel sends, as "Name:member id"; each answer is given later by the test.
class RecordingPartySender : public Engine::Component, public IClientPartyHandlers {
public:
    // Grows in step with answers, so the request in sent[i] is answered through answers[i].
    // Nothing is removed, which keeps earlier indexes valid.
    std::vector<std::string> sent;
    std::vector<std::function<void(Engine::ResponseCode, UITextKeys)>> answers;

// One row of the request list becomes one override. The callback is captured by value because it
// has to live on after the request call has returned. The response gets only the message key, its
// other fields keep their defaults, and each request returns true, so a refusal to send cannot be
// played with this fake.
#define SOCIAL_TEST_PARTY_ROW(id, Name, Operation, RequestRecord, ResponseRecord, Act)                          \
    bool Request##Name(const RequestRecord& request, Engine::ResponseHandler<ResponseRecord> callback) override \
    {                                                                                                           \
        sent.push_back(std::string(#Name) + ":" + MemberOf(request));                                           \
        answers.push_back([callback](Engine::ResponseCode code, UITextKeys key) {                               \
            Engine::ResponseHandlerData data;                                                                   \
            ResponseRecord response;                                                                            \
            response.message = key;                                                                             \
            callback(data, code, response);                                                                     \
        });                                                                                                     \
        return true;                                                                                            \
    }
    // Expands the row above once per party request, so a request added to that list gets its
    // recording override here as well.
    DRAVEL_PARTY_REQUESTS(SOCIAL_TEST_PARTY_ROW)
#undef SOCIAL_TEST_PARTY_ROW

    void Answer(std::size_t index, Engine::ResponseCode code, UITextKeys key = UITextKeys::NONE)
    {
        // at() throws std::out_of_range for a request that was never sent, where operator[] would
        // be undefined behaviour.
        answers.at(index)(code, key);
    }

private:
    // The two plain overloads win over the template for their own request types. The other
    // requests fall to the template and record an empty id, as in "LeaveParty:".
    static std::string MemberOf(const RequestSendPartyInvitationMessage& request) { return request.inviteeId; }
    static std::string MemberOf(const RequestKickMemberFromPartyMessage& request) { return request.memberId; }
    template <class Request>
    static std::string MemberOf(const Request&)
    {
        return {};
    }
};

/// The guild requests a social panel sends, as "Name:what it asks"; each answer is given later by the test.
class RecordingGuildSender : public Engine::Component, public IClientGuildHandlers {
public:
    std::vector<std::string> sent;
    std::vector<std::function<void(Engine::ResponseCode, UITextKeys)>> answers;

// Works like the party row, but takes its text from WhatOf(), because guild requests carry
// options, messages and roles besides member ids.
#define SOCIAL_TEST_GUILD_ROW(id, Name, Operation, RequestRecord, ResponseRecord, Act)                          \
    bool Request##Name(const RequestRecord& request, Engine::ResponseHandler<ResponseRecord> callback) override \
    {                                                                                                           \
        sent.push_back(std::string(#Name) + ":" + WhatOf(request));                                             \
        answers.push_back([callback](Engine::ResponseCode code, UITextKeys key) {                               \
            Engine::ResponseHandlerData data;                                                                   \
            ResponseRecord response;                                                                            \
            response.message = key;                                                                             \
            callback(data, code, response);                                                                     \
        });                                                                                                     \
        return true;                                                                                            \
    }
    DRAVEL_GUILD_REQUESTS(SOCIAL_TEST_GUILD_ROW)
#undef SOCIAL_TEST_GUILD_ROW

    void Answer(std::size_t index, Engine::ResponseCode code, UITextKeys key = UITextKeys::NONE)
    {
        answers.at(index)(code, key);
    }

private:
    static std::string WhatOf(const RequestChangeGuildOptionsMessage& request) { return request.options; }
    static std::string WhatOf(const RequestChangeGuildMessageMessage& request) { return request.message; }
    static std::string WhatOf(const RequestIncreaseGuildSkillLevelMessage& request)
    {
        return std::to_string(request.dataId);
    }
    // Joins the role number, its name and its exp share with slashes: role 2 named "Officer" with
    // a share of 10 gives "2/Officer/10".
    static std::string WhatOf(const RequestChangeGuildRoleMessage& request)
    {
        return std::to_string(request.guildRole) + "/" + request.guildRoleData.roleName + "/" +
               std::to_string(request.guildRoleData.shareExpPercentage);
    }
    // The member comes first and the role number second: putting b into role 1 gives "b/1".
    static std::string WhatOf(const RequestChangeMemberGuildRoleMessage& request)
    {
        return request.memberId + "/" + std::to_string(request.guildRole);
    }
    // Takes the request types without an overload above, which are then recorded as their name and
    // a colon alone.
    template <class Request>
    static std::string WhatOf(const Request&)
    {
        return {};
    }
};

/// Who is online, as the test says; ids it was never told of are long offline.
class FakeOnlinePlayers : public Engine::Component, public IClientOnlinePlayerHandlers {
public:
    // Characters and users share this map, so one entry settles both kinds of question for an id.
    std::map<std::string, std::int32_t> offlineSeconds;
    std::vector<std::string> asked;

    // The border lies between 30 and 31: 30 seconds offline still counts as online, 31 does not.
    bool IsCharacterOnline(const std::string& id) override { return Offsets(id) < 31; }
    bool IsUserOnline(const std::string& id) override { return Offsets(id) < 31; }
    std::int32_t GetCharacterOfflineOffsets(const std::string& id) override { return Offsets(id); }
    std::int32_t GetUserOfflineOffsets(const std::string& id) override { return Offsets(id); }
    // The request is only noted, with its kind in front, as in "character:b". It changes no state,
    // since the replies come from the map alone.
    void RequestOnlineCharacter(const std::string& id) override { asked.push_back("character:" + id); }
    void RequestOnlineUser(const std::string& id) override { asked.push_back("user:" + id); }
    void ClearOnlinePlayers() override {}
    void HandleNotifyOnlineCharacter(Engine::MessageContext&) override {}
    void HandleNotifyOnlineUser(Engine::MessageContext&) override {}

private:
    std::int32_t Offsets(const std::string& id) const
    {
        const auto found = offlineSeconds.find(id);
        // An unlisted id gets 400 days, which is 34,560,000 seconds: far above the online border
        // and well inside the range of a 32-bit integer.
        return found == offlineSeconds.end() ? 400 * 24 * 3600 : found->second;
    }
};

}  // namespace Korvane::social_test

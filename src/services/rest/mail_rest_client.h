#pragma once

#include "services/rest/base_mmo_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

/// The mail endpoints of the user web service. The player's list, read, delete and unread count send the access
/// token; creating and claiming mail for a receiver named by id are server calls that send the secret.
class MailRestClient : public BaseMMORestClient {
public:
    struct CreateMailDto {
        std::optional<std::string> eventId;
        std::string senderId;
        std::string senderName;
        std::string receiverId;
        std::string title;
        std::string content;
        std::optional<std::int64_t> softCurrency;
        std::optional<std::int64_t> hardCurrency;
        std::optional<std::int64_t> friendCurrency;
        std::optional<std::int64_t> guildCurrency;
        std::optional<std::int64_t> equipmentShard;
        std::optional<std::int64_t> characterShard;
        std::optional<std::int64_t> petShard;
        std::optional<std::int64_t> skinShard;
        std::string currencies;
        std::string items;
        std::string unlockableContents;
    };
    /// The reward block that many services answer with; `id` is 0 when no stored mail carries it.
    struct ClaimableMailDto {
        std::uint64_t id = 0;
        std::int64_t softCurrency = 0;
        std::int64_t hardCurrency = 0;
        std::int64_t friendCurrency = 0;
        std::int64_t guildCurrency = 0;
        std::int64_t equipmentShard = 0;
        std::int64_t characterShard = 0;
        std::int64_t petShard = 0;
        std::int64_t skinShard = 0;
        std::optional<std::string> currencies;
        std::optional<std::string> items;
        std::optional<std::string> unlockableContents;

        /// The reward block of any service record with the eight amounts and the three packed lists.
        template <class Record>
        static ClaimableMailDto Of(const Record& record)
        {
            ClaimableMailDto block;
            block.softCurrency = record.softCurrency;
            block.hardCurrency = record.hardCurrency;
            block.friendCurrency = record.friendCurrency;
            block.guildCurrency = record.guildCurrency;
            block.equipmentShard = record.equipmentShard;
            block.characterShard = record.characterShard;
            block.petShard = record.petShard;
            block.skinShard = record.skinShard;
            block.currencies = record.currencies;
            block.items = record.items;
            block.unlockableContents = record.unlockableContents;
            return block;
        }
    };
    struct ClaimableMailsDto {
        std::vector<ClaimableMailDto> mails;
    };
    struct MailDto {
        std::uint64_t id = 0;
        std::optional<std::string> eventId;
        std::string senderId;
        std::string senderName;
        std::string receiverId;
        std::string title;
        std::string content;
        std::int64_t softCurrency = 0;
        std::int64_t hardCurrency = 0;
        std::int64_t friendCurrency = 0;
        std::int64_t guildCurrency = 0;
        std::int64_t equipmentShard = 0;
        std::int64_t characterShard = 0;
        std::int64_t petShard = 0;
        std::int64_t skinShard = 0;
        std::optional<std::string> currencies;
        std::optional<std::string> items;
        std::optional<std::string> unlockableContents;
        bool isRead = false;
        std::optional<std::string> readTime;
        bool isClaim = false;
        std::optional<std::string> claimTime;
        bool isDelete = false;
        std::optional<std::string> deleteTime;
        std::optional<std::string> sentTime;
    };
    struct MailsDto {
        std::vector<MailDto> mails;
    };
    struct CountDto {
        std::int32_t count = 0;
    };

    Engine::Task<Result<>> CreateMail(CreateMailDto data);
    Engine::Task<Result<ClaimableMailDto>> ClaimMail(std::uint64_t mailId, std::string receiverId);
    Engine::Task<Result<ClaimableMailsDto>> ClaimMails(std::string receiverId);
    Engine::Task<Result<ClaimableMailDto>> GetClaimableMail(std::uint64_t mailId, std::string receiverId);
    Engine::Task<Result<ClaimableMailsDto>> GetClaimableMails(std::string receiverId);
    Engine::Task<Result<MailsDto>> GetMails();
    Engine::Task<Result<MailDto>> GetMail(std::uint64_t mailId);
    Engine::Task<Result<MailDto>> ReadMail(std::uint64_t mailId);
    Engine::Task<Result<MailsDto>> DeleteMails();
    Engine::Task<Result<MailDto>> DeleteMail(std::uint64_t mailId);
    Engine::Task<Result<CountDto>> CountUnreadMails();
};

/// Ticks (100 ns since 0001-01-01) of an ISO 8601 date and time as written, offset ignored; 0 for none or a text
/// that is no such date.
std::int64_t DateTimeTicks(const std::optional<std::string>& text);

}  // namespace Korvane

/*
 * Sends the mail requests and converts the service's date texts to ticks. Calls that name a
 * receiver by text first pass the id through PathParameter and end in Refused when it yields
 * nothing; calls that name a mail by number format it straight into the path. DateTimeTicks stands
 * apart from the client: it reads fixed character positions with Number, counts whole days with
 * DaysSinceYearOne and adds the time of day.
 */
#include "services/rest/mail_rest_client.h"

#include "engine/base/describe.h"

#include <charconv>

DESCRIBE(Korvane::MailRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::MailRestClient::CreateMailDto,
                FIELDS(eventId, senderId, senderName, receiverId, title, content, softCurrency, hardCurrency,
                       friendCurrency, guildCurrency, equipmentShard, characterShard, petShard, skinShard, currencies,
                       items, unlockableContents));
// ClaimMissionReward in the mission client answers with this record too, so a change to these
// fields affects both clients.
DESCRIBE_RECORD(Korvane::MailRestClient::ClaimableMailDto,
                FIELDS(id, softCurrency, hardCurrency, friendCurrency, guildCurrency, equipmentShard, characterShard,
                       petShard, skinShard, currencies, items, unlockableContents));
DESCRIBE_RECORD(Korvane::MailRestClient::ClaimableMailsDto, FIELDS(mails));
DESCRIBE_RECORD(Korvane::MailRestClient::MailDto,
                FIELDS(id, eventId, senderId, senderName, receiverId, title, content, softCurrency, hardCurrency,
                       friendCurrency, guildCurrency, equipmentShard, characterShard, petShard, skinShard, currencies,
                       items, unlockableContents, isRead, readTime, isClaim, claimTime, isDelete, deleteTime,
                       sentTime));
DESCRIBE_RECORD(Korvane::MailRestClient::MailsDto, FIELDS(mails));
DESCRIBE_RECORD(Korvane::MailRestClient::CountDto, FIELDS(count));

namespace Korvane {

Engine::Task<MailRestClient::Result<>> MailRestClient::CreateMail(CreateMailDto data)
{
    // Post is called without a record type, so a success carries no body, only the status.
    return Post(Url("/mail"), data, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<MailRestClient::Result<MailRestClient::ClaimableMailDto>> MailRestClient::ClaimMail(std::uint64_t mailId,
                                                                                                 std::string receiverId)
{
    const std::optional<std::string> receiver = PathParameter(receiverId);
    // The receiver comes before the mail id in the path, the reverse of the parameter order. The
    // raw id is used only when PathParameter gave nothing, because Refused below still needs a
    // URL.
    const std::string url = Url(fmt::format("/mail/claim/{}/{}", receiver.value_or(receiverId), mailId));
    if (!receiver)
        return Refused<ClaimableMailDto>(url, "POST");
    // No body is sent: both ids are already in the path.
    return Post<ClaimableMailDto>(url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<MailRestClient::Result<MailRestClient::ClaimableMailsDto>> MailRestClient::ClaimMails(
    std::string receiverId)
{
    const std::optional<std::string> receiver = PathParameter(receiverId);
    const std::string url = Url("/mail/claim/" + receiver.value_or(receiverId));
    if (!receiver)
        return Refused<ClaimableMailsDto>(url, "POST");
    // Same path as ClaimMail without the mail id, and the answer is a list instead of a single
    // block.
    return Post<ClaimableMailsDto>(url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<MailRestClient::Result<MailRestClient::ClaimableMailDto>> MailRestClient::GetClaimableMail(
    std::uint64_t mailId, std::string receiverId)
{
    const std::optional<std::string> receiver = PathParameter(receiverId);
    const std::string url = Url(fmt::format("/mail/claimable/{}/{}", receiver.value_or(receiverId), mailId));
    if (!receiver)
        return Refused<ClaimableMailDto>(url, "GET");
    // Claimable lookups are Get requests under "/mail/claimable", while claiming is a Post under
    // "/mail/claim"; the two prefixes must not be mixed up.
    return Get<ClaimableMailDto>(url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<MailRestClient::Result<MailRestClient::ClaimableMailsDto>> MailRestClient::GetClaimableMails(
    std::string receiverId)
{
    const std::optional<std::string> receiver = PathParameter(receiverId);
    const std::string url = Url("/mail/claimable/" + receiver.value_or(receiverId));
    if (!receiver)
        return Refused<ClaimableMailsDto>(url, "GET");
    return Get<ClaimableMailsDto>(url, ServerToken(), ApiKeyAuthHeaderSettings);
}

Engine::Task<MailRestClient::Result<MailRestClient::MailsDto>> MailRestClient::GetMails()
{
    return Get<MailsDto>(Url("/mail"), UserToken());
}

Engine::Task<MailRestClient::Result<MailRestClient::MailDto>> MailRestClient::GetMail(std::uint64_t mailId)
{
    return Get<MailDto>(Url(fmt::format("/mail/{}", mailId)), UserToken());
}

Engine::Task<MailRestClient::Result<MailRestClient::MailDto>> MailRestClient::ReadMail(std::uint64_t mailId)
{
    // Differs from GetMail only in the "/mail/read/" path; it is a Get as well, not a Post.
    return Get<MailDto>(Url(fmt::format("/mail/read/{}", mailId)), UserToken());
}

Engine::Task<MailRestClient::Result<MailRestClient::MailsDto>> MailRestClient::DeleteMails()
{
    // Addresses the whole list, so no id follows the slash; DeleteMail puts the id there.
    return Delete<MailsDto>(Url("/mail/"), UserToken());
}

Engine::Task<MailRestClient::Result<MailRestClient::MailDto>> MailRestClient::DeleteMail(std::uint64_t mailId)
{
    return Delete<MailDto>(Url(fmt::format("/mail/{}", mailId)), UserToken());
}

Engine::Task<MailRestClient::Result<MailRestClient::CountDto>> MailRestClient::CountUnreadMails()
{
    return Get<CountDto>(Url("/mail/count-unread"), UserToken());
}

namespace mail_rest_client_cpp {

// Reads exactly the given count of digits at a position. On false, out may already have been
// written, so callers must drop it.
bool Number(std::string_view text, std::size_t at, std::size_t digits, std::int64_t& out)
{
    // Checked before the pointer is formed, so a short text is refused without reading past its
    // end.
    if (at + digits > text.size())
        return false;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + digits, out);
    // from_chars also succeeds on fewer digits: for "1-" it stops after the 1. Comparing end
    // refuses such a field.
    return error == std::errc() && end == first + digits;
}

/// Days from 0001-01-01 to the given proleptic Gregorian date.
std::int64_t DaysSinceYearOne(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Days before each month in a common year, indexed by month - 1; the month must already be 1
    // to 12.
    static constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const std::int64_t y = year - 1;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The leap days of the finished years are counted from y, this year's own only after February.
    // For 2024-03-01: 2023 * 365 + 505 - 20 + 5 = 738885, then 59 + 1 + 1 - 1 gives 738945.
    return y * 365 + y / 4 - y / 100 + y / 400 + before[month - 1] + (leap && month > 2 ? 1 : 0) + day - 1;
}

}  // namespace mail_rest_client_cpp

std::int64_t DateTimeTicks(const std::optional<std::string>& text)
{
    using mail_rest_client_cpp::Number;
    if (!text)
        return 0;
    const std::string_view s = *text;
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Number checks its own bounds, but s[4] and s[7] are read directly, so the size test must
    // stand before them.
    if (!Number(s, 0, 4, year) || s.size() < 10 || s[4] != '-' || !Number(s, 5, 2, month) || s[7] != '-' ||
        !Number(s, 8, 2, day) || year < 1 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    std::int64_t fraction = 0;
    // A text of exactly ten characters is a date alone and means midnight. Anything longer must
    // hold a full time down to the seconds, or the result is 0.
    if (s.size() > 10) {
        if ((s[10] != 'T' && s[10] != ' ') || !Number(s, 11, 2, hour) || s.size() < 19 || s[13] != ':' ||
            !Number(s, 14, 2, minute) || s[16] != ':' || !Number(s, 17, 2, second) || hour > 23 || minute > 59 ||
            second > 60)
            return 0;
        // Seven fraction digits are ticks; more are cut, fewer padded.
        if (s.size() > 19 && s[19] == '.') {
            std::size_t at = 20;
            int digits = 0;
            while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
                if (digits < 7) {
                    fraction = fraction * 10 + (s[at] - '0');
                    ++digits;
                }
                // Advances for digits beyond the seventh too; otherwise the loop would never end
                // on an eighth. It stops at the first other character, such as the "Z" of an
                // offset.
                ++at;
            }
            // For ".25" the loop above leaves 25 after two digits; five more factors of ten make
            // it 2500000 ticks, a quarter of a second.
            for (; digits < 7; ++digits)
                fraction *= 10;
        }
    }
    constexpr std::int64_t ticksPerSecond = 10'000'000;
    const std::int64_t days = mail_rest_client_cpp::DaysSinceYearOne(year, month, day);
    // Everything is 64-bit, and year 9999 still fits. 0001-01-02T00:00:01 gives 864000000000 +
    // 10000000 ticks. A second of 60 simply runs into the next minute.
    return ((days * 24 + hour) * 60 + minute) * 60 * ticksPerSecond + second * ticksPerSecond + fraction;
}

}  // namespace Korvane

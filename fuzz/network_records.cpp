// Game protocol records from a peer: the first byte picks the record, the rest is its wire form. Reading ends in a
// record or in a ReadError, and what was read writes a form that reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/base/binary.h"
#include "game/network/records/character_request_records.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/mail_request_records.h"
#include "game/network/records/party_request_records.h"
#include "game/network/records/server_info_records.h"
#include "game/network/records/shop_request_records.h"
#include "game/network/records/storage_request_records.h"

namespace fuzz_network_records {

// Reads one record and returns what it writes back. A ReadError passes through to the caller.
// Nothing here checks that the reader reached the end, so leftover input bytes do not count as an
// error.
template <class Record>
std::vector<uint8_t> Rewritten(std::span<const uint8_t> bytes)
{
    Record record;
    Engine::BinaryReader reader(bytes);
    record.Deserialize(reader);
    Engine::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

// Compares the second writing with the first, not with the input, since input may hold leftover
// bytes or another encoding of the same values. Comparing bytes also spares the records an
// equality operator.
template <class Record>
void Check(std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> once;
    try {
        once = Rewritten<Record>(bytes);
    } catch (const Engine::ReadError&) {
        return;
    }
    // Stands outside the try on purpose: a ReadError here means a record cannot read its own
    // output, and the uncaught exception ends the run just as a mismatch does.
    if (Rewritten<Record>(once) != once)
        std::abort();
}

// Turns a run-time number into a record type. The order of the list is part of the input format:
// inserting, removing or moving a record makes saved inputs pick other types, and even appending
// one changes the modulus used below.
template <class... Records>
struct Readers {
    static constexpr std::size_t count = sizeof...(Records);
    static void Run(std::size_t pick, std::span<const uint8_t> bytes)
    {
        // The comma fold goes left to right and raises index once per type, so just one comparison
        // can match. With pick 2 the first two types are passed over and the third is checked; a
        // pick of count or more would check nothing.
        std::size_t index = 0;
        ((index++ == pick ? Check<Records>(bytes) : void()), ...);
    }
};

using All = Readers<
    Korvane::RequestIncreaseSkillLevelMessage, Korvane::ResponseIncreaseSkillLevelMessage,
    Korvane::ResponseAvailableIconsMessage, Korvane::RequestEquipWeaponMessage, Korvane::RequestRefineItemMessage,
    Korvane::RequestChangeAmmoItemMessage, Korvane::RequestDismantleItemsMessage, Korvane::MapChannelEntry,
    Korvane::ResponseCharactersMessage, Korvane::RequestCreateCharacterMessage, Korvane::ResponseCreateCharacterMessage,
    Korvane::ResponseEnterGameMessage, Korvane::ResponseMapChannelsMessage, Korvane::RequestCustomizeCharacterMessage,
    Korvane::ResponseUserHandleMessage, Korvane::RequestSetCharacterPresetsMessage,
    Korvane::ResponseCharactersFromPresetMessage, Korvane::RequestAcceptPartyInvitationMessage,
    Korvane::RequestChangeGuildRoleMessage, Korvane::RequestFindGuildsMessage, Korvane::ResponseFindGuildsMessage,
    Korvane::ResponseGetGuildInfoMessage, Korvane::ResponseGuildRequestNotificationMessage,
    Korvane::ResponseUserHandleListMessage, Korvane::RequestMoveItemFromStorageMessage,
    Korvane::RequestDepositUserSoftCurrencyMessage, Korvane::ResponseMailListMessage, Korvane::ResponseReadMailMessage,
    Korvane::ResponseClaimMailItemsMessage, Korvane::RequestSendMailMessage, Korvane::ResponseCashShopInfoMessage,
    Korvane::ResponseCashShopBuyMessage, Korvane::RequestCashPackageBuyValidationMessage,
    Korvane::ResponseOpenGachaMessage, Korvane::ResponseAvailableContentsMessage, Korvane::ResponseUnlockContentMessage,
    Korvane::UnlockableContentRarity, Korvane::UpdateServerInfoMessage, Korvane::UpdateMapInfoMessage,
    Korvane::UpdateTimeOfDayMessage>;

}  // namespace fuzz_network_records

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there is nothing to pick by, and size - 1 would wrap.
    if (size == 0)
        return 0;
    // The list holds 40 records, so a first byte of 43 gives 3, the fourth entry,
    // RequestEquipWeaponMessage. A one-byte input is valid and hands that record an empty body.
    fuzz_network_records::All::Run(data[0] % fuzz_network_records::All::count,
                                   std::span<const uint8_t>(data + 1, size - 1));
    return 0;
}

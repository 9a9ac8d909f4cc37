#pragma once

#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/character/small_records.h"
#include "game/character/unlockable_content.h"

#include "engine/base/binary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane {

/// A message to one user, with attachments to claim. The attachment lists are owned by the mail and travel as text,
/// so item ids do not survive the wire form: read items get new ids.
class Mail {
public:
    std::string Id;
    std::string EventId;
    std::string SenderId;
    std::string SenderName;
    std::string ReceiverId;
    std::string Title;
    std::string Content;
    Korvane::UserCurrencies UserCurrencies;
    bool IsRead = false;
    int64_t ReadTimestamp = 0;
    bool IsClaim = false;
    int64_t ClaimTimestamp = 0;
    bool IsDelete = false;
    int64_t DeleteTimestamp = 0;
    int64_t SentTimestamp = 0;

    const std::vector<CharacterCurrency>& Currencies() const { return _currencies; }
    const std::vector<CharacterItem>& Items() const { return _items; }
    const std::vector<UnlockableContent>& UnlockableContents() const { return _unlockableContents; }
    void SetCurrencies(std::vector<CharacterCurrency> values) { _currencies = std::move(values); }
    void SetItems(std::vector<CharacterItem> values) { _items = std::move(values); }
    void SetUnlockableContents(std::vector<UnlockableContent> values) { _unlockableContents = std::move(values); }

    /// Any non-zero user currency or any attachment.
    bool HaveItemsToClaim() const;

    /// Each replaces the list's content with what the text holds and returns the list.
    const std::vector<CharacterCurrency>& ReadCurrencies(std::string_view currenciesString);
    std::string WriteCurrencies() const;
    const std::vector<CharacterItem>& ReadItems(std::string_view itemsString);
    std::string WriteItems() const;
    const std::vector<UnlockableContent>& ReadUnlockableContents(std::string_view unlockableContentsString);
    std::string WriteUnlockableContents() const;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

private:
    std::vector<CharacterCurrency> _currencies;
    std::vector<CharacterItem> _items;
    std::vector<UnlockableContent> _unlockableContents;
};

/// A row of the mail list.
struct MailListEntry {
    std::string Id;
    std::string SenderName;
    std::string Title;
    bool IsRead = false;
    bool IsClaim = false;
    int64_t SentTimestamp = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const MailListEntry&) const = default;
};

}  // namespace Korvane

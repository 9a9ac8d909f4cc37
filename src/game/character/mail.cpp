/*
 * Writes mails and mail list rows to a binary stream, reads them back, and converts a mail's
 * attachment lists to and from text. The lists travel as strings inside the stream: Serialize
 * calls the Write methods, Deserialize the matching Read methods, which replace the mail's own
 * lists. The stream carries no field names, so both sides must handle the same fields in the same
 * order.
 */
#include "game/character/mail.h"

#include "game/character/character_text_forms.h"

namespace Korvane {

// IsClaim takes no part: a claimed mail still answers true while its currencies or attachments
// remain in it.
bool Mail::HaveItemsToClaim() const
{
    return !UserCurrencies.NoCurrencies() || !_currencies.empty() || !_items.empty() || !_unlockableContents.empty();
}

const std::vector<CharacterCurrency>& Mail::ReadCurrencies(std::string_view currenciesString)
{
    _currencies = CharacterDataExtensions::ReadCurrencies(currenciesString);
    return _currencies;
}

std::string Mail::WriteCurrencies() const
{
    return CharacterDataExtensions::WriteCurrencies(_currencies);
}

// Parsing finishes before the assignment, so an ItemTextError leaves the previous items in place.
const std::vector<CharacterItem>& Mail::ReadItems(std::string_view itemsString)
{
    _items = CharacterDataExtensions::ReadItems(itemsString);
    return _items;
}

std::string Mail::WriteItems() const
{
    return CharacterDataExtensions::WriteItems(_items);
}

const std::vector<UnlockableContent>& Mail::ReadUnlockableContents(std::string_view unlockableContentsString)
{
    _unlockableContents = UserDataExtensions::ReadUnlockableContents(unlockableContentsString);
    return _unlockableContents;
}

std::string Mail::WriteUnlockableContents() const
{
    return UserDataExtensions::WriteUnlockableContents(_unlockableContents);
}

void Mail::Serialize(Engine::BinaryWriter& writer) const
{
    // The order of this list is the wire order, and Deserialize repeats it. A string added on one
    // side only would shift every field after it.
    for (const std::string* text : {&Id, &EventId, &SenderId, &SenderName, &ReceiverId, &Title, &Content})
        writer.PutString(*text);
    UserCurrencies.Serialize(writer);
    writer.PutString(WriteCurrencies());
    writer.PutString(WriteItems());
    writer.PutString(WriteUnlockableContents());
    writer.PutBool(IsRead);
    writer.PutPackedLong(ReadTimestamp);
    writer.PutBool(IsClaim);
    writer.PutPackedLong(ClaimTimestamp);
    writer.PutBool(IsDelete);
    writer.PutPackedLong(DeleteTimestamp);
    writer.PutPackedLong(SentTimestamp);
}

// Fields are assigned as they are read, so an exception midway leaves a mixed mail: if the items
// fail, the texts and currencies are already new while the items and timestamps are still the old
// ones.
void Mail::Deserialize(Engine::BinaryReader& reader)
{
    for (std::string* text : {&Id, &EventId, &SenderId, &SenderName, &ReceiverId, &Title, &Content})
        *text = reader.GetString();
    UserCurrencies.Deserialize(reader);
    ReadCurrencies(reader.GetString());
    try {
        ReadItems(reader.GetString());
    } catch (const ItemTextError& error) {
        // The mail came from a peer: a socket that is not a number makes it unreadable, as any other bad field does.
        throw Engine::ReadError(error.what());
    }
    ReadUnlockableContents(reader.GetString());
    IsRead = reader.GetBool();
    ReadTimestamp = reader.GetPackedLong();
    IsClaim = reader.GetBool();
    ClaimTimestamp = reader.GetPackedLong();
    IsDelete = reader.GetBool();
    DeleteTimestamp = reader.GetPackedLong();
    SentTimestamp = reader.GetPackedLong();
}

void MailListEntry::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(Id);
    writer.PutString(SenderName);
    writer.PutString(Title);
    writer.PutBool(IsRead);
    writer.PutBool(IsClaim);
    writer.PutPackedLong(SentTimestamp);
}

void MailListEntry::Deserialize(Engine::BinaryReader& reader)
{
    Id = reader.GetString();
    SenderName = reader.GetString();
    Title = reader.GetString();
    IsRead = reader.GetBool();
    IsClaim = reader.GetBool();
    SentTimestamp = reader.GetPackedLong();
}

}  // namespace Korvane

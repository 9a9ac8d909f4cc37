/*
 * Turns a storage's item list into the bytes of a save file and back. Saving runs from
 * SavePersistentData through Serialize to the two surrogates, which put the list and each item's
 * fields under named entries; loading checks the id, decodes into a scratch object and moves the
 * list over only at the end. Both directions build their surrogates with Selector, so a type added
 * there serves reading and writing alike. The Vec3 methods at the end are separate and write bare
 * floats without names.
 */
#include "services/lanhost/storage_save_data.h"

#include "game/character/record_ids.h"
#include "game/character/save_files.h"

#include "engine/base/log.h"

#include <filesystem>

namespace Korvane {

namespace storage_save_data {

// Writing and reading share this key; a changed value would no longer find the list in files
// already saved.
constexpr std::string_view ListName = "storageItems";

// An optional member that is missing or of another kind gives its default; the read goes on.
template <class Read>
void ReadOptional(Read&& read)
{
    // The getter throws before the assignment inside `read` happens, so the field keeps the value
    // it had. Other exceptions than ReadError still pass through.
    try {
        read();
    } catch (const Engine::ReadError&) {}
}

}  // namespace storage_save_data

SurrogateSelector StorageSaveData::Selector()
{
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    selector.Add(SaveType::StorageCharacterItem);
    selector.Add(SaveType::StorageSaveData);
    return selector;
}

std::vector<uint8_t> StorageSaveData::Serialize() const
{
    return SerializeSaveFile(*this, Selector());
}

void StorageSaveData::SavePersistentData(const std::string& id) const
{
    if (!SaveFiles::IsUsableId(id, "Cannot save storage"))
        return;
    // Serialize runs before WriteWithCopy is entered, so an exception while encoding leaves the
    // disk untouched.
    SaveFiles::WriteWithCopy(SaveFiles::PathOf(FileName(id)), Serialize());
}

void StorageSaveData::LoadPersistentData(const std::string& id)
{
    // Cleared before the id check, so that a refused id or a missing file cannot leave an earlier
    // storage's items in a reused object.
    storageItems.clear();
    if (!SaveFiles::IsUsableId(id, "Cannot load storage"))
        return;
    std::filesystem::path path = SaveFiles::PathOf(FileName(id));
    StorageSaveData read;
    try {
        const auto check = [&](std::span<const uint8_t> bytes) {
            // Starts afresh on each call, so nothing from an attempt that threw midway mixes with
            // the next.
            read = StorageSaveData();
            DeserializeSaveFile(bytes, read, Selector(), PlayerCharacterDataTypeBinder());
        };
        if (!SaveFiles::ReadChecked(path, check))
            return;
    } catch (const std::exception& error) {
        Engine::Log::Error("SaveFiles", "Cannot load {}: {}", path.string(), error.what());
        // A bare throw keeps the exception's type, so callers can still tell a ReadError from a
        // SaveFileError.
        throw;
    }
    storageItems = std::move(read.storageItems);
}

void SaveSurrogate<StorageCharacterItem>::GetObjectData(const StorageCharacterItem& record, SaveEntries& entries,
                                                        const SurrogateSelector&)
{
    const CharacterItem& item = record.characterItem;
    entries.AddByte("storageType", static_cast<uint8_t>(record.storageType));
    entries.AddString("storageId", record.storageOwnerId);
    entries.AddString("id", item.id);
    entries.AddInt32("dataId", item.dataId);
    entries.AddInt32("level", item.level);
    entries.AddInt32("amount", item.amount);
    entries.AddFloat("durability", item.durability);
    entries.AddInt32("exp", item.exp);
    entries.AddFloat("lockRemainsDuration", item.lockRemainsDuration);
    entries.AddInt64("expireTime", item.expireTime);
    entries.AddInt32("randomSeed", item.randomSeed);
    entries.AddInt32("ammo", item.ammo);
    entries.AddInt32("ammoDataId", item.ammoDataId);
    entries.AddIntList("sockets", item.sockets);
    entries.AddByte("version", item.version);
}

void SaveSurrogate<StorageCharacterItem>::SetObjectData(StorageCharacterItem& record, const SaveEntries& entries,
                                                        const SurrogateSelector&)
{
    // Filled aside and moved into `record` last: an entry that throws midway leaves `record` as it
    // was.
    StorageCharacterItem read;
    CharacterItem& item = read.characterItem;
    uint8_t type = entries.GetByte("storageType");
    // Checked before the cast, with Protected as the highest accepted value; a storage type
    // numbered above it needs this bound raised, or its items make the load fail.
    if (type > static_cast<uint8_t>(StorageType::Protected))
        throw Engine::ReadError("storage entry has an unknown storage type");
    read.storageType = static_cast<StorageType>(type);
    read.storageOwnerId = entries.GetString("storageId");
    item.dataId = entries.GetInt32("dataId");
    item.level = entries.GetInt32("level");
    item.amount = entries.GetInt32("amount");
    item.durability = entries.GetFloat("durability");
    item.exp = entries.GetInt32("exp");
    item.lockRemainsDuration = entries.GetFloat("lockRemainsDuration");
    item.ammo = entries.GetInt32("ammo");
    // A missing entry is an error, while one that is present but holds no list becomes an empty
    // socket list.
    if (!entries.Has("sockets"))
        throw Engine::ReadError("storage entry has no sockets");
    item.sockets = entries.GetIntList("sockets").value_or(SaveIntList());
    storage_save_data::ReadOptional([&] { item.id = entries.GetString("id"); });
    storage_save_data::ReadOptional([&] { item.expireTime = entries.GetInt64("expireTime"); });
    storage_save_data::ReadOptional([&] { item.randomSeed = entries.GetInt32("randomSeed"); });
    storage_save_data::ReadOptional([&] { item.version = entries.GetByte("version"); });
    storage_save_data::ReadOptional([&] { item.ammoDataId = entries.GetInt32("ammoDataId"); });
    // The new id exists only in memory until the next save, so loading the same file twice gives
    // such an item two different ids.
    if (item.id.empty())
        item.id = RecordIds::NewUniqueId();
    item.equipSlotIndex = 0;
    record = std::move(read);
}

void SaveSurrogate<StorageSaveData>::GetObjectData(const StorageSaveData& record, SaveEntries& entries,
                                                   const SurrogateSelector& selector)
{
    SerializationInfoExtension::AddListValue(entries, storage_save_data::ListName, record.storageItems, selector);
}

void SaveSurrogate<StorageSaveData>::SetObjectData(StorageSaveData& record, const SaveEntries& entries,
                                                   const SurrogateSelector& selector)
{
    record.storageItems =
        SerializationInfoExtension::GetListValue<StorageCharacterItem>(entries, storage_save_data::ListName, selector);
}

void Vec3::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutFloat(x);
    writer.PutFloat(y);
    writer.PutFloat(z);
}

void Vec3::Deserialize(Engine::BinaryReader& reader)
{
    // The order must mirror Serialize, as nothing in the bytes tells the components apart.
    x = reader.GetFloat();
    y = reader.GetFloat();
    z = reader.GetFloat();
}

}  // namespace Korvane

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class IPlayerCharacterData;
class PlayerCharacterData;

/// Characters of an offline or LAN host, one file "<id>.sav" each, directly in the data folder. World, storage and
/// summon-buff files share the folder and the ending and are told apart by their names. Files are replaced whole
/// (written beside, then renamed), so a failed save leaves the previous file. Ids holding "/", "\" or NUL are
/// refused with a warning and no file is touched.
namespace PlayerCharacterDataExtensions {

/// Writes a copy of the record with LastUpdate set to now (the record passed keeps its own). A record without an
/// id is not saved, silently. A failed write throws SaveFileError.
void SavePersistentCharacterData(const IPlayerCharacterData& characterData);
/// Fills `characterData` from the file at `path` when there is one, replacing every field (the file leaves out
/// user, party, guild, channel, safe area, pet, unmute time and guild skills, which therefore become empty). A
/// damaged file is read from its last good copy when that reads (SaveFiles::ReadChecked). A damaged or unreadable
/// file without one throws (Engine::ReadError, SaveFileError) with `characterData` untouched, and the
/// file is left as it is.
IPlayerCharacterData& LoadPersistentCharacterData(IPlayerCharacterData& characterData, const std::string& path);
IPlayerCharacterData& LoadPersistentCharacterDataById(IPlayerCharacterData& characterData, const std::string& id);
/// Every character file of the folder, in the order the file system lists them; a damaged or missing file whose last
/// good copy reads is loaded from that copy. A file that cannot be read is logged and skipped (it stays on the
/// disk), so the other characters can still be chosen; its name goes to `unreadable`.
std::vector<std::unique_ptr<PlayerCharacterData>> LoadAllPersistentCharacterData(
    std::vector<std::string>* unreadable = nullptr);
/// Deletes every ".sav" file of the folder and their last good copies: characters, worlds, storages and summon buffs.
void DeleteAllPersistentCharacterData();
/// Deletes the character's own file (and its copy) only; its world and summon-buff files stay.
void DeletePersistentCharacterData(const std::string& id);
void DeletePersistentCharacterData(const IPlayerCharacterData* characterData);
/// Whether `fileName` is one of the files kept for the character `id` besides its own: its storage and summon buffs
/// and, for a host, its worlds, world storages and guilds ("<id>_storage.sav", "<id>_world_<map>.sav" and so on).
bool IsCompanionFileOf(const std::string& fileName, const std::string& id);

/// The file name of a character.
std::string PersistentCharacterFileName(const std::string& id);

}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane

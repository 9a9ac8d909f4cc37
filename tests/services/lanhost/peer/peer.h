#pragma once

#include <optional>
#include <string>
#include <vector>

/// The test peer's pieces. Commands arrive one line at a time on standard input and run on the main loop between
/// frames; every answer and every notice is one JSON object on one line of standard output (the log goes to
/// standard error), so a scenario can read them back in order.
namespace DravelPeer {

/// Writes one line and flushes it at once: a scenario waits on it.
void Say(const std::string& jsonLine);

/// The `answer` line of a command: whether it was done, and what stopped it (a text key or a reason).
void Answer(const std::string& command, bool ok, const std::string& detail = {});

/// A command word that is a whole number and nothing else; none otherwise.
std::optional<long long> Whole(const std::string& word);

/// Runs one command line (`report`, `move X Z`, `equip-weapon INDEX`, `unequip-weapon`, `chat CHANNEL TEXT`,
/// `shoot ID [head|body]`, `reload`, `quit`); an unknown one answers with an error line.
void RunCommand(const std::string& line);

/// The movement, ladder, needs and respawn commands and the `state` line; false when the command is none of them.
bool RunMovementCommand(const std::vector<std::string>& words);

/// Runs `give NAME ITEM AMOUNT` (host only: into that player's bag), `watch-damage ID` (each damage that character
/// takes becomes a `damage` line), `remember-seeds` and `report-hit ID replay|forged|spread` (a dishonest hit
/// report on the last attack); false when the command is none of these.
bool RunCombatCommand(const std::vector<std::string>& words);

/// Runs `monster ID [LABEL]` (one `monster` line on how that monster walks on this side) and `place-monster ID X Z`
/// (host only: a new home for it); false for other commands.
bool RunMonsterCommand(const std::vector<std::string>& words);
/// Runs the party, guild, bank, storage, cash shop and gacha commands, `social` (the groups and currencies as this
/// client knows them) and `chat-forged`; false when the command is none of these. Its first call starts telling
/// the invitations this client receives.
bool RunSocialCommand(const std::string& line, const std::vector<std::string>& words);

/// The `announcement` line: whether this host announces its game and the text it announces.
std::string AnnouncementLine();
/// Runs the vehicle, deal, shop and duel commands (`trade-state`, `gold NAME AMOUNT` on the host, `ride VEHICLE
/// SEAT`, `get-off`, `deal-*`, `vend-*`, `duel-*`); false when the command is none of them.
bool RunCommerceCommand(const std::vector<std::string>& words);
/// Runs the world commands (`world`, `harvest`, `build`, `set-code`, `open-storage`, `fire-on`, `to-storage`,
/// `from-storage`, `craft`, `npc-talk`, `npc-menu`, `npc-buy`, `sell`); false when the command is none of them.
bool RunWorldCommand(const std::vector<std::string>& words);

/// What the playing peer sees now: its own character, the server's info, the map, the time of day and every
/// character and drop in view.
std::string ReportLine(const std::string& label);

/// Starts listening to the client's notices (chat, game messages, disconnects, rewards, kills) and to the playing
/// character's arrival; each becomes a line.
void WatchClientNotices();

}  // namespace DravelPeer

#pragma once

#include "engine/base/event.h"
#include "game/character/social_messages.h"

#include <cstdint>
#include <functional>

namespace Korvane {

/// The client's guild list entries, fetched at most once per guild at a time and answered from memory for
/// `freshSeconds` after they were stored. Entries are replaced, never aged out; ClearCache is the only removal.
/// Main thread only.
namespace GuildInfoCacheManager {

inline constexpr double freshSeconds = 5;

/// Answers `guild` when the request succeeded; any failure (error, time-out) calls it with false.
using GuildInfoResponse = std::function<void(bool success, const GuildListEntry& guild)>;
/// Sends the guild info request; false when it could not be sent, in which case `onResponse` is never called.
using GuildInfoRequestSender = std::function<bool(std::int32_t guildId, GuildInfoResponse onResponse)>;

/// Replaces the sender; with none installed the request goes through the game instance's client guild handlers
/// (request 176), and counts as not sent when there are none.
void SetRequestSender(GuildInfoRequestSender sender);

/// A fresh stored entry answers at once; a guild already being fetched answers nothing (its answer reaches the
/// listeners of OnSetGuildInfo); else the guild is fetched and `callback` runs once with the answer. A failed or
/// unsent request releases the guild id, stores nothing and calls nothing.
void LoadOrGetGuildInfoFromCache(std::int32_t guildId, std::function<void(const GuildListEntry&)> callback);
/// Stores a copy under its id with the current unscaled time and raises OnSetGuildInfo.
void SetCache(const GuildListEntry& guild);
/// Forgets the entry and its time; a request in flight is not affected.
void ClearCache(std::int32_t guildId);
/// The stored entry, fresh or not; null when none.
const GuildListEntry* GetCached(std::int32_t guildId);
bool IsLoading(std::int32_t guildId);

Engine::Event<const GuildListEntry&>& OnSetGuildInfo();

}  // namespace GuildInfoCacheManager

}  // namespace Korvane

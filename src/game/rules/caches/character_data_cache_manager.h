#pragma once

#include "engine/base/ref.h"

namespace Korvane {

class ICharacterData;
class CharacterDataCache;

/// The process-wide registry of character caches, one per live record object, keyed by the record's identity (never
/// shared between two live records). Safe for lookups, insertions and removals from any thread; the caches
/// themselves are main-thread only. A record removes its cache when it goes (RemoveCaches); entries never age.
namespace CharacterDataCacheManager {

/// The record's cache, recomputed first when marked; empty for a destroyed character entity.
Engine::Ref<CharacterDataCache> GetCaches(const ICharacterData& record);
/// The record's cache marked for recomputation, created when absent; nothing is computed here. Empty for a destroyed
/// character entity.
Engine::Ref<CharacterDataCache> MarkToMakeCaches(const ICharacterData& record);
/// Forgets the record's cache, a destroyed entity's too; a Ref still held keeps the old values alive but no longer
/// follows the record.
void RemoveCaches(const ICharacterData& record);
/// Forgets every cache.
void Clear();

}  // namespace CharacterDataCacheManager

}  // namespace Korvane

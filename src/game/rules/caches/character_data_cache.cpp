#include "game/rules/caches/character_data_cache.h"

#include "game/rules/caches/calculated_buff.h"

namespace Korvane {

CharacterDataCache::CharacterDataCache() = default;
CharacterDataCache::~CharacterDataCache() = default;

CharacterDataCache& CharacterDataCache::MarkToMakeCaches()
{
    _isRecaching = true;
    return *this;
}

void CharacterDataCache::SetResistances(DamageElementMap) {}
void CharacterDataCache::SetArmors(DamageElementMap) {}

}  // namespace Korvane

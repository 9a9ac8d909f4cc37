#pragma once

#include "game/character/character_item.h"
#include "game/character/record_list.h"

namespace Korvane {

class ICharacterData;

/// Where an inventory operation that changes an entry in place puts the changed entry back: a hand of the current
/// weapon set, or a position of a list. The operation is handed the step for where the entry came from; a destroyed
/// list entry goes through the inventory's slot rules (RemoveOrPlaceEmptySlot) instead.
namespace ItemWriteBack {

/// Reads the current weapon set, puts `item` in that hand and writes the set back.
void RightHand(ICharacterData& character, const CharacterItem& item);
void LeftHand(ICharacterData& character, const CharacterItem& item);
/// A destroyed hand item: the hand then holds CharacterItem::Empty.
void ClearRightHand(ICharacterData& character);
void ClearLeftHand(ICharacterData& character);
/// Sets the entry at `index` (a Set operation of the list).
void AtIndex(IRecordList<CharacterItem>& list, int index, const CharacterItem& item);

}  // namespace ItemWriteBack

}  // namespace Korvane

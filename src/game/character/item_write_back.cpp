/*
 * Puts a changed entry back by value: the hand functions copy the weapon set, replace one hand and
 * store the set through the character's setter, while a list entry goes through Set.
 */
#include "game/character/item_write_back.h"

#include "game/character/character_data.h"

namespace Korvane::ItemWriteBack {

void RightHand(ICharacterData& character, const CharacterItem& item)
{
    // The copy brings the other hand along, so writing the set back keeps it.
    EquipWeapons set = character.EquipWeapons();
    set.rightHand = item;
    character.SetEquipWeapons(set);
}

void LeftHand(ICharacterData& character, const CharacterItem& item)
{
    EquipWeapons set = character.EquipWeapons();
    set.leftHand = item;
    character.SetEquipWeapons(set);
}

void ClearRightHand(ICharacterData& character)
{
    RightHand(character, CharacterItem::Empty);
}

void ClearLeftHand(ICharacterData& character)
{
    LeftHand(character, CharacterItem::Empty);
}

void AtIndex(IRecordList<CharacterItem>& list, int index, const CharacterItem& item)
{
    list.Set(index, item);
}

}  // namespace Korvane::ItemWriteBack

/*
 * Shows and hides the objects of a player's body parts according to the armor worn. Each check
 * first turns the six parts on and then turns off those whose current appearance an equipped armor
 * item excludes, so nothing hidden is carried over from one check to the next. Parts are reached
 * through the preparer of their type, and a type without a preparer or a current object is passed
 * over.
 */
#include "game/character/character_item.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"

#include "engine/scene/scene_object.h"

namespace Korvane {

Engine::Ref<PartPreparer> PlayerCharacterAppearancesComponent::GetPartPreparer(CharacterPartType partType) const
{
    switch (partType) {
        case CharacterPartType::Head:
            return _headPreparer;
        case CharacterPartType::HeadAccessory:
            return _headAccessoryPreparer;
        case CharacterPartType::FaceAccessory:
            return _faceAccessoryPreparer;
        case CharacterPartType::Upper:
            return _upperPreparer;
        case CharacterPartType::Lower:
            return _lowerPreparer;
        case CharacterPartType::Shoes:
            return _shoesPreparer;
        default:
            // An unlisted type gives an empty reference, so callers must test the result before
            // using it.
            return {};
    }
}

void PlayerCharacterAppearancesComponent::SetPartActiveState(CharacterPartType partType, bool state)
{
    Engine::Ref<PartPreparer> preparer = GetPartPreparer(partType);
    if (preparer && preparer->CurrentObject)
        preparer->CurrentObject->SetActive(state);
}

void PlayerCharacterAppearancesComponent::SetActiveStateToAllParts(bool state)
{
    for (CharacterPartType part :
         {CharacterPartType::Shoes, CharacterPartType::Lower, CharacterPartType::Upper,
          CharacterPartType::FaceAccessory, CharacterPartType::HeadAccessory, CharacterPartType::Head})
        SetPartActiveState(part, state);
}

void PlayerCharacterAppearancesComponent::TrySetPartState(const std::vector<Engine::Ref<CharacterAppearance>>& options,
                                                          CharacterPartType partType, bool state)
{
    Engine::Ref<PartPreparer> preparer = GetPartPreparer(partType);
    if (!preparer)
        return;
    for (const Engine::Ref<CharacterAppearance>& option : options) {
        // Appearances are compared by data id, not by reference, so another object with the same
        // id also matches. Without a match the part keeps its state.
        if (option && option->DataId() == preparer->CurrentAppearanceId) {
            SetPartActiveState(partType, state);
            return;
        }
    }
}

void PlayerCharacterAppearancesComponent::CheckExcludeParts(const std::vector<CharacterItem>* equipItems)
{
    // Brings back what armor taken off since the last check had hidden; a null list therefore
    // leaves the parts shown.
    SetActiveStateToAllParts(true);
    if (!equipItems)
        return;
    for (const CharacterItem& equipped : *equipItems) {
        Engine::Ref<IArmorItem> armor = equipped.GetArmorItem();
        if (!armor)
            continue;
        std::vector<Engine::Ref<CharacterAppearance>> excluded;
        for (const EquipmentModel& model : armor->EquipmentModels())
            excluded.insert(excluded.end(), model.ExcludedModels().begin(), model.ExcludedModels().end());
        if (excluded.empty())
            continue;
        // Items only turn parts off here, so a part excluded by one item stays hidden whatever
        // later items list.
        for (CharacterPartType part :
             {CharacterPartType::Head, CharacterPartType::HeadAccessory, CharacterPartType::FaceAccessory,
              CharacterPartType::Upper, CharacterPartType::Lower, CharacterPartType::Shoes})
            TrySetPartState(excluded, part, false);
    }
}

}  // namespace Korvane

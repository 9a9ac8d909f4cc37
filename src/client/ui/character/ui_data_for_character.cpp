#include "client/ui/character/ui_data_for_character.h"

#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"

namespace Korvane {

std::shared_ptr<ICharacterData> CharacterDataHandle::Get() const
{
    if (_record)
        return _record;
    ICharacterData* entity = _entity.Get();
    if (entity == nullptr)
        return nullptr;
    // Not owning: the scene owns the entity, and the handle tests its life on every read.
    return std::shared_ptr<ICharacterData>(std::shared_ptr<void>(), entity);
}

std::shared_ptr<ICharacterData> UIDataForCharacterDetail::PlayingCharacter()
{
    return GameInstance::PlayingCharacter();
}

bool UIDataForCharacterDetail::IsSameCharacter(const std::shared_ptr<ICharacterData>& a,
                                               const std::shared_ptr<ICharacterData>& b)
{
    return a && b && a->Id() == b->Id();
}

}  // namespace Korvane

/*
 * Switches two sets of objects in opposite directions, depending on whether the character shown is
 * the one being played. Checking every frame means that a change of either character needs no
 * event.
 */
#include "client/ui/character/ui_playing_character_signs.h"

#include "client/ui/character/ui_character.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::UIPlayingCharacterSigns, Engine::Component,
         FIELDS(uiCharacter, isPlayingCharacterObjects, isNotPlayingCharacterObjects));

namespace Korvane {

namespace ui_playing_character_signs_cpp {

void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool isActive)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(isActive);
}

}  // namespace ui_playing_character_signs_cpp

bool UIPlayingCharacterSigns::ShowsPlayingCharacter() const
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // With no view or no playing character the answer is false, so the "not playing" objects are
    // shown.
    if (!uiCharacter || !playing)
        return false;
    const std::shared_ptr<ICharacterData> shown = uiCharacter->Data().Get();
    // Compared by id, so separate data objects of the same character still match.
    return shown && shown->Id() == playing->Id();
}

void UIPlayingCharacterSigns::Update()
{
    const bool isPlaying = ShowsPlayingCharacter();
    ui_playing_character_signs_cpp::SetActive(isPlayingCharacterObjects, isPlaying);
    ui_playing_character_signs_cpp::SetActive(isNotPlayingCharacterObjects, !isPlaying);
}

}  // namespace Korvane

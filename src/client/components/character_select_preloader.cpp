/*
 * Polls the playing character every frame and sets the preloaders to the opposite of its
 * readiness, so they return if the character goes away.
 */
#include "client/components/character_select_preloader.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::CharacterSelectPreloader, Engine::Component, FIELDS(preloaders));

namespace Korvane {

void CharacterSelectPreloader::Update()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    const bool ready = playing && !playing->Id().empty();
    // The wanted state is `!ready`, so an object whose flag equals `ready` is in the wrong one and
    // only then gets written.
    for (const Engine::Ref<Engine::SceneObject>& preloader : preloaders)
        if (preloader && preloader->ActiveSelf() == ready)
            preloader->SetActive(!ready);
}

}  // namespace Korvane

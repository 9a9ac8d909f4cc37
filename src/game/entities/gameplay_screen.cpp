/*
 * Holds the one current gameplay screen in a static reference that is built on first use, and
 * registers a reset that empties it.
 */
#include "game/entities/gameplay_screen.h"

#include "engine/base/process_reset.h"

namespace Korvane {

namespace gameplay_screen_cpp {

Engine::Ref<IGameplayScreen>& Slot()
{
    static Engine::Ref<IGameplayScreen> screen;
    return screen;
}

void Reset()
{
    Slot() = {};
}

// Registered during static initialisation; Slot builds its static on demand, so initialisation
// order does not matter.
const Engine::ProcessReset::Registration reset{"Korvane.GameplayScreen", &Reset};

}  // namespace gameplay_screen_cpp

const Engine::Ref<IGameplayScreen>& GameplayScreen::Current()
{
    return gameplay_screen_cpp::Slot();
}

void GameplayScreen::SetCurrent(Engine::Ref<IGameplayScreen> screen)
{
    gameplay_screen_cpp::Slot() = std::move(screen);
}

}  // namespace Korvane

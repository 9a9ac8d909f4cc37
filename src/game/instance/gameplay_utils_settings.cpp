#include "game/core/gameplay_utils.h"
#include "game/instance/game_instance.h"

namespace Korvane {

namespace gameplay_utils_settings_cpp {

/// The running game instance's dimension type and target layers; false without one.
bool ReadGameSettings(DimensionType& dimension, uint32_t& targetLayerMask)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance)
        return false;
    dimension = instance->dimensionType;
    targetLayerMask = instance->GetTargetLayerMask();
    return true;
}

// Installed while the process starts: every program that has the game instance has its settings read.
[[maybe_unused]] const bool installed = (GameplayUtils::SetGameSettingsReader(&ReadGameSettings), true);

}  // namespace gameplay_utils_settings_cpp

}  // namespace Korvane

#pragma once

#include "app/arguments.h"

namespace Dravel {

/// Takes a headless or windowed program straight into play, as the lobby screens would: once the game data is
/// loaded it starts the LAN manager in the asked mode, chooses the saved character of the asked name (making it
/// when there is none, of the first playable class and body), and as host or offline host enters the first map; a
/// LAN client follows its host into the game. Each step is logged. For PlayMode::Home it only makes the LAN manager,
/// which the home screen starts.
void StartPlayWhenLoaded(const Arguments& arguments);

}  // namespace Dravel

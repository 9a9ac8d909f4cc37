#pragma once

#include <string>

namespace Dravel {

/// Logs what sounds now, for a scenario to read back: the music players, the playing character's ground and the
/// clips heard from its feet, and the ambience zones that play with their clip and place in it.
void ReportSounds(const std::string& label);

}  // namespace Dravel

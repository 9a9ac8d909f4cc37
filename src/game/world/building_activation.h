#pragma once

#include "engine/base/ref.h"

#include <cstdint>
#include <string>

namespace Korvane {

class BuildingEntity;
class PlayerCharacterBuildingComponent;

/// What the activatable buildings share on the client.
namespace BuildingActivation {

/// The building component of the player this client owns; none without one.
Engine::Ref<PlayerCharacterBuildingComponent> LocalBuildingComponent();

/// A command of the local building component that opens a building, given the password ("" when unlocked).
using OpenCommand = bool (PlayerCharacterBuildingComponent::*)(std::uint32_t objectId, const std::string& password);

/// Opens `building` through the local player: at once when it is not locked (or cannot be), else once the player
/// enters the password in the current password dialog. Nothing without a local building component or a dialog.
void OpenWithPassword(BuildingEntity& building, OpenCommand open);

}  // namespace BuildingActivation

}  // namespace Korvane

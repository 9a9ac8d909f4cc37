/*
 * Registers the on-screen area components and switches a target object on or off to match whether
 * touch controls are in use.
 */
#include "client/control/input/mobile_input_area.h"

#include "client/control/input/input_manager.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"

DESCRIBE(Korvane::MobileInputArea, Engine::Component);
DESCRIBE(Korvane::MobileSwipeAndPinchArea, Engine::Component);
DESCRIBE(Korvane::MobileInputVisibility, Engine::Component, FIELDS(target));

namespace Korvane {

void MobileInputVisibility::Awake()
{
    Apply();
}

void MobileInputVisibility::Update()
{
    Apply();
}

void MobileInputVisibility::Apply()
{
    // Deactivating its own object would stop Update, and nothing here could then show the target
    // again.
    if (!target || target.Get() == &Owner())
        return;
    const bool show = InputManager::IsUseMobileInput();
    if (target->ActiveSelf() != show)
        target->SetActive(show);
}

}  // namespace Korvane

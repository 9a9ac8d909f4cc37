/*
 * Keeps two process-wide sets of scene objects, one for each marker type, and answers whether a
 * set still holds a live object. Enabling a marker adds its owner and disabling it removes the
 * owner, while a query also erases the dead entries it meets. Both sets are emptied by Reset,
 * which is registered with ProcessReset.
 */
#include "client/ui/scenes/ui_block_controller.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/scene_object.h"

DESCRIBE(Korvane::UIBlockController, Engine::Component);
DESCRIBE(Korvane::UIBlockActionController, Engine::Component);

namespace Korvane {

namespace ui_block_controller_cpp {

using Blockers = tsl::ordered_map<Engine::Ref<Engine::SceneObject>, bool>;

Blockers& ControllerBlockers()
{
    // Built on the first call, so its use does not depend on the order in which globals are
    // initialised.
    static Blockers blockers;
    return blockers;
}

Blockers& ActionBlockers()
{
    static Blockers blockers;
    return blockers;
}

/// A destroyed carrier that never disabled its marker (the scene ended) must not block for ever.
bool AnyLive(Blockers& blockers)
{
    // Stops at the first live key: of dead, live, dead, the first is erased and the third stays
    // for a later query.
    for (auto it = blockers.begin(); it != blockers.end();) {
        if (it->first)
            return true;
        it = blockers.erase(it);
    }
    return false;
}

void Reset()
{
    ControllerBlockers().clear();
    ActionBlockers().clear();
}

const Engine::ProcessReset::Registration reset{"Korvane.UIBlockController", &Reset};

}  // namespace ui_block_controller_cpp

tsl::ordered_map<Engine::Ref<Engine::SceneObject>, bool>& UIBlockController::EnabledControllerBlockers()
{
    return ui_block_controller_cpp::ControllerBlockers();
}

bool UIBlockController::IsBlockController()
{
    return ui_block_controller_cpp::AnyLive(EnabledControllerBlockers());
}

void UIBlockController::OnEnable()
{
    // The map serves as a set, since AnyLive looks at the key alone; enabling again just rewrites
    // the same entry.
    EnabledControllerBlockers()[Engine::Ref<Engine::SceneObject>(Owner())] = true;
}

void UIBlockController::OnDisable()
{
    EnabledControllerBlockers().erase(Engine::Ref<Engine::SceneObject>(Owner()));
}

tsl::ordered_map<Engine::Ref<Engine::SceneObject>, bool>& UIBlockActionController::EnabledControllerBlockers()
{
    return ui_block_controller_cpp::ActionBlockers();
}

bool UIBlockActionController::IsBlockController()
{
    return ui_block_controller_cpp::AnyLive(EnabledControllerBlockers());
}

void UIBlockActionController::OnEnable()
{
    // Goes into the second set, so this marker leaves UIBlockController's answer unchanged.
    EnabledControllerBlockers()[Engine::Ref<Engine::SceneObject>(Owner())] = true;
}

void UIBlockActionController::OnDisable()
{
    EnabledControllerBlockers().erase(Engine::Ref<Engine::SceneObject>(Owner()));
}

}  // namespace Korvane

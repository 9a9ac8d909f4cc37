/*
 * Tells whether an object carries a monster behaviour of any kind, and runs the optional action
 * only when it does.
 */
#include "game/core/test_ext.h"
#include "game/entities/monster/monster_activity_component.h"

#include "engine/scene/scene_object.h"

namespace Korvane {

bool TestExt::IsMonsterActivity(const Engine::SceneObject& obj, const std::function<void()>& action)
{
    if (!obj.GetComponent<BaseMonsterActivityComponent>())
        return false;
    if (action)
        action();
    return true;
}

}  // namespace Korvane

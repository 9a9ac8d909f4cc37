/*
 * Copies the layer of a source object onto this object in LateUpdate, and onto its descendants if
 * asked. Without a source the present layers stay as they are.
 */
#include "game/models/set_layer_follow_game_object.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace set_layer_follow_game_object_cpp {
void SetLayer(Engine::Transform& transform, int layer, bool recursive, bool includeInactive)
{
    if (transform.Owner().Layer() != layer)
        transform.Owner().SetLayer(layer);
    if (!recursive)
        return;
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        Engine::Transform& child = transform.GetChild(i);
        // Skipping an inactive child skips its whole subtree, active grandchildren included. Only
        // children are tested; the starting object gets the layer even when it is inactive.
        if (includeInactive || child.Owner().ActiveSelf())
            SetLayer(child, layer, true, includeInactive);
    }
}
}  // namespace set_layer_follow_game_object_cpp

void SetLayerFollowGameObject::Follow()
{
    if (!source)
        return;
    set_layer_follow_game_object_cpp::SetLayer(GetTransform(), source->Layer(), setChildrenLayersRecursively,
                                               includeInactiveLayers);
}

void SetLayerFollowGameObject::LateUpdate()
{
    Follow();
}

}  // namespace Korvane

DESCRIBE(Korvane::SetLayerFollowGameObject, Engine::Component,
         FIELDS(source, setChildrenLayersRecursively, includeInactiveLayers));

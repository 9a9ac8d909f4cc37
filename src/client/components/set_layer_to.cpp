/*
 * Reasserts the configured layer in LateUpdate, so a change made during the frame's Update calls
 * does not last.
 */
#include "client/components/set_layer_to.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/core/generic_utils_scene.h"

DESCRIBE(Korvane::SetLayerTo, Engine::Component, FIELDS(layer, setChildrenLayersRecursively, includeInactiveLayers));

namespace Korvane {

void SetLayerTo::LateUpdate()
{
    // The single-object branch writes only on a difference; the recursive one calls the helper
    // every frame.
    if (setChildrenLayersRecursively)
        GenericUtils::SetLayerRecursively(&Owner(), layer.LayerIndex(), includeInactiveLayers);
    else if (Owner().Layer() != layer.LayerIndex())
        Owner().SetLayer(layer.LayerIndex());
}

}  // namespace Korvane

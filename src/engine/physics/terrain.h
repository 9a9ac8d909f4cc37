#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

#include <memory>
#include <vector>

namespace Engine {

class SceneObject;

/// One tree placed on a terrain: which prototype it is, where it stands as a fraction of the terrain's size
/// (0 to 1 on each axis, from the terrain's corner), and its turn about the vertical axis in radians.
struct TreeInstance {
    int prototypeIndex = 0;
    Vec3 position{0.0f};
    float rotation = 0.0f;
    float widthScale = 1.0f;
    float heightScale = 1.0f;
};

/// What a terrain is made of: its world extent and the trees painted on it. Shared by terrains that show the
/// same ground. Prototypes are templates; an empty Ref where one was never given.
struct TerrainData {
    Vec3 size{1000.0f, 600.0f, 1000.0f};
    std::vector<Ref<SceneObject>> treePrototypes;
    std::vector<TreeInstance> treeInstances;
};

/// A piece of level ground with its trees. It stands at its object's position and extends along +x and +z by
/// the data's size; the ground to walk and collide with is the TerrainCollider beside it.
/// Content sets its `data` ({"size", "treePrototypes", "treeInstances"}); a terrain read from a file, or copied with
/// its object, holds a record of its own.
/// Pitfall: the data is shared, so a change through EditData is seen by every terrain that holds it.
class Terrain : public Component {
public:
    /// Where the terrain's corner stands in the world.
    Vec3 GetPosition() const;
    /// The data, or an empty one when none was given.
    const TerrainData& Data() const;
    void SetData(std::shared_ptr<TerrainData> data) { _data = std::move(data); }
    TerrainData& EditData();
    /// The prototype of a tree instance; empty when its index names no prototype.
    Ref<SceneObject> TreePrototype(const TreeInstance& tree) const;

private:
    std::shared_ptr<TerrainData> _data;
};

}  // namespace Engine

#include "engine/physics/terrain.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Engine {

Vec3 Terrain::GetPosition() const
{
    return GetTransform().Position();
}

const TerrainData& Terrain::Data() const
{
    static const TerrainData empty;
    return _data ? *_data : empty;
}

TerrainData& Terrain::EditData()
{
    if (!_data)
        _data = std::make_shared<TerrainData>();
    return *_data;
}

Ref<SceneObject> Terrain::TreePrototype(const TreeInstance& tree) const
{
    const std::vector<Ref<SceneObject>>& prototypes = Data().treePrototypes;
    if (tree.prototypeIndex < 0 || static_cast<std::size_t>(tree.prototypeIndex) >= prototypes.size())
        return {};
    return prototypes[static_cast<std::size_t>(tree.prototypeIndex)];
}

}  // namespace Engine

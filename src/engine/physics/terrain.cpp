/*
 * Gives a terrain access to its shared ground data and registers that data for content to set.
 * Reads go through Data, which works without a record, while EditData creates one when needed.
 */
#include "engine/physics/terrain.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Engine::terrain {

/// What content sets: a record of the terrain's own (one copied with its object gets its own copy).
void SetAuthoredData(Terrain& terrain, TerrainData data)
{
    // Installs a new record instead of writing into the current one, so terrains sharing the old
    // record are unaffected.
    terrain.SetData(std::make_shared<TerrainData>(std::move(data)));
}

}  // namespace Engine::terrain

DESCRIBE_RECORD(Engine::TreeInstance, FIELDS(prototypeIndex, position, rotation, widthScale, heightScale));
DESCRIBE_RECORD(Engine::TerrainData, FIELDS(size, treePrototypes, treeInstances));
DESCRIBE(Engine::Terrain, Engine::Component,
         describer.template PropertyWith<&Engine::Terrain::Data>()
             .template WithSetter<&Engine::terrain::SetAuthoredData>("data"););

namespace Engine {

Vec3 Terrain::GetPosition() const
{
    return GetTransform().Position();
}

const TerrainData& Terrain::Data() const
{
    // Static, so the returned reference stays valid after the call.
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
    // With three prototypes, indices 0 to 2 pass; without data the list is empty and no index
    // does.
    if (tree.prototypeIndex < 0 || static_cast<std::size_t>(tree.prototypeIndex) >= prototypes.size())
        return {};
    return prototypes[static_cast<std::size_t>(tree.prototypeIndex)];
}

}  // namespace Engine

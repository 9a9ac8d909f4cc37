/*
 * Hands each renderer its configured materials, passing over entries with no renderer or no
 * materials; if two entries name the same renderer, the later list stays.
 */
#include "game/models/material_collection.h"

#include "engine/render/mesh_renderer.h"

namespace Korvane {

void MaterialCollection::Apply() const
{
    if (renderer && !materials.empty())
        renderer->materials = materials;
}

void MaterialCollectionExtensions::ApplyMaterials(const std::vector<MaterialCollection>& collections)
{
    for (const MaterialCollection& collection : collections)
        collection.Apply();
}

}  // namespace Korvane

#include "engine/base/describe.h"

DESCRIBE_RECORD(Korvane::MaterialCollection, FIELDS(renderer, materials));

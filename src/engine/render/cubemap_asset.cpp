/*
 * Builds the gradient cubemap once, when the asset is enabled or first asked for, and hands out
 * that same one afterwards, so later changes to the fields do not show.
 */
#include "engine/render/cubemap_asset.h"

#include "engine/base/describe.h"
#include "engine/render/texture.h"

#include <algorithm>

DESCRIBE(Engine::CubemapAsset, Engine::DataAsset, FIELDS(size, top, horizon, bottom));

namespace Engine {

const std::shared_ptr<Cubemap>& CubemapAsset::Cubemap()
{
    if (!_cubemap) {
        _cubemap = Engine::Cubemap::Gradient(std::clamp(size, 1, 1024), top, horizon, bottom);
        _cubemap->SetName(Name());
    }
    return _cubemap;
}

void CubemapAsset::OnEnable()
{
    Cubemap();
}

}  // namespace Engine

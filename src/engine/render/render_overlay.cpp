/*
 * Hands out overlays as shared pointers and keeps only weak ones, so an overlay leaves the sorted
 * list once its last owner drops it.
 */
#include "engine/render/render_overlay.h"

#include "engine/render/render_world.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<RenderOverlay> RenderWorld::CreateOverlay()
{
    auto overlay = std::make_shared<RenderOverlay>();
    _overlays.push_back(overlay);
    return overlay;
}

std::vector<std::shared_ptr<RenderOverlay>> RenderWorld::Overlays()
{
    std::erase_if(_overlays, [](const std::weak_ptr<RenderOverlay>& w) { return w.expired(); });
    std::vector<std::shared_ptr<RenderOverlay>> out;
    out.reserve(_overlays.size());
    for (const auto& w : _overlays)
        if (auto overlay = w.lock())
            out.push_back(std::move(overlay));
    // The sort is stable, so overlays equal in sortOrder and sequence keep their order of
    // creation.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->sequence < b->sequence;
    });
    return out;
}

}  // namespace Engine

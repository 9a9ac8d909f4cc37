#pragma once

// Internal to engine/ui: what a drawing canvas keeps between frames. Its storage is reused, so rebuilding a canvas
// allocates only when it grows, and a canvas with nothing changed is not rebuilt at all.

#include "engine/base/ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Canvas;
class Graphic;
class Mask;
class RenderOverlay;
class Transform;

struct CanvasBatcher {
    /// A graphic as drawn, with what the raycast needs.
    struct Drawn {
        Ref<Graphic> graphic;
        glm::vec4 clipRect{0.0f};
        bool clipped = false;
        /// Into masks; -1 for none.
        int mask = -1;
        bool blocksRaycasts = true;
        std::uint32_t pose = 0;
    };
    struct MaskEntry {
        Ref<Mask> mask;
        int parent = -1;
    };
    /// Transforms whose movement changes the clip (rect masks); checked each frame.
    struct Watched {
        Ref<Transform> transform;
        std::uint32_t pose = 0;
    };

    std::shared_ptr<RenderOverlay> overlay;
    bool dirty = true;
    std::vector<Drawn> drawn;
    std::vector<MaskEntry> masks;
    std::vector<Watched> watched;

    /// True when a drawn graphic or a clip moved since the last build.
    bool PosesChanged() const;
    static void SetDepth(Graphic& graphic, int depth);
    /// Rebuilds the batches and the drawn list of `canvas`.
    void Build(Canvas& canvas);
};

}  // namespace Engine

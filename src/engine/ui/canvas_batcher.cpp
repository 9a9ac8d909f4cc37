/*
 * Turns the graphics under a canvas into a list of overlay batches and notices when that list has
 * gone stale. Build walks the hierarchy depth first: an object gathers its group, clip and mask
 * state, draws its graphics, then passes a copy of that state to its children, so nothing leaks to
 * siblings. Draw writes vertices already moved to world space into the last batch if it matches,
 * else into a new one. The walk also records the pose versions of the graphics and clips it used,
 * which PosesChanged compares later.
 */
#include "engine/ui/canvas_batcher.h"

#include "engine/render/material.h"
#include "engine/render/render_overlay.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_stats.h"

#include <algorithm>
#include <limits>

namespace Engine {

namespace canvas_batcher {

/// What the walk carries down the hierarchy.
struct Inherited {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    // Low corner in x and y, high corner in z and w; it counts only while clipped is set.
    glm::vec4 clipRect{0.0f};
    // How many mask shapes enclose the current object; content is drawn with this as its stencil
    // reference.
    int stencil = 0;
    // Index of the innermost enclosing entry in the batcher's masks, or -1 outside them all.
    int mask = -1;
};

struct Emit {
    int stencilRef = 0;
    // 1 when a mask opens, -1 when it closes, 0 for ordinary drawing.
    int stencilChange = 0;
    bool writeColor = true;
    float alphaCutoff = 0.0f;
};

class Walker {
public:
    Walker(CanvasBatcher& batcher, Canvas& canvas) : _batcher(batcher), _canvas(canvas) {}

    void Run()
    {
        RenderOverlay& overlay = *_batcher.overlay;
        // Only the count goes back to zero: the batches stay allocated and BatchFor refills their
        // buffers.
        overlay.batchCount = 0;
        _batcher.drawn.clear();
        _batcher.masks.clear();
        _batcher.watched.clear();
        _depth = 0;
        Visit(_canvas.Owner(), Inherited{}, true);
        ++UIScreen::Stats().batchRebuilds;
    }

private:
    void Visit(const SceneObject& object, Inherited state, bool top)
    {
        const std::size_t components = object.ComponentCount();
        Graphic* firstGraphic = nullptr;
        Mask* mask = nullptr;
        // This loop only gathers state and the next one draws, so a group or clip also affects
        // graphics that come before it in the component list.
        for (std::size_t i = 0; i < components; ++i) {
            Component& component = object.ComponentAt(i);
            if (!top)
                if (auto* canvas = dynamic_cast<Canvas*>(&component); canvas != nullptr && canvas->Enabled()) {
                    // An overriding canvas draws itself, so the whole subtree is left to it. Any
                    // other enabled nested canvas is walked as part of this one.
                    if (canvas->OverrideSorting())
                        return;
                    continue;
                }
            if (auto* canvas = dynamic_cast<Canvas*>(&component); canvas != nullptr && !canvas->Enabled())
                return;
            if (!component.IsActiveAndEnabled())
                continue;
            if (auto* group = dynamic_cast<CanvasGroup*>(&component)) {
                // A group of 0.5 inside another of 0.5 gives 0.25; if it ignores its parents, it
                // stays at 0.5.
                state.alpha = group->IgnoreParentGroups() ? group->Alpha() : state.alpha * group->Alpha();
                state.blocksRaycasts = group->IgnoreParentGroups() ? group->BlocksRaycasts()
                                                                   : state.blocksRaycasts && group->BlocksRaycasts();
            } else if (auto* clip = dynamic_cast<RectMask2D*>(&component)) {
                const glm::vec4 r = clip->ScreenClipRect();
                // Nested clips intersect: (0, 0, 100, 100) with (50, 20, 200, 80) leaves (50, 20,
                // 100, 80). Clips that do not overlap leave an empty rectangle, which Draw skips.
                if (state.clipped)
                    state.clipRect = {std::max(state.clipRect.x, r.x), std::max(state.clipRect.y, r.y),
                                      std::min(state.clipRect.z, r.z), std::min(state.clipRect.w, r.w)};
                else
                    state.clipRect = r;
                state.clipped = true;
                // A clip can move while no graphic does, so its pose is watched separately.
                _batcher.watched.push_back({Ref<Transform>(clip->GetTransform()), clip->GetTransform().PoseVersion()});
            } else if (auto* m = dynamic_cast<Mask*>(&component)) {
                mask = m;
            } else if (auto* graphic = dynamic_cast<Graphic*>(&component);
                       graphic != nullptr && firstGraphic == nullptr) {
                firstGraphic = graphic;
            }
        }
        // A mask takes the object's first active graphic as its shape; without one it changes
        // nothing.
        Graphic* maskGraphic = mask != nullptr ? firstGraphic : nullptr;
        for (std::size_t i = 0; i < components; ++i) {
            auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
            if (graphic == nullptr || !graphic->IsActiveAndEnabled())
                continue;
            if (graphic == maskGraphic) {
                Emit push{state.stencil, 1, mask->ShowMaskGraphic(), graphic->MainTexture() ? 0.01f : 0.0f};
                Draw(*graphic, state, push, true);
                // The entry keeps the enclosing mask's index, so masks chain from inner to outer.
                // The shape was drawn before the index and level change, and so belongs to the
                // outer level itself.
                _batcher.masks.push_back({Ref<Mask>(*mask), state.mask});
                state.mask = static_cast<int>(_batcher.masks.size()) - 1;
                ++state.stencil;
            } else
                Draw(*graphic, state, Emit{state.stencil, 0, true, 0.0f}, true);
        }
        const Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            const SceneObject& child = transform.GetChild(i).Owner();
            if (child.ActiveSelf())
                Visit(child, state, false);
        }
        if (maskGraphic != nullptr) {
            // Closes the mask after its children. For an outermost mask the shape opens with
            // reference 0 and change 1, the content uses reference 1, and this pass uses reference
            // 1 and change -1. It writes no colour and is not recorded a second time.
            Emit pop{state.stencil, -1, false, maskGraphic->MainTexture() ? 0.01f : 0.0f};
            Draw(*maskGraphic, state, pop, false);
        }
    }

    /// The graphic's own material when it is a UI effect, which the renderer draws in a batch of its own.
    static std::shared_ptr<const Material> EffectOf(Graphic& graphic)
    {
        if (!graphic.material)
            return nullptr;
        std::shared_ptr<Material> material = graphic.GetMaterial();
        // Other materials give null too, so their graphics can share ordinary batches.
        if (!material || (material->Shader() != Shaders::UIShadow && material->Shader() != Shaders::UIClickCircle))
            return nullptr;
        return material;
    }

    /// The graphic's rectangle in canvas pixels, as its corners land (a turned graphic gets their bounds).
    static glm::vec4 PixelRect(Graphic& graphic, const glm::mat4& toWorld)
    {
        const Ref<RectTransform> rect = graphic.GetComponent<RectTransform>();
        if (!rect)
            return glm::vec4(0.0f);
        const RectTransform::Rect local = rect->GetRect();
        // The bounds start inside out, so the first corner replaces both. A 10 by 10 square
        // centred on the origin and turned by 45 degrees ends at about -7.07 and 7.07 on each
        // axis.
        glm::vec2 low(std::numeric_limits<float>::max());
        glm::vec2 high(std::numeric_limits<float>::lowest());
        for (const glm::vec2 corner :
             {local.Min(), glm::vec2(local.x + local.width, local.y), glm::vec2(local.x, local.y + local.height),
              glm::vec2(local.x + local.width, local.y + local.height)}) {
            const glm::vec2 p(toWorld * glm::vec4(corner, 0.0f, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        return {low, high};
    }

    OverlayBatch& BatchFor(const std::shared_ptr<Texture>& texture, const Inherited& state, const Emit& emit,
                           const std::shared_ptr<const Material>& effect)
    {
        RenderOverlay& overlay = *_batcher.overlay;
        // Only the last batch may be extended: adding to an earlier one would draw the graphic
        // beneath what came between. An effect always opens its own batch, and nothing joins it
        // afterwards.
        if (overlay.batchCount > 0 && !effect) {
            OverlayBatch& last = overlay.batches[overlay.batchCount - 1];
            const bool sameClip = last.clip == state.clipped && (!state.clipped || last.clipRect == state.clipRect);
            if (!last.effect && last.texture == texture && sameClip && last.stencilRef == emit.stencilRef &&
                last.stencilChange == emit.stencilChange && last.writeColor == emit.writeColor &&
                last.alphaCutoff == emit.alphaCutoff)
                return last;
        }
        if (overlay.batchCount == overlay.batches.size())
            overlay.batches.emplace_back();
        // The reference holds only until the next call, as growing the vector may move its
        // elements. Clearing the buffers of a reused batch keeps their capacity.
        OverlayBatch& batch = overlay.batches[overlay.batchCount++];
        batch.texture = texture;
        batch.vertices.clear();
        batch.indices.clear();
        batch.clip = state.clipped;
        batch.clipRect = state.clipRect;
        batch.stencilRef = emit.stencilRef;
        batch.stencilChange = emit.stencilChange;
        batch.writeColor = emit.writeColor;
        batch.alphaCutoff = emit.alphaCutoff;
        batch.effect = effect;
        return batch;
    }

    void Draw(Graphic& graphic, const Inherited& state, const Emit& emit, bool record)
    {
        const UIMeshBuilder& mesh = graphic.Mesh();
        // Recorded ahead of the early returns, so a graphic that is empty or clipped away still
        // has a depth, and its movement is still noticed by PosesChanged.
        if (record) {
            CanvasBatcher::SetDepth(graphic, _depth++);
            _batcher.drawn.push_back({Ref<Graphic>(graphic), state.clipRect, state.clipped, state.mask,
                                      state.blocksRaycasts, graphic.GetTransform().PoseVersion()});
        }
        if (mesh.Indices().empty())
            return;
        // This test and the one above depend only on mesh and clip, which a mask's opening and
        // closing passes share, so both passes are dropped or kept together.
        if (state.clipped && (state.clipRect.z <= state.clipRect.x || state.clipRect.w <= state.clipRect.y))
            return;
        // A mask's stencil passes draw its shape only, without the effect.
        const std::shared_ptr<const Material> effect = emit.stencilChange == 0 ? EffectOf(graphic) : nullptr;
        OverlayBatch& batch = BatchFor(graphic.MainTexture(), state, emit, effect);
        const glm::mat4& toWorld = graphic.GetTransform().LocalToWorldMatrix();
        if (effect)
            batch.effectRect = PixelRect(graphic, toWorld);
        // Mesh indices count from the graphic's own first vertex: if the batch already holds 4
        // vertices, indices 0, 1, 2 become 4, 5, 6. The base must be taken before the vertices are
        // appended.
        const auto base = static_cast<std::uint32_t>(batch.vertices.size());
        // Group alpha scales only the alpha channel, while the state tint affects all four.
        const glm::vec4 tint = graphic.StateTint() * glm::vec4(1.0f, 1.0f, 1.0f, state.alpha);
        for (const UIVertex& v : mesh.Vertices()) {
            const glm::vec4 p = toWorld * glm::vec4(v.position, 1.0f);
            batch.vertices.push_back({glm::vec3(p), v.uv, v.color * tint});
        }
        for (std::uint32_t index : mesh.Indices())
            batch.indices.push_back(base + index);
    }

    CanvasBatcher& _batcher;
    Canvas& _canvas;
    int _depth = 0;
};

}  // namespace canvas_batcher

bool CanvasBatcher::PosesChanged() const
{
    // A destroyed graphic counts as a change. One that was not drawn last time has no entry, so
    // its appearance has to reach the canvas through the dirty flag.
    for (const Drawn& entry : drawn)
        if (!entry.graphic || entry.graphic->GetTransform().PoseVersion() != entry.pose)
            return true;
    for (const Watched& entry : watched)
        if (!entry.transform || entry.transform->PoseVersion() != entry.pose)
            return true;
    return false;
}

void CanvasBatcher::SetDepth(Graphic& graphic, int depth)
{
    // The walker calls this with a counter rising from 0, so a higher depth means drawn later
    // within the canvas.
    graphic._depth = depth;
}

void CanvasBatcher::Build(Canvas& canvas)
{
    canvas_batcher::Walker(*this, canvas).Run();
    // Cleared only after the walk, so a build that throws leaves the canvas dirty.
    dirty = false;
}

}  // namespace Engine

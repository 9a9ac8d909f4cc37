/*
 * Queues layout roots and lays them out in one go. A marked rectangle is traced up to the
 * outermost group of its chain, and that root is queued once. RebuildPending takes the queue,
 * sorts it by depth and runs four walks per root: measure and place horizontally, then measure and
 * place vertically. A single shared state holds the queue and the flag that makes marks during a
 * rebuild do nothing.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/base/process_reset.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_stats.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace layout_rebuilder {

// `pending` collects marks between passes and `running` is the batch being worked on. Both hold a
// root at most once. `rebuilding` is true while any layout runs, forced ones included.
struct State {
    std::vector<Ref<RectTransform>> pending;
    std::vector<Ref<RectTransform>> running;
    bool rebuilding = false;
};

// Created on first use, so it is there even when another static initialiser asks for it early.
State& TheState()
{
    static State state;
    return state;
}

void Reset()
{
    TheState() = State{};
}

const ProcessReset::Registration registration{"ui layout", &Reset};

template <class T>
bool HasActive(const SceneObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsActiveAndEnabled() && dynamic_cast<T*>(&component) != nullptr)
            return true;
    }
    return false;
}

template <class T, class Call>
void ForActive(const SceneObject& object, const Call& call)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (!component.IsActiveAndEnabled())
            continue;
        if (T* typed = dynamic_cast<T*>(&component))
            call(*typed);
    }
}

RectTransform* RectOf(const Transform& transform)
{
    return transform.Owner().GetComponent<RectTransform>().Get();
}

// Children go first because a group adds up the sizes they have just computed. Below an object
// without an active group nothing is measured, as no one there reads the children's sizes for
// placement.
void Calculate(const RectTransform& rect, int axis)
{
    const SceneObject& object = rect.Owner();
    if (!object.ActiveInHierarchy())
        return;
    if (HasActive<ILayoutGroup>(object)) {
        const Transform& transform = rect.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i)
            if (const RectTransform* child = RectOf(transform.GetChild(i)))
                Calculate(*child, axis);
    }
    ForActive<ILayoutElement>(object, [axis](ILayoutElement& element) {
        if (axis == 0)
            element.CalculateLayoutInputHorizontal();
        else
            element.CalculateLayoutInputVertical();
    });
}

// Parents go first, so a child group divides a rectangle that already has its new size. The walk
// ends at the first object without an active controller; a group further down is laid out only if
// it is queued as its own root.
void Control(const RectTransform& rect, int axis)
{
    const SceneObject& object = rect.Owner();
    if (!object.ActiveInHierarchy() || !HasActive<ILayoutController>(object))
        return;
    const auto run = [axis](ILayoutController& controller) {
        if (axis == 0)
            controller.SetLayoutHorizontal();
        else
            controller.SetLayoutVertical();
    };
    // A rectangle sizes itself before it places its children.
    ForActive<ILayoutSelfController>(object, run);
    // Self controllers are controllers too and have already run above, so they are left out here.
    ForActive<ILayoutController>(object, [&run](ILayoutController& controller) {
        if (dynamic_cast<ILayoutSelfController*>(&controller) == nullptr)
            run(controller);
    });
    const Transform& transform = rect.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        if (const RectTransform* child = RectOf(transform.GetChild(i)))
            Control(*child, axis);
}

// The order of the four steps matters: widths must be set before heights are measured, since a
// height may depend on the width, as with wrapped text.
void Rebuild(RectTransform& root)
{
    Calculate(root, 0);
    Control(root, 0);
    Calculate(root, 1);
    Control(root, 1);
    ++UIScreen::Stats().layoutRebuilds;
}

}  // namespace layout_rebuilder

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect)
{
    layout_rebuilder::State& state = layout_rebuilder::TheState();
    // Placing children changes rectangles, and the marks that causes would otherwise queue the
    // same layout again without end. A change made during a rebuild therefore needs a mark after
    // it to be laid out.
    if (state.rebuilding)
        return;
    RectTransform* root = &rect;
    for (const Transform* parent = rect.GetTransform().Parent(); parent != nullptr; parent = parent->Parent()) {
        RectTransform* parentRect = layout_rebuilder::RectOf(*parent);
        // The chain has to be unbroken. For a label in a row in a column under a plain panel, the
        // root is the column, even if a group sits above the panel.
        if (parentRect == nullptr || !layout_rebuilder::HasActive<ILayoutGroup>(parent->Owner()))
            break;
        root = parentRect;
    }
    // No group above and no active controller on the object itself means there is nothing to
    // place.
    if (root == &rect && !layout_rebuilder::HasActive<ILayoutController>(rect.Owner()))
        return;
    for (const Ref<RectTransform>& queued : state.pending)
        if (queued.Get() == root)
            return;
    state.pending.emplace_back(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot)
{
    layout_rebuilder::State& state = layout_rebuilder::TheState();
    // The old flag is put back rather than cleared, so a forced rebuild from inside a pass does
    // not let marks through for the rest of that pass.
    const bool was = state.rebuilding;
    state.rebuilding = true;
    try {
        layout_rebuilder::Rebuild(layoutRoot);
    } catch (...) {
        state.rebuilding = was;
        throw;
    }
    state.rebuilding = was;
}

void LayoutRebuilder::RebuildPending()
{
    layout_rebuilder::State& state = layout_rebuilder::TheState();
    if (state.pending.empty() || state.rebuilding)
        return;
    // `running` is empty at this point, so the swap leaves `pending` empty as well.
    state.running.swap(state.pending);
    // Outer roots first, so that a nested root sees its final size.
    std::stable_sort(state.running.begin(), state.running.end(),
                     [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
                         // Counts the ancestors: a scene root has depth 0, its child 1. An empty
                         // reference also counts as 0 and is skipped in the loop below. Roots of
                         // equal depth keep the order in which they were marked.
                         const auto depth = [](const Ref<RectTransform>& r) {
                             int d = 0;
                             if (r)
                                 for (const Transform* t = r->GetTransform().Parent(); t != nullptr; t = t->Parent())
                                     ++d;
                             return d;
                         };
                         return depth(a) < depth(b);
                     });
    state.rebuilding = true;
    for (const Ref<RectTransform>& root : state.running)
        if (root && root->IsActiveAndEnabled()) {
            try {
                layout_rebuilder::Rebuild(*root);
            } catch (...) {
                // Without this a throwing component would leave the flag set, and every later mark
                // and pass would be ignored. The remaining roots of the batch are dropped.
                state.rebuilding = false;
                state.running.clear();
                throw;
            }
        }
    state.rebuilding = false;
    state.running.clear();
}

bool LayoutRebuilder::HasPending()
{
    return !layout_rebuilder::TheState().pending.empty();
}

}  // namespace Engine

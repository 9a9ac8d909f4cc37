/*
 * Makes copies of object trees and puts them into the world. An Instantiate overload picks the
 * pose, and CopyAt then has CopyDormant build the whole copy outside any scene, sets its name and
 * pose, and calls Place to give it a scene or parent. Building while dormant matters: no callback
 * runs until the tree, its fields and its pose are complete. Copying itself takes two passes,
 * first the objects and components, then the fields, with a CopyContext that maps each original to
 * its copy.
 */
#include "engine/base/object_copy.h"
#include "engine/base/type.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_runtime.h"
#include "engine/scene/transform.h"

#include <fmt/core.h>

#include <stdexcept>

namespace Engine {
namespace instantiate {

// Plain pointers, held just while CopyDormant runs.
struct CopiedPair {
    Component* original;
    Component* copy;
};

}  // namespace instantiate

namespace Detail {

namespace instantiate_tree {

// First pass: builds the matching tree depth first and records what corresponds to what. Component
// fields are left alone here, since they may refer to objects that have no copy yet.
void CopyObject(SceneRuntime& runtime, const SceneObject& original, SceneObject& copy, CopyContext& context,
                std::vector<instantiate::CopiedPair>& pairs)
{
    copy.SetTag(original.Tag());
    copy.SetLayer(original.Layer());
    copy.SetActive(original.ActiveSelf());  // dormant: no callbacks
    Transform& from = original.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    context.Map(Ref<Object>(const_cast<SceneObject&>(original)), Ref<Object>(copy));
    context.Map(Ref<Object>(from), Ref<Object>(to));
    // Starts at 1 because the copy has its transform already, and that was handled above.
    // Components are added in the original's order, which CopyOfComponent relies on.
    for (std::size_t i = 1; i < original.ComponentCount(); ++i) {
        Component& component = original.ComponentAt(i);
        const TypeInfo& type = TypeOf(component);
        Component& made = runtime.AddFromContent(copy, type);
        runtime.SetEnabledFlag(made, component.Enabled());
        context.Map(Ref<Object>(component), Ref<Object>(made));
        pairs.push_back({&component, &made});
    }
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        const SceneObject& child = from.GetChild(i).Owner();
        SceneObject& childCopy = runtime.NewObject(child.Name(), nullptr, &to);
        CopyObject(runtime, child, childCopy, context, pairs);
    }
}

// Each object maps itself and its components (its transform among them).
std::size_t MappedCount(const SceneObject& original)
{
    // For an object with a transform and two more components this gives 1 + 3 = 4, the same as the
    // two Map calls above plus one for each added component. A child with just a transform adds 2.
    std::size_t count = 1 + original.ComponentCount();
    const Transform& transform = original.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        count += MappedCount(transform.GetChild(i).Owner());
    return count;
}

}  // namespace instantiate_tree

SceneObject& SceneRuntime::CopyDormant(const SceneObject& original)
{
    SceneObject& copy = NewObject(original.Name(), nullptr, nullptr);
    try {
        CopyContext context;
        std::vector<instantiate::CopiedPair> pairs;
        const std::size_t mapped = instantiate_tree::MappedCount(original);
        // Sized before copying, so that neither container has to grow on the way. For the pairs
        // this is more than needed, as objects and transforms make none.
        context.Reserve(mapped);
        pairs.reserve(mapped);
        instantiate_tree::CopyObject(*this, original, copy, context, pairs);
        // Second pass. By now the context knows the entire tree, so a field pointing to a later
        // sibling or a child can be turned into a reference to its copy.
        for (const instantiate::CopiedPair& pair : pairs)
            CopyFields(InstanceOf(*pair.copy), InstanceOf(*pair.original), context);
    } catch (...) {
        // A half-made copy must not stay behind; it is destroyed and the caller gets the original
        // exception.
        DestroyNow(copy);
        throw;
    }
    return copy;
}

void SceneRuntime::Place(SceneObject& root, Scene* scene, Transform* parent)
{
    // The root leaves its present list before it joins another, so that it is not listed twice.
    RemoveRoot(root);
    if (parent != nullptr) {
        // With a parent, the `scene` argument is ignored: a child belongs to its parent's scene.
        // It is appended after the existing children.
        scene = parent->Owner()._scene;
        parent->Adopt(*root._transform, parent->ChildCount());
    }
    SetSceneOf(root, scene);
    if (parent == nullptr) {
        // With neither scene nor parent, the tree becomes a template.
        if (scene != nullptr)
            AddRoot(*scene, root, scene->_roots.size());
        else
            templates.push_back(&root);
    }
    root._transform->Invalidate();
    // Must come last, when scene, parent and pose are settled, because this is where the copy can
    // wake.
    Refresh(root);
}

// Matches by position in the component list, so the component at index 2 leads to the copy's index
// 2. `copy` must be the copy of the component's own object, with its list unchanged in order. A
// component not found, or an index beyond the copy's list, throws.
Component& CopyOfComponent(const Component& component, SceneObject& copy)
{
    const int index = component.Owner().IndexOf(component);
    if (index < 0 || static_cast<std::size_t>(index) >= copy.ComponentCount())
        throw std::logic_error(fmt::format("{}: the copy has no matching component", component.DebugName()));
    return copy.ComponentAt(static_cast<std::size_t>(index));
}

}  // namespace Detail

namespace instantiate {

SceneObject& CopyAt(const SceneObject& original, Transform* parent, bool worldPose, glm::vec3 position,
                    glm::quat rotation, glm::vec3 scale)
{
    Detail::SceneRuntime& runtime = Detail::SceneRuntime::Get();
    // Checked before copying, so that a dead parent leaves no stray copy.
    if (parent != nullptr && !parent->Owner().IsAlive())
        throw DeadReference(parent->InstanceId());
    SceneObject& copy = runtime.CopyDormant(original);
    copy.SetName(original.Name() + " (Clone)");
    Transform& transform = copy.GetTransform();
    // Set the pose before placing, so that the copy wakes where it belongs.
    if (parent != nullptr && worldPose) {
        const glm::quat parentRotation = parent->Rotation();
        const glm::vec3 parentScale = parent->LossyScale();
        transform.SetLocalPosition(parent->InverseTransformPoint(position));
        // Undoes the parent's turn first: with the parent at 90 degrees about an axis and 120
        // wanted about the same axis, the local rotation is 30.
        transform.SetLocalRotation(glm::inverse(parentRotation) * rotation);
        // Divides per axis: a wanted scale of 3 under a parent scale of 2 gives 1.5 locally. An
        // axis the parent flattens to 0 cannot be compensated, so it gets 0 instead of a division
        // by zero.
        transform.SetLocalScale({parentScale.x != 0 ? scale.x / parentScale.x : 0.0f,
                                 parentScale.y != 0 ? scale.y / parentScale.y : 0.0f,
                                 parentScale.z != 0 ? scale.z / parentScale.z : 0.0f});
    } else {
        // Without a parent, local and world pose are the same, so `worldPose` makes no difference;
        // with one, the values are meant as local.
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        transform.SetLocalScale(scale);
    }
    runtime.Place(copy, parent != nullptr ? nullptr : &runtime.EnsureActiveScene(), parent);
    return copy;
}

}  // namespace instantiate

SceneObject& Instantiate(const SceneObject& original)
{
    const Transform& from = original.GetTransform();
    // Position and rotation are taken from the world, but the scale is the local one: an original
    // of scale 1 under a parent of scale 2 gives a root copy of scale 1.
    return instantiate::CopyAt(original, nullptr, true, from.Position(), from.Rotation(), from.LocalScale());
}

SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation)
{
    return instantiate::CopyAt(original, nullptr, true, position, rotation, original.GetTransform().LocalScale());
}

SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation, Transform& parent)
{
    // The world scale is passed here, since CopyAt divides it by the new parent's scale to keep
    // the visible size.
    return instantiate::CopyAt(original, &parent, true, position, rotation, original.GetTransform().LossyScale());
}

SceneObject& Instantiate(const SceneObject& original, Transform& parent, bool keepWorldPose)
{
    const Transform& from = original.GetTransform();
    if (keepWorldPose)
        return instantiate::CopyAt(original, &parent, true, from.Position(), from.Rotation(), from.LossyScale());
    // The original's local values are reused as they are, so the copy sits relative to the new
    // parent as the original does to its own.
    return instantiate::CopyAt(original, &parent, false, from.LocalPosition(), from.LocalRotation(), from.LocalScale());
}

}  // namespace Engine

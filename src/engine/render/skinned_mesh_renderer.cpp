/*
 * Feeds one mesh instance with what the renderer needs to draw a mesh bent by bones: a bounds
 * matrix, blend shape weights and one skin matrix per bone entry. SyncItem drives it in a fixed
 * order, writing the bounds matrix and the weights first and then rebuilding the skin if something
 * moved and the mesh has to be posed. Change detection compares each bone's identity and pose
 * version with those recorded at the previous sync. Blend weights come from two lists, the set
 * values and the animator's values, which are mixed when read so that neither overwrites the
 * other.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/base/describe.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_world.h"
#include "engine/scene/transform.h"

DESCRIBE(Engine::SkinnedMeshRenderer, Engine::BaseMeshRenderer,
         FIELDS(bones, rootBone, updateWhenOffscreen, blendShapeWeights));

namespace Engine {

int SkinnedMeshRenderer::BlendShapeCount() const
{
    return mesh && mesh->Mesh() ? mesh->Mesh()->BlendShapeCount() : 0;
}

int SkinnedMeshRenderer::GetBlendShapeIndex(const std::string& name) const
{
    return mesh && mesh->Mesh() ? mesh->Mesh()->GetBlendShapeIndex(name) : -1;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= blendShapeWeights.size())
        return 0.0f;
    return blendShapeWeights[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || index >= BlendShapeCount())
        return;
    // The list grows just far enough to hold this index: setting shape 3 on an empty list stores
    // 0, 0, 0 and the weight. Reads past the end give 0, so the shapes after it need no entry.
    if (static_cast<std::size_t>(index) >= blendShapeWeights.size())
        blendShapeWeights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    blendShapeWeights[static_cast<std::size_t>(index)] = weight;
}

float SkinnedMeshRenderer::ShownBlendShapeWeight(int index) const
{
    const float set = GetBlendShapeWeight(index);
    if (index < 0 || static_cast<std::size_t>(index) >= _animatedShapes.size())
        return set;
    const glm::vec2 animated = _animatedShapes[static_cast<std::size_t>(index)];
    // The animated part is added as it is, so it must already be scaled by its influence. With a
    // set weight of 0.8, influence 0.5 and animated part 0.1 the result is 0.5 * 0.8 + 0.1 = 0.5;
    // influence 0 and part 0 give back the set weight.
    return (1.0f - animated.x) * set + animated.y;
}

void SkinnedMeshRenderer::AnimateBlendShape(int index, float influence, float animated)
{
    if (index < 0 || index >= BlendShapeCount())
        return;
    if (static_cast<std::size_t>(index) >= _animatedShapes.size())
        _animatedShapes.resize(static_cast<std::size_t>(index) + 1, glm::vec2(0.0f));
    // Replaces the previous pair instead of adding to it, so the last call for a shape decides.
    // The pair stays in force until another call changes it.
    _animatedShapes[static_cast<std::size_t>(index)] = glm::vec2(influence, animated);
}

bool SkinnedMeshRenderer::BonesMoved()
{
    // A change of length counts as movement by itself, because the loop below cannot notice
    // entries dropped from the end.
    bool moved = _seenBones.size() != bones.size();
    _seenBones.resize(bones.size(), 0);
    _seenBoneTargets.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Transform* bone = bones[i].Get();
        // An empty entry has version 0, the same as a freshly added record, so a slot that stays
        // empty does not report movement on each sync.
        const std::uint32_t pose = bone != nullptr ? bone->PoseVersion() : 0;
        // Held by Ref: a bone destroyed and another made where it stood is still a change.
        if (bone != _seenBoneTargets[i].Get() || pose != _seenBones[i]) {
            moved = true;
            _seenBoneTargets[i] = bones[i];
            _seenBones[i] = pose;
        }
    }
    return moved;
}

glm::mat4 SkinnedMeshRenderer::BoundsMatrix(const glm::mat4& own) const
{
    // Where the root bone's joint carries the mesh, so that the bounds travel with the root bone.
    const Transform* root = rootBone.Get();
    const std::shared_ptr<Engine::Mesh>& drawn = _instance->mesh;
    if (root == nullptr || !drawn)
        return own;
    // Bone i belongs to bind pose i, so the search stops at the shorter of the two lists. A root
    // bone that is not among them has no bind pose to apply, and its own matrix is used.
    for (std::size_t i = 0; i < bones.size() && i < drawn->BindPoses().size(); ++i)
        if (bones[i].Get() == root)
            return root->LocalToWorldMatrix() * drawn->BindPoses()[i];
    return root->LocalToWorldMatrix();
}

bool SkinnedMeshRenderer::SeenByACamera() const
{
    RenderWorld& world = RenderSystem::World();
    // Reads the instance's bounds, so SyncItem must have written localToWorld and
    // updateWhenOffscreen before asking.
    const Bounds bounds = _instance->WorldBounds();
    for (const std::shared_ptr<RenderCamera>& camera : world.Cameras())
        if (camera->enabled && Frustum(camera->ViewProjection()).Intersects(bounds))
            return true;
    return false;
}

void SkinnedMeshRenderer::SyncItem(bool moved)
{
    SyncCommon();
    MeshInstance& item = *_instance;
    item.updateWhenOffscreen = updateWhenOffscreen;
    const glm::mat4 own = GetTransform().LocalToWorldMatrix();
    item.localToWorld = BoundsMatrix(own);

    const int shapes = BlendShapeCount();
    // Compares before writing, so the instance's setter is not called for weights that stayed the
    // same.
    for (int i = 0; i < shapes; ++i)
        if (const float shown = ShownBlendShapeWeight(i); item.GetBlendShapeWeight(i) != shown)
            item.SetBlendShapeWeight(i, shown);

    // Runs before the early returns because it also records the bones' current state. Folding it
    // into the condition below could skip that and leave stale records behind.
    const bool bonesMoved = BonesMoved();
    if (_posed && !bonesMoved && !moved)
        return;
    // The first pose is made even out of sight, since _posed is still false then and the instance
    // has no skin yet.
    if (_posed && !updateWhenOffscreen && !SeenByACamera()) {
        // Posed again once a camera sees it: forget what was seen so the next look re-poses it.
        _seenBones.clear();
        return;
    }
    const std::shared_ptr<Engine::Mesh>& drawn = item.mesh;
    const std::vector<glm::mat4>* bindPoses = drawn ? &drawn->BindPoses() : nullptr;
    // Each joint starts at this object's own matrix, which is what an empty bone, or one past the
    // end of the bind poses, keeps.
    std::vector<glm::mat4> skin(bones.size(), own);
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (const Transform* bone = bones[i].Get(); bone != nullptr && bindPoses != nullptr && i < bindPoses->size())
            skin[i] = bone->LocalToWorldMatrix() * (*bindPoses)[i];
    item.SetSkin(std::move(skin));
    _posed = true;
}

}  // namespace Engine

/*
 * Makes a worn model follow the character's pose by copying it bone by bone. PrepareTransforms
 * builds two index-aligned lists of nodes, and LateUpdate reads the first and writes the second
 * every frame. Until a pairing has produced at least one pair, LateUpdate does nothing.
 */
#include "game/data/equipment_bones_updater.h"

#include "engine/animation/animator.h"
#include "engine/animation/humanoid.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/transform.h"
#include "engine/scene/transform_jobs.h"

#include <glm/gtc/quaternion.hpp>

namespace Korvane {

const tsl::ordered_map<std::int32_t, Engine::Ref<Engine::Transform>>&
EquipmentModelBonesSetupByHumanBodyBonesUpdater::PredefinedBonesDict()
{
    // Built on first use and then kept, so later edits to predefinedBones are not picked up.
    if (!_predefinedBonesDict) {
        _predefinedBonesDict.emplace();
        for (const PredefinedBone& bone : predefinedBones) {
            // One node per bone id: a repeated id is an authoring fault, and the first entry is kept.
            if (!_predefinedBonesDict->emplace(bone.boneType, bone.boneTransform).second)
                Engine::Log::Error("EquipmentModelBonesSetupByHumanBodyBonesUpdater",
                                   "{}: the humanoid bone {} is listed more than once in predefinedBones", DebugName(),
                                   bone.boneType);
        }
    }
    return *_predefinedBonesDict;
}

void EquipmentModelBonesSetupByHumanBodyBonesUpdater::PrepareTransforms(
    const Engine::Ref<Engine::Animator>& source, const Engine::Ref<Engine::Animator>& destination)
{
    // This return comes before the reset, so a call with a missing animator leaves earlier pairs
    // in force.
    if (!source || !destination)
        return;
    _dstTransforms.reset();
    _srcTransforms.clear();
    std::vector<Engine::Ref<Engine::Transform>> destinations;
    for (int id = 0; id < Engine::humanBoneCount; ++id) {
        const Engine::Ref<Engine::Transform> from = source->GetBoneTransform(id);
        if (!from)
            continue;
        Engine::Ref<Engine::Transform> to;
        try {
            to = destination->GetBoneTransform(id);
        } catch (const std::exception&) {
            to = nullptr;  // a failing query counts as none
        }
        if (!to) {
            const auto& predefined = PredefinedBonesDict();
            if (const auto found = predefined.find(id); found != predefined.end())
                to = found->second;
        }
        // Also catches a predefined entry whose transform is empty. Both lists grow together
        // below, so index i in one always belongs to index i in the other, whatever bones were
        // skipped.
        if (!to)
            continue;
        _srcTransforms.push_back(from);
        destinations.push_back(to);
    }
    _dstTransforms = std::move(destinations);
}

void EquipmentModelBonesSetupByHumanBodyBonesUpdater::LateUpdate()
{
    if (_srcTransforms.empty() || !_dstTransforms)
        return;
    const std::size_t count = _srcTransforms.size();
    // Poses are gathered into arrays first, so the job reads these and not the source nodes. A
    // source that is empty leaves the defaults: world origin, no rotation and zero scale.
    std::vector<glm::vec3> positions(count, glm::vec3(0));
    std::vector<glm::quat> rotations(count, glm::quat(1, 0, 0, 0));
    std::vector<glm::vec3> scales(count, glm::vec3(0));
    for (std::size_t i = 0; i < count; ++i) {
        if (const Engine::Ref<Engine::Transform>& from = _srcTransforms[i]) {
            positions[i] = from->Position();
            rotations[i] = from->Rotation();
            scales[i] = from->LocalScale();
        }
    }
    const Engine::TransformJobHandle job =
        Engine::TransformJobs::Schedule(*_dstTransforms, [&](std::size_t index, Engine::Transform& node) {
            if (index >= count)
                return;
            node.SetPositionAndRotation(positions[index], rotations[index]);
            node.SetLocalScale(scales[index]);
        });
    // The job's callback captures the local arrays by reference, so it must finish before this
    // method returns and destroys them.
    job.Complete();
}

void EquipmentModelBonesSetupByHumanBodyBonesUpdater::OnDestroy()
{
    // Without a destination list LateUpdate returns early.
    _dstTransforms.reset();
}

DESCRIBE_RECORD(PredefinedBone, FIELDS(boneType, boneTransform));
DESCRIBE(EquipmentModelBonesSetupByHumanBodyBonesUpdater, Engine::Component, FIELDS(predefinedBones));

}  // namespace Korvane

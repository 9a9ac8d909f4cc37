/*
 * Binds worn equipment meshes to the character's skeleton in one of three ways. SetupObjects
 * checks the game's dimension and then hands each object to the manager's SetupForObject override.
 * Two managers rewrite the bone list of the first skinned mesh found in the object, by name or
 * wholesale, while the third leaves the mesh alone and attaches an updater that copies poses. In
 * all three the container's default model takes precedence over the character model as the source.
 * The results live in the equipment object, so one manager can serve many items.
 */
#include "game/data/equipment_model_bones_setup.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/equipment_bones_updater.h"
#include "game/instance/game_instance.h"

#include <tsl/ordered_map.h>

namespace Korvane {

namespace equipment_model_bones_setup_cpp {

constexpr std::string_view LogTag = "EquipmentModelBonesSetup";

using BoneMap = tsl::ordered_map<std::string, Engine::Ref<Engine::Transform>>;

// An empty object gives an empty mesh, so callers need to test only the result.
Engine::Ref<Engine::SkinnedMeshRenderer> FirstSkinnedMesh(const Engine::Ref<Engine::SceneObject>& object)
{
    return object ? object->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true)
                  : Engine::Ref<Engine::SkinnedMeshRenderer>();
}

/// Every node below the mesh's root bone, the root first, by name; a later node of a name replaces an earlier one.
void StoreToBoneMap(const Engine::Ref<Engine::SkinnedMeshRenderer>& mesh, BoneMap& map)
{
    if (!mesh || !mesh->rootBone)
        return;
    Engine::Transform& root = *mesh->rootBone;
    map.insert_or_assign(root.Owner().Name(), Engine::Ref<Engine::Transform>(root));
    root.VisitDescendants(true, [&](const Engine::SceneObject& object) {
        map.insert_or_assign(object.Name(), Engine::Ref<Engine::Transform>(object.GetTransform()));
        return true;
    });
}

}  // namespace equipment_model_bones_setup_cpp

void BaseEquipmentModelBonesSetupManager::SetupObjects(
    const EquipmentBonesSetupSource& source, Engine::SceneObject* instantiatedObject,
    const std::vector<Engine::Ref<Engine::SceneObject>>* groupObjects) const
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // With no game instance the game counts as 3D, so the set-up still runs.
    const DimensionType dimension = instance ? instance->DimensionType() : DimensionType::Dimension3D;
    if (dimension != DimensionType::Dimension3D)
        return;
    SetupForObject(source, instantiatedObject);
    if (groupObjects == nullptr)
        return;
    // Entries may be empty, since each override returns at once on null.
    for (const Engine::Ref<Engine::SceneObject>& object : *groupObjects)
        SetupForObject(source, object.Get());
}

void BaseEquipmentModelBonesSetupManager::WarnNotAModelWith(std::string_view manager, const Engine::SceneObject& object,
                                                            const EquipmentBonesSetupSource& source,
                                                            std::string_view what)
{
    Engine::Log::Warning(equipment_model_bones_setup_cpp::LogTag,
                         "[{}] Cannot setup bones for \"{}\", character model \"{}\" is not a model with {}", manager,
                         object.Name(), source.characterModelName, what);
}

void EquipmentModelBonesSetupByBoneNamesManager::SetupForObject(const EquipmentBonesSetupSource& source,
                                                                Engine::SceneObject* object) const
{
    using namespace equipment_model_bones_setup_cpp;
    constexpr std::string_view name = "EquipmentModelBonesSetupByBoneNamesManager";
    if (object == nullptr)
        return;
    // Only a model of the wrong kind is warned about. A right one whose mesh is still empty
    // passes, and the names then come from the default model alone.
    if (!source.offersSkinnedMesh) {
        WarnNotAModelWith(name, *object, source, "skinned mesh");
        return;
    }
    const Engine::Ref<Engine::SkinnedMeshRenderer> mesh = FirstSkinnedMesh(Engine::Ref<Engine::SceneObject>(*object));
    if (!mesh)
        return;
    BoneMap defaultBones;
    if (source.defaultModel)
        StoreToBoneMap(FirstSkinnedMesh(source.defaultModel), defaultBones);
    BoneMap characterBones;
    StoreToBoneMap(source.skinnedMesh, characterBones);
    // The new list keeps the old length and order, because skin weights refer to bones by index.
    // If the mesh lists Hips and Spine, the default model has only Spine and the character has
    // both, the result is the character's Hips followed by the default model's Spine.
    std::vector<Engine::Ref<Engine::Transform>> bones(mesh->bones.size());
    for (std::size_t i = 0; i < mesh->bones.size(); ++i) {
        // A slot without a bone is looked up under an empty name, which avoids reading the owner
        // of a null node.
        const std::string boneName = mesh->bones[i] ? mesh->bones[i]->Owner().Name() : std::string();
        if (const auto found = defaultBones.find(boneName); found != defaultBones.end())
            bones[i] = found->second;
        else if (const auto inCharacter = characterBones.find(boneName); inCharacter != characterBones.end())
            bones[i] = inCharacter->second;
        else
            Engine::Log::Warning(LogTag, "[{}] {} unable to find mapped bone for \"{}\"", name, object->Name(),
                                 boneName);
    }
    // Swapped in only after the loop, which still reads the bone names from the old list.
    mesh->bones = std::move(bones);
}

void EquipmentModelBonesSetupByBonesListReplacingManager::SetupForObject(const EquipmentBonesSetupSource& source,
                                                                         Engine::SceneObject* object) const
{
    using namespace equipment_model_bones_setup_cpp;
    if (object == nullptr)
        return;
    if (!source.offersSkinnedMesh) {
        WarnNotAModelWith("EquipmentModelBonesSetupByBonesListReplacingManager", *object, source, "skinned mesh");
        return;
    }
    const Engine::Ref<Engine::SkinnedMeshRenderer> mesh = FirstSkinnedMesh(Engine::Ref<Engine::SceneObject>(*object));
    // The character's mesh is required here even when the default model would supply the bones.
    if (!source.skinnedMesh || !mesh)
        return;
    // The list is taken by position with no name check, so the worn mesh must be skinned to the
    // same bone order as the mesh it copies from. If its index 0 was weighted for Spine and the
    // copied list starts with Hips, those vertices follow Hips.
    mesh->bones = source.skinnedMesh->bones;
    mesh->rootBone = source.skinnedMesh->rootBone;
    if (source.defaultModel) {
        // Overrides the assignment above; if the default model has no skinned mesh, the
        // character's bones stay in place.
        if (const Engine::Ref<Engine::SkinnedMeshRenderer> own = FirstSkinnedMesh(source.defaultModel)) {
            mesh->bones = own->bones;
            mesh->rootBone = own->rootBone;
        }
    }
}

void EquipmentModelBonesSetupByHumanBodyBonesManager::SetupForObject(const EquipmentBonesSetupSource& source,
                                                                     Engine::SceneObject* object) const
{
    if (object == nullptr)
        return;
    if (!source.offersAnimator) {
        WarnNotAModelWith("EquipmentModelBonesSetupByHumanBodyBonesManager", *object, source, "animator");
        return;
    }
    // An updater already on the object is reused, so setting up the same object again replaces its
    // pairs and does not add a second copier.
    const Engine::Ref<EquipmentModelBonesSetupByHumanBodyBonesUpdater> updater =
        GenericUtils::GetOrAddComponent<EquipmentModelBonesSetupByHumanBodyBonesUpdater>(object);
    if (!updater)
        return;
    // A default model decides alone when there is one: if it has no animator, the character's is
    // not tried, and PrepareTransforms returns without pairing.
    const Engine::Ref<Engine::Animator> from =
        source.defaultModel ? source.defaultModel->GetComponentInChildren<Engine::Animator>(true) : source.animator;
    const Engine::Ref<Engine::Animator> to = object->GetComponentInChildren<Engine::Animator>(true);
    // This only pairs the bones; the pose itself is first copied in the updater's next LateUpdate.
    updater->PrepareTransforms(from, to);
}

// No fields are listed because the managers hold none; they differ only in how they override
// SetupForObject.
DESCRIBE(BaseEquipmentModelBonesSetupManager, Engine::DataAsset);
DESCRIBE(EquipmentModelBonesSetupByBoneNamesManager, BaseEquipmentModelBonesSetupManager);
DESCRIBE(EquipmentModelBonesSetupByBonesListReplacingManager, BaseEquipmentModelBonesSetupManager);
DESCRIBE(EquipmentModelBonesSetupByHumanBodyBonesManager, BaseEquipmentModelBonesSetupManager);

}  // namespace Korvane

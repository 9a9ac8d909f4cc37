/*
 * Tests three managers that fit equipment to a character's skeleton: by matching bone names, by
 * replacing the whole bone list, and by copying the pose every frame. SetUp builds a character and
 * a coat with bones of its own, and fills `source`, which tells the managers what the character
 * model offers. The tests call SetupObjects and then look at the mesh's bones, the updater's
 * transforms or the warnings caught by a log listener. They change `source` between calls, so the
 * order of steps inside a test matters.
 */
#include "engine/animation/animator.h"
#include "engine/assets/data_asset.h"
#include "engine/base/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/equipment_bones_updater.h"
#include "game/data/equipment_model_bones_setup.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace {

using namespace Korvane;

// Parents the object at creation, so paths such as "Hips/Spine" can be looked up from the root.
Engine::SceneObject& Child(Engine::SceneObject& parent, const char* name)
{
    return Engine::CreateObject(name, parent.GetTransform());
}

/// A skeleton "Hips/Spine/Head" under `root`, and a skinned mesh on `root` bound to it.
Engine::SkinnedMeshRenderer& Skeleton(Engine::SceneObject& root)
{
    Engine::SceneObject& hips = Child(root, "Hips");
    Engine::SceneObject& spine = Child(hips, "Spine");
    Child(spine, "Head");
    auto& mesh = root.AddComponent<Engine::SkinnedMeshRenderer>();
    mesh.rootBone = Engine::Ref<Engine::Transform>(hips.GetTransform());
    // Only hips and spine are bound. Head exists in the hierarchy but not in this list, so a list
    // copied from here has two entries.
    mesh.bones = {Engine::Ref<Engine::Transform>(hips.GetTransform()),
                  Engine::Ref<Engine::Transform>(spine.GetTransform())};
    return mesh;
}

class EquipmentBonesSetupTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The text arrives as a view, so it is copied into a string that outlives the call.
        // Messages of other levels are ignored.
        _listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning)
                warnings.emplace_back(text);
        });
        character = &Engine::CreateObject("Survivor");
        characterMesh = &Skeleton(*character);
        coat = &Engine::CreateObject("Coat");
        Engine::SceneObject& coatMesh = Child(*coat, "CoatMesh");
        Engine::SceneObject& ownHips = Child(*coat, "Hips");
        // Tail has no counterpart in the character's skeleton, which gives the lookup by name a
        // bone it cannot find.
        Engine::SceneObject& tail = Child(ownHips, "Tail");
        Engine::SceneObject& ownSpine = Child(ownHips, "Spine");
        mesh = &coatMesh.AddComponent<Engine::SkinnedMeshRenderer>();
        mesh->rootBone = Engine::Ref<Engine::Transform>(ownHips.GetTransform());
        // Tests check these by index: 0 is hips, 1 is spine and 2 is tail.
        mesh->bones = {Engine::Ref<Engine::Transform>(ownHips.GetTransform()),
                       Engine::Ref<Engine::Transform>(ownSpine.GetTransform()),
                       Engine::Ref<Engine::Transform>(tail.GetTransform())};
        // This name reappears in the warning text checked below.
        source.characterModelName = "Survivor";
        source.offersSkinnedMesh = true;
        source.skinnedMesh = Engine::Ref<Engine::SkinnedMeshRenderer>(*characterMesh);
    }

    void TearDown() override
    {
        // The listener captured `this`, so it has to go before the fixture does. Otherwise a later
        // log message would call into a destroyed object.
        Engine::Log::RemoveListener(_listener);
        SceneTest::TearDown();
    }
    // Matches any substring. The list is not cleared between calls, so a warning from an earlier
    // step of the same test also counts.
    bool Warned(std::string_view part) const
    {
        for (const std::string& warning : warnings)
            if (warning.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The path starts below the object and leaves out the object's own name. The raw pointer
    // serves to compare identity.
    Engine::Transform* BoneOf(const Engine::SceneObject& object, const char* path)
    {
        return object.GetTransform().Find(path).Get();
    }

    // These plain pointers own nothing and are set anew by SetUp for each test.
    Engine::SceneObject* character = nullptr;
    Engine::SkinnedMeshRenderer* characterMesh = nullptr;
    Engine::SceneObject* coat = nullptr;
    Engine::SkinnedMeshRenderer* mesh = nullptr;
    EquipmentBonesSetupSource source;
    std::vector<std::string> warnings;
    Engine::Log::ListenerId _listener = 0;
};

TEST_F(EquipmentBonesSetupTest, ByNamesPrefersTheDefaultModelAndLeavesUnknownBonesEmpty)
{
    Engine::SceneObject& vest = Engine::CreateObject("Vest");
    Engine::SceneObject& vestHips = Child(vest, "Hips");
    Child(vestHips, "Spine");
    auto& vestMesh = vest.AddComponent<Engine::SkinnedMeshRenderer>();
    vestMesh.rootBone = Engine::Ref<Engine::Transform>(vestHips.GetTransform());
    // The character's mesh stays in `source`, so both skeletons are on offer and the checks below
    // show which one is preferred.
    source.defaultModel = Engine::Ref<Engine::SceneObject>(vest);
    // Matching by name replaces the bones but must leave the root bone alone, unlike replacing by
    // list.
    const Engine::Ref<Engine::Transform> rootBefore = mesh->rootBone;

    const auto byNames = Engine::DataAsset::Create<EquipmentModelBonesSetupByBoneNamesManager>();
    byNames->SetupObjects(source, coat, nullptr);
    EXPECT_TRUE(Warned("[EquipmentModelBonesSetupByBoneNamesManager] Coat unable to find mapped bone for \"Tail\""));
    ASSERT_EQ(mesh->bones.size(), 3u);
    EXPECT_EQ(mesh->bones[0].Get(), BoneOf(vest, "Hips")) << "the default model wins over the character";
    EXPECT_EQ(mesh->bones[1].Get(), BoneOf(vest, "Hips/Spine"));
    EXPECT_FALSE(mesh->bones[2]) << "a bone found nowhere is left empty";
    EXPECT_EQ(mesh->rootBone, rootBefore);

    // Without a default model the character's skeleton serves.
    source.defaultModel = nullptr;
    // The first call bound the mesh to the vest, so the list is reset to one coat bone for the
    // next lookup to start from.
    mesh->bones = {Engine::Ref<Engine::Transform>(*BoneOf(*coat, "Hips/Spine"))};
    byNames->SetupObjects(source, coat, nullptr);
    EXPECT_EQ(mesh->bones[0].Get(), BoneOf(*character, "Hips/Spine"));
}

TEST_F(EquipmentBonesSetupTest, ByListTakesTheCharacterOrDefaultMeshBonesAndGroupObjectsToo)
{
    Engine::SceneObject& gloves = Engine::CreateObject("Gloves");
    auto& glovesMesh = gloves.AddComponent<Engine::SkinnedMeshRenderer>();
    const std::vector<Engine::Ref<Engine::SceneObject>> group{Engine::Ref<Engine::SceneObject>(gloves)};

    const auto byList = Engine::DataAsset::Create<EquipmentModelBonesSetupByBonesListReplacingManager>();
    // No names are matched here: the coat's three bones give way to the character's two, and the
    // root bone changes with them.
    byList->SetupObjects(source, coat, &group);
    EXPECT_EQ(mesh->bones, characterMesh->bones);
    EXPECT_EQ(mesh->rootBone, characterMesh->rootBone);
    EXPECT_EQ(glovesMesh.bones, characterMesh->bones) << "each object of the group is set up in order";

    Engine::SceneObject& vest = Engine::CreateObject("Vest");
    // This skeleton has the same bone names as the character's, so only the identity of the
    // transforms tells the two apart.
    Engine::SkinnedMeshRenderer& vestMesh = Skeleton(vest);
    source.defaultModel = Engine::Ref<Engine::SceneObject>(vest);
    byList->SetupObjects(source, coat, nullptr);
    EXPECT_EQ(mesh->bones, vestMesh.bones);
    EXPECT_EQ(mesh->rootBone, vestMesh.rootBone);
}

TEST_F(EquipmentBonesSetupTest, NothingChangesIn2DOrForAModelWithoutTheRightParts)
{
    const std::vector<Engine::Ref<Engine::Transform>> own = mesh->bones;
    const auto byList = Engine::DataAsset::Create<EquipmentModelBonesSetupByBonesListReplacingManager>();
    const auto byNames = Engine::DataAsset::Create<EquipmentModelBonesSetupByBoneNamesManager>();

    Engine::SceneObject& holder = Engine::CreateObject("Game");
    auto& instance = holder.AddComponent<GameInstance>();
    // The source is still complete at this point, so unchanged bones can only be due to the 2D
    // setting.
    instance.dimensionType = DimensionType::Dimension2D;
    GameInstance::SetSingleton(Engine::Ref<GameInstance>(instance));
    byList->SetupObjects(source, coat, nullptr);
    EXPECT_EQ(mesh->bones, own);
    // Removes the 2D setting, so that the next calls are stopped by the missing skinned mesh
    // alone.
    GameInstance::SetSingleton(nullptr);

    // Only the flag changes. The mesh reference is still set, so the flag by itself must be enough
    // to stop both managers.
    source.offersSkinnedMesh = false;
    byList->SetupObjects(source, coat, nullptr);
    byNames->SetupObjects(source, coat, nullptr);
    EXPECT_EQ(mesh->bones, own);
    EXPECT_TRUE(
        Warned("[EquipmentModelBonesSetupByBonesListReplacingManager] Cannot setup bones for \"Coat\", "
               "character model \"Survivor\" is not a model with skinned mesh"));
    EXPECT_TRUE(Warned("[EquipmentModelBonesSetupByBoneNamesManager] Cannot setup bones"));
}

TEST_F(EquipmentBonesSetupTest, ByHumanBonesCopiesThePoseEveryFrameThroughOneUpdater)
{
    auto& characterAnimator = character->AddComponent<Engine::Animator>();
    auto& coatAnimator = coat->AddComponent<Engine::Animator>();
    source.offersAnimator = true;
    source.animator = Engine::Ref<Engine::Animator>(characterAnimator);
    const auto byBones = Engine::DataAsset::Create<EquipmentModelBonesSetupByHumanBodyBonesManager>();

    // The coat has no head of its own: a predefined node stands in for it.
    Engine::SceneObject& collar = Child(*coat, "Collar");
    // The updater is added before the setup, so the manager has to find and use this one instead
    // of adding a second.
    auto& updater = coat->AddComponent<EquipmentModelBonesSetupByHumanBodyBonesUpdater>();
    updater.predefinedBones = {PredefinedBone{static_cast<std::int32_t>(Engine::HumanBone::Head),
                                              Engine::Ref<Engine::Transform>(collar.GetTransform())}};
    byBones->SetupObjects(source, coat, nullptr);
    // The repeated call must neither add another updater nor append to its lists: three source
    // transforms are expected, not six.
    byBones->SetupObjects(source, coat, nullptr);
    EXPECT_EQ(coat->GetComponents<EquipmentModelBonesSetupByHumanBodyBonesUpdater>().size(), 1u);
    ASSERT_TRUE(updater.DestinationTransforms());
    ASSERT_EQ(updater.SourceTransforms().size(), 3u) << "hips, spine and head; the coat's tail has no humanoid id";
    // Hips, spine and head take indexes 0, 1 and 2, so the collar stands in the head's place.
    EXPECT_EQ((*updater.DestinationTransforms())[2].Get(), &collar.GetTransform());

    Engine::Transform& spine = *BoneOf(*character, "Hips/Spine");
    spine.SetPosition(glm::vec3(1, 2, 3));
    spine.SetLocalScale(glm::vec3(2, 2, 2));
    // The coat's spine follows only when a frame runs, so the step must come between moving the
    // character's bone and checking the coat's.
    StepFrame();
    EXPECT_EQ(BoneOf(*coat, "Hips/Spine")->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(BoneOf(*coat, "Hips/Spine")->LocalScale(), glm::vec3(2, 2, 2));
    (void)coatAnimator;

    // The animator reference stays set here too; turning off the flag must be enough to bring the
    // warning.
    source.offersAnimator = false;
    byBones->SetupObjects(source, coat, nullptr);
    EXPECT_TRUE(Warned("is not a model with animator"));
}

}  // namespace

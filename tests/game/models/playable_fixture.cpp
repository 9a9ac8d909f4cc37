/*
 * Builds the scene, clips and weapon records that the playable model tests run on, and empties the
 * process-wide registries around each test. A test names its clips while it fills the model's
 * records inside Make, which then wakes the model; Frame moves it on from there.
 */
#include "playable_fixture.h"

#include "game/instance/game_instance.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane::ModelsTests {

void PlayableTest::SetUp()
{
    ModelTest::SetUp();
    // The state tables are shared by model Id across the process, so tables left by an earlier
    // test could answer for records of this one.
    AnimationPlayableBehaviour::ClearCaches();
}

void PlayableTest::TearDown()
{
    // The model goes first, while the registries it reads still stand. A test that destroys it
    // itself must reset the reference, which this check then skips.
    if (model)
        Engine::DestroyImmediate(model->Owner());
    GameInstance::Items().clear();
    GameInstance::WeaponTypes().clear();
    Engine::ClipLibrary::Clear();
    ModelTest::TearDown();
}

Engine::Ref<Engine::AnimationClip> PlayableTest::Clip(const std::string& name, float length, bool loop)
{
    Engine::Ref<Engine::AnimationClip> clip = Engine::AnimationClip::Create(name, length, loop);
    Engine::ClipLibrary::Add(name, clip);
    return clip;
}

AnimState PlayableTest::State(const std::string& name, float length)
{
    // State clips loop, whereas those added by Action play once.
    Clip(name, length, true);
    AnimState state;
    state.clip = name;
    return state;
}

ActionState PlayableTest::Action(const std::string& name, float length)
{
    Clip(name, length);
    ActionState state;
    state.clip = name;
    return state;
}

Engine::Ref<WeaponItem> PlayableTest::Weapon(const std::string& name, Engine::Ref<WeaponType> type)
{
    Write("templates/" + name + ".json",
          R"({"name": ")" + name + R"(", "components": [{"$type": "Korvane.EquipmentEntity"}]})");
    auto weapon = Engine::DataAsset::Create<WeaponItem>(name);
    weapon->SetWeaponType(std::move(type));
    EquipmentModel record;
    record.equipSocket = "RightHand";
    record.remoteMeshPrefab = AssetReferenceGameObject("templates/" + name + ".json");
    record.doNotSetupBones = true;
    weapon->equipmentModels = {record};
    // A second weapon with the same data id replaces the first here.
    GameInstance::Items().insert_or_assign(weapon->DataId(), weapon);
    return weapon;
}

std::vector<EquipWeapons> PlayableTest::Sets(std::initializer_list<Engine::Ref<WeaponItem>> weapons)
{
    std::vector<EquipWeapons> sets;
    // Each weapon becomes a set of its own, held in the right hand with the left hand empty.
    for (const auto& weapon : weapons)
        sets.push_back(EquipWeapons{CharacterItem::Create(*weapon), CharacterItem{}});
    return sets;
}

void PlayableTest::Make(const std::function<void(PlayableCharacterModel&)>& configure)
{
    Engine::SceneObject& body = Engine::CreateObject("zombie");
    // Kept inactive while parts are added, so that the model wakes only after its sockets and
    // records are complete. Waking builds the state tables, and records filled later would not
    // reach them.
    body.SetActive(false);
    Engine::SceneObject& rig = Engine::CreateObject("rig", body.GetTransform());
    rig.AddComponent<Engine::Animator>();
    hand = Engine::CreateObject("hand_r", rig.GetTransform()).GetTransform();
    model = body.AddComponent<PlayableCharacterModel>();
    model->equipmentContainers = {EquipmentContainer{"RightHand", hand}};
    configure(*model);
    body.SetActive(true);
    StepFrame();
}

void PlayableTest::Frame(float seconds)
{
    StepFrame(seconds);
    model->UpdateAnimation(seconds);
}

}  // namespace Korvane::ModelsTests

/*
 * Builds small scenes and bare materials by hand and checks how characters change their look. A
 * material's name decides which body part it covers. That guess decides which slots first person
 * swaps for the invisible material and third person gives back. The rim light tests need no scene
 * and read plain material properties, while the respawn test drives the glow both by a direct call
 * and by stepping frames. Objects are built first and frames stepped afterwards, because the
 * components act on what they find when they start.
 */
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "support/scene_test.h"
#include "title/ui/animated_texture.h"
#include "title/ui/fps_material_controller.h"
#include "title/ui/respawn_effect_manager.h"

#include <gtest/gtest.h>

namespace character_materials_test {

using Dravel::FPSBodyPart;
using Dravel::FPSMaterialController;
using Dravel::FPSMaterialEntry;

// Each call wraps a new material, so two calls with one name still give two assets. The name is
// the sole thing set, which is enough because the body part is guessed from it.
Engine::Ref<Engine::MaterialAsset> Named(const std::string& name)
{
    auto material = std::make_shared<Engine::Material>();
    material->SetName(name);
    return Engine::MaterialAsset::Wrap(material);
}

TEST(FPSMaterialTest, APartIsGuessedFromASpacedWord)
{
    // The match is case-sensitive and needs a space before the word. "Forehead" has no such space
    // and "Survivor Head" has a capital, so both fall back to Body, as does a name with no known
    // word. When two words fit, arm wins over head, as "Long arm head" shows.
    const std::vector<std::pair<std::string, FPSBodyPart>> rows{
        {"Survivor head", FPSBodyPart::Head}, {"Survivor leg", FPSBodyPart::Legs}, {"Survivor arm", FPSBodyPart::Arms},
        {"Forehead", FPSBodyPart::Body},      {"Zombie head", FPSBodyPart::Head},  {"Survivor Head", FPSBodyPart::Body},
        {"Long arm head", FPSBodyPart::Arms}, {"torso", FPSBodyPart::Body}};
    for (const auto& [name, part] : rows)
        EXPECT_EQ(FPSMaterialEntry::GuessBodyPart(name), part) << name;
}

using FPSMaterialSceneTest = Engine::Testing::SceneTest;

TEST_F(FPSMaterialSceneTest, FirstPersonHidesTheHeadAndArmsAndThirdPersonRestoresThem)
{
    Engine::SceneObject& model = Engine::CreateObject("Model");
    // The model stays inactive until the controller has its invisible material and its renderer
    // list, so nothing starts on half-filled fields.
    model.SetActive(false);
    Engine::SceneObject& body = Engine::CreateObject("Body", model.GetTransform());
    auto& skin = body.AddComponent<Engine::SkinnedMeshRenderer>();
    const auto torso = Named("Survivor torso");
    const auto head = Named("Survivor head");
    const auto legs = Named("Survivor leg");
    const auto arms = Named("Survivor arm");
    skin.materials = {torso, head, legs, arms};
    Engine::SceneObject& boots = Engine::CreateObject("Boots", model.GetTransform());
    auto& bootSkin = boots.AddComponent<Engine::SkinnedMeshRenderer>();
    // First person keeps legs visible, so a renderer with leg materials alone gives the controller
    // nothing to swap and gets no entry in its data.
    bootSkin.materials = {Named("Boots leg")};

    auto& controller = model.AddComponent<FPSMaterialController>();
    controller.invisibleMaterial = Named("Invisible");
    controller.CollectRenderers();
    model.SetActive(true);
    ASSERT_EQ(controller.materialData.size(), 1u) << "the boots have nothing to hide";

    controller.SetFirstPerson();
    // Slots are replaced in place: 1 (head) and 3 (arms) turn invisible while 0 and 2 keep their
    // assets. The order has to hold, since a slot's index ties its material to a part of the mesh.
    EXPECT_EQ(skin.materials, (std::vector<Engine::Ref<Engine::MaterialAsset>>{torso, controller.invisibleMaterial,
                                                                               legs, controller.invisibleMaterial}));
    // The repeated call must not record the invisible material as the original. If it did, the
    // switch to third person would restore invisible slots instead of the head and arms.
    controller.SetFirstPerson();
    EXPECT_EQ(skin.materials[1], controller.invisibleMaterial) << "applied again, the same";
    controller.SetThirdPerson();
    EXPECT_EQ(skin.materials, (std::vector<Engine::Ref<Engine::MaterialAsset>>{torso, head, legs, arms}));
    EXPECT_EQ(bootSkin.materials.size(), 1u);
}

TEST(RimLightTest, TheCharacterNamesMapOntoTheStandardRim)
{
    Engine::Material plain;
    EXPECT_FALSE(Engine::HasRimLight(plain));
    plain.EnableKeyword("_RIM");
    plain.SetFloat("_RimPower", 2.0f);
    plain.SetVector("_ReflectionScroll", {0.25f, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Engine::HasRimLight(plain));
    // The second argument is the time, and the scroll is a speed: 0.25 per second over 3 seconds
    // gives the offset 0.75.
    const Engine::RimLight classic = Engine::RimLightOf(plain, 3.0f);
    EXPECT_EQ(classic.power, 2.0f);
    EXPECT_NEAR(classic.offset.x, 0.75f, 1e-6f);

    // The second set of names uses the keyword RIM without the underscore and its own properties,
    // yet it has to end up in the same RimLight fields.
    Engine::Material glow;
    glow.EnableKeyword("RIM");
    glow.SetColor("_RimColor", {1.0f, 0.4f, 0.1f, 1.0f});
    glow.SetFloat("_RimAmount", 5.0f);
    glow.SetFloat("_RimContrast", 10.0f);
    glow.SetColor("_MatCapColor", {1.0f, 0.5f, 1.0f, 1.0f});
    glow.SetVector("_MatCapTex_ST", {1.0f, 1.0f, 0.0f, -0.25f});
    const auto texture = std::make_shared<Engine::Texture>(2, 2);
    glow.SetTexture("_MatCapTex", texture);
    EXPECT_TRUE(Engine::HasRimLight(glow));
    // The colour is the rim colour times the reflection colour, so green is 0.4 * 0.5 = 0.2. The
    // offset is the texture's own -0.25 wrapped into 0 to 1, which is 0.75. The large time of 100
    // would show up if it were used: -0.25 * 100 wraps to 0.
    const Engine::RimLight rim = Engine::RimLightOf(glow, 100.0f);
    EXPECT_NEAR(rim.color.x, 1.0f, 1e-6f);
    EXPECT_NEAR(rim.color.y, 0.2f, 1e-6f);
    EXPECT_NEAR(rim.power, 1.5f, 1e-6f);
    EXPECT_NEAR(rim.offset.y, 0.75f, 1e-6f) << "the offset is the reflection's, not the clock's";
    EXPECT_EQ(rim.reflection, texture);
}

using RespawnEffectTest = Engine::Testing::SceneTest;

TEST_F(RespawnEffectTest, TheGlowSwitchesEveryRendererAndItsScroll)
{
    Engine::SceneObject& shared = Engine::CreateObject("MatCap");
    auto& holder = shared.AddComponent<Dravel::MatCapAssetManager>();
    // The glow texture sits on a separate object that the test never links to the effect, so the
    // effect has to find this component by itself.
    holder.TextureMatCap = Engine::TextureAsset::Make(std::make_shared<Engine::Texture>(2, 2));

    Engine::SceneObject& root = Engine::CreateObject("Character");
    Engine::SceneObject& part = Engine::CreateObject("Part", root.GetTransform());
    auto& mesh = part.AddComponent<Engine::MeshRenderer>();
    mesh.materials = {Named("Survivor torso"), Named("Survivor head")};
    auto& effect = root.AddComponent<Dravel::RespawnEffectManager>();
    StepFrame();
    EXPECT_FALSE(effect.IsEnableEffects()) << "no character";
    // The state is optional so that "nothing applied yet" differs from "applied as off". That lets
    // the first frame apply off even though nothing was on before.
    EXPECT_EQ(effect.AppliedState(), std::optional<bool>(false)) << "the first frame always applies";

    effect.BuildEffectMaterialMap(root);
    effect.BuildEffectMaterialMap(root);
    ASSERT_EQ(effect.Entries().size(), 1u) << "an object is processed once";
    const auto& entry = effect.Entries()[0];
    ASSERT_EQ(entry.Materials.size(), 2u);
    EXPECT_EQ(entry.Materials[1]->GetFloat("_RimAmount"), 10.0f);
    EXPECT_FALSE(entry.AnimateTexture->Enabled());
    EXPECT_EQ(entry.AnimateTexture->animatedTextures[0].slot, Dravel::TextureSlot::MatCap);
    // The property is read with a default of -1, and getting -1 back proves it was never set here.
    // The effect writes its 10 to the entry's own materials, so other users of the shared asset
    // don't start to glow.
    EXPECT_EQ(mesh.SharedMaterial(0)->GetFloat("_RimAmount", -1.0f), -1.0f) << "the shared material is untouched";

    // This direct call turns the glow on without asking for a character. It lasts until the next
    // frame, when the effect decides again for itself.
    effect.UpdateEffects(true);
    for (const auto& material : entry.Materials) {
        EXPECT_TRUE(material->IsKeywordEnabled("RIM"));
        EXPECT_TRUE(material->IsKeywordEnabled("MATCAP"));
        EXPECT_EQ(material->GetFloat("_EnableRimLight"), 1.0f);
        EXPECT_EQ(material->GetTexture("_MatCapTex"), holder.TextureMatCap->Texture()) << "the shared texture";
    }
    EXPECT_TRUE(entry.AnimateTexture->Enabled());
    StepFrames(5, 0.1);
    EXPECT_EQ(effect.AppliedState(), std::optional<bool>(false)) << "no immune character: off at the next frame";
    EXPECT_FALSE(entry.Materials[0]->IsKeywordEnabled("RIM"));
    // Switching off has to undo each part: the keyword, the texture and the scroll animation. A
    // texture left behind would keep the shared glow bound to the character's material.
    EXPECT_EQ(entry.Materials[0]->GetTexture("_MatCapTex"), nullptr);
    EXPECT_FALSE(entry.AnimateTexture->Enabled());
}

}  // namespace character_materials_test

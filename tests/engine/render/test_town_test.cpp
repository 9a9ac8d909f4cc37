/*
 * Loads the whole test town, draws it offscreen and checks what a player would see by comparing
 * pictures with each other. Most checks draw once, switch one thing off, such as an object, the
 * shadows or the fog, draw again and look at the same world point in both. The fixture owns the
 * renderer and the asset catalogue and lends them to the engine's global systems, so the order of
 * set-up and tear-down matters. World points are turned into pixels through the main camera's
 * present pose, so a picture has to be read while the camera stands where it was drawn from.
 */
#include "render_fixture.h"

#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/render/camera.h"
#include "engine/render/environment_settings.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_asset.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"
#include "title/gameplay/day_night_controller.h"
#include "title/gameplay/night_vision_ambient_manager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace RenderTest {
namespace test_town_test {

// The environment variable wins. Otherwise the root is taken to be three directories above the one
// that holds the running program's file name: /src/a/b/c/run gives /src. The link under /proc
// makes this independent of the working directory.
std::filesystem::path SourceDir()
{
    if (const char* dir = std::getenv("DRAVEL_SOURCE_DIR"))
        return dir;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
}

// Weighs the channels by the Rec. 709 factors, which add up to 1, so white gives 1 and pure green
// 0.7152. Alpha is ignored.
float Lum(const glm::vec4& c)
{
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

/// Holds the survivor's aim clip at `time` through an animator, as the game plays its states.
Engine::Ref<Engine::Animator> HoldAim(Engine::SceneObject& survivor, float time)
{
    Engine::Ref<Engine::AnimationController> controller =
        Engine::DataAsset::Create<Engine::AnimationController>("town_survivor");
    // The name "aim" ties three places together: this entry, the state's clip and the lookup of
    // the length below.
    controller->clips.push_back({"aim", "models/survivor.glb#aim", false, {}});
    Engine::ControllerState aim;
    aim.name = "Aim";
    aim.clip = "aim";
    // At speed 0 the state stays at the point where Play starts it, so every picture shows the
    // same pose.
    aim.speed = 0.0f;
    controller->AddLayer("Base").states.push_back(std::move(aim));
    Engine::Ref<Engine::Animator> animator = survivor.AddComponent<Engine::Animator>();
    animator->SetController(controller);
    const float length = controller->Clip("aim")->length;
    // Play takes a fraction of the clip, not seconds: 0.6 s into a clip of 2.4 s is 0.25. A clip
    // without length starts at 0 instead of dividing by zero.
    animator->Play("Aim", 0, length > 0.0f ? time / length : 0.0f);
    return animator;
}

}  // namespace test_town_test

/// The town that players see first, loaded from content and drawn offscreen through the scene components.
class TestTown : public Engine::Testing::SceneTest {
protected:
    // The renderer and the catalogue with its loaders have to be in place before the scene is
    // loaded, as the town's content comes through them. Without a GL context the test is skipped
    // and both stay null.
    void SetUp() override
    {
        SceneTest::SetUp();
        std::string reason;
        device = SharedDevice(&reason);
        if (device == nullptr)
            GTEST_SKIP() << "no GL context can be made here: " << reason;
        device->SetScreenSize({480, 270});
        renderer = std::make_unique<Engine::Renderer>(*device);
        renderer->Settings().SetTargetFrameRate(0);
        Engine::RenderSystem::SetRenderer(renderer.get(), false);

        const std::filesystem::path source = test_town_test::SourceDir();
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{
            source / "content", std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art"});
        Engine::RenderAssets::RegisterLoaders(*catalog);
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        Engine::SceneManager::LoadScene("test_town");
        // The clock's lighting waits for the test that drives it; the others see the town as authored.
        Find("Day Night")->SetActive(false);

        survivor = Find("Survivor");
        test_town_test::HoldAim(*survivor, 0.6f);
        StepFrame(0.05);
        Engine::Ref<Engine::Transform> grip = survivor->GetTransform().Find(
            "Survivor/Hips/Spine/Chest/UpperChest/"
            "RightShoulder/RightUpperArm/RightLowerArm/"
            "RightHand/RightHandGrip");
        // The full path is tried first; if the skeleton is nested in another way, the grip is
        // searched for by name at any depth.
        if (!grip)
            grip = FindBelow(survivor->GetTransform(), "RightHandGrip");
        ASSERT_TRUE(grip);
        // The rifle's origin is its grip: held in the right hand, barrel forward.
        Engine::Transform& rifle = Find("Rifle")->GetTransform();
        // Passing false keeps the rifle's local values rather than its place in the world. The
        // next line then zeroes them, with glm's quaternion written w first, so (1, 0, 0, 0) is no
        // rotation.
        rifle.SetParent(grip, false);
        rifle.SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        // One second of scene time, so that what builds up gradually, such as the campfire's
        // particles, is under way before the first picture.
        StepFrames(20, 0.05);
    }

    // The global systems hold plain pointers, so they are cleared before the objects behind them
    // go. The scene is torn down while the catalogue and renderer still exist. This also runs
    // after a skipped set-up, where resetting the null pointers does nothing.
    void TearDown() override
    {
        Engine::RenderSystem::SetRenderer(nullptr);
        Engine::SceneManager::UseAssetCatalog(nullptr);
        SceneTest::TearDown();
        catalog.reset();
        renderer.reset();
    }

    // Searches depth first and returns the first match, or an empty reference if there is none.
    // The root's own name is not looked at.
    static Engine::Ref<Engine::Transform> FindBelow(Engine::Transform& root, const std::string& name)
    {
        for (const Engine::Ref<Engine::Transform>& child : root.Children()) {
            if (child->Owner().Name() == name)
                return child;
            if (Engine::Ref<Engine::Transform> found = FindBelow(*child, name))
                return found;
        }
        return {};
    }

    // Looks only at the active scene's root objects, so children such as "Sun" are reached through
    // their parent's transform. Roots that are switched off have to be found too: the clock test
    // looks up "Day Night" after SetUp has deactivated it. A missing name records a failure and
    // gives null, which the callers do not check, so the names must match the scene.
    Engine::SceneObject* Find(const std::string& name)
    {
        for (const Engine::Ref<Engine::SceneObject>& root : Engine::SceneManager::ActiveScene().RootObjects())
            if (root->Name() == name)
                return root.Get();
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }

    // Steps a frame first, so a change made just before the call is in the picture, and each
    // picture is 0.05 s later than the one before. The renderer's statistics then describe this
    // frame until the next call.
    Engine::Image Draw(const std::string& name)
    {
        StepFrame(0.05);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        Engine::Image image = renderer->ReadScreen();
        image.SavePng(OutputPath(name));
        return image;
    }

    // Uses the camera as it stands now, not as it stood when the image was drawn.
    glm::vec4 At(const Engine::Image& image, const glm::vec3& world)
    {
        const glm::vec3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
        return image.At(int(s.x), int(s.y));
    }

    Engine::Bounds Bounds(const std::string& name)
    {
        // Starting from the empty box rather than a default one keeps the world's origin out of
        // the result.
        Engine::Bounds all = Engine::Bounds::Empty();
        for (const Engine::Ref<Engine::MeshRenderer>& part :
             Find(name)->GetComponentsInChildren<Engine::MeshRenderer>())
            all.Encapsulate(part->WorldBounds());
        return all;
    }

    // Day and night are two root objects that each carry their own settings; exactly one is active
    // afterwards.
    void MakeNight()
    {
        Find("Day")->SetActive(false);
        Find("Night")->SetActive(true);
    }

    // Shared between tests, so TearDown leaves it alone.
    Engine::GraphicsDevice* device = nullptr;
    std::unique_ptr<Engine::Renderer> renderer;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    // Owned by the scene; valid until TearDown.
    Engine::SceneObject* survivor = nullptr;
};

TEST_F(TestTown, ByDayTheTownHasShadowsFogFireAndTheArmedSurvivor)
{
    using test_town_test::Lum;
    ASSERT_TRUE(Engine::Camera::Main());
    const Engine::Image day = Draw("test_town_day");
    EXPECT_GT(renderer->Stats().particlesDrawn, 10) << "the campfire burns";

    // Rows count upwards, so 250 to 270 is the top strip of the 270-row picture.
    EXPECT_GT(Lum(day.Average(0, 250, 480, 270)), 0.15f) << "a bright sky";

    // The survivor and his rifle stand where the camera expects them: hiding them changes those pixels.
    const glm::vec3 chest = survivor->GetTransform().Position() + glm::vec3(0, 1.3f, 0);
    const glm::vec4 with = At(day, chest);
    survivor->SetActive(false);
    const Engine::Image without = Draw("test_town_day_empty");
    EXPECT_FALSE(Near(with, At(without, chest), 0.08f)) << "the survivor is drawn";

    survivor->SetActive(true);

    // The big rock throws its shadow onto the ground beside it: without the sun's shadows that ground is lighter.
    Find("Day")->GetTransform().Find("Sun")->Owner().GetComponent<Engine::Light>()->shadows =
        Engine::LightShadows::None;
    const Engine::Image unshadowed = Draw("test_town_day_no_shadows");
    const Engine::Bounds rock = Bounds("Rock");
    // Searches a grid around the rock's low-x side for the spot that the shadow darkens most, as
    // its exact place depends on the sun. Each value is a ratio of the two pictures, so the
    // ground's own colour cancels out: 0.2 with shadows against 0.4 without gives 0.5. The floor
    // of 0.01 prevents a division by zero.
    float darkest = 1.0f;
    for (float x = rock.Min().x - 1.5f; x <= rock.Min().x + 0.5f; x += 0.25f)
        for (float z = rock.center.z - 0.5f; z <= rock.center.z + 1.5f; z += 0.25f)
            darkest = std::min(darkest, Lum(At(day, {x, 0, z})) / std::max(Lum(At(unshadowed, {x, 0, z})), 0.01f));
    EXPECT_LT(darkest, 0.75f) << "the rock's shadow";

    // Fog pulls the far house towards the fog colour; without it the house shows its own.
    Find("Day")->GetComponent<Engine::EnvironmentSettings>()->fog = false;
    const Engine::Image clear = Draw("test_town_day_no_fog");
    const glm::vec4 fogColour = Find("Day")->GetComponent<Engine::EnvironmentSettings>()->fogColor;
    const glm::vec3 farHouse = Bounds("Far House").center;
    // Compares distances in colour: if the house without fog is 0.4 away from the fog colour, with
    // fog it has to be within 0.2.
    EXPECT_LT(glm::distance(glm::vec3(At(day, farHouse)), glm::vec3(fogColour)),
              0.5f * glm::distance(glm::vec3(At(clear, farHouse)), glm::vec3(fogColour)))
        << "the far house is lost in the fog";
}

TEST_F(TestTown, ByNightOnlyTheFireAndTheLampLightIt)
{
    using test_town_test::Lum;
    // Night is judged against a day picture from the same run, so the limits are ratios and not
    // fixed brightnesses.
    const Engine::Image day = Draw("test_town_day_reference");
    MakeNight();
    const Engine::Image night = Draw("test_town_night");
    EXPECT_LT(Lum(night.Average(0, 0, 480, 270)), 0.4f * Lum(day.Average(0, 0, 480, 270)));
    EXPECT_LT(Lum(night.Average(0, 250, 480, 270)), 0.1f) << "a dark sky";
    const glm::vec3 fire = Find("Campfire")->GetTransform().Position();
    // Grass in its true (lighter) colour clips sooner in the fire's red, so the lit ground is about three times the
    // unlit, not more.
    EXPECT_GT(Lum(At(night, fire + glm::vec3(-0.9f, 0, -0.6f))), 2.5f * Lum(At(night, {-2.5f, 0, -4.5f})))
        << "the fire lights the ground around it";
}

/// The clock's stages light the town: noon is bright, dusk dimmer and warmer, midnight dark; night vision then
/// lifts the dark into a green look.
TEST_F(TestTown, NoonDuskAndMidnightLightTheTownByTheClock)
{
    using test_town_test::Lum;
    // SetUp switched the clock off; it needs to be active and stepped once before it is driven.
    Find("Day Night")->SetActive(true);
    StepFrame(0.05);
    Engine::Ref<Dravel::DayNightController> clock = Find("Day Night")->GetComponent<Dravel::DayNightController>();
    ASSERT_TRUE(clock);
    const auto at = [&](float hour, int stage, const std::string& name) {
        for (int frame = 0; frame < 3; ++frame)
            clock->FollowTimeOfDay(hour);
        EXPECT_EQ(clock->CurrentTimeStage(), stage) << name;
        // Five seconds of scene time pass before the picture, so a gradual change of light has
        // time to settle.
        StepFrames(100, 0.05);
        return Draw(name);
    };
    const Engine::Image noon = at(12.5f, 3, "test_town_noon");
    const Engine::Image dusk = at(20.0f, 5, "test_town_dusk");
    const Engine::Image midnight = at(23.5f, 0, "test_town_midnight");
    const float noonLum = Lum(noon.Average(0, 0, 480, 270));
    const float duskLum = Lum(dusk.Average(0, 0, 480, 270));
    const float midnightLum = Lum(midnight.Average(0, 0, 480, 270));
    EXPECT_LT(duskLum, 0.75f * noonLum);
    // Together with the line above, midnight has to stay under 0.75 * 0.6 = 0.45 of noon's
    // brightness.
    EXPECT_LT(midnightLum, 0.6f * duskLum);
    const glm::vec4 duskSky = dusk.Average(0, 240, 480, 270);
    EXPECT_GT(duskSky.x, duskSky.z) << "a warm sky at dusk";
    EXPECT_LT(Lum(midnight.Average(0, 250, 480, 270)), 0.1f) << "a dark sky at midnight";

    Engine::Ref<Dravel::NightVisionAmbientManager> nightVision =
        Find("Night Vision")->GetComponent<Dravel::NightVisionAmbientManager>();
    ASSERT_TRUE(nightVision);
    // The clock still stands at midnight, so the picture differs from the last one by the night
    // vision and can be measured against midnightLum.
    nightVision->SetIsOn(true);
    StepFrames(20, 0.05);
    const Engine::Image seen = Draw("test_town_night_vision");
    const glm::vec4 look = seen.Average(0, 0, 480, 270);
    EXPECT_GT(Lum(look), 2.0f * midnightLum) << "night vision lifts the dark";
    EXPECT_GT(look.y, look.x) << "in green";
}

TEST_F(TestTown, FromAboveTheStreetRunsBetweenHousesThroughTheGrass)
{
    Engine::Transform& camera = Engine::Camera::Main()->GetTransform();
    camera.SetPosition({5, 70, -22});
    camera.SetEulerAngles({62, 0, 0});
    // From 70 units up, fog would pull street and grass towards one colour.
    Find("Day")->GetComponent<Engine::EnvironmentSettings>()->fog = false;
    const Engine::Image above = Draw("test_town_above");

    // The dirt street is redder than the grass a few metres off it, on both sides.
    const auto redness = [&](glm::vec3 at) {
        // The ratio of red to green does not change with brightness: (0.4, 0.3) and (0.2, 0.15)
        // both give 1.33, so a shaded stretch of street still counts as street.
        const glm::vec4 c = At(above, at);
        return c.x / std::max(c.y, 0.01f);
    };
    for (float x : {-30.0f, -18.0f, 22.0f, 40.0f}) {
        SCOPED_TRACE(x);
        EXPECT_GT(redness({x, 0, 4}), redness({x, 0, -6}) + 0.05f);
        EXPECT_GT(redness({x, 0, 4}), redness({x, 0, 17}) + 0.05f);
    }
    // Down the street at eye height, the road leads on between the houses.
    camera.SetPosition({-34, 1.7f, 3});
    camera.SetEulerAngles({4, 90, 0});
    const Engine::Image street = Draw("test_town_street");
    // Reads the street picture, so it may be called only while the camera is down at street level.
    const auto streetRedness = [&](glm::vec3 at) {
        const glm::vec4 c = At(street, at);
        return c.x / std::max(c.y, 0.01f);
    };
    EXPECT_GT(streetRedness({-28, 0, 4}), streetRedness({-28, 0, 9}) + 0.03f);
    EXPECT_GT(streetRedness({-28, 0, 4}), streetRedness({-28, 0, -2}) + 0.03f);
    // Back to the exact pose from which the first picture was drawn, because that picture is read
    // again below and At projects through the present camera.
    camera.SetPosition({5, 70, -22});
    camera.SetEulerAngles({62, 0, 0});

    // Houses stand beside it: hiding one changes what is seen where it stands.
    const glm::vec3 house = Bounds("East House").center;
    const glm::vec4 with = At(above, house);
    Find("East House")->SetActive(false);
    EXPECT_FALSE(Near(with, At(Draw("test_town_above_no_house"), house), 0.05f));
}

}  // namespace RenderTest

#include "client/components/copy_camera.h"
#include "client/components/random_name.h"
#include "client/components/simple_fade.h"
#include "client/components/simple_pages.h"
#include "client/components/sort_sprite_order_y.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_base.h"
#include "engine/device/clipboard.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "helpers_fixture.h"

#include "client/components/application_actions.h"
#include "client/components/on_disable_event.h"
#include "client/components/simple_networking_spawn.h"

#include <glm/gtc/epsilon.hpp>

namespace HelpersTest {
namespace {

Engine::Ref<Engine::SceneObject> Object(std::string_view path)
{
    const std::size_t slash = path.find('/');
    const Engine::Ref<Engine::SceneObject> root = Engine::FindObject(path.substr(0, slash));
    if (!root || slash == std::string_view::npos)
        return root;
    const Engine::Ref<Engine::Transform> found = root->GetTransform().Find(path.substr(slash + 1));
    return found ? Engine::Ref<Engine::SceneObject>(found->Owner()) : Engine::Ref<Engine::SceneObject>();
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what)
{
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-3f)))
        << what << ": " << actual.x << ", " << actual.y << ", " << actual.z;
}

class HelpersSceneMoreTest : public HelpersFixture {};

TEST_F(HelpersSceneMoreTest, TransformHelpersHoldTheirRelations)
{
    LoadHelpers();  // Three frames of 0.02 s.

    // Turned by 90 degrees a second; spun about z.
    EXPECT_NEAR(Engine::FindObject("Spinner")->GetTransform().EulerAngles().y, 3 * 0.02f * 90, 1e-3f);
    EXPECT_NEAR(Engine::FindObject("ZSpinner")->GetTransform().EulerAngles().z, 3 * 0.02f * 90, 1e-3f);
    // The billboard takes the orientation of the main camera; the scaled object is 10 away: twice its size.
    const Engine::Transform& camera = Engine::Camera::Main()->GetTransform();
    const glm::quat billboard = Engine::FindObject("Billboard")->GetTransform().Rotation();
    EXPECT_NEAR(std::abs(glm::dot(billboard, camera.Rotation())), 1.0f, 1e-4f);
    ExpectNear(Engine::FindObject("ScaledByDistance")->GetTransform().LocalScale(), glm::vec3(2), "distance scale");
    // Under a parent scaled 2 the local scale is held at a half, so the world scale stays 1.
    ExpectNear(Object("ScaledParent/FixedScale")->GetTransform().LocalScale(), glm::vec3(0.5f), "fixed scale");
    ExpectNear(Object("ScaledParent/FixedScale")->GetTransform().LossyScale(), glm::vec3(1), "fixed world scale");
    ExpectNear(Object("ScaledParent/FixedRotation")->GetTransform().EulerAngles(), glm::vec3(0, 30, 0), "fixed rot");
    ExpectNear(Engine::FindObject("ScaledOnAwake")->GetTransform().LocalScale(), glm::vec3(3), "scale on awake");

    // Without damping x snaps to the target; with damping 10 at 0.02 s a fifth of the gap closes each frame.
    ExpectNear(Engine::FindObject("FollowX")->GetTransform().Position(), glm::vec3(8, 30, 0), "follow x");
    ExpectNear(Engine::FindObject("FollowZ")->GetTransform().Position(), glm::vec3(0, 30, 1), "follow z");
    const float followY = Engine::FindObject("FollowY")->GetTransform().Position().y;
    EXPECT_NEAR(followY, 40.0f - 10.0f * std::pow(0.8f, 3.0f), 1e-3f);

    // Lower sprites draw in front.
    EXPECT_EQ(Engine::FindObject("SortedSprite")->GetComponent<Engine::SpriteRenderer>()->sortingOrder, -123);
    EXPECT_EQ(Korvane::SortSpriteOrderY::SortingOrderAt(-0.5f), 50);

    // Layers: the active child follows, the inactive one does not; the collision rule reached both physics.
    EXPECT_EQ(Engine::FindObject("Layered")->Layer(), 5);
    EXPECT_EQ(Object("Layered/Visible")->Layer(), 5);
    EXPECT_EQ(Object("Layered/Hidden")->Layer(), 0);
    EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreLayerCollision(9, 8));
    Engine::Physics::IgnoreLayerCollision(8, 9, false);
    Engine::Physics2D::IgnoreLayerCollision(8, 9, false);

    // The camera copies: the preview camera follows the projection but keeps its own rectangle; the scope camera
    // stands where the main camera is, rectangle and all.
    auto main = Engine::Camera::Main();
    main->fieldOfView = 40.0f;
    StepFrame();
    const auto preview = Engine::FindObject("PreviewCamera")->GetComponent<Engine::Camera>();
    const auto scope = Engine::FindObject("ScopeCamera")->GetComponent<Engine::Camera>();
    EXPECT_EQ(preview->fieldOfView, 40.0f);
    EXPECT_EQ(preview->rect.width, 1.0f);
    EXPECT_EQ(scope->fieldOfView, 40.0f);
    EXPECT_EQ(scope->rect.width, 1.0f);
    ExpectNear(scope->GetTransform().Position(), main->GetTransform().Position(), "scope position");
}

TEST_F(HelpersSceneMoreTest, CaptureTextureFollowsTheScreenSize)
{
    LoadHelpers();
    const auto capturer = Engine::FindObject("CameraCopies")->GetComponent<Korvane::RTCameraCapturer>();
    const auto preview = Engine::FindObject("PreviewCamera")->GetComponent<Engine::Camera>();
    const auto image = Object("PagesScreen/Preview")->GetComponent<Engine::RawImage>();
    const Engine::Ref<Engine::TextureAsset> first = capturer->RenderTarget();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Texture()->Width(), 1280);
    EXPECT_EQ(first->Texture()->Name(), "__rt");
    EXPECT_EQ(preview->targetTexture, first);
    EXPECT_EQ(image->Texture(), first);
    StepFrames(2);
    EXPECT_EQ(capturer->RenderTarget(), first) << "same screen: the same texture";

    // A turned screen: a new texture of the new size, and the old one is no longer held.
    Engine::Input::SetScreenSize({720, 1280});
    StepFrame();
    const Engine::Ref<Engine::TextureAsset> turned = capturer->RenderTarget();
    ASSERT_TRUE(turned);
    EXPECT_NE(turned, first);
    EXPECT_EQ(turned->Texture()->Width(), 720);
    EXPECT_EQ(turned->Texture()->Height(), 1280);
    EXPECT_EQ(preview->targetTexture, turned);
    EXPECT_EQ(image->Texture(), turned);

    // Without a camera the size is still recorded, so a camera set later waits for the next change.
    capturer->srcCamera = nullptr;
    Engine::Input::SetScreenSize({1024, 768});
    StepFrame();
    capturer->srcCamera = preview;
    StepFrame();
    EXPECT_EQ(capturer->RenderTarget(), turned);
    Engine::Input::SetScreenSize({1280, 720});
    StepFrame();
    EXPECT_EQ(capturer->RenderTarget()->Texture()->Width(), 1280);
}

TEST_F(HelpersSceneMoreTest, EventsAndFadesRunOnGameTime)
{
    LoadHelpers();
    int repeats = 0;
    auto repeating = Engine::FindObject("Disabling")->GetComponent<Korvane::RepeatingEvent>();
    repeating->repeating.AddListener(*repeating, [&repeats] { ++repeats; });
    StepFrames(25);  // 0.5 s after the scene began, plus a little: the first call.
    EXPECT_EQ(repeats, 1);
    StepFrames(50);
    EXPECT_EQ(repeats, 2);

    // Disabling raises the disable event at once and stops the repeats.
    Engine::FindObject("Disabling")->SetActive(false);
    EXPECT_TRUE(Object("EventMarks/Disabled")->ActiveSelf());
    StepFrames(100);
    EXPECT_EQ(repeats, 2);

    // A delayed disable event: one frame, then the delay.
    auto& late = Engine::CreateObject("LateDisable");
    auto& onDisable = late.AddComponent<Korvane::OnDisableEvent>();
    onDisable.delay = 0.1f;
    int raised = 0;
    onDisable.onDisable.AddListener(onDisable, [&raised] { ++raised; });
    StepFrame();
    late.SetActive(false);
    StepFrames(3);
    EXPECT_EQ(raised, 0);
    StepFrames(4);
    EXPECT_EQ(raised, 1);

    // The screen veil: drawn at its waking alpha; a prepare changes the number only; a fade out clears it in
    // alpha / speed seconds and then rests.
    auto fade = Engine::FindObject("Fade")->GetComponent<Korvane::SimpleFade>();
    EXPECT_FLOAT_EQ(fade->TextureAlpha(), 0.2f);
    fade->PrepareToFadeOut();
    StepFrame();
    EXPECT_EQ(fade->alpha, 1.0f);
    EXPECT_FLOAT_EQ(fade->TextureAlpha(), 0.2f);
    fade->FadeOut();
    StepFrames(125, 0.02);  // 2.5 s at 0.2 a second.
    EXPECT_NEAR(fade->alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(fade->TextureAlpha(), 0.5f, 1e-3f);
    StepFrames(130, 0.02);
    EXPECT_EQ(fade->alpha, 0.0f);
    EXPECT_EQ(fade->TextureAlpha(), 0.0f);
    EXPECT_EQ(fade->currentFadeState, Korvane::FadeState::FadeOut);
    fade->FadeIn();
    StepFrames(60, 0.1);
    EXPECT_EQ(fade->TextureAlpha(), 1.0f);

    // The crate's materials: opaque at rest, blended while it vanishes, opaque again once it is back.
    auto crate = Engine::FindObject("FadingCrate")->GetComponent<Korvane::SimpleFadeStandardMaterial>();
    const auto renderers = Engine::FindObject("FadingCrate")->GetComponentsInChildren<Engine::BaseMeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    auto material = renderers[0]->Material(0);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->Color().w, 1.0f);
    EXPECT_FALSE(material->IsKeywordEnabled("_ALPHABLEND_ON"));
    crate->FadeOut();
    StepFrames(20);  // 0.4 s at 0.5 a second.
    EXPECT_NEAR(renderers[0]->Material(0)->Color().w, 0.8f, 1e-3f);
    EXPECT_TRUE(renderers[0]->Material(0)->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(renderers[0]->Material(0)->RenderQueue(), 3000);
    crate->FadeIn();
    StepFrames(30);
    EXPECT_EQ(crate->alpha, 1.0f);
    EXPECT_FALSE(renderers[0]->Material(0)->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(renderers[0]->Material(0)->Color().w, 1.0f);
}

TEST_F(HelpersSceneMoreTest, PagesTextsLayoutNamesAndActions)
{
    LoadHelpers();
    auto screen = Engine::FindObject("PagesScreen");
    auto texts = screen->GetComponent<Korvane::SimpleNextPreviousTextManager>();
    auto tutorial = Object("PagesScreen/Tutorial")->GetComponent<Korvane::TextWrapper>();
    EXPECT_EQ(tutorial->Text(), "Gather wood before dark.");
    EXPECT_TRUE(Object("PagesScreen/TutorialMarks/Step0")->ActiveSelf());
    // Previous on the first entry shows it again and raises its event again.
    Object("PagesScreen/TutorialMarks/Step0")->SetActive(false);
    texts->Previous();
    EXPECT_EQ(texts->index, 0);
    EXPECT_TRUE(Object("PagesScreen/TutorialMarks/Step0")->ActiveSelf());
    texts->Next();
    texts->Next();
    texts->Next();
    EXPECT_EQ(texts->index, 2);
    EXPECT_EQ(tutorial->Text(), "Rest until dawn.");
    EXPECT_TRUE(Object("PagesScreen/TutorialMarks/Step2")->ActiveSelf());
    EXPECT_FALSE(Object("PagesScreen/TutorialMarks/Step1")->ActiveSelf());

    // GoTo(2) then GoBack leaves page 2 shown, every other page hidden.
    auto pages = screen->GetComponent<Korvane::SimplePageManager>();
    pages->GoTo(2);
    pages->GoBack();
    EXPECT_FALSE(Object("PagesScreen/Page0")->ActiveSelf());
    EXPECT_FALSE(Object("PagesScreen/Page1")->ActiveSelf());
    EXPECT_TRUE(Object("PagesScreen/Page2")->ActiveSelf());
    EXPECT_EQ(pages->previousIndex, 2);

    auto alignment = screen->GetComponent<Korvane::SetLayoutChildElement>();
    const auto group = Object("PagesScreen/Aligned")->GetComponent<Engine::LayoutGroup>();
    alignment->SetLowerRight();
    EXPECT_EQ(group->ChildAlignment(), Engine::TextAnchor::LowerRight);
    alignment->SetMiddleCenter();
    EXPECT_EQ(group->ChildAlignment(), Engine::TextAnchor::MiddleCenter);

    // The random name lands in the field and ends with one of the place suffixes.
    auto names = screen->GetComponent<Korvane::RandomName>();
    names->OnClickRandomName();
    const std::string name =
        Object("PagesScreen/Aligned/NameField")->GetComponent<Korvane::InputFieldWrapper>()->Text();
    ASSERT_FALSE(name.empty());
    bool knownSuffix = false;
    for (const std::string& last : names->Last)
        knownSuffix = knownSuffix || (name.size() > last.size() && name.ends_with(last));
    EXPECT_TRUE(knownSuffix) << name;

    // The copy action puts the shown tutorial text on the clipboard; a spawn without a server does nothing.
    Engine::FindObject("Actions")->GetComponent<Korvane::CopyTextToClipboard>()->CopyToClipboard();
    EXPECT_EQ(Engine::Clipboard::GetText(), "Rest until dawn.");
    const std::size_t before = Engine::FindObjectsOfType<Engine::Transform>(true).size();
    Engine::FindObject("Actions")->GetComponent<Korvane::SimpleNetworkingSpawn>()->Spawn();
    EXPECT_EQ(Engine::FindObjectsOfType<Engine::Transform>(true).size(), before);
}

TEST_F(HelpersSceneMoreTest, DraggingTurnsTheTurntableWhichEasesBackLater)
{
    LoadHelpers();
    Engine::InputInjector input;
    const Engine::Transform& turntable = Engine::FindObject("Turntable")->GetTransform();
    const auto yaw = [&turntable] {
        const float y = turntable.EulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    };
    // A drag of 30 pixels to the right outside the UI turns it 30 degrees the other way.
    input.MouseMove({900, 300});
    input.MouseDown(0);
    StepFrame();
    input.MouseMove({915, 300});
    StepFrame();
    input.MouseMove({930, 300});
    StepFrame();
    input.MouseUp(0);
    StepFrame();
    EXPECT_NEAR(yaw(), -30.0f, 1e-3f);
    // Nothing moves until three seconds after the drag, then it eases back to where it started.
    StepFrames(140);
    EXPECT_NEAR(yaw(), -30.0f, 1e-3f);
    StepFrames(20);
    EXPECT_GT(yaw(), -30.0f);
    StepFrames(100);
    EXPECT_NEAR(yaw(), 0.0f, 1e-2f);
}

}  // namespace
}  // namespace HelpersTest

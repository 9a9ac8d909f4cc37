#include "client/components/authoring_tools.h"
#include "client/components/do_action_while_alive_only.h"
#include "client/components/job_handle_completer.h"
#include "client/components/log_gui.h"
#include "client/components/server_character.h"
#include "client/components/setup_by_aspect_ratio.h"
#include "client/components/sheath_while_under_water.h"
#include "client/components/simple_analytic_button.h"
#include "client/components/simple_blendshape.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprite.h"
#include "game/core/on_enable_event.h"
#include "helpers_fixture.h"

#include <fstream>
#include <sstream>

namespace HelpersTest {
namespace {

/// The object at a path of names from a root object, active or not.
Engine::Ref<Engine::SceneObject> Find(std::string_view path)
{
    const std::size_t slash = path.find('/');
    const Engine::Ref<Engine::SceneObject> root = Engine::FindObject(path.substr(0, slash));
    if (!root || slash == std::string_view::npos)
        return root;
    const Engine::Ref<Engine::Transform> found = root->GetTransform().Find(path.substr(slash + 1));
    return found ? Engine::Ref<Engine::SceneObject>(found->Owner()) : Engine::Ref<Engine::SceneObject>();
}

bool Active(std::string_view path)
{
    const Engine::Ref<Engine::SceneObject> object = Find(path);
    EXPECT_TRUE(object) << path;
    return object && object->ActiveSelf();
}

class HelpersSceneTest : public HelpersFixture {};

TEST_F(HelpersSceneTest, EveryHelperDoesItsJobInTheAuthoredScene)
{
    LoadHelpers();
    const Engine::Ref<Engine::SceneObject> tools = Engine::FindObject("AuthoringTools");
    ASSERT_TRUE(tools) << "the authoring-only components load, and do nothing";
    EXPECT_TRUE(tools->GetComponent<Korvane::CreateMeshRendererFromSkinnedMesh>());
    EXPECT_TRUE(tools->GetComponent<Korvane::PivotHighlighter>());
    EXPECT_TRUE(tools->GetComponent<Korvane::TransformArrowDrawer>());

    // The enable event ran while its object was enabled at load, and it is the last check point.
    EXPECT_TRUE(Active("EnableMarks/Announced"));
    ASSERT_FALSE(Korvane::OnEnableEvent::CheckPoints().empty());
    EXPECT_EQ(Korvane::OnEnableEvent::CheckPoints().back()->Owner().Name(), "EnableAnnouncer");

    // The screen is 16:9: the matching objects and canvas match were chosen, and the placement applied.
    EXPECT_FALSE(Active("AspectRatio/Square"));
    EXPECT_TRUE(Active("AspectRatio/Hd"));
    EXPECT_FALSE(Active("AspectRatio/Wide"));
    const auto scaler = Engine::FindObject("HelperScreen")->GetComponent<Engine::CanvasScaler>();
    EXPECT_EQ(scaler->screenMatchMode, Engine::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    EXPECT_EQ(Engine::FindObject("Placed")->GetTransform().LocalPosition(), glm::vec3(3, 0, 0));
    EXPECT_EQ(Engine::FindObject("Placed")->GetTransform().LocalScale(), glm::vec3(2));

    // A desktop that is not a development run: only the desktop entries are shown.
    EXPECT_FALSE(Active("Platform/PhoneOnly"));
    EXPECT_TRUE(Active("Platform/DesktopOnly"));
    EXPECT_TRUE(Active("Platform/DesktopAndPhone"));
    EXPECT_TRUE(Active("ServerHidden")) << "no server runs";
    EXPECT_TRUE(Active("Preloader/LoadingOverlay")) << "no character is playing yet";
    EXPECT_TRUE(Active("CharacterHelpers/ModelContainer/Placeholder")) << "no character: the container is left alone";
    EXPECT_FALSE(Engine::FindObject("CharacterHelpers")->GetComponent<Korvane::SheathWhileUnderWater>()->Enabled());
    EXPECT_FALSE(Engine::FindObject("CharacterHelpers")->GetComponent<Korvane::SimpleBlendshapeEyeBlink>()->Enabled());

    // Two trees, a capsule and a box each (the box is a child of the template, its trunk a capsule).
    const auto obstacles = Engine::FindObjectsOfType<Engine::NavMeshObstacle>();
    EXPECT_EQ(obstacles.size(), 4u);
    EXPECT_TRUE(Find("TreeObstacles/TreeObstacles_Ground/Obstacle_1_1"));

    // The log viewer shows a line logged after its files were opened, and the file holds it once.
    const auto logGui = Engine::FindObject("HelperScreen")->GetComponent<Korvane::LogGUI>();
    Engine::Log::Info("helpers", "before the viewer listens");
    logGui->SetupLogger("helpers");
    Engine::Log::Warning("helpers", "the lantern is low on oil");
    StepFrame();
    ASSERT_EQ(logGui->PrintingLogs().size(), 1u);
    EXPECT_EQ(logGui->PrintingLogs()[0].logText, "the lantern is low on oil");
    const Engine::Ref<Engine::SceneObject> line = Engine::Testing::UIDriver::FindByText("the lantern is low on oil");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetComponent<Engine::TextGraphic>()->Color(), Korvane::LogGUI::ColorOf(Engine::LogLevel::Warning));
    Engine::Log::CloseFiles();
    std::stringstream warnings;
    warnings << std::ifstream(folder / "log" / "helpers.warn.log").rdbuf();
    EXPECT_NE(warnings.str().find("the lantern is low on oil"), std::string::npos);
    EXPECT_EQ(warnings.str().find("the lantern is low on oil"), warnings.str().rfind("the lantern is low on oil"));

    // The toggle mirrors follow a click on the toggle.
    EXPECT_TRUE(Active("HelperScreen/Controls/ToggleOff"));
    EXPECT_FALSE(Active("HelperScreen/Controls/ToggleOn"));
    ui.Click("Lantern");
    StepFrame();
    EXPECT_TRUE(Find("HelperScreen/Controls/HelperToggle")->GetComponent<Engine::Toggle>()->IsOn());
    EXPECT_FALSE(Active("HelperScreen/Controls/ToggleOff"));
    EXPECT_TRUE(Active("HelperScreen/Controls/ToggleOn"));
    EXPECT_TRUE(Active("HelperScreen/ToggleMarks/ToggledOn")) << "the change reached the on event";
    const auto box = Find("HelperScreen/Controls/HelperToggle/Box")->GetComponent<Engine::ImageGraphic>();
    ASSERT_TRUE(box->Sprite());
    EXPECT_EQ(box->Sprite()->Key(), "ui/theme/sprites/outline.json") << "the toggle's image shows its selected sprite";

    // The analytic button listens to its own button while it lives; a click on it is harmless.
    const auto reportButton = Engine::FindObject("AnalyticButton")->GetComponent<Engine::Button>();
    EXPECT_EQ(reportButton->onClick.ListenerCount(), 1u);
    ui.Click("Report");
    Engine::DestroyImmediate(*Engine::FindObject("AnalyticButton")->GetComponent<Korvane::SimpleAnalyticButton>());
    EXPECT_EQ(reportButton->onClick.ListenerCount(), 0u) << "the handler leaves with the component";

    // A click on the box in the middle of the screen presses the raycast button; what watches it follows.
    EXPECT_TRUE(Active("WhileClicked/HiddenWhileClicked"));
    EXPECT_TRUE(Engine::FindObject("Overlay")->GetComponent<Engine::Canvas>()->Enabled());
    ui.Click(glm::vec2(640, 360));
    StepFrame();
    EXPECT_TRUE(Active("ClickMarks/Clicked"));
    EXPECT_FALSE(Active("ClickMarks/NotClicked"));
    EXPECT_TRUE(Active("WhileClicked/ShownWhileClicked"));
    EXPECT_FALSE(Active("WhileClicked/HiddenWhileClicked"));
    EXPECT_FALSE(Active("WhileClicked/ShownUntilClicked"));
    EXPECT_TRUE(Active("WhileClicked/HiddenUntilClicked"));
    EXPECT_FALSE(Engine::FindObject("Overlay")->GetComponent<Engine::Canvas>()->Enabled());

    // Without a living character the action is refused.
    Engine::FindObject("AliveOnly")->GetComponent<Korvane::DoActionWhileAliveOnly>()->DoAction();
    EXPECT_TRUE(Active("AliveMarks/ActionRefused"));
    EXPECT_FALSE(Active("AliveMarks/ActionDone"));

    // The physics character lands on the floor and stands there.
    StepFrames(100);
    const auto character = Engine::FindObject("ServerCharacter")->GetComponent<Korvane::ServerCharacter>();
    EXPECT_TRUE(character->isGrounded);
    EXPECT_LT(character->GetTransform().Position().y, -18.5f);

    // Worker jobs added during a frame are waited for late in it.
    int completed = 0;
    Korvane::JobHandleCompleter::OnCompletedEvent() = [&completed] { ++completed; };
    Korvane::JobHandleCompleter::AddJobHandle({});
    EXPECT_EQ(Korvane::JobHandleCompleter::Singleton()->Owner().Name(), "_JobHandleCompleter_Instance");
    StepFrame();
    EXPECT_EQ(completed, 1);
    Korvane::JobHandleCompleter::OnCompletedEvent() = {};

    // Asked to, the match mode changer sets every scaler under it.
    Engine::FindObject("HelperScreen")->GetComponent<Korvane::ChangeScreenScalersMatchMode>()->Apply();
    EXPECT_EQ(scaler->screenMatchMode, Engine::ScreenMatchMode::Shrink);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.5f);
}

}  // namespace
}  // namespace HelpersTest

/*
 * Tests dragging, click splitting, following a world position and limited size fitting on the
 * fixture's canvas. The main drag test sends real pointer input, so hit testing, the drop slot and
 * the drag handler all take part, and a log records their order. Other tests call a handler, job
 * or fitter directly where no pointer or layout pass is needed. The follower tests move cameras
 * and targets, step frames and compare the element's position with the camera's own projection.
 */
#include "canvas_fixture.h"
#include "client/ui/framework/content_size_fitter_with_limit.h"
#include "client/ui/framework/ui_click.h"
#include "client/ui/framework/ui_drag_handler.h"
#include "client/ui/framework/ui_follow_world_position.h"
#include "engine/base/describe.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_handlers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ScreenTest {

/// A drop slot that accepts what is dropped on it and logs the order of events.
class TestDropSlot final : public Engine::Component, public Engine::IDropHandler {
public:
    // Borrowed from the test, which must set it before a drop arrives, as OnDrop uses it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    Engine::Ref<Engine::SceneObject> dropped;

    void OnDrop(Engine::PointerEventData& data) override
    {
        dropped = data.pointerDrag;
        // The slot tells the dragged element's handler that it was accepted. This happens before
        // the drag ends, so the end listeners can already see it.
        if (Engine::Ref<Korvane::UIDragHandler> handler = data.pointerDrag->GetComponent<Korvane::UIDragHandler>())
            handler->SetIsDropped(true);
        log->push_back("drop");
    }
};

class DragFollowTest : public CanvasFixture {};

TEST_F(DragFollowTest, DraggedElementRisesIsDroppedAndGoesBackWhereItWas)
{
    Engine::RectTransform& panel = Rect("Panel", {400, 400}, {-300, 0});
    // Filler, Item and After are made in this order so that the item sits at index 1 with a
    // sibling on either side; going back to the end or the front of the panel would be noticed.
    Engine::RectTransform& filler = Box("Filler", {20, 20}, {150, 150}, &panel);
    Engine::RectTransform& item = Box("Item", {80, 80}, {0, 0}, &panel);
    Engine::RectTransform& after = Box("After", {20, 20}, {-150, -150}, &panel);
    auto& button = item.Owner().AddComponent<Engine::Button>();
    Engine::RectTransform& icon = Box("Icon", {40, 40}, {}, &item);
    // Off before the drag handler starts, so the test can tell restoring the earlier setting from
    // switching every graphic on.
    icon.Owner().GetComponent<Engine::ImageGraphic>()->SetRaycastTarget(false);
    auto& drag = item.Owner().AddComponent<Korvane::UIDragHandler>();
    Engine::RectTransform& slot = Box("Slot", {120, 120}, {300, 0});
    std::vector<std::string> log;
    auto& target = slot.Owner().AddComponent<TestDropSlot>();
    target.log = &log;
    // Runs in the middle of the drag's start, when the item has already left the panel. The canvas
    // then holds Panel at 0, Slot at 1 and the item at 2.
    drag.onBeginDrag.AddListener(drag, [&] {
        log.push_back("begin");
        EXPECT_EQ(item.GetTransform().Parent(), &canvas->GetTransform()) << "moved under the root canvas";
        EXPECT_EQ(item.Owner().SiblingIndex(), 2) << "drawn above the rest (after the panel and the slot)";
        EXPECT_FALSE(button.Enabled());
        EXPECT_EQ(Korvane::UIDragHandler::DraggingObjects().count(Engine::Ref<Engine::SceneObject>(item.Owner())), 1u);
    });
    drag.onEndDrag.AddListener(drag, [&] { log.push_back("end"); });
    StepFrame();
    // Taken after the first frame and compared exactly at the end, so the drag must put back the
    // same position and not one worked out anew.
    const glm::vec3 localPosition = item.GetTransform().LocalPosition();

    ui.MoveTo(At({-300, 0}));
    ui.Injector().MouseDown(0);
    ui.Step();
    // Six moves of 100 pixels take the pointer from -300 to 300, the slot's centre. Halfway, at
    // the third, it is at the screen centre.
    for (int i = 1; i <= 6; ++i) {
        ui.Injector().MouseMove(At({-300.0f + 100.0f * i, 0}));
        ui.Step();
        if (i == 3) {
            EXPECT_NEAR(item.GetTransform().Position().x, At({0, 0}).x, 0.5f) << "follows the pointer";
            // While dragged the item lies under the pointer, so it must take no hits or it would
            // cover the slot from the drop.
            EXPECT_FALSE(item.Owner().GetComponent<Engine::ImageGraphic>()->RaycastTarget());
        }
    }
    // One release brings both the drop on the slot and the end of the drag.
    ui.Injector().MouseUp(0);
    ui.Step();

    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drop", "end"})) << "the drop comes before the end";
    EXPECT_EQ(target.dropped, Engine::Ref<Engine::SceneObject>(item.Owner()));
    EXPECT_TRUE(drag.IsDropped());
    EXPECT_FALSE(drag.CanDrop());
    EXPECT_EQ(item.GetTransform().Parent(), &panel.GetTransform());
    EXPECT_EQ(item.Owner().SiblingIndex(), 1);
    EXPECT_EQ(after.Owner().SiblingIndex(), 2);
    EXPECT_EQ(filler.Owner().SiblingIndex(), 0);
    EXPECT_EQ(item.GetTransform().LocalPosition(), localPosition);
    EXPECT_TRUE(button.Enabled());
    EXPECT_TRUE(item.Owner().GetComponent<Engine::ImageGraphic>()->RaycastTarget());
    EXPECT_FALSE(icon.Owner().GetComponent<Engine::ImageGraphic>()->RaycastTarget())
        << "a graphic that took no hits at start stays so";
    // The shared set of dragged objects must be empty again, or the item would still count as
    // being dragged.
    EXPECT_TRUE(Korvane::UIDragHandler::DraggingObjects().empty());
}

TEST_F(DragFollowTest, WithoutACanvasTheElementIsDraggedUnderItsOwnParent)
{
    // Neither object is put under the fixture's canvas, so the handler finds none to move the
    // element to.
    Engine::SceneObject& loose = Engine::CreateObject("Loose");
    Engine::SceneObject& element = Engine::CreateObject("Element");
    element.GetTransform().SetParent(&loose.GetTransform(), false);
    auto& drag = element.AddComponent<Korvane::UIDragHandler>();
    StepFrame();
    EXPECT_FALSE(drag.CacheCanvas());
    Engine::PointerEventData data;
    data.position = {50, 60};
    data.delta = {5, 0};
    // The handlers are called by hand with made-up event data, as nothing here can be hit by the
    // pointer.
    drag.OnBeginDrag(data);
    EXPECT_EQ(element.GetTransform().Parent(), &loose.GetTransform());
    drag.OnDrag(data);
    // Without a canvas the element takes the pointer's position as it is, with z at 0, and ends up
    // back at its start.
    EXPECT_EQ(element.GetTransform().Position(), glm::vec3(50, 60, 0));
    drag.OnEndDrag(data);
    EXPECT_EQ(element.GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(DragFollowTest, ClicksSplitByButton)
{
    auto& click = Box("Clickable", {100, 100}).Owner().AddComponent<Korvane::UIClick>();
    std::string seen;
    click.onLeftClick.AddListener(click, [&] { seen += "L"; });
    click.onRightClick.AddListener(click, [&] { seen += "R"; });
    click.onMiddleClick.AddListener(click, [&] { seen += "M"; });
    // The middle button is clicked before the right one, so the log reads "LMR" and a swap of the
    // two would show.
    ui.Click(At({0, 0}), 0);
    ui.Click(At({0, 0}), 2);
    ui.Click(At({0, 0}), 1);
    EXPECT_EQ(seen, "LMR") << "the driver's buttons: 0 left, 1 right, 2 middle";
}

TEST_F(DragFollowTest, FollowJobSnapsBeyondTheDistanceAndGlidesWithin)
{
    struct Case {
        float distance;
        float damping;
        float expectedX;
    };
    // From x = 0 towards x = distance at 0.1 s a frame.
    const Case cases[] = {{150, 5, 150}, {100, 5, 100}, {50, 5, 25}, {50, 20, 50}, {50, 0, 50}, {50, -1, 50}};
    // With a snap distance of 100, both 150 and exactly 100 jump. At 50 the step is 50 x 5 x 0.1 =
    // 25. Damping 20 gives a share of 2, which is held at the whole way so the element doesn't
    // overshoot. Zero or negative damping jumps.
    for (const Case& c : cases) {
        Engine::SceneObject& object = Engine::CreateObject("Follower");
        const Korvane::UIFollowWorldPositionJob job{{c.distance, 0}, c.damping, 100.0f, 0.1f};
        job.Execute(object.GetTransform());
        EXPECT_FLOAT_EQ(object.GetTransform().Position().x, c.expectedX) << c.distance << " " << c.damping;
    }
}

TEST_F(DragFollowTest, FollowerWithoutCameraStaysWhereItIs)
{
    Engine::RectTransform& rect = Rect("Marker", {20, 20});
    auto& follower = rect.Owner().AddComponent<Korvane::UIFollowWorldPosition>();
    StepFrame();
    const glm::vec3 before = rect.GetTransform().Position();
    // A target is set and two frames pass, so the element had its chance to move and stays only
    // for want of a camera.
    follower.SetTargetPosition({10, 20, 30});
    StepFrame();
    StepFrame();
    EXPECT_FALSE(follower.TargetCamera());
    EXPECT_EQ(rect.GetTransform().Position(), before);
}

// A plate made while one camera was main (the lobby's) keeps following the main camera after another takes over.
TEST_F(DragFollowTest, FollowerWithoutItsOwnCameraFollowsTheMainCameraOfTheMoment)
{
    const auto mainCamera = [](const char* name) -> Engine::Camera& {
        Engine::SceneObject& eye = Engine::CreateObject(name);
        eye.SetTag("MainCamera");
        return eye.AddComponent<Engine::Camera>();
    };
    auto& first = mainCamera("LobbyEye");
    Engine::RectTransform& rect = Rect("Marker", {20, 20});
    StepFrame();
    auto& follower = rect.Owner().AddComponent<Korvane::UIFollowWorldPosition>();
    follower.SetTargetPosition({0, 0, 10});
    // Checked while the first camera is still the main one, so the later check proves a change and
    // not just a late first lookup.
    ASSERT_EQ(follower.TargetCamera().Get(), &first);

    auto& second = mainCamera("GameEye");
    // Moved aside so that the two cameras see the target at different screen points.
    second.GetTransform().SetPosition({3, 0, 0});
    // Leaves the second as the only enabled camera with the tag, which makes it the main one.
    first.SetEnabled(false);
    ASSERT_EQ(Engine::Camera::Main().Get(), &second);
    StepFrame();
    StepFrame();
    EXPECT_EQ(follower.TargetCamera().Get(), &second);
    EXPECT_FALSE(follower.targetCamera) << "the authored field stays unset";
    EXPECT_NEAR(rect.GetTransform().Position().x, second.WorldToScreenPoint({0, 0, 10}).x, 0.01f);
    // Guards the check above: if both cameras gave nearly the same point, following the wrong one
    // would pass too.
    EXPECT_GT(std::abs(second.WorldToScreenPoint({0, 0, 10}).x - first.WorldToScreenPoint({0, 0, 10}).x), 1.0f);
}

TEST_F(DragFollowTest, FollowerJumpsFarAndGlidesNearTowardsTheTargetsScreenPoint)
{
    auto& camera = Engine::CreateObject("Eye").AddComponent<Engine::Camera>();
    Engine::RectTransform& rect = Rect("Marker", {20, 20});
    StepFrame();
    Engine::SceneObject& target = Engine::CreateObject("Target");
    target.GetTransform().SetPosition({0, 0, 10});
    auto& follower = rect.Owner().AddComponent<Korvane::UIFollowWorldPosition>();
    // Set before the target object is given, because the element is placed at once and needs this
    // camera for it.
    follower.targetCamera = Engine::Ref<Engine::Camera>(camera);
    auto& follow = rect.Owner().AddComponent<Korvane::UIFollowWorldObject>();
    follow.SetTargetObject(Engine::Ref<Engine::Transform>(target.GetTransform()));
    const auto screenOf = [&](glm::vec3 world) { return glm::vec2(camera.WorldToScreenPoint(world)); };
    EXPECT_NEAR(glm::distance(glm::vec2(rect.GetTransform().Position()), screenOf({0, 0, 10})), 0.0f, 0.01f)
        << "placed at once";

    // A world step that moves the screen point by 50 pixels: the element covers damping x frame time of it.
    const float pixelsPerUnit = screenOf({1, 0, 10}).x - screenOf({0, 0, 10}).x;
    // Stops here if the projection gives no usable scale, as the steps below divide by it.
    ASSERT_GT(pixelsPerUnit, 1.0f);
    const glm::vec2 start(rect.GetTransform().Position());
    target.GetTransform().SetPosition({50.0f / pixelsPerUnit, 0, 10});
    StepFrame(0.02);
    // 50 pixels x damping 5 x 0.02 s is a step of 5 pixels.
    EXPECT_NEAR(rect.GetTransform().Position().x - start.x, 50.0f * 5.0f * 0.02f, 0.05f);
    // The element stands about 5 pixels right of its start, so this target is some 155 pixels
    // away.
    target.GetTransform().SetPosition({-150.0f / pixelsPerUnit, 0, 10});
    StepFrame(0.02);
    EXPECT_NEAR(rect.GetTransform().Position().x, screenOf(target.GetTransform().Position()).x, 0.05f)
        << "beyond the snap distance it jumps";
    follower.damping = 0.0f;
    // Only 10 pixels from the last target, near enough to glide; with damping 5 it would move just
    // 1 pixel, so arriving shows the jump.
    target.GetTransform().SetPosition({-140.0f / pixelsPerUnit, 0, 10});
    StepFrame(0.02);
    EXPECT_NEAR(rect.GetTransform().Position().x, screenOf(target.GetTransform().Position()).x, 0.05f)
        << "no damping: it jumps every frame";
}

TEST_F(DragFollowTest, FitterLimitsItsSize)
{
    Engine::RectTransform& rect = Rect("Fitted", {2500, 0});
    auto& fitter = rect.Owner().AddComponent<Korvane::ContentSizeFitterWithLimit>();
    // Both directions are called directly, without waiting for a layout pass. The width of 2500 is
    // cut to 1920, while the height stays 0 until a minimum is set.
    fitter.SetLayoutHorizontal();
    fitter.SetLayoutVertical();
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(1920, 0));
    // Raises the height from 0 to 30, so the limit works from below as well as from above.
    fitter.sizeMin = {0, 30};
    fitter.SetLayoutVertical();
    EXPECT_EQ(rect.SizeDelta().y, 30.0f);
}

}  // namespace ScreenTest

DESCRIBE(ScreenTest::TestDropSlot, Engine::Component);

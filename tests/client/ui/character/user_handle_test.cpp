/*
 * Checks the view of a user handle and the follower that keeps such a view on the current one. The
 * first test hands data straight to the view and compares its texts, with the experience measured
 * against a small table. The second sets the handle on the game instance and expects the follower
 * to pass on each change, to hide the view when the handle is empty and to clear it when the
 * follower is destroyed.
 */
#include "client/ui/character/ui_user_handle.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace UserHandleTest {

namespace {

using Korvane::UserHandleData;

/// A user handle view with its three texts and an experience text, over a game instance whose user handle table
/// is 100, 250, 450.
class UserHandleViews : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->userHandleExpTable = Engine::DataAsset::Create<Korvane::ExpTable>("handle_exp");
        // Level 1 reads the first value, so the table covers levels 1 to 3 and level 4 is the
        // first one past it.
        instance->userHandleExpTable->expTree = {100, 250, 450};
        Engine::SceneObject& object = Engine::CreateObject("Handle");
        view = Engine::Ref<Korvane::UIUserHandle>(object.AddComponent<Korvane::UIUserHandle>());
        view->uiTextId = Label(object, "Id");
        view->uiTextName = Label(object, "Name");
        view->uiTextLevel = Label(object, "Level");
        // Only the text of the gauge is wired; image and slider stay empty, so experience is
        // checked through its text alone.
        view->uiGageExp.textValue = Label(object, "Exp");
    }
    void TearDown() override
    {
        // The current handle is static state, so it is set back to an empty one for the next test.
        Korvane::GameInstance::SetUserHandle(UserHandleData());
        SceneTest::TearDown();
    }
    static Engine::Ref<Korvane::TextWrapper> Label(Engine::SceneObject& parent, const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        // As children of the view's object the labels are shown and hidden together with it.
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return Engine::Ref<Korvane::TextWrapper>(object.AddComponent<Korvane::TextWrapper>());
    }
    // Id and name are fixed and only level and experience vary, so tests can compare against
    // "user-7" and "Marlow".
    static UserHandleData Handle(int32_t level, int32_t exp)
    {
        UserHandleData data;
        data.id = "user-7";
        data.handleName = "Marlow";
        data.level = level;
        data.exp = exp;
        return data;
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::UIUserHandle> view;
};

TEST_F(UserHandleViews, TextsAndTheExperienceGaugeAgainstTheTable)
{
    struct Case {
        int32_t level, exp;
        std::string levelText, expText;
    };
    // Level 1 measures 30 against the first table value, 100. Level 4 is just past the three
    // values, so the last one stands on both sides and 999 becomes 450/450. Level 1200 is so far
    // out that no value applies, which gives 0/0.
    const Case cases[] = {
        {1, 30, "Lv: 1", "30/100"},
        {1200, 0, "Lv: 1200", "0/0"},  // far past the table
        {4, 999, "Lv: 4", "450/450"},  // at the end of the table: full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        view->SetData(Handle(c.level, c.exp));
        EXPECT_EQ(view->uiTextId->Text(), "user-7");
        EXPECT_EQ(view->uiTextName->Text(), "Marlow");
        EXPECT_EQ(view->uiTextLevel->Text(), c.levelText) << "the level has no group separators";
        EXPECT_EQ(view->uiGageExp.textValue->Text(), c.expText);
    }
}

TEST_F(UserHandleViews, TheFollowerShowsTheCurrentHandleAndClearsItAtDestruction)
{
    // Set before the follower exists, so the follower has to read the current handle when it is
    // activated and cannot rely on a change to tell it.
    Korvane::GameInstance::SetUserHandle(Handle(2, 120));
    Engine::SceneObject& object = Engine::CreateObject("Follower");
    // Inactive until `uiUserHandle` is assigned, so the follower does not start without a view.
    object.SetActive(false);
    auto& follower = object.AddComponent<Korvane::UIUpdateCurrentUserHandle>();
    follower.uiUserHandle = view;
    object.SetActive(true);
    EXPECT_EQ(view->uiTextName->Text(), "Marlow");
    EXPECT_EQ(view->uiTextLevel->Text(), "Lv: 2");

    UserHandleData renamed = Handle(3, 10);
    renamed.handleName = "Marlow the Second";
    Korvane::GameInstance::SetUserHandle(renamed);
    EXPECT_EQ(view->uiTextName->Text(), "Marlow the Second") << "follows every change of the current handle";
    EXPECT_TRUE(view->Owner().ActiveSelf());

    // A default-made handle means that nobody is signed in. The follower answers it by switching
    // off the view's object.
    Korvane::GameInstance::SetUserHandle(UserHandleData());
    EXPECT_FALSE(view->Owner().ActiveSelf()) << "with nobody signed in the handle is not shown";
    // The follower sits on an object of its own, so it stays active while the view is hidden and
    // can bring it back.
    Korvane::GameInstance::SetUserHandle(renamed);
    EXPECT_TRUE(view->Owner().ActiveSelf());

    // The current handle is still `renamed`, so the blank texts and level 0 come from the
    // follower's destruction and not from a change of handle. The view itself lives on.
    Engine::DestroyImmediate(object);
    EXPECT_EQ(view->uiTextId->Text(), "");
    EXPECT_EQ(view->uiTextName->Text(), "");
    EXPECT_EQ(view->uiTextLevel->Text(), "Lv: 0");
}

}  // namespace

}  // namespace UserHandleTest

#include "services/lanhost/lan_game_fixture.h"

#include "client/ui/social/ui_social_character.h"
#include "client/ui/social/ui_social_character_view.h"
#include "client/ui/social/ui_social_character_view_manager.h"
#include "engine/render/render_assets.h"
#include "engine/scene/transform.h"
#include "engine/ui/raw_image.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/online_character_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The LAN fixture's player class is described by each test program that uses it.
DESCRIBE(lan_host_fixture::TestPlayer, Korvane::PlayerCharacterEntity);

namespace character_view_test {

using namespace lan_host_fixture;

/// A host and a guest in the map; the guest's views load the figures of online characters through a manager of
/// two slots. The test's player template carries no model, so a figure is asked for and answered but not built.
class CharacterViewTest : public LanGameTest {
protected:
    void SetUp() override
    {
        LanGameTest::SetUp();
        EnterBoth();
        ASSERT_TRUE(StepUntil([&] { return guest->IsClientConnected() && SpawnedPlayers() == 2; }));
        Korvane::BaseGameNetworkManager::SetSingleton(Engine::RefTo<Korvane::BaseGameNetworkManager>(*guest));

        Engine::SceneObject& stage = Engine::CreateObject("Stage");
        manager = Engine::RefTo(stage.AddComponent<Korvane::UISocialCharacterViewManager>());
        for (int i = 0; i < 2; ++i) {
            Engine::SceneObject& slot = Engine::CreateObject("Slot" + std::to_string(i));
            slot.GetTransform().SetParent(&stage.GetTransform(), false);
            textures.push_back(Engine::TextureAsset::MakeRenderTexture(8, 8));
            manager->entries.push_back({Engine::RefTo(slot.GetTransform()), textures.back(), {}});
        }
    }
    void TearDown() override
    {
        Korvane::BaseGameNetworkManager::SetSingleton({});
        LanGameTest::TearDown();
    }

    /// Loads into a slot and records each answer that reaches the caller as "id:code:key".
    Engine::Ref<Engine::TextureAsset> Load(int slot, const std::string& id)
    {
        return manager->LoadCharacter(slot, id,
                                      [this, id](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                 const Korvane::ResponseGetOnlineCharacterDataMessage& response) {
                                          answers.push_back(id + ":" + std::to_string(static_cast<int>(code)) + ":" +
                                                            std::string(Korvane::KeyName(response.message)));
                                      });
    }

    /// A list row showing the entry of `id` through a view of the manager, with one placeholder.
    Engine::Ref<Korvane::UISocialCharacterView> AddRow(Engine::SceneObject& list, const std::string& id)
    {
        Engine::SceneObject& row = Engine::CreateObject(id);
        row.GetTransform().SetParent(&list.GetTransform(), false);
        row.AddComponent<Korvane::UISocialCharacter>().SetData(Korvane::SocialCharacterData{.id = id});
        auto& view = row.AddComponent<Korvane::UISocialCharacterView>();
        view.manager = manager;
        Engine::SceneObject& image = Engine::CreateObject("Figure");
        image.GetTransform().SetParent(&row.GetTransform(), false);
        view.view = Engine::RefTo(image.AddComponent<Engine::RawImage>());
        Engine::SceneObject& waiting = Engine::CreateObject("Waiting");
        waiting.GetTransform().SetParent(&row.GetTransform(), false);
        view.noCharacterPlaceholders = {Engine::RefTo(waiting)};
        return Engine::RefTo(view);
    }

    Engine::Ref<Korvane::UISocialCharacterViewManager> manager;
    std::vector<Engine::Ref<Engine::TextureAsset>> textures;
    std::vector<std::string> answers;
};

TEST_F(CharacterViewTest, OnlyASlotsLatestRequestIsAnsweredAndASlotOutOfRangeAsksNothing)
{
    const std::string ok = std::to_string(static_cast<int>(Engine::ResponseCode::Success)) + ":NONE";
    const std::string notFound =
        std::to_string(static_cast<int>(Engine::ResponseCode::Error)) + ":UI_ERROR_CHARACTER_NOT_FOUND";

    EXPECT_FALSE(Load(2, "host1"));
    EXPECT_FALSE(Load(-1, "host1"));
    EXPECT_EQ(Load(1, "host1"), textures[1]);
    StepFrames(20, 1.0 / 30);
    EXPECT_EQ(answers, std::vector<std::string>{"host1:" + ok}) << "the slots out of range sent nothing";

    // The slot is asked for another character before the first answer comes: the first answer is dropped.
    answers.clear();
    Load(0, "host1");
    Load(0, "gone");
    Load(1, "guest1");
    StepFrames(20, 1.0 / 30);
    EXPECT_EQ(answers, (std::vector<std::string>{"gone:" + notFound, "guest1:" + ok}));

    // A slot cleared before its answer comes no longer takes it.
    answers.clear();
    Load(0, "host1");
    manager->ClearContainer(0);
    StepFrames(20, 1.0 / 30);
    EXPECT_TRUE(answers.empty());
}

TEST_F(CharacterViewTest, AViewLoadsItsEntrysCharacterByItsPlaceAndKeepsPlaceholdersWithoutAFigure)
{
    Engine::SceneObject& list = Engine::CreateObject("List");
    std::vector<Engine::Ref<Korvane::UISocialCharacterView>> views;
    std::vector<Engine::Ref<Engine::SceneObject>> placeholders;
    for (const char* id : {"host1", "gone", "guest1"}) {
        views.push_back(AddRow(list, id));
        placeholders.push_back(views.back()->noCharacterPlaceholders.front());
    }
    StepFrames(20, 1.0 / 30);
    // Found: the figure's texture shows. Not found: placeholders stay. Third row: beyond the two slots.
    EXPECT_EQ(views[0]->index, 0);
    EXPECT_TRUE(views[0]->view->Enabled());
    EXPECT_EQ(views[0]->view->Texture(), textures[0]);
    EXPECT_FALSE(placeholders[0]->ActiveSelf());
    EXPECT_FALSE(views[1]->view->Enabled());
    EXPECT_TRUE(placeholders[1]->ActiveSelf());
    EXPECT_EQ(views[2]->index, 2);
    EXPECT_FALSE(views[2]->view->Enabled());
    EXPECT_TRUE(placeholders[2]->ActiveSelf());

    // Moved to the end, the first row asks for its figure again in its new place, which has no slot.
    views[0]->Owner().SetSiblingIndex(2);
    StepFrames(2, 1.0 / 30);
    EXPECT_EQ(views[0]->index, 2);
    EXPECT_FALSE(views[0]->view->Enabled());
    EXPECT_TRUE(placeholders[0]->ActiveSelf());

    // Disabled, a view forgets its slot and character.
    views[1]->Owner().SetActive(false);
    EXPECT_EQ(views[1]->index, -1);
    EXPECT_EQ(views[1]->id, "");
}

TEST_F(CharacterViewTest, AViewMovedBeforeItsAnswerComesWaitsForItsNewPlace)
{
    Engine::SceneObject& list = Engine::CreateObject("List");
    // Rows without a figure around the one view, so that nothing else asks for its slots.
    Engine::CreateObject("Before").GetTransform().SetParent(&list.GetTransform(), false);
    const Engine::Ref<Korvane::UISocialCharacterView> view = AddRow(list, "host1");
    Engine::CreateObject("After").GetTransform().SetParent(&list.GetTransform(), false);
    StepFrames(1, 1.0 / 30);
    ASSERT_EQ(view->index, 1) << "asked slot 1 for the host";

    // Moved past the slots while slot 1's answer is on its way: that answer is no longer this view's.
    view->Owner().SetSiblingIndex(2);
    StepFrames(20, 1.0 / 30);
    EXPECT_EQ(view->index, 2);
    EXPECT_FALSE(view->view->Enabled());
    EXPECT_TRUE(view->noCharacterPlaceholders.front()->ActiveSelf());
}

}  // namespace character_view_test

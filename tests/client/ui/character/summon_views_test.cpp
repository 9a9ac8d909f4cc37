/*
 * Checks how the summon list groups a character's summons into entries and how its detail view
 * follows the selection. SetUp wires the list by hand: a container, a switched-off template entry
 * inside it and a separate detail entry. The test fills the character's summons first and then
 * activates the list object, which builds the entries. A later change to the record reaches the
 * views through UpdateOwningCharacterData.
 */
#include "client/ui/character/ui_character_summons.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace SummonViewsTest {

namespace {

using Korvane::CharacterSummon;
using Korvane::SummonType;

/// A summon list with an entry template and a detail view, over a playing character without summons yet.
class SummonViews : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        player = std::make_shared<Korvane::PlayerCharacterData>();
        player->SetId("player-1");
        Korvane::GameInstance::SetPlayingCharacter(player);

        Engine::SceneObject& object = Engine::CreateObject("Summons");
        // Kept inactive while the fields are assigned, so the list cannot start before it has its
        // container, template and dialog. The test switches it on.
        object.SetActive(false);
        list = Engine::Ref<Korvane::UICharacterSummons>(object.AddComponent<Korvane::UICharacterSummons>());
        Engine::SceneObject& container = Engine::CreateObject("Container");
        container.GetTransform().SetParent(&object.GetTransform(), false);
        list->uiContainer = Engine::Ref<Engine::Transform>(container.GetTransform());
        list->uiPrefab = MakeEntry("Template", &container);
        // The template sits in the same container as the entries, so it is switched off to keep it
        // from showing as one of them.
        list->uiPrefab->Owner().SetActive(false);
        // The detail view has no parent, so its visibility does not depend on the list object
        // being active.
        list->uiDialog = MakeEntry("Detail", nullptr);
    }
    void TearDown() override
    {
        // The playing character is static state and must not reach the next test.
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        SceneTest::TearDown();
    }
    // Makes an entry with the two texts the test reads, stack and title. A null parent leaves the
    // object at the root of the scene.
    Engine::Ref<Korvane::UICharacterSummon> MakeEntry(const std::string& name, Engine::SceneObject* parent)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        if (parent)
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        auto entry = Engine::Ref<Korvane::UICharacterSummon>(object.AddComponent<Korvane::UICharacterSummon>());
        Engine::SceneObject& stack = Engine::CreateObject("Stack");
        stack.GetTransform().SetParent(&object.GetTransform(), false);
        entry->uiTextStack = Engine::Ref<Korvane::TextWrapper>(stack.AddComponent<Korvane::TextWrapper>());
        Engine::SceneObject& title = Engine::CreateObject("Title");
        title.GetTransform().SetParent(&object.GetTransform(), false);
        entry->uiTextTitle = Engine::Ref<Korvane::TextWrapper>(title.AddComponent<Korvane::TextWrapper>());
        return entry;
    }
    static CharacterSummon Summon(SummonType type, int32_t dataId, uint32_t objectId)
    {
        CharacterSummon summon = CharacterSummon::Create(type, dataId);
        // Create takes no object id, so it is set afterwards. It is what tells apart several
        // summons of the same skill.
        summon.objectId = objectId;
        return summon;
    }
    std::vector<Engine::Ref<Korvane::UICharacterSummon>> Entries()
    {
        // This is the manager's order, not the order on screen: the pet is the third entry here
        // although its object comes first among its siblings.
        return list->CacheSelectionManager()->GetAllUIs();
    }

    Engine::Ref<Korvane::GameInstance> instance;
    std::shared_ptr<Korvane::PlayerCharacterData> player;
    Engine::Ref<Korvane::UICharacterSummons> list;
};

TEST_F(SummonViews, SummonsOfOneSkillFoldIntoOneEntryAndThePetComesFirst)
{
    // Three summons share type and data id and differ only in object id. They fold into one entry
    // with a stack of 3, and with skill 501 and the pet the five summons give three entries.
    for (uint32_t id : {11u, 12u, 13u})
        player->Summons().Add(Summon(SummonType::Skill, 500, id));
    player->Summons().Add(Summon(SummonType::Skill, 501, 14));
    player->Summons().Add(Summon(SummonType::PetItem, 900, 20));
    // Nothing else asks for an update, so this activation has to build the entries from the
    // summons added above.
    list->Owner().SetActive(true);

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u) << "two skills and the pet";
    EXPECT_EQ(entries[0]->Data().dataId, 500);
    EXPECT_EQ(entries[0]->uiTextStack->Text(), "3");
    EXPECT_EQ(entries[1]->uiTextStack->Text(), "1") << "another skill is not folded in";
    EXPECT_EQ(entries[2]->Data().type, SummonType::PetItem);
    EXPECT_EQ(entries[2]->Owner().SiblingIndex(), 0) << "the pet is moved to the front";
    EXPECT_EQ(entries[2]->uiTextTitle->Text(), Korvane::LanguageManager::GetUnknowTitle()) << "an unknown item";

    // Entry 0 stands for three summons, but selecting it passes a single one to the detail view,
    // which is why the stack text differs between the two.
    entries[0]->SelectByManager();
    ASSERT_TRUE(list->uiDialog->IsVisible());
    EXPECT_EQ(list->uiDialog->uiTextStack->Text(), "1") << "the detail shows the summon without the stack";

    // The selected summon is gone after a change: nothing stays selected and the detail closes.
    player->Summons().RemoveAt(0);
    // The removed summon was object 11, the first of its group. Objects 12 and 13 keep the group
    // alive, so there are still three entries and the stack reads 2. The selection belonged to
    // object 11 and is not handed on to the rest of the group.
    list->UpdateOwningCharacterData();
    ASSERT_EQ(Entries().size(), 3u);
    EXPECT_EQ(Entries()[0]->uiTextStack->Text(), "2");
    EXPECT_FALSE(list->CacheSelectionManager()->SelectedUI());
    EXPECT_FALSE(list->uiDialog->IsVisible());
}

}  // namespace

}  // namespace SummonViewsTest

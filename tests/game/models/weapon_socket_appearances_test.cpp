/*
 * Checks how a weapon's sight socket swaps its attachment, and what happens when a newer change
 * arrives while an older one is still loading. The fixture writes two small templates, registers
 * an item for each and builds a rifle whose sight point accepts them. Ask starts a change without
 * waiting and returns a shared result, which the tests poll while stepping frames; Placed then
 * tells what hangs at the sight point. The item registry is static, so TearDown empties it.
 */
#include "model_fixture.h"

#include "game/assets/remote_assets_manager.h"
#include "game/data/items/usable_items.h"
#include "game/instance/game_instance.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/equipment/weapon_parts.h"
#include "game/models/weapon/weapon_socket_appearances.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

// The result is shared and passed by value, so the coroutine keeps it alive in its own frame even
// when the caller drops its pointer before the change has finished. The 5 is the layer that the
// first test expects on the placed object.
Engine::Task<> Change(WeaponSocketAppearances::WeaponAttachmentSettings* settings, int32_t dataId, bool force,
                      std::shared_ptr<int32_t> result)
{
    *result = co_await settings->ChangeObject(dataId, force, 5, true);
}

/// A rifle whose sight point takes a scope (with its own scope entity) or a red dot (without one).
class WeaponSocketAppearancesTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Write("attachments/scope.json", R"({"name": "scope", "components": [{"$type": "Korvane.ScopeEntity"}]})");
        Write("attachments/dot.json", R"({"name": "dot"})");
        scope = Enhancer("scope");
        dot = Enhancer("dot");

        Engine::SceneObject& weapon = Engine::CreateObject("rifle");
        entity = weapon.AddComponent<EquipmentEntity>();
        point = Engine::CreateObject("sight point", weapon.GetTransform()).GetTransform();
        rail = Engine::CreateObject("rail", weapon.GetTransform());
        ironSight = Engine::CreateObject("iron sight", weapon.GetTransform());
        appearances = weapon.AddComponent<WeaponSocketAppearances>();
        sight = &appearances->SightSettings;
        sight->attachmentPoint = point;
        // The iron sight shows while the socket is empty, and the rail while something is
        // attached.
        sight->baseObject = ironSight;
        sight->requiredObject = rail;
        // The scope is listed twice with different offsets on purpose: the first test expects 0.25
        // and not 0.9.
        sight->options = {{scope, 0.25f}, {dot, 0.1f}, {scope, 0.9f}};
    }
    void TearDown() override
    {
        GameInstance::Items().clear();
        ModelTest::TearDown();
    }
    // The name ties item and file together: "scope" points at attachments/scope.json, which SetUp
    // has to write. The item is registered under its data id, the number that Ask passes on.
    Engine::Ref<SocketEnhancerItem> Enhancer(const std::string& name)
    {
        auto item = Engine::DataAsset::Create<SocketEnhancerItem>(name);
        item->remoteEquipModel = AssetReferenceGameObject("attachments/" + name + ".json");
        GameInstance::Items().insert_or_assign(item->DataId(), item);
        return item;
    }
    // The result holds -1 until the change has answered. A change that needs no waiting has
    // already answered when this returns, which some tests rely on by reading it without a step.
    std::shared_ptr<int32_t> Ask(int32_t dataId, bool force = false)
    {
        auto result = std::make_shared<int32_t>(-1);
        Change(sight, dataId, force, result).Forget();
        return result;
    }
    std::vector<std::string> Placed() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < point->ChildCount(); ++i) {
            std::string name = point->GetChild(i).Owner().Name();
            // Cuts the suffix of an instantiated copy. A name without it stays whole, because find
            // then returns npos.
            names.push_back(name.substr(0, name.find(" (Clone)")));
        }
        return names;
    }

    Engine::Ref<SocketEnhancerItem> scope;
    Engine::Ref<SocketEnhancerItem> dot;
    Engine::Ref<EquipmentEntity> entity;
    Engine::Ref<Engine::Transform> point;
    Engine::Ref<Engine::SceneObject> rail;
    Engine::Ref<Engine::SceneObject> ironSight;
    Engine::Ref<WeaponSocketAppearances> appearances;
    // Points into the component held by appearances, so it is usable only as long as that
    // component lives.
    WeaponSocketAppearances::WeaponAttachmentSettings* sight = nullptr;
};

TEST_F(WeaponSocketAppearancesTest, AnAttachmentIsPlacedAtItsPivotWithItsScopeAndOnlyOnce)
{
    auto shown = Ask(scope->DataId());
    // The model is loaded over several frames, so the answer has to be waited for.
    ASSERT_TRUE(StepUntil([&] { return *shown >= 0; }));
    EXPECT_EQ(*shown, scope->DataId());
    ASSERT_EQ(Placed(), std::vector<std::string>{"scope"});
    Engine::Transform& placed = point->GetChild(0);
    EXPECT_EQ(placed.LocalPosition(), glm::vec3(0, 0, 0.25f)) << "the first option of an item wins";
    EXPECT_EQ(placed.Owner().Layer(), 5);
    EXPECT_FALSE(ironSight->ActiveSelf());
    EXPECT_TRUE(rail->ActiveSelf());
    ASSERT_TRUE(entity->CurrentScopeEntity());
    // The override must be the scope entity on the placed copy itself.
    EXPECT_EQ(&entity->CurrentScopeEntity()->Owner(), &placed.Owner());

    auto again = Ask(scope->DataId());
    EXPECT_EQ(*again, scope->DataId()) << "the same item without force answers at once";
    // Gives a second copy, had one been started, time to appear before the children are counted.
    StepFrames(3);
    EXPECT_EQ(Placed().size(), 1u);

    // Data id 0 means removal. It answers at once, but the children are counted only after a
    // further step.
    auto removed = Ask(0);
    EXPECT_EQ(*removed, 0);
    StepFrame();
    EXPECT_TRUE(Placed().empty());
    EXPECT_TRUE(ironSight->ActiveSelf());
    EXPECT_FALSE(rail->ActiveSelf());
    EXPECT_FALSE(entity->CurrentScopeEntity()) << "an override whose object is gone counts as unset";
}

TEST_F(WeaponSocketAppearancesTest, AChangeOvertakenWhileLoadingPlacesNothing)
{
    // Neither model is loaded yet: each change waits frames for its load, and a newer change comes first.
    Ask(scope->DataId());
    auto latest = Ask(dot->DataId());
    ASSERT_TRUE(StepUntil([&] { return *latest >= 0; }));
    // The newer change has answered, but the older load may still be under way. These frames let
    // it finish, so that a late placement would show.
    StepFrames(10);
    EXPECT_EQ(Placed(), std::vector<std::string>{"dot"});
    EXPECT_FALSE(entity->OverrideScopeEntity()) << "the overtaken scope set no override";
    EXPECT_EQ(sight->CurrentDataId(), dot->DataId());

    // A removal overtakes a load too.
    RemoteAssetsManager::ReleaseAll();
    // The models were released just above, so the scope has to load again and the removal on the
    // next line comes while that is pending.
    Ask(scope->DataId());
    Ask(0);
    StepFrames(20);
    EXPECT_TRUE(Placed().empty());
    EXPECT_FALSE(entity->CurrentScopeEntity());
    EXPECT_TRUE(ironSight->ActiveSelf());
}

}  // namespace
}  // namespace Korvane::ModelsTests

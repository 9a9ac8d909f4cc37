/*
 * Runs the detector in a scene with an owned player and small sphere colliders, and checks what
 * its lists hold, in which order, and when they drop an entry. Objects come in and go out by being
 * moved across the detecting radius, and a few frames are stepped before each look at the lists. A
 * listener counts the update events, so a test can tell that a change was announced as well as
 * made. Names that start with "a_" mark the objects a test placed itself.
 */
#include "controller_fixture.h"

#include "client/control/nearby_entity_detector.h"
#include "game/entities/activatable_entity.h"
#include "game/world/activatable_objects.h"

#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace nearby_entity_detector_test {

using namespace controller_fixture;
using Korvane::IActivatableEntity;
using Korvane::NearbyEntityDetector;

class NearbyEntityDetectorTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        MakeGameManager(Korvane::GameServerType::Lobby);
        own = SpawnOwned();
        ASSERT_TRUE(own);
        Engine::SceneObject& object = Engine::CreateObject("detector");
        detector = &object.AddComponent<NearbyEntityDetector>();
        // The positions in the tests depend on this radius: objects within 3 units are found,
        // while those put at 20 or 30 are far outside it.
        detector->detectingRadius = 5.0f;
        detector->findActivatableEntity = true;
        detector->findPlayer = true;
        // Counts announcements, not entries: the tests compare the count before and after a change
        // and do not expect an exact number.
        detector->onUpdateList.AddListener(object, [this] { ++updates; });
    }

    Engine::Ref<Korvane::GenericActivatableEntity> Activatable(const std::string& name, Engine::Vec3 position)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
        return Engine::Ref<Korvane::GenericActivatableEntity>(object.AddComponent<Korvane::GenericActivatableEntity>());
    }

    // Keeps the detector's own order, which is what the sorting checks compare. Null entries are
    // passed over, and the prefix filter leaves out the player characters, which can be listed
    // through their activatable side.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (const Engine::Ref<IActivatableEntity>& entry : detector->activatableEntities())
            if (entry && entry->EntityGameObject().Name().starts_with("a_"))
                names.push_back(entry->EntityGameObject().Name());
        return names;
    }

    Engine::Ref<NetPlayer> own;
    NearbyEntityDetector* detector = nullptr;
    int updates = 0;
};

TEST_F(NearbyEntityDetectorTest, ListsNearestFirstAndDropsWhatWasDestroyedOrSwitchedOff)
{
    // The objects are made out of order, at distances 3, 1 and 2 from the origin, so the order of
    // creation cannot pass for the sorted one.
    Engine::Ref<Korvane::GenericActivatableEntity> far = Activatable("a_far", {3, 0, 0});
    Engine::Ref<Korvane::GenericActivatableEntity> near = Activatable("a_near", {0, 0, 1});
    Engine::Ref<Korvane::GenericActivatableEntity> middle = Activatable("a_middle", {-2, 0, 0});
    Activatable("a_outside", {20, 0, 0});
    StepFrames(3);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a_near", "a_middle", "a_far"}));
    EXPECT_GT(updates, 0);

    // At 0.5 this one is now closer than a_near at 1, so the first two must change places although
    // nothing entered or left.
    middle->Owner().GetTransform().SetPosition({0.5f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a_middle", "a_near", "a_far"})) << "re-sorted every frame";

    const int before = updates;
    // Two ways of going without moving away: one object is destroyed, the other is only switched
    // off. Both must leave the list.
    Engine::Destroy(near->Owner());
    far->Owner().SetActive(false);
    StepFrames(2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a_middle"}));
    EXPECT_GT(updates, before) << "a dropped entry is told";
}

TEST_F(NearbyEntityDetectorTest, ThePlayingCharacterIsNeverListed)
{
    StepFrames(3);
    // The server's copy of the same character lives in this process too: another entity, so it is found.
    ASSERT_EQ(detector->players().size(), 1u);
    EXPECT_EQ(detector->characters().size(), 1u);
    for (const Engine::Ref<Korvane::BasePlayerCharacterEntity>& player : detector->players())
        EXPECT_NE(player, own.As<Korvane::BasePlayerCharacterEntity>());
    // Compares the addresses of the scene objects, because an entry here is seen through another
    // interface than the player and the two references cannot be compared directly.
    for (const Engine::Ref<IActivatableEntity>& entry : detector->activatableEntities())
        EXPECT_NE(&entry->EntityGameObject(), &own->Owner()) << "not through its activatable side either";
}

TEST_F(NearbyEntityDetectorTest, AColliderThatGaveNothingStaysExcludedUntilTheSetsAreCleared)
{
    Engine::SceneObject& rock = Engine::CreateObject("a_rock");
    rock.GetTransform().SetPosition({1, 0, 0});
    rock.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
    StepFrames(3);
    EXPECT_TRUE(Listed().empty());

    // The rock becomes activatable while it is already excluded. Moving it out to 30 and back to 1
    // makes it enter again, and even that does not get it listed.
    rock.AddComponent<Korvane::GenericActivatableEntity>();
    rock.GetTransform().SetPosition({30, 0, 0});
    StepFrames(2);
    rock.GetTransform().SetPosition({1, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(Listed().empty()) << "excluded when it first entered with nothing to find";

    // Clearing the exclusions is followed by another trip out and back, so that the collider
    // enters anew and is looked at again, now with something to find.
    detector->ClearExcludeColliders();
    rock.GetTransform().SetPosition({30, 0, 0});
    StepFrames(2);
    rock.GetTransform().SetPosition({1, 0, 0});
    StepFrames(2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a_rock"}));
}

}  // namespace nearby_entity_detector_test

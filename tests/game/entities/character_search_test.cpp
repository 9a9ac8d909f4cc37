/*
 * Checks how characters find each other through the physics world. Small scenes of sphere-bodied
 * characters are built, a frame is stepped so the colliders reach the world, and then the list,
 * nearest and in-distance searches are compared with distances worked out by hand. Two further
 * tests cover searches answered ahead of time and the agreement between the in-distance test and a
 * plain sphere overlap. Distances are measured to the surface of a collider, not to its centre, so
 * body radii matter in the numbers.
 */
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/combat/damageable_hit_box.h"

#include "engine/net/network_identity.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace character_search_test {

using Korvane::BaseCharacterEntity;

// The smallest concrete character, also used as the type searched for, so every character made by
// the fixture is a candidate.
class Seeker : public BaseCharacterEntity {
public:
    int32_t DataId() const override { return 0; }
    void SetDataId(int32_t) override {}
    int32_t MaxHp() const override { return 100; }
};

// A bare marker: it has no collider or state, and its presence on an object is what makes the
// in-distance tests pass over that object.
class UnHittablePart : public Engine::Component, public Korvane::IUnHittable {};

/// Characters with a body collider on their own object; no map, so everyone is neutral to everyone.
class CharacterSearchTest : public Engine::Testing::SceneTest {
protected:
    // Puts the collider on the character's own object, which matters because the in-distance test
    // ignores colliders on child objects. HP is set explicitly so that the character passes an
    // alive filter. The new body is found only after the physics world has been brought up to
    // date, hence the StepFrame in the tests.
    Engine::Ref<Seeker> MakeCharacter(const std::string& name, Engine::Vec3 position, float radius = 0.5f)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::NetworkIdentity>();
        object.AddComponent<Engine::SphereCollider>().SetRadius(radius);
        Seeker& character = object.AddComponent<Seeker>();
        character.SetCurrentHp(100);
        return Engine::Ref<Seeker>(character);
    }

    // Makes a child object with its own collider. It moves with the character but is a different
    // object, which is the distinction the hit box and shape tests rely on. Parents here start
    // unrotated, so local offsets read as world offsets unless a test turns the body.
    static Engine::SceneObject& AddPart(Seeker& character, Engine::Vec3 localPosition, float radius)
    {
        Engine::SceneObject& part = Engine::CreateObject("part", character.GetTransform());
        part.GetTransform().SetLocalPosition(localPosition);
        part.AddComponent<Engine::SphereCollider>().SetRadius(radius);
        return part;
    }

    // Passes the same -1 that the expected-search test gives to ExpectSphereSearch, so a search
    // through here can match a sphere announced there.
    std::vector<Engine::Ref<Seeker>> Find(Seeker& seeker, Engine::Vec3 origin, float distance, bool alive, bool ally,
                                          bool enemy, bool neutral)
    {
        return seeker.FindEntities<Seeker>(origin, distance, alive, ally, enemy, neutral, -1, false, 0);
    }
};

TEST_F(CharacterSearchTest, SearchesListEachEntityOnceLeaveOutTheSeekerAndFilterByRelationAndLife)
{
    Engine::Ref<Seeker> seeker = MakeCharacter("seeker", {0, 0, 0});
    Engine::Ref<Seeker> near = MakeCharacter("near", {2, 0, 0});
    Engine::Ref<Seeker> dead = MakeCharacter("dead", {0, 0, 2});
    dead->SetCurrentHp(0);
    // A second collider of the near one on its own object: still one entry.
    near->Owner().AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    StepFrame();

    const Engine::Vec3 here = seeker->GetTransform().Position();
    // In the overlap's order, which the physics engine chooses.
    std::vector<Engine::Ref<Seeker>> found = Find(*seeker, here, 4, false, false, false, true);
    // With the alive flag off, life is not looked at, so the dead one is listed beside the living
    // one; the flag does not select the dead. The two are looked up one by one because their order
    // is not fixed.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), near), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), dead), found.end());
    EXPECT_EQ(Find(*seeker, here, 4, true, false, false, true), (std::vector<Engine::Ref<Seeker>>{near}));
    EXPECT_TRUE(Find(*seeker, here, 4, false, true, true, false).empty()) << "neutrals need the neutral flag";
    EXPECT_TRUE(Find(*seeker, here, 4, false, false, false, false).empty()) << "no relation asked for";
    // The near body starts at 2 - 0.5 = 1.5, beyond a radius of 1. A margin of one unit would have
    // reached it.
    EXPECT_TRUE(Find(*seeker, here, 1, false, false, false, true).empty()) << "the radius has no margin";
    // Even with the margin the reach is 0.2 + 1 = 1.2, still short of the near body at 1.5, so
    // what is found here can only be the seeker itself.
    EXPECT_FALSE(seeker->FindGameEntitiesInDistance<Korvane::BaseGameEntity>(0.2f, -1).empty())
        << "game entities in distance include the seeker and have a margin of 1";
}

TEST_F(CharacterSearchTest, AnExpectedSearchIsAnsweredAheadFromTheWorldAsItStoodUntilTheAnswersEnd)
{
    Engine::Ref<Seeker> seeker = MakeCharacter("seeker", {0, 0, 0});
    Engine::Ref<Seeker> near = MakeCharacter("near", {2, 0, 0});
    StepFrame();
    const Engine::Vec3 here = seeker->GetTransform().Position();
    // Only announces the sphere around the seeker; the overlap is made by the
    // AnswerExpectedSearches call that follows. It must come before the move, or the stored answer
    // would hold the new place.
    seeker->ExpectSphereSearch(4, static_cast<uint32_t>(-1), Korvane::TriggerInteraction::UseGlobal);
    BaseCharacterEntity::AnswerExpectedSearches();
    // The near one moves away and the world takes its new place; the search of the expected sphere still finds it
    // where it stood, as a search made before the move would have.
    near->GetTransform().SetPosition({20, 0, 0});
    Engine::Physics::SyncTransforms();
    EXPECT_EQ(Find(*seeker, here, 4, false, false, false, true), (std::vector<Engine::Ref<Seeker>>{near}));
    EXPECT_TRUE(Find(*seeker, here, 4.5f, false, false, false, true).empty()) << "another sphere asks the world";
    EXPECT_EQ(Find(*seeker, here, 4, true, false, false, true), (std::vector<Engine::Ref<Seeker>>{near}))
        << "the same sphere serves every search of the walk; what is found is judged as usual";
    // Stored answers stay in use until this call. Without it the next search would still report
    // the near one at its old place.
    Engine::Physics::SphereOverlapAhead::EndAll();
    EXPECT_TRUE(Find(*seeker, here, 4, false, false, false, true).empty()) << "after the walk the world answers";

    // A character destroyed before the walk is passed over.
    seeker->ExpectSphereSearch(4, static_cast<uint32_t>(-1), Korvane::TriggerInteraction::UseGlobal);
    // The announcement is still pending when its seeker goes away, so the call below has to cope
    // with a character that no longer exists. Getting through it is the whole check.
    Engine::DestroyImmediate(seeker->Owner());
    BaseCharacterEntity::AnswerExpectedSearches();
}

TEST_F(CharacterSearchTest, TheNearestIsNearestToTheSeekerEvenAroundAnotherOrigin)
{
    Engine::Ref<Seeker> seeker = MakeCharacter("seeker", {0, 0, 0});
    Engine::Ref<Seeker> close = MakeCharacter("close", {3, 0, 0});
    Engine::Ref<Seeker> far = MakeCharacter("far", {7, 0, 0});
    StepFrame();
    // Around (8, 0, 0) the far one is nearer the origin; the seeker's own distance decides.
    EXPECT_EQ(seeker->FindNearestEntity<Seeker>({8, 0, 0}, 6, true, false, false, true, -1, false, 0), close);
    // This sphere spans x from 6 to 10. The close body ends at 3.5 and is outside, so the far one
    // wins as the only candidate; with radius 6 the span began at 2 and took in both.
    EXPECT_EQ(seeker->FindNearestEntity<Seeker>({8, 0, 0}, 2, true, false, false, true, -1, false, 0), far);
    // Nothing lies near x = 20, and an empty search gives an empty reference.
    EXPECT_FALSE(seeker->FindNearestEntity<Seeker>({20, 0, 0}, 2, true, false, false, true, -1, false, 0));
}

TEST_F(CharacterSearchTest, InDistanceTestsAddOneUnitAndSkipUnHittableObjectsUnlessAsked)
{
    Engine::Ref<Seeker> seeker = MakeCharacter("seeker", {0, 0, 0}, 0.1f);
    Engine::Ref<Seeker> target = MakeCharacter("target", {3.4f, 0, 0});  // its body reaches to 2.9
    StepFrame();
    EXPECT_TRUE(seeker->IsGameEntityInDistance(target, 2.0f, false)) << "within 2 + 1";
    // 1.8 + 1 = 2.8 falls just short of the body's edge at 2.9, so this and the line above pin the
    // margin from both sides.
    EXPECT_FALSE(seeker->IsGameEntityInDistance(target, 1.8f, false));

    target->Owner().AddComponent<UnHittablePart>();
    EXPECT_FALSE(seeker->IsGameEntityInDistance(target, 2.0f, false));
    // The last argument asks for marked objects too, and the distance is the same as in the
    // refused call above.
    EXPECT_TRUE(seeker->IsGameEntityInDistance(target, 2.0f, true));
}

TEST_F(CharacterSearchTest, AHitBoxTestMatchesOnlyHitBoxesOfTheTargetsEntity)
{
    Engine::Ref<Seeker> seeker = MakeCharacter("seeker", {0, 0, 0}, 0.1f);
    Engine::Ref<Seeker> target = MakeCharacter("target", {10, 0, 0}, 0.1f);
    Engine::Ref<Seeker> other = MakeCharacter("other", {-10, 0, 0}, 0.1f);
    // The target's hit box hangs out towards the seeker; the body itself is far away.
    Engine::SceneObject& arm = AddPart(*target, {-8, 0, 0}, 0.5f);
    // The arm sits at x = 10 - 8 = 2 with radius 0.5, so its nearest point is 1.5 from the origin.
    // The component is what makes it count as a hit box.
    arm.AddComponent<Korvane::DamageableHitBox>();
    // Another entity's hit box near the seeker does not count for the target.
    AddPart(*other, {9, 0, 0}, 0.5f).AddComponent<Korvane::DamageableHitBox>();
    StepFrame();
    // The free functions below take a query object and a point instead of measuring from the
    // seeker, and they add no margin of their own.
    Korvane::IPhysicFunctions& functions = *seeker->FindPhysicFunctions;
    using Korvane::PhysicFunctionsExtensions::IsGameEntityHitBoxInDistance;
    using Korvane::PhysicFunctionsExtensions::IsGameEntityInDistance;
    EXPECT_TRUE(IsGameEntityHitBoxInDistance(functions, target, {0, 0, 0}, 2.0f, false));
    EXPECT_FALSE(IsGameEntityInDistance(functions, target, {0, 0, 0}, 2.0f, false))
        << "the hit box is no object of the target";
    // A radius of 1 stops short of the arm at 1.5 but does touch the other character's part,
    // centred at -10 + 9 = -1. A false answer therefore shows that the entity is checked as well
    // as the distance.
    EXPECT_FALSE(IsGameEntityHitBoxInDistance(functions, target, {0, 0, 0}, 1.0f, false));

    arm.AddComponent<UnHittablePart>();
    EXPECT_FALSE(IsGameEntityHitBoxInDistance(functions, target, {0, 0, 0}, 2.0f, false));
    EXPECT_TRUE(IsGameEntityHitBoxInDistance(functions, target, {0, 0, 0}, 2.0f, true));
}

TEST_F(CharacterSearchTest, AnInDistanceTestAnswersAsTheSphereQueryAroundEveryShapeOfTheTarget)
{
    Engine::Ref<Seeker> seeker = MakeCharacter("seeker", {0, 0, 0}, 0.1f);
    Engine::Ref<Seeker> target = MakeCharacter("target", {4, 0, 1}, 0.3f);
    Engine::SceneObject& body = target->Owner();
    // The turn and the off-centre colliders make sure that rotation and local centres enter the
    // answer; an upright shape at the object's origin would hide a mistake in either.
    body.GetTransform().SetEulerAngles({0, 35, 0});
    Engine::CapsuleCollider& capsule = body.AddComponent<Engine::CapsuleCollider>();
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.8f);
    Engine::BoxCollider& box = body.AddComponent<Engine::BoxCollider>();
    box.SetCenter({0.6f, 0.4f, 0});
    box.SetSize({0.4f, 0.8f, 1.6f});
    // A part of the target that is another object does not count, however near.
    AddPart(*target, {-2, 0, 0}, 0.5f);
    StepFrame();
    Korvane::IPhysicFunctions& functions = *seeker->FindPhysicFunctions;
    // The reference answer: a real overlap on the body's layer, true only if the target's own
    // object is among the hits. The hits are read back by index from the same object that ran the
    // query, so they must be read before it is used again.
    const auto queryFinds = [&](Engine::Vec3 at, float radius) {
        const int count =
            functions.OverlapObjects(at, radius, 1u << body.Layer(), false, Korvane::TriggerInteraction::Collide);
        for (int i = 0; i < count; ++i)
            if (functions.GetOverlapObject(i).Get() == &body)
                return true;
        return false;
    };
    // Sweeps 25 by 25 points at three heights with four radii, 7500 comparisons a call. The steps
    // of 0.25 are exact in a float, so both end points are included. The heights run from below
    // the shapes to above the capsule, whose top is at 0.9 + 0.9 = 1.8.
    const auto compare = [&](const char* when) {
        int found = 0;
        for (float x = 1.0f; x <= 7.0f; x += 0.25f)
            for (float z = -2.0f; z <= 4.0f; z += 0.25f)
                for (float y : {-0.5f, 0.5f, 2.4f})
                    for (float radius : {0.05f, 0.4f, 1.0f, 1.7f}) {
                        const Engine::Vec3 at(x, y, z);
                        const bool expected = queryFinds(at, radius);
                        found += expected ? 1 : 0;
                        ASSERT_EQ(Korvane::PhysicFunctionsExtensions::IsGameEntityInDistance(functions, target, at,
                                                                                             radius, false),
                                  expected)
                            << when << " at " << x << ", " << y << ", " << z << " within " << radius;
                    }
        // Two tests that always answer false would agree as well; this makes sure that the sweep
        // really touches the target.
        EXPECT_GT(found, 100) << when;
    };
    compare("placed");
    // Moved by hand and not yet synchronised: the world still holds the old place, and so does the answer.
    body.GetTransform().SetPosition({3, 0, 2});
    compare("moved, before the sync");
    StepFrame();
    compare("after the sync");
    // No frame is stepped before comparing, so switching a collider off has to show in both
    // answers at once.
    box.SetEnabled(false);
    compare("one collider disabled");
    // The same functions asked again about an object whose colliders have changed in between.
    box.SetEnabled(true);
    Engine::SphereCollider& sphere = body.AddComponent<Engine::SphereCollider>();
    sphere.SetCenter({-0.9f, 0.5f, 0.4f});
    sphere.SetRadius(0.5f);
    StepFrame();
    compare("a collider added");
    Engine::DestroyImmediate(capsule);
    StepFrame();
    compare("the capsule removed");
    // One sphere goes and another comes with no query in between, so the body has as many
    // colliders as before. An answer kept from earlier cannot be told stale by their number alone.
    Engine::DestroyImmediate(sphere);
    Engine::SphereCollider& other = body.AddComponent<Engine::SphereCollider>();
    other.SetCenter({0.3f, 1.2f, -0.8f});
    other.SetRadius(0.6f);
    StepFrame();
    compare("the last collider replaced");
}

}  // namespace character_search_test

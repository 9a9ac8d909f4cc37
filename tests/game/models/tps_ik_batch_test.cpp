/*
 * Steps the same scripted crowd of survivors twice, once with the batch minimum out of reach and
 * once with it at 8, and compares their world matrices bit for bit. Run builds the scene from a
 * Setup, drives 40 frames, clears the scene again and returns an Outcome, and the tests compare
 * Outcomes. Platform kind and batch minimum are static state that outlives a Run, so TearDown puts
 * both back. The comparison holds only while the script depends on nothing but the frame number
 * and the survivor's index.
 */
#include "game/models/tps/tps_ik_batch.h"
#include "game/data/items/equipment_types.h"
#include "game/models/tps/tps_character_model.h"
#include "game/models/tps/tps_state.h"
#include "game/models/weapon/sway_n_bob.h"

#include "game/entities/player/player_character_entity.h"

#include "content_scene_test.h"
#include "engine/animation/aim_chain.h"
#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/device/platform.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/render/camera.h"
#include "engine/render/model_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace Korvane::ModelsTests {
namespace {

// Ignores the bool and hands out a new LocalTransport on each call, so the host that Run starts
// uses that transport.
class LocalHost : public Engine::NetworkManager {
protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// Many survivors of the content, on a server, stepped with their IK solved one by one and then in batches.
class TpsIkBatchTest : public ContentSceneTest {
protected:
    // The base runs first because it provides the catalog that the next lines load from.
    void SetUp() override
    {
        ContentSceneTest::SetUp();
        settings = catalog->Load<TpsCharacterModelSettings>("templates/characters/survivor/survivor_tps_settings.json");
        const auto rifle = catalog->Load<WeaponType>("data/weapon_types/rifle.json");
        settings->defaultTpsState = settings->CachedTpsStateByTypes().at(rifle->DataId());
        // Batches are solved on a server only; on the desktop kind both counters stay at zero, as
        // the last test checks.
        Engine::Platform::SetKind(Engine::PlatformKind::Server);
    }
    void TearDown() override
    {
        Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
        // Run leaves its last minimum behind, so it has to be put back for tests that come later.
        TpsIkBatch::SetMinimumCount(32);
        ContentSceneTest::TearDown();
    }

    struct Outcome {
        std::vector<float> poses;          ///< Every world matrix below every survivor, frame after frame.
        std::vector<std::uint32_t> moves;  ///< The moves counted in each frame.
        // The largest count seen in a single frame, not a sum over the frames.
        std::size_t onThreads = 0;
        // Also a maximum over frames, and it may come from another frame than onThreads. That is
        // how 40 survivors can give 40 for both.
        std::size_t inPlace = 0;
    };

    // The cases fill this by position, so a new field belongs at the end, with a default that
    // names no survivor.
    struct Setup {
        std::size_t count;
        std::size_t outsider;  ///< Aims at a target of the scene's own, which its solve moves.
        std::size_t swayer;    ///< Sways and bobs that same target.
        int outsideFrom;       ///< The frames in which they do so (from, until).
        int outsideUntil;
        std::size_t toggled;  ///< Switched off and on again now and then, which puts it last in the late updates.
        std::size_t owner =
            std::numeric_limits<std::size_t>::max();  ///< The host's own, looking where the camera does.
        /// The main camera hangs below this survivor's right hand, which its IK turns (else below nothing).
        std::size_t carriesCamera = std::numeric_limits<std::size_t>::max();
        /// Put below the next survivor's object in the frames the others reach outside, and made a root again after.
        std::size_t carried = std::numeric_limits<std::size_t>::max();
        /// Its right upper arm, which the hand's reach turns, is put below the scene's shared target in those frames,
        /// and back after.
        std::size_t lendsArm = std::numeric_limits<std::size_t>::max();
    };

    /// Steps survivors through walking, turning, aiming, reloading and a weapon change; a survivor index at or past
    /// the count names none.
    Outcome Run(const Setup& setup, std::size_t minimum)
    {
        const std::size_t count = setup.count;
        // The largest size_t is a minimum no crowd reaches, so nothing is batched; 8 lets a crowd
        // of 40 through.
        TpsIkBatch::SetMinimumCount(minimum);
        const Engine::SceneObject& prefab =
            Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/survivor_tps_model.json");
        std::vector<Engine::SceneObject*> survivors;
        for (std::size_t i = 0; i < count; ++i) {
            // Each survivor gets its own place and angle, so that a pose written to the wrong
            // skeleton shows up in the comparison. Survivor 2 stands at x 3.0 and z -1.4, turned
            // by 0.6 radians.
            const float at = static_cast<float>(i);
            survivors.push_back(&Engine::Instantiate(prefab, {at * 1.5f, 0.0f, at * -0.7f},
                                                     glm::angleAxis(0.3f * at, glm::vec3(0, 1, 0))));
        }
        Engine::SceneObject& target = Engine::CreateObject("shared aim target");
        Engine::SceneObject& eye = Engine::CreateObject("eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Engine::Camera>();
        eye.GetTransform().SetPosition({3.0f, 1.7f, -4.0f});
        if (setup.carriesCamera < count) {
            const Engine::Ref<Engine::Transform> hand = survivors[setup.carriesCamera]->GetTransform().Find(
                "Survivor/Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm/RightLowerArm/RightHand");
            EXPECT_TRUE(hand);
            eye.GetTransform().SetParent(hand.Get());
        }
        Engine::SceneObject* host = nullptr;
        Engine::SceneObject* character = nullptr;
        // The owner case needs a running host, because the entity must be spawned for the local
        // client's connection before the model can treat it as its own.
        if (setup.owner < count) {
            host = &Engine::CreateObject("host");
            auto& manager = host->AddComponent<LocalHost>();
            EXPECT_TRUE(manager.StartHost(true));
            // Waits at most 30 frames for the local connection to be ready, since the spawn below
            // names that connection as owner. The survivors are stepped here too, but nothing is
            // recorded yet.
            for (int i = 0; i < 30 && !manager.IsReady(manager.LocalClientConnectionId()); ++i)
                StepFrame();
            character = &Engine::CreateObject("host's own character");
            auto& identity = character->AddComponent<Engine::NetworkIdentity>();
            const Engine::Ref<BaseGameEntity> entity(character->AddComponent<PlayerCharacterEntity>());
            EXPECT_TRUE(manager.Spawn(identity, 0, manager.LocalClientConnectionId()));
            // Without ownership the case would not test what it says, so this is checked before
            // the entity goes to the model.
            EXPECT_TRUE(entity->IsOwnerClient());
            TpsCharacterModel& model = *survivors[setup.owner]->GetComponent<TpsCharacterModel>();
            model.SetEntity(entity);
            model.setLookPositionToCameraCenter = true;
        }
        // Remembered so that the frames outside the window can give the outsider its first target
        // back. It stays empty when there is no outsider, and the loop then doesn't read it.
        const Engine::Ref<Engine::Transform> ownAimTarget =
            setup.outsider < count ? survivors[setup.outsider]->GetComponent<TpsCharacterModel>()->aimIk->target
                                   : Engine::Ref<Engine::Transform>();
        // The arm's parent is noted before the first frame, because once the arm hangs below the
        // target its former parent can't be read from it.
        Engine::Ref<Engine::Transform> lentArm, armParent;
        if (setup.lendsArm < count) {
            lentArm = survivors[setup.lendsArm]->GetTransform().Find(
                "Survivor/Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm");
            EXPECT_TRUE(lentArm);
            if (lentArm)
                armParent = Engine::Ref<Engine::Transform>(*lentArm->Parent());
        }
        Outcome outcome;
        for (int frame = 0; frame < 40; ++frame) {
            // The end is exclusive: from 12 until 25 covers frames 12 to 24, and 0 until 0 covers
            // none.
            const bool outside = frame >= setup.outsideFrom && frame < setup.outsideUntil;
            if (setup.outsider < count) {
                survivors[setup.outsider]->GetComponent<TpsCharacterModel>()->aimIk->target =
                    outside ? Engine::Ref<Engine::Transform>(target.GetTransform()) : ownAimTarget;
            }
            // Outside the window the sway target is cleared, whereas the aim target above goes
            // back to the survivor's own.
            if (setup.swayer < count) {
                survivors[setup.swayer]->GetComponent<TpsCharacterModel>()->swayNBob->targetTransform =
                    outside ? Engine::Ref<Engine::Transform>(target.GetTransform()) : Engine::Ref<Engine::Transform>();
            }
            for (std::size_t i = 0; i < count; ++i) {
                TpsCharacterModel& model = *survivors[i]->GetComponent<TpsCharacterModel>();
                Engine::Transform& root = survivors[i]->GetTransform();
                // Depends on frame and index alone, so both runs get exactly the same motion while
                // neighbours stay out of step.
                const float phase = static_cast<float>(frame) * 0.1f + static_cast<float>(i);
                root.SetPosition(root.Position() + glm::vec3(0.05f * std::sin(phase), 0.0f, 0.04f));
                root.Rotate({0, 1, 0}, 3.0f * std::cos(phase));
                // Aiming flips every eight frames, and neighbours alternate. Survivor 0 aims in
                // frames 0 to 7, 16 to 23 and 32 to 39, survivor 1 in frames 8 to 15 and 24 to 31.
                model.isAimming = (frame / 8 + i) % 2 == 0;
                model.isReloading = frame >= 20 && frame < 28 && i % 3 == 0;
                // Survivors 1, 6, 11 and so on change weapons in frames 30 to 32, after the
                // reloads of frames 20 to 27 have ended.
                model.isWeaponChanging = frame >= 30 && frame < 33 && i % 5 == 1;
            }
            // The parent changes only on the two edge frames. The carrier is the next index, so
            // the last survivor can't be carried; with carried at 30, survivor 31 carries it.
            if (setup.carried < count && setup.carried + 1 < count &&
                (frame == setup.outsideFrom || frame == setup.outsideUntil)) {
                Engine::Transform* carrier =
                    frame == setup.outsideFrom ? &survivors[setup.carried + 1]->GetTransform() : nullptr;
                survivors[setup.carried]->GetTransform().SetParent(carrier);
            }
            if (lentArm && (frame == setup.outsideFrom || frame == setup.outsideUntil))
                lentArm->SetParent(frame == setup.outsideFrom ? &target.GetTransform() : armParent.Get());
            // Happens in frames 4, 13, 22 and 31. Off and on both come before the step, so the
            // survivor is active again when the frame runs.
            if (setup.toggled < count && frame % 9 == 4) {
                survivors[setup.toggled]->SetActive(false);
                survivors[setup.toggled]->SetActive(true);
            }
            // The counter is a running total. It is read after the script's own changes, so the
            // difference holds just the moves made during the step.
            const std::uint32_t moves = Engine::Detail::SceneChanges::moves;
            StepFrame();
            outcome.moves.push_back(Engine::Detail::SceneChanges::moves - moves);
            outcome.onThreads = std::max(outcome.onThreads, TpsIkBatch::SolvedOnThreads());
            outcome.inPlace = std::max(outcome.inPlace, TpsIkBatch::SolvedInPlace());
            for (const Engine::SceneObject* survivor : survivors) {
                // Records follow the hierarchy as it is now: a carried survivor is also recorded
                // below its carrier, and a lent arm is missing while it hangs below the target.
                // Both runs do the same, so their values still line up.
                survivor->GetTransform().VisitDescendants(true, [&](const Engine::SceneObject& object) {
                    const glm::mat4& matrix = object.GetTransform().LocalToWorldMatrix();
                    // A glm::mat4 is 16 floats in a row, so it can be appended as one range.
                    const float* values = &matrix[0][0];
                    outcome.poses.insert(outcome.poses.end(), values, values + 16);
                    return true;
                });
            }
        }
        for (Engine::SceneObject* survivor : survivors)
            Engine::Destroy(*survivor);
        Engine::Destroy(target);
        Engine::Destroy(eye);
        if (character != nullptr)
            Engine::Destroy(*character);
        // The host is stopped while its component still exists, and only then is its object
        // destroyed.
        if (host != nullptr) {
            host->GetComponent<LocalHost>()->StopHost();
            Engine::Destroy(*host);
        }
        // One more step after the destroys, so that the next Run in the same test doesn't begin
        // with them still pending.
        StepFrame();
        return outcome;
    }

    Engine::Ref<TpsCharacterModelSettings> settings;
};

// Compares bits and not values, so 0.0 and -0.0 differ while two NaNs with the same bits match.
// Returns the largest size_t when both are identical, and the shorter length when one is a prefix
// of the other: {1, 2} against {1, 2, 3} gives 2.
std::size_t FirstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            return i;
    return a.size() == b.size() ? std::numeric_limits<std::size_t>::max() : std::min(a.size(), b.size());
}

TEST_F(TpsIkBatchTest, BatchedSolvesPoseEveryBoneToTheBitAsTheSolvesOneByOne)
{
    struct Case {
        const char* what;
        Setup setup;
        std::size_t onThreads;  ///< The most solved on the pool in a frame.
        std::size_t inPlace;    ///< The most left to their own late updates in a frame that has a batch's models.
    };
    // Unnamed trailing fields keep their defaults, and 40 names no survivor. One reach outside an
    // object sends the whole crowd to its own late updates for that frame, hence 0 and 40 when it
    // lasts throughout, and 40 and 40 when it lasts from frame 12 to 24. The host's own survivor
    // costs only itself, 39 and 1, unless the camera hangs below another survivor's hand.
    const std::vector<Case> cases{
        {"each skeleton alone", {40, 40, 40, 0, 0, 40}, 40, 0},
        {"one aims at a target outside its object throughout", {40, 7, 40, 0, 40, 40}, 0, 40},
        {"one in the middle aims outside for a while", {40, 20, 40, 12, 25, 40}, 40, 40},
        {"one sways a target outside its object for a while", {40, 40, 20, 12, 25, 40}, 40, 40},
        {"one is switched off and on again", {40, 40, 40, 0, 0, 3}, 40, 0},
        {"the host's own looks where the camera does", {40, 40, 40, 0, 0, 40, 13}, 39, 1},
        {"the camera hangs below the host's own hand", {40, 40, 40, 0, 0, 40, 13, 13}, 39, 1},
        {"the camera hangs below another survivor's hand", {40, 40, 40, 0, 0, 40, 13, 21}, 0, 40},
        {"one is carried by another for a while", {40, 40, 40, 12, 25, 40, 40, 40, 30}, 40, 40},
        {"one's right upper arm is put outside its object for a while",
         {40, 40, 40, 12, 25, 40, 40, 40, 40, 9},
         40,
         40},
    };
    for (const Case& c : cases) {
        const Outcome serial = Run(c.setup, std::numeric_limits<std::size_t>::max());
        EXPECT_EQ(serial.onThreads, 0u) << c.what;
        const Outcome batched = Run(c.setup, 8);
        EXPECT_EQ(batched.onThreads, c.onThreads) << c.what;
        EXPECT_EQ(batched.inPlace, c.inPlace) << c.what;
        // Two empty recordings would compare as equal, so the run must have recorded something.
        ASSERT_FALSE(serial.poses.empty());
        // Each matrix gives 16 values, so the index divided by 16 tells which recorded matrix
        // differs.
        const std::size_t differs = FirstDifference(serial.poses, batched.poses);
        EXPECT_EQ(differs, std::numeric_limits<std::size_t>::max())
            << c.what << ": matrix value " << differs << " of " << serial.poses.size();
        // Compared frame by frame, so batching must also count the same moves as the single
        // solves, not just reach the same poses.
        EXPECT_EQ(serial.moves, batched.moves) << c.what;
    }
}

TEST_F(TpsIkBatchTest, OffAServerEveryModelIsSolvedAtItsOwnLateUpdate)
{
    // Overrides the server kind from SetUp. The setup equals the first batched case, which puts 40
    // on threads, so the zeros below come from the platform alone.
    Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
    const Outcome outcome = Run({40, 40, 40, 0, 0, 40}, 8);
    EXPECT_EQ(outcome.onThreads, 0u);
    EXPECT_EQ(outcome.inPlace, 0u);
}

}  // namespace
}  // namespace Korvane::ModelsTests

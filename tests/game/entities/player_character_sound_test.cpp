/*
 * Drives the footstep, swimming and death sounds of spawned players on a test server and checks
 * when they sound and which clip is heard. The fixture writes the clips, builds the grounds and
 * registers a player template; each test then spawns players, calls their sound controllers
 * directly and steps frames. Steps are observed from outside, through the pan and the playing
 * clips of the footstep source, and screams through the one-shot audio objects in the scene.
 * Players reach their sounds through one shared data asset, so a change to it reaches players that
 * are already spawned.
 */
#include "entity_test_support.h"

#include "game/assets/remote_assets_manager.h"
#include "game/core/movement_state.h"
#include "game/data/character_sound_data.h"
#include "game/data/world/player_character.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/player_character_entity.h"
#include "game/entities/player/player_character_sound_controller.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/impact_effects.h"
#include "game/models/game_entity_model.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "support/wav_file.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace player_character_sound_test {

using entity_test_support::EntityNetTest;
using Korvane::ExtraMovementState;
using Korvane::MovementState;
using Korvane::PlayerCharacterSoundController;
using Korvane::TerrainMaterialType;

constexpr int32_t PlayerAsset = 881;
constexpr int WaterLayer = 15;
constexpr int GroundLayer = 16;

/// Players of a class whose sound set has one short clip per ground (named after it) and a death scream, standing on
/// a grass field beside a wooden floor, a floor of a material that is no ground type, a plain floor and a pool.
class PlayerCharacterSoundTest : public EntityNetTest {
protected:
    // Order matters: the clips are written before a reference can load them, the character data is
    // registered before a player takes its id, and the template is registered once its parts are
    // in place.
    void SetUp() override
    {
        EntityNetTest::SetUp();
        folder = std::make_unique<Engine::Testing::SoundFolder>("player-sounds");
        // One clip per ground lets a test read the chosen ground from the clip's name. At 0.04 s a
        // clip has ended well before the next footstep.
        for (const char* clip : {"grass", "wood", "water", "normal", "metal", "death", "stroke"})
            folder->Clip(clip, 0.04f);

        const auto clip = [](const char* name) {
            return Korvane::AudioReferences{Korvane::AssetReferenceAudioClip(std::string("sounds/") + name + ".wav")};
        };
        sounds = Engine::DataAsset::Create<Korvane::PlayerCharacterSoundData>("survivor sounds");
        sounds->grassFootsteps = clip("grass");
        sounds->woodFootsteps = clip("wood");
        sounds->waterFootsteps = clip("water");
        sounds->normalFootsteps = clip("normal");
        sounds->metalFootsteps = clip("metal");
        sounds->deathSounds = clip("death");
        sounds->swimmingSounds = clip("stroke");
        data = Engine::DataAsset::Create<Korvane::PlayerCharacter>("survivor");
        data->characterSoundData = sounds;
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        Korvane::GameInstance::Characters().insert_or_assign(data->DataId(), data);

        // A floor centred at y -0.5 and 1 high has its top at y 0, just under the 0.05 at which
        // players are placed. The grass spans -10 to 10 on x and z, so it reaches none of the
        // other grounds.
        Floor({0, -0.5f, 0}, {20, 1, 20}, "grass");
        Floor({30, -0.5f, 0}, {10, 1, 10}, "wood");
        Floor({30, -0.5f, 20}, {10, 1, 10}, "Gravel");
        Floor({30, -0.5f, 40}, {10, 1, 10}, "");
        Engine::SceneObject& pool = Engine::CreateObject("pool");
        pool.SetLayer(WaterLayer);
        pool.GetTransform().SetPosition({0, 0.25f, 30});
        auto& water = pool.AddComponent<Engine::BoxCollider>();
        water.SetSize({10, 0.5f, 10});
        water.SetIsTrigger(true);
        // The zone spans y 0 to 2 and so holds the whole capsule, which reaches from 0.15 to 1.95
        // for a player placed at 0.05.
        Engine::SceneObject& zone = Engine::CreateObject("metal zone");
        zone.SetLayer(GroundLayer);
        zone.GetTransform().SetPosition({0, 1, -30});
        auto& box = zone.AddComponent<Engine::BoxCollider>();
        box.SetSize({6, 2, 6});
        box.SetIsTrigger(true);
        box.SetMaterialName("metal");

        Engine::SceneObject& player = Engine::CreateTemplate("player");
        player.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        auto& capsule = player.AddComponent<Engine::CapsuleCollider>();
        capsule.SetCenter({0, 1, 0});
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        auto& body = player.AddComponent<Engine::Rigidbody>();
        // Kinematic and without gravity, the player stays exactly where a test puts it.
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& entity = player.AddComponent<Korvane::PlayerCharacterEntity>();
        auto& model = player.AddComponent<Korvane::GameEntityModel>();
        entity.model = model;
        model.footstepAudioSource =
            Engine::CreateObject("feet", player.GetTransform()).AddComponent<Engine::AudioSource>();
        server->RegisterSpawnable(player);
    }

    // Empties the registry that would outlive the test. The sound folder goes last, after
    // ReleaseAll has let go of the assets loaded from it.
    void TearDown() override
    {
        Korvane::GameInstance::Characters().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
        Korvane::RemoteAssetsManager::ReleaseAll();
        folder.reset();
    }

    static void Floor(Engine::Vec3 at, Engine::Vec3 size, const std::string& material)
    {
        Engine::SceneObject& floor = Engine::CreateObject("floor " + material);
        floor.GetTransform().SetPosition(at);
        auto& box = floor.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        box.SetMaterialName(material);
    }

    Engine::Ref<Korvane::PlayerCharacterEntity> SpawnPlayer(Engine::Vec3 at)
    {
        auto spawned = Spawn<Korvane::PlayerCharacterEntity>(PlayerAsset, at);
        EXPECT_TRUE(spawned);
        // The data id links the player to the character data and through it to the sound set.
        spawned->SetDataId(data->DataId());
        return spawned;
    }

    static PlayerCharacterSoundController& Sounds(const Engine::Ref<Korvane::PlayerCharacterEntity>& player)
    {
        return *player->SoundController;
    }

    static Engine::Ref<Engine::AudioSource> Feet(const Engine::Ref<Korvane::PlayerCharacterEntity>& player)
    {
        return player->CharacterModel()->FootstepAudioSource();
    }

    /// Steps `frames` of one fixed step each; the seconds since `start` at which a step sounded (each step turns the
    /// footstep source's pan to the other foot), and the clips heard from the feet.
    std::vector<float> StepTimes(const Engine::Ref<Korvane::PlayerCharacterEntity>& player, int frames,
                                 std::vector<std::string>* heard = nullptr)
    {
        std::vector<float> times;
        // Read before the first frame, so a step in that very frame is counted too.
        float pan = Feet(player)->panStereo;
        for (int i = 1; i <= frames; ++i) {
            StepFrame(0.02);
            if (Feet(player)->panStereo != pan)
                times.push_back(0.02f * static_cast<float>(i));
            pan = Feet(player)->panStereo;
            // A name is added only when it differs from the last one, so repeated steps on one
            // ground give one entry. A list passed to several calls carries this comparison across
            // them.
            if (heard != nullptr)
                for (const auto& clip : Feet(player)->PlayingClips())
                    if (heard->empty() || heard->back() != clip->Name())
                        heard->push_back(clip->Name());
        }
        return times;
    }

    // Finds screams by the name of the object that plays them, which is not part of a player.
    static std::vector<std::string> Screams()
    {
        std::vector<std::string> names;
        for (const auto& source : Engine::FindObjectsOfType<Engine::AudioSource>())
            if (source->Owner().Name() == "One shot audio" && source->clip)
                names.push_back(source->clip->Name());
        return names;
    }

    std::unique_ptr<Engine::Testing::SoundFolder> folder;
    Engine::Ref<Korvane::PlayerCharacterSoundData> sounds;
    Engine::Ref<Korvane::PlayerCharacter> data;
    Engine::Ref<Korvane::GameInstance> instance;
};

TEST_F(PlayerCharacterSoundTest, StepsFallAtTheirShareOfTheWalkCycleOfEachDirectionAndPace)
{
    struct Row {
        MovementState direction;
        ExtraMovementState pace;
        float cycle;
        float first;
        float second;
    };
    // The step times are shares of the cycle. For the forward walk 0.26 * 0.7475 = 0.19435 and
    // 0.73 * 0.7475 = 0.545675; the sprint steps at 0.16 and 0.69 of its 0.69 s.
    const Row rows[] = {
        {MovementState::Forward, ExtraMovementState::None, 0.7475f, 0.19435f, 0.545675f},
        {MovementState::Forward, ExtraMovementState::IsSprinting, 0.69f, 0.1104f, 0.4761f},
        {MovementState::Backward, ExtraMovementState::IsCrouching, 1.0925f, 0.098325f, 0.6555f},
        {MovementState::Up, ExtraMovementState::None, 0.92f, 0.23f, 0.6624f},
    };
    Engine::Ref<Korvane::PlayerCharacterEntity> player = SpawnPlayer({0, 0.05f, 0});
    for (const Row& row : rows) {
        Sounds(player).StopFootstep();
        Sounds(player).PerformFootstepLoop(row.direction, row.pace);
        EXPECT_NEAR(Sounds(player).FootstepCycle(), row.cycle, 1e-5f);
        // Covers two cycles but no step of a third: 0.7475 s gives 74 + 1 = 75 frames or 1.5 s,
        // and a fifth step would be due at about 1.69 s.
        const std::vector<float> times = StepTimes(player, static_cast<int>(row.cycle * 2 / 0.02f) + 1);
        ASSERT_EQ(times.size(), 4u) << "two steps a cycle";
        // A step sounds at the first fixed step at or past its time; a new cycle starts at the first step past the
        // last one's end.
        for (int i = 0; i < 4; ++i) {
            // Steps 2 and 3 belong to the second cycle, so the forward walk's third step is due at
            // 0.7475 + 0.19435 = 0.94185 s.
            const float due = (i >= 2 ? row.cycle : 0.0f) + (i % 2 == 0 ? row.first : row.second);
            EXPECT_GE(times[i], due - 1e-4f) << i;
            // The slack is two frames: one for a second cycle that begins late, one for the step
            // itself waiting for its frame.
            EXPECT_LT(times[i], due + 0.041f) << i;
        }
    }

    // The same pair again keeps the cycle where it is; another pair starts a new one at 0.
    Sounds(player).StopFootstep();
    Sounds(player).PerformFootstepLoop(MovementState::Forward, ExtraMovementState::None);
    StepTimes(player, 5);
    Sounds(player).PerformFootstepLoop(MovementState::Forward, ExtraMovementState::None);
    // Had the repeated call restarted the cycle, only 0.12 s would have passed and no step would
    // have sounded.
    EXPECT_EQ(StepTimes(player, 6).size(), 1u) << "0.1 s + 0.12 s: past the first step at 0.194 s";
    Sounds(player).PerformFootstepLoop(MovementState::Forward, ExtraMovementState::IsSprinting);
    EXPECT_NEAR(StepTimes(player, 7).front(), 0.12f, 0.021f) << "restarted: the sprint's first step at 0.11 s";

    // A diagonal, or a crawl, is no pair of the table: the running loop goes on as it was.
    Sounds(player).PerformFootstepLoop(MovementState::Forward | MovementState::Left, ExtraMovementState::None);
    Sounds(player).PerformFootstepLoop(MovementState::Forward, ExtraMovementState::IsCrawling);
    EXPECT_NEAR(Sounds(player).FootstepCycle(), 0.69f, 1e-5f);
    Sounds(player).StopFootstep();
    // 60 frames are 1.2 s, longer than the 0.69 s cycle that was running, so a loop still alive
    // would be noticed.
    EXPECT_TRUE(StepTimes(player, 60).empty()) << "a stopped loop makes no more steps";
}

TEST_F(PlayerCharacterSoundTest, TheGroundUnderTheFeetPicksTheFootsteps)
{
    Engine::Ref<Korvane::PlayerCharacterEntity> player = SpawnPlayer({0, 0.05f, 0});
    Sounds(player).PerformFootstepLoop(MovementState::Forward, ExtraMovementState::None);
    std::vector<std::string> heard;
    // 40 frames are 0.8 s, a little more than the walk's 0.7475 s cycle, so steps are sure to fall
    // on each ground.
    StepTimes(player, 40, &heard);
    EXPECT_EQ(Sounds(player).CurrentGroundType(), TerrainMaterialType::Grass);

    struct Row {
        Engine::Vec3 at;
        TerrainMaterialType ground;
        const char* why;
    };
    // The order is part of the check. The Gravel row can show that the last ground is kept because
    // wood comes just before it, and the return to wood shows that the zone's metal does not
    // stick.
    const Row rows[] = {
        {{30, 0.05f, 0}, TerrainMaterialType::Wood, "the house's wooden floor"},
        {{30, 0.05f, 20}, TerrainMaterialType::Wood, "a material named Gravel is no ground type: it keeps the last"},
        {{30, 0.05f, 40}, TerrainMaterialType::Normal, "a floor without a material"},
        {{0, 0.05f, 30}, TerrainMaterialType::Water, "half a metre of water over the floor"},
        {{0, 0.05f, -30}, TerrainMaterialType::Metal, "a ground zone fixes its material"},
        {{30, 0.05f, 0}, TerrainMaterialType::Wood, "out of the zone the ray chooses again"},
    };
    for (const Row& row : rows) {
        player->GetTransform().SetPosition(row.at);
        StepTimes(player, 40, &heard);
        EXPECT_EQ(Sounds(player).CurrentGroundType(), row.ground) << row.why;
    }
    // Six names for seven places: the Gravel floor plays wood again, which adds no entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"grass", "wood", "normal", "water", "metal", "wood"}));
}

TEST_F(PlayerCharacterSoundTest, ADeathScreamCarriesTenUnits)
{
    Engine::Ref<Korvane::PlayerCharacterEntity> listener = SpawnPlayer({0, 0.05f, 0});
    Engine::Ref<Korvane::PlayerCharacterEntity> far = SpawnPlayer({12, 0.05f, 0});
    Engine::Ref<Korvane::PlayerCharacterEntity> near = SpawnPlayer({0, 0.05f, 10});
    Sounds(listener).PlayCharacterDeadSound(*far);
    StepFrame();
    EXPECT_TRUE(Screams().empty()) << "12 units away";
    Sounds(listener).PlayCharacterDeadSound(*near);
    StepFrame();
    EXPECT_EQ(Screams(), (std::vector<std::string>{"death"})) << "exactly 10 units away";
    // Gives the first scream time to end; otherwise it would be listed beside the next one.
    StepFrames(5);
    Sounds(far).PlayCharacterDeadSound(*far);
    StepFrame();
    EXPECT_EQ(Screams(), (std::vector<std::string>{"death"})) << "its own death, wherever it is";

    // The new sound set is empty, and all three players share this data, so the swap needs no
    // respawn.
    data->characterSoundData = Engine::DataAsset::Create<Korvane::PlayerCharacterSoundData>("silent");
    StepFrames(5);
    Sounds(listener).PlayCharacterDeadSound(*near);
    Sounds(listener).PerformSwimmingLoop();
    StepFrames(60);
    EXPECT_TRUE(Screams().empty()) << "no death sounds: no scream";
    EXPECT_TRUE(Sounds(listener).IsSwimmingLoopRunning()) << "and the strokes keep time silently";
}

}  // namespace player_character_sound_test

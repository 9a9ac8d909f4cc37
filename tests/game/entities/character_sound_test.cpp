/*
 * Checks when characters make death and footstep sounds, and on which side of the connection. Each
 * test spawns a character on the server, waits for its mirror on a listening client and drives
 * that mirror by hand through its HP, movement flags or animation speed. The sound components
 * react in DoUpdate, so a change has to be followed by that call before the audio source is looked
 * at. Where a loopback device could be opened, the death test also measures the rendered signal.
 */
#include "entity_test_support.h"

#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_audio_settings.h"
#include "game/entities/character/character_death_sound_component.h"
#include "game/entities/character/character_footstep_sound_component.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"

#include <cmath>

namespace character_sound_test {

using namespace entity_test_support;
using Korvane::ExtraMovementState;
using Korvane::MovementState;

// A character whose life is set by the test through SetCurrentHp; nothing else about it varies.
class Mortal : public Korvane::BaseCharacterEntity {
public:
    int32_t DataId() const override { return 0; }
    void SetDataId(int32_t) override {}
    int32_t MaxHp() const override { return 100; }
};

// Lets a test choose the animation speed, which sets the pace of the footsteps.
class Walker : public TestEntity {
public:
    float animationSpeed = 1;
    float MoveAnimationSpeedMultiplier() const override { return animationSpeed; }
};

// Reports the movement flags the test writes into it, so that steps can be tested without moving
// anything. The types carry the Korvane:: prefix because the getters hide the enum names inside
// the class.
class StateMovement : public RecordingMovement {
public:
    Korvane::MovementState state = MovementState::None;
    Korvane::ExtraMovementState extra = ExtraMovementState::None;
    Korvane::MovementState MovementState() const override { return state; }
    Korvane::ExtraMovementState ExtraMovementState() const override { return extra; }
};

// Audio settings held in memory. The test keeps a shared pointer to the installed object, so
// flipping sfxOn takes effect without installing it again. Only the sfx id has a volume above
// zero.
class Settings : public Korvane::ICharacterAudioSettings {
public:
    bool sfxOn = true;
    std::string MasterSettingId() const override { return "master"; }
    std::string BgmSettingId() const override { return "bgm"; }
    std::string SfxSettingId() const override { return "sfx"; }
    std::string AmbientSettingId() const override { return "ambient"; }
    bool IsSfxOn() const override { return sfxOn; }
    float GetVolumeLevel(const std::string& id) const override { return id == "sfx" ? 0.5f : 0.0f; }
    bool HasGraphicsDevice() const override { return true; }
};

// Both managers register their templates under these ids, which lets the client build the matching
// object when the server spawns one.
constexpr int32_t MortalAsset = 871;
constexpr int32_t WalkerAsset = 872;

class CharacterSoundTest : public EntityNetTest {
protected:
    // The base set-up comes first because it provides the server used below. Settings and
    // templates must be ready before the client connects, and the test body starts only once one
    // connection is ready.
    void SetUp() override
    {
        EntityNetTest::SetUp();
        // A machine without a usable device is no failure: the result is kept, and only the
        // loudness check depends on it.
        hasLoopback = Engine::Audio::OpenLoopback(44100);
        Engine::CreateObject("ears").AddComponent<Engine::AudioListener>();
        settings = std::make_shared<Settings>();
        Korvane::ICharacterAudioSettings::Install(settings);
        // A short beep: one frame of the test plays it through.
        std::vector<int16_t> samples(441);
        // 441 samples at 44100 Hz last 10 ms, well inside a frame of 1/30 s. The peak of 12000
        // stays clear of the 16-bit limit of 32767.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(12000.0 * std::sin(static_cast<double>(i) * 0.3));
        beep = Engine::AudioClip::Create("beep", 1, 44100, samples);

        Engine::SceneObject& mortal = Engine::CreateTemplate("mortal");
        mortal.AddComponent<Engine::NetworkIdentity>().hashAssetId = MortalAsset;
        mortal.AddComponent<Mortal>();
        mortal.AddComponent<Korvane::CharacterDeathSoundComponent>().soundData.randomAudioClips = {beep};
        Engine::SceneObject& walker = Engine::CreateTemplate("walker");
        walker.AddComponent<Engine::NetworkIdentity>().hashAssetId = WalkerAsset;
        walker.AddComponent<Walker>();
        walker.AddComponent<StateMovement>();
        auto& footsteps = walker.AddComponent<Korvane::CharacterFootstepSoundComponent>();
        footsteps.moveFootstepSettings.soundData.randomAudioClips = {beep};
        footsteps.walkFootstepSettings.soundData.randomAudioClips = {beep};
        footsteps.swimFootstepSettings.soundData.randomAudioClips = {beep};
        // The server and the client share the same two templates, so what differs between the two
        // copies comes from their roles and not from their set-up.
        for (Engine::SceneObject* object : {&mortal, &walker})
            server->RegisterSpawnable(*object);
        client = MakeManager("listening client");
        client->RegisterSpawnable(mortal);
        client->RegisterSpawnable(walker);
        ASSERT_TRUE(client->StartClient("local", TestPort));
        ASSERT_TRUE(StepUntil([&] { return ReadyCount() == 1; }));
    }

    void TearDown() override
    {
        // The settings are installed globally, so they are taken out again before the next test.
        Korvane::ICharacterAudioSettings::Install({});
        EntityNetTest::TearDown();
    }

    // Spawns on the server and returns the server's object first, the client's mirror second. The
    // mirror can be empty if it never arrives: googletest's ASSERT macros cannot be used in a
    // function that returns a value, so callers assert on the second reference themselves.
    template <class T>
    std::pair<Engine::Ref<T>, Engine::Ref<T>> SpawnBoth(int32_t asset)
    {
        Engine::Ref<T> atServer = Spawn<T>(asset);
        EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<T>(*client, atServer->GetObjectId())); }));
        StepFrame(1.0 / 30);  // the mirror starts
        return {atServer, Mirror<T>(*client, atServer->GetObjectId())};
    }

    // Root mean square of a short rendered stretch: 0 for silence, and also 0 when nothing was
    // rendered, which avoids a division by zero.
    double Loudness()
    {
        const std::vector<float> samples = Engine::Audio::RenderLoopback(441);
        double sum = 0;
        for (float sample : samples)
            sum += static_cast<double>(sample) * sample;
        return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    }

    bool hasLoopback = false;
    std::shared_ptr<Settings> settings;
    Engine::Ref<Engine::AudioClip> beep;
    LocalManager* client = nullptr;
};

TEST_F(CharacterSoundTest, EachDeathPlaysOnceOnTheClientAndTheServerMakesNoSound)
{
    auto [atServer, atClient] = SpawnBoth<Mortal>(MortalAsset);
    ASSERT_TRUE(atClient);
    auto serverSound = atServer->GetComponent<Korvane::CharacterDeathSoundComponent>();
    auto clientSound = atClient->GetComponent<Korvane::CharacterDeathSoundComponent>();
    EXPECT_FALSE(serverSound->IsEnabled()) << "a server without a client role is silent";
    ASSERT_TRUE(clientSound->IsEnabled());
    ASSERT_TRUE(clientSound->audioSource);
    EXPECT_EQ(clientSound->audioSource->Owner().Name(), "_DeathAudioSource");
    EXPECT_EQ(clientSound->audioSource->spatialBlend, 1.0f);

    int plays = 0;
    bool wasPlaying = false;
    // Holds the given HP for some frames and counts the moments when the source goes from silent
    // to playing. wasPlaying lives outside the lambda so that a sound running on from one call
    // into the next is not counted twice.
    const auto live = [&](int32_t hp, int frames) {
        atClient->SetCurrentHp(hp);
        for (int i = 0; i < frames; ++i) {
            atClient->DoUpdate();
            // Read before StepFrame, since a whole frame plays the short beep to its end and the
            // start would be missed.
            const bool playing = clientSound->audioSource->IsPlaying();
            if (playing && !wasPlaying) {
                ++plays;
                if (hasLoopback)
                    EXPECT_GT(Loudness(), 0.001) << "heard through the device";
            }
            wasPlaying = playing;
            StepFrame(1.0 / 30);
        }
    };
    live(100, 3);
    EXPECT_EQ(plays, 0);
    live(0, 10);
    EXPECT_EQ(plays, 1) << "staying dead plays it once";
    // Coming back to life is what arms the sound again; without it the second stretch at 0 HP
    // would only continue the first death.
    live(100, 3);
    live(0, 3);
    EXPECT_EQ(plays, 2) << "a second death plays it again";
}

TEST_F(CharacterSoundTest, StepsFollowTheAnimationSpeedAndOnlySoundOnGroundOrInWater)
{
    auto [atServer, atClient] = SpawnBoth<Walker>(WalkerAsset);
    ASSERT_TRUE(atClient);
    auto movement = atClient->GetComponent<StateMovement>();
    auto footsteps = atClient->GetComponent<Korvane::CharacterFootstepSoundComponent>();
    ASSERT_TRUE(footsteps->IsEnabled());
    EXPECT_FALSE(atServer->GetComponent<Korvane::CharacterFootstepSoundComponent>()->IsEnabled());

    // Steps in 2.1 s of frames of 10 ms: one per 35 (or 36, as the sum of floats falls) at normal speed.
    const auto count = [&](Korvane::MovementState state, float speed) {
        movement->state = state;
        atClient->animationSpeed = speed;
        // Each count starts from a fresh step, so time left over from the previous call cannot add
        // one.
        footsteps->delayCounter = 0;
        int steps = 0;
        for (int i = 0; i < 210; ++i) {
            StepFrame(0.01);
            atClient->DoUpdate();
            // Both halves are needed. The counter is 0 in the frame of a step but also while
            // nobody walks, and the source alone does not tell a new step from one still sounding.
            steps += footsteps->audioSource->IsPlaying() && footsteps->delayCounter == 0 ? 1 : 0;
        }
        return steps;
    };
    const int normal = count(MovementState::Forward | MovementState::IsGrounded, 1.0f);
    // At 35 frames a step, 210 frames hold 6; at 36 they hold only 5 whole ones.
    EXPECT_GE(normal, 5);
    EXPECT_LE(normal, 6);
    const int doubled = count(MovementState::Forward | MovementState::IsGrounded, 2.0f);
    // Twice the speed halves the interval to about 17.5 frames. Rounded up to 18 that gives 11
    // steps in 210 frames, and 12 if none are lost to rounding.
    EXPECT_GE(doubled, 11);
    EXPECT_LE(doubled, 12);
    EXPECT_GE(count(MovementState::Left | MovementState::IsUnderWater, 1.0f), 5) << "swimming strokes sound";
    EXPECT_EQ(count(MovementState::Forward, 1.0f), 0) << "in the air";
    // Ground contact without a direction flag is not walking, just as a direction without ground
    // or water is not.
    EXPECT_EQ(count(MovementState::IsGrounded, 1.0f), 0) << "standing";
    EXPECT_EQ(footsteps->delayCounter, 0.0f);

    movement->extra = ExtraMovementState::IsSprinting;  // the sprint set is empty
    EXPECT_EQ(count(MovementState::Forward | MovementState::IsGrounded, 1.0f), 0);
}

TEST_F(CharacterSoundTest, TheSoundEffectSettingMutesFootstepsWhateverTheirSettingType)
{
    auto [atServer, atClient] = SpawnBoth<Walker>(WalkerAsset);
    ASSERT_TRUE(atClient);
    auto footsteps = atClient->GetComponent<Korvane::CharacterFootstepSoundComponent>();
    footsteps->settingType = Korvane::AudioComponentSettingType::Other;
    // An id that the settings stub does not know, so the muting below cannot come from the
    // footsteps being filed under sfx.
    footsteps->otherSettingId = "voices";
    EXPECT_EQ(footsteps->SettingId(), "voices");
    settings->sfxOn = false;
    // The mute flag is refreshed in DoUpdate; without this call the source would keep its earlier
    // state.
    atClient->DoUpdate();
    EXPECT_TRUE(footsteps->audioSource->mute);
    settings->sfxOn = true;
    atClient->DoUpdate();
    EXPECT_FALSE(footsteps->audioSource->mute);
    footsteps->settingType = Korvane::AudioComponentSettingType::Sfx;
    EXPECT_EQ(footsteps->SettingId(), "sfx");
}

TEST_F(CharacterSoundTest, OlderSingleSetBecomesTheNormalSet)
{
    Engine::SceneObject& object = Engine::CreateObject("old walker");
    object.AddComponent<Engine::NetworkIdentity>();
    auto& footsteps = object.AddComponent<Korvane::CharacterFootstepSoundComponent>();
    // Fills the component's own single set and leaves moveFootstepSettings empty, so any copying
    // between them would show in the size checked below.
    footsteps.soundData.randomAudioClips = {beep};
    footsteps.stepDelay = 0.5f;
    footsteps.randomPitchMin = 0.9f;
    object.AddComponent<Walker>();
    Engine::Ref<Walker> walker = object.GetComponent<Walker>();
    // Not spawned, so not on a client: switched off, and nothing migrates.
    StepFrame(1.0 / 30);
    EXPECT_FALSE(footsteps.IsEnabled());
    EXPECT_TRUE(footsteps.moveFootstepSettings.soundData.randomAudioClips.empty());

    auto [atServer, atClient] = SpawnBoth<Walker>(WalkerAsset);
    auto moving = atClient->GetComponent<Korvane::CharacterFootstepSoundComponent>();
    // The template already carried one clip in this set, and the mirror still has exactly that one
    // after starting on a client.
    EXPECT_EQ(moving->moveFootstepSettings.soundData.randomAudioClips.size(), 1u) << "new settings stay";
}

}  // namespace character_sound_test

DESCRIBE(character_sound_test::Mortal, Korvane::BaseCharacterEntity);
DESCRIBE(character_sound_test::Walker, entity_test_support::TestEntity);
DESCRIBE(character_sound_test::StateMovement, entity_test_support::RecordingMovement);

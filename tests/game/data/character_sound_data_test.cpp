/*
 * Checks which sound list belongs to a behaviour, a ground or a gender, and how a random clip is
 * picked from a list and loaded. The lookup test needs only data objects. The picking tests write
 * small WAV files to a temporary folder, serve them through an asset catalog and step frames until
 * a load is done. ScriptedDraws replaces the engine's global random so that the picks are known in
 * advance. Both the random source and the catalog are global, so TearDown has to put them back.
 */
#include "game/data/character_sound_data.h"
#include "game/data/sound_picking.h"
#include "game/models/effects/impact_effects.h"

#include "data_fixtures.h"

#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/random.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/remote_assets_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace character_sound_data_test {

using namespace Korvane;

/// Draws the given indexes out of lists of `count`, in turn, through the engine's global random.
class ScriptedDraws : public Engine::RandomSource {
public:
    // The list must not be empty, since NextBits takes a remainder by its size, and each index
    // must be below count. An index equal to count would give 2^32, which the cast cuts to 0.
    ScriptedDraws(std::vector<std::uint32_t> indexes, std::uint32_t count) : _indexes(std::move(indexes)), _count(count)
    {}
    std::uint32_t NextBits() override
    {
        // Widened to 64 bits because the shift by 32 below would be undefined on a 32-bit value.
        // The remainder starts the script over after its last index.
        const std::uint64_t index = _indexes[_next++ % _indexes.size()];
        // Gives index * 2^32 / count rounded up, the smallest value that falls into the slot of
        // that index when 32 bits are split into count equal parts. For index 2 of 3 this is
        // 2863311531, and times 3 over 2^32 it comes back to 2. Rounding down would land just
        // inside the slot before.
        return static_cast<std::uint32_t>(((index << 32) + _count - 1) / _count);
    }

private:
    std::vector<std::uint32_t> _indexes;
    std::uint32_t _count;
    std::size_t _next = 0;
};

// Adds nothing, so the footstep lookup of the base class can be tested by itself.
class ConcreteSoundData : public BaseCharacterSoundData {};

AudioReferences One(const std::string& key)
{
    // One entry per list is enough, because its key then tells which list a lookup returned.
    return {AssetReferenceAudioClip(key)};
}

std::string KeyOf(const AudioReferences& list)
{
    // Calling front() on an empty vector is undefined, so an empty list gets a name of its own.
    return list.empty() ? std::string("(none)") : list.front().RuntimeKey();
}

TEST(CharacterSoundData, EachBehaviourAndGroundHasItsOwnList)
{
    auto data = Engine::DataAsset::Create<PlayerCharacterSoundData>("survivor sounds");
    data->hurtSounds = One("hurt");
    data->deathSounds = One("death");
    data->swimmingSounds = One("swim");
    data->swimmingIdleSounds = One("float");
    data->fallToGroundSounds = One("fall");
    data->jumpSounds = One("jump");
    data->exhaustedSounds = One("pant");
    data->exhaustedMovingSounds = One("pant walking");
    using B = PlayerCharacterSoundData::BehaviourType;
    const std::pair<B, const char*> behaviours[] = {
        {B::Swimming, "swim"}, {B::SwimmingIdle, "float"}, {B::Hurt, "hurt"},      {B::Death, "death"},
        {B::Jump, "jump"},     {B::Fall, "fall"},          {B::Exhausted, "pant"}, {B::ExhaustedMove, "pant walking"},
    };
    for (const auto& [type, key] : behaviours) {
        const auto list = data->GetSoundsFromType(type);
        // Stops the test before the optional is read below. The key says which behaviour had no
        // list.
        ASSERT_TRUE(list.has_value()) << key;
        EXPECT_EQ(KeyOf(*list), key);
    }
    // One past the last behaviour and one before the first: both give no value at all, whereas an
    // unknown ground below gives an empty list.
    EXPECT_FALSE(data->GetSoundsFromType(static_cast<B>(8)).has_value());
    EXPECT_FALSE(data->GetSoundsFromType(static_cast<B>(-1)).has_value());

    using T = TerrainMaterialType;
    // The order has to follow the values of TerrainMaterialType, since lists[i] is checked against
    // the value i + 1. A new ground needs its entry here in the same place as in the enum, and
    // both loop bounds raised.
    AudioReferences BaseCharacterSoundData::* lists[] = {
        &BaseCharacterSoundData::normalFootsteps,    &BaseCharacterSoundData::waterFootsteps,
        &BaseCharacterSoundData::groundFootsteps,    &BaseCharacterSoundData::grassFootsteps,
        &BaseCharacterSoundData::concreteFootsteps,  &BaseCharacterSoundData::dirtFootsteps,
        &BaseCharacterSoundData::metalFootsteps,     &BaseCharacterSoundData::woodFootsteps,
        &BaseCharacterSoundData::snowFootsteps,      &BaseCharacterSoundData::glassFootsteps,
        &BaseCharacterSoundData::fabricFootsteps,    &BaseCharacterSoundData::rockFootsteps,
        &BaseCharacterSoundData::tileFootsteps,      &BaseCharacterSoundData::thinmetalFootsteps,
        &BaseCharacterSoundData::cardboardFootsteps, &BaseCharacterSoundData::sandFootsteps,
    };
    ConcreteSoundData grounds;
    // Writes through the member pointers, so each list holds the number of the ground that must
    // find it: lists[0] gets "ground 1".
    for (int i = 0; i < 16; ++i)
        grounds.*lists[i] = One("ground " + std::to_string(i + 1));
    for (int value = 1; value <= 16; ++value)
        EXPECT_EQ(KeyOf(grounds.GetFootstepSoundsFromType(static_cast<T>(value))), "ground " + std::to_string(value));
    EXPECT_TRUE(grounds.GetFootstepSoundsFromType(T::Null).empty()) << "an empty list, never none";
    EXPECT_TRUE(grounds.GetFootstepSoundsFromType(static_cast<T>(17)).empty());
}

/// Clips in a small catalog, loaded through the remote asset cache.
class SoundPicking : public Testing::DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The test's name is part of the folder, so two tests of this fixture do not share files.
        // Removing it first clears what an interrupted run left behind.
        _root = std::filesystem::temp_directory_path() /
                ("dravel-sound-picking-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_root);
        for (const char* name : {"a", "b", "c", "male", "female"})
            WriteWav(std::string("sounds/") + name + ".wav");
        // Made after the files are written, with the loader registered before the catalog becomes
        // the global one.
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
        catalog->RegisterLoader(".wav", std::make_shared<Engine::WavLoader>());
        Engine::SceneManager::UseAssetCatalog(catalog.get());
    }
    void TearDown() override
    {
        // Undoes SetUp roughly in reverse. Loaded clips are released while the catalog still
        // exists, and the global pointer is cleared before reset() destroys what it points to. The
        // random source goes back to the engine's own, so later tests do not draw from the script.
        Engine::Random::SetSource(nullptr);
        RemoteAssetsManager::ReleaseAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        std::filesystem::remove_all(_root);
        DataTest::TearDown();
    }
    void WriteWav(const std::string& key)
    {
        const std::filesystem::path file = _root / key;
        // An output stream does not create missing folders, and the keys contain one.
        std::filesystem::create_directories(file.parent_path());
        std::vector<std::uint8_t> bytes = {'R', 'I', 'F',  'F',  44, 0, 0, 0, 'W', 'A', 'V', 'E',  'f',
                                           'm', 't', ' ',  16,   0,  0, 0, 1, 0,   1,   0,   0x40, 0x1F,
                                           0,   0,   0x80, 0x3E, 0,  0, 2, 0, 16,  0,   'd', 'a',  't',
                                           'a', 8,   0,    0,    0,  1, 0, 2, 0,   3,   0,   4,    0};
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before anything loads it. Binary mode keeps the bytes free of line-end
        // translation.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// Runs the load to its end on the main loop and gives the clip's name, or "(none)".
    std::string Loaded(Engine::Task<Engine::Ref<Engine::AudioClip>> load)
    {
        // The limit of 20 frames turns a load that never ends into a failed check instead of a
        // hanging test.
        for (int i = 0; i < 20 && !load.IsDone(); ++i)
            StepFrame();
        EXPECT_TRUE(load.IsDone());
        const Engine::Ref<Engine::AudioClip> clip = load.GetResult();
        return clip ? clip->Name() : std::string("(none)");
    }

    std::filesystem::path _root;
    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(SoundPicking, DrawsFollowTheRandomAndEmptyListsGiveNothing)
{
    const AudioReferences three = {AssetReferenceAudioClip("sounds/a.wav"), AssetReferenceAudioClip("sounds/b.wav"),
                                   AssetReferenceAudioClip("sounds/c.wav")};
    // Three indexes serve six draws: three direct picks, then three loads for which the script
    // starts over. That is why both halves expect c, a, b.
    Engine::Random::SetSource(std::make_shared<ScriptedDraws>(std::vector<std::uint32_t>{2, 0, 1}, 3));
    std::vector<std::string> picked;
    std::vector<std::int32_t> indexes;
    for (int i = 0; i < 3; ++i) {
        // Starts at -1, which no pick can give, to prove that the call writes the index.
        std::int32_t index = -1;
        picked.push_back(RemoteAssetExt::GetRandAssetRefClip(three, index).RuntimeKey());
        indexes.push_back(index);
    }
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{2, 0, 1}));
    EXPECT_EQ(picked, (std::vector<std::string>{"sounds/c.wav", "sounds/a.wav", "sounds/b.wav"}));
    std::vector<std::string> loaded;
    for (int i = 0; i < 3; ++i)
        loaded.push_back(Loaded(RemoteAssetExt::GetRandomSound(three)));
    EXPECT_EQ(loaded, (std::vector<std::string>{"c", "a", "b"})) << "the picked clip is loaded and given";

    std::int32_t index = 0;
    // The direct pick throws on an empty list, while the loading form below answers with no clip.
    // Callers of GetRandAssetRefClip have to check for an empty list themselves.
    EXPECT_THROW(RemoteAssetExt::GetRandAssetRefClip({}, index), std::out_of_range);
    EXPECT_EQ(Loaded(RemoteAssetExt::GetRandomSound({})), "(none)");
    EXPECT_EQ(Loaded(RemoteAssetExt::GetRandomSound({AssetReferenceAudioClip()})), "(none)") << "an invalid reference";
    // A well-formed key without a file ends in an empty result, not in an exception from the task.
    EXPECT_EQ(Loaded(RemoteAssetExt::GetRandomSound({AssetReferenceAudioClip("sounds/missing.wav")})), "(none)");

    // Back to the real random: with one entry the result must not depend on the draw.
    Engine::Random::SetSource(nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Loaded(RemoteAssetExt::GetRandomSound({three[1]})), "b") << "a list of one always gives it";

    const Engine::Ref<Engine::AudioClip> x = Engine::AudioClip::Create("x", 1, 8000, {0, 0});
    const Engine::Ref<Engine::AudioClip> y = Engine::AudioClip::Create("y", 1, 8000, {0, 0});
    EXPECT_FALSE(AudioExt::GetRandomSound({}));
    const std::vector<Engine::Ref<Engine::AudioClip>> clips = {x, y};
    // A script for lists of two, since the bits are computed for a given count: index 1 gives y,
    // then index 0 gives x.
    Engine::Random::SetSource(std::make_shared<ScriptedDraws>(std::vector<std::uint32_t>{1, 0}, 2));
    EXPECT_EQ(AudioExt::GetRandomSound(clips), y);
    EXPECT_EQ(AudioExt::GetRandomSound(clips), x);
}

TEST_F(SoundPicking, GenderedSoundsDrawFromTheMaleListOnlyForMale)
{
    AudioGenderSFX sfx;
    sfx.remoteMaleAudios = {AssetReferenceAudioClip("sounds/male.wav")};
    sfx.remoteFemaleAudios = {AssetReferenceAudioClip("sounds/female.wav")};
    // Unspecified shares the female list, so anything other than Male draws from there.
    const std::pair<Gender, const char*> cases[] = {
        {Gender::Male, "male"}, {Gender::Female, "female"}, {Gender::Unspecified, "female"}};
    for (const auto& [gender, name] : cases) {
        EXPECT_EQ(Loaded(sfx.GetRandomSound(gender)), name);
        // The call also stores the gender it was asked for, so calling it changes the object.
        EXPECT_EQ(sfx._currentGender, gender);
    }
    // The male list still has a clip, but an empty female list gives nothing instead of falling
    // back to it.
    sfx.remoteFemaleAudios.clear();
    EXPECT_EQ(Loaded(sfx.GetRandomSound(Gender::Female)), "(none)");
}

}  // namespace character_sound_data_test

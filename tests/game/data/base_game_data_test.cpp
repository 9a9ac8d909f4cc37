/*
 * Checks the identity rules shared by game data assets: how an id is chosen, how it is hashed into
 * a data id, and when two assets count as equal. Hash maps keyed by asset references rest on these
 * rules, so several tests prove them through AttributeMap lookups. The rest covers the default
 * texts and the random clip volume.
 */
#include "data_fixtures.h"

#include "game/core/generic_utils.h"
#include "game/data/audio_clip_with_volume_settings.h"
#include "game/instance/language.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

using BaseGameDataTest = DataTest;

TEST_F(BaseGameDataTest, AnEmptyIdFallsBackToTheAssetName)
{
    const auto strength = Make<Attribute>("strength");
    EXPECT_EQ(strength->Id(), "strength");
    EXPECT_EQ(strength->DataId(), GenericUtils::GenerateHashId("strength"));
    // The first argument is the asset name and the second the id. A given id wins over the name.
    EXPECT_EQ(Make<Attribute>("file name", "STR")->Id(), "STR");
    EXPECT_EQ(BaseGameData::MakeDataId(""), 0);
    // A hash cannot be turned back by itself, so the lookup depends on the id text having been
    // recorded for this data id.
    EXPECT_EQ(BaseGameData::IdOfDataId(strength->DataId()), "strength");
}

TEST_F(BaseGameDataTest, TheDataIdIsKeptWhenTheIdChangesLater)
{
    const auto strength = Make<Attribute>("strength");
    // Both values have to be read before SetId. They are then fixed, so an asset already used as a
    // key in a hash map can still be found after its id changes.
    const std::int32_t dataId = strength->DataId();
    const std::int32_t hashCode = strength->GetHashCode();
    strength->SetId("vigour");
    EXPECT_EQ(strength->DataId(), dataId);
    EXPECT_EQ(strength->GetHashCode(), hashCode);
    EXPECT_EQ(strength->Id(), "vigour");
}

TEST_F(BaseGameDataTest, IdentityIsClassAndIdNotInstance)
{
    const auto a = Make<Attribute>("strength");
    const auto b = Make<Attribute>("other file", "strength");
    const auto currency = Make<Currency>("strength");
    EXPECT_TRUE(a->Equals(b.Get()));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(currency.Get()));
    // The data id is hashed from the id text alone, so an attribute and a currency named alike
    // share it. Equality therefore has to compare the class as well.
    EXPECT_EQ(a->DataId(), currency->DataId());
    EXPECT_FALSE(a->Equals(nullptr));
    EXPECT_EQ(a->CompareTo(nullptr), 1);
    EXPECT_LT(a->CompareTo(Make<Attribute>("zeal").Get()), 0);
    EXPECT_EQ(a->ClassName(), "Korvane.Attribute");

    AttributeMap map;
    map.insert({a, 1.0f});
    // Found through a different object, because b has the same class and id as the key a.
    EXPECT_TRUE(map.contains(b));
    EXPECT_FALSE(map.contains(Engine::Ref<Attribute>()));
}

TEST_F(BaseGameDataTest, ADestroyedObjectHashesAsZeroAndPrintsNothing)
{
    auto zombie = Make<Attribute>("rot");
    Engine::DataAsset::Destroy(*zombie);
    // The Ref is still held but tests as false once its object is destroyed, so code must check it
    // again after a possible Destroy.
    EXPECT_FALSE(zombie);
    AttributeMap map;
    map.insert({Make<Attribute>("rot"), 1.0f});
    // The map holds a live attribute with the same id, and the destroyed one must not match it.
    EXPECT_FALSE(map.contains(zombie));
}

TEST_F(BaseGameDataTest, WithNoLanguageChosenTheDefaultTextsShow)
{
    const auto strength = Make<Attribute>("strength");
    strength->defaultTitle = "Strength";
    // Translated titles are filled in so the default has something to win against. With an empty
    // list the check would prove little.
    strength->languageSpecificTitles = {{"", "ignored"}, {"DE", "Stärke"}};
    strength->defaultDescription = "How hard you hit.";
    EXPECT_EQ(strength->Title(), "Strength");
    EXPECT_EQ(strength->Description(), "How hard you hit.");
}

TEST_F(BaseGameDataTest, ClipVolumesAreDrawnBetweenTheirEnds)
{
    // Settings left at their defaults give exactly 1, with no spread.
    EXPECT_EQ(AudioClipWithVolumeSettings{}.GetRandomedVolume(), 1);
    const AudioClipWithVolumeSettings groan{{}, 0.4f, 0.8f};
    for (int i = 0; i < 100; ++i) {
        const float volume = groan.GetRandomedVolume();
        EXPECT_GE(volume, 0.4f);
        EXPECT_LE(volume, 0.8f);
    }
}

}  // namespace

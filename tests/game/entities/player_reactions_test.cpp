/*
 * Tests two reactions of a player: a client that receives a new pet id raises an event and stores
 * the pet display setting, and a hit that brings the no-regeneration status records who dealt it.
 * The first test goes through the network to both clients; the second calls the server's player
 * directly and runs no frames of its own. Stored settings live in a temporary folder, so each test
 * starts without any.
 */
#include "player_net_fixture.h"

#include "game/core/ui_setting_toggle_utils.h"
#include "game/data/buff_type.h"
#include "game/data/status_effect.h"
#include "game/entities/entity_info.h"

#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"

#include <filesystem>

namespace player_reactions_test {

using namespace player_net_fixture;
using Korvane::UISettingToggleEnumKey;

class PlayerReactionsTest : public PlayerNetTest {
protected:
    // The folder and the preferences are reset before the base SetUp, so players are created
    // against empty settings. The process id keeps parallel runs out of each other's folder.
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("player_reactions_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Engine::DataFolder::SetPath(folder);
        Engine::Preferences::ResetShared();
        PlayerNetTest::SetUp();
    }

    // The players go first, so none is left to store a setting while the folder is being removed.
    void TearDown() override
    {
        PlayerNetTest::TearDown();
        Korvane::GameInstance::StatusEffects().clear();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
};

TEST_F(PlayerReactionsTest, APetChangeOnAClientRaisesItsEventAndStoresTheAppearanceSettingAsShown)
{
    const std::string key = Korvane::UISettingToggleUtils::GetSaveKey(UISettingToggleEnumKey::UI_PET_APPEARANCE);
    std::vector<int32_t> seenByOwner;
    bOwn->onPetDataIdChange.AddListener(*bOwn, [&](int32_t id) { seenByOwner.push_back(id); });
    Engine::Ref<NetPlayer> bSeenByA = Mirror<NetPlayer>(*clients[0], b->GetObjectId());
    ASSERT_TRUE(bSeenByA);
    std::vector<int32_t> seenByOther;
    bSeenByA->onPetDataIdChange.AddListener(*bSeenByA, [&](int32_t id) { seenByOther.push_back(id); });

    b->SetPetDataId(5);
    ASSERT_TRUE(FramesUntil([&] { return !seenByOwner.empty() && !seenByOther.empty(); }));
    EXPECT_EQ(seenByOwner, std::vector<int32_t>{5});
    EXPECT_EQ(seenByOther, std::vector<int32_t>{5});
    // Nobody chose: the setting is stored as on, so later pets are shown too.
    ASSERT_TRUE(Engine::Preferences::Shared().HasKey(key));
    // The second argument is the opposite of the expected answer here and in the last check, so
    // merely handing it back would fail.
    EXPECT_TRUE(Korvane::UISettingToggleUtils::IsEnabled(UISettingToggleEnumKey::UI_PET_APPEARANCE, false));

    // A stored choice is kept as it is.
    Korvane::UISettingToggleUtils::SetValue(UISettingToggleEnumKey::UI_PET_APPEARANCE, 0);
    b->SetPetDataId(0);
    ASSERT_TRUE(FramesUntil([&] { return seenByOwner.size() == 2; }));
    EXPECT_EQ(seenByOwner.back(), 0);
    EXPECT_FALSE(Korvane::UISettingToggleUtils::IsEnabled(UISettingToggleEnumKey::UI_PET_APPEARANCE, true));
}

TEST_F(PlayerReactionsTest, TheNoRegenerationStatusNamesALivingAttackerAndTheEmptySnapshotForOneThatWent)
{
    auto noRegen = Engine::DataAsset::Create<Korvane::StatusEffect>("no_regen_reaction");
    Korvane::GameInstance::StatusEffects().insert_or_assign(noRegen->DataId(), noRegen);
    instance->noRegenStatusEffect = noRegen;
    // An empty optional means the status is absent, which differs from a status whose applier is
    // the empty snapshot.
    const auto applierOfNoRegen = [&]() -> std::optional<Korvane::EntityInfo> {
        for (int i = 0; i < a->Buffs().Count(); ++i)
            if (a->Buffs().Get(i).dataId == noRegen->DataId())
                return a->Buffs().Get(i).BuffApplier();
        return std::nullopt;
    };
    const auto hitBy = [&](const Korvane::EntityInfo& instigator) {
        a->ApplyDamage(Korvane::HitBoxPosition::None, Engine::Vec3(1, 0, 0), instigator, {},
                       Korvane::CharacterItem::Empty, {}, 0, 1);
    };

    hitBy(b->GetInfo());
    std::optional<Korvane::EntityInfo> applier = applierOfNoRegen();
    ASSERT_TRUE(applier);
    EXPECT_EQ(applier->Id, b->Id());

    // The lookup returns the first match, so the status from b's hit must go before the next hit
    // is judged.
    while (a->Buffs().Count() > 0)
        a->Buffs().RemoveAt(0);
    // Only the object id changes; b's Id stays filled in. The empty Id expected below therefore
    // shows that the applier is looked up by object id, not copied from the argument.
    Korvane::EntityInfo gone = b->GetInfo();
    gone.ObjectId = 987654;  // nothing is spawned under it
    hitBy(gone);
    applier = applierOfNoRegen();
    ASSERT_TRUE(applier);
    EXPECT_TRUE(applier->Id.empty());
    EXPECT_EQ(applier->ObjectId, 0u);
}

}  // namespace player_reactions_test

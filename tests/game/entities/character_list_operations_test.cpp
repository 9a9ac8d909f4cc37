/*
 * Tests what a character notes down when its synced skill usage and buff lists change. The fixture
 * spawns one character on the test server and logs each skill usage event as an operation and
 * index, while the tests read the recaching states directly. A usage is matched to a learned skill
 * by data id, so its event and the skill's recaching state are checked separately.
 */
#include "entity_test_support.h"

#include "game/character/character_buff.h"
#include "game/character/small_records.h"
#include "game/entities/character/base_character_entity.h"

#include "engine/base/describe.h"

namespace character_list_operations_test {

using namespace entity_test_support;
using Engine::ListOperation;

// Gives fixed answers for the overrides and opens the two recaching states to the tests as
// read-only references.
class Recaching : public Korvane::BaseCharacterEntity {
public:
    int32_t DataId() const override { return 0; }
    void SetDataId(int32_t) override {}
    int32_t MaxHp() const override { return 100; }
    const Korvane::SyncListRecachingState& SkillsState() const { return _skillsRecachingState; }
    const Korvane::SyncListRecachingState& BuffsState() const { return _buffsRecachingState; }
};

constexpr int32_t RecachingAsset = 891;

class CharacterListOperationsTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        Engine::SceneObject& characterTemplate = Engine::CreateTemplate("recaching");
        characterTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = RecachingAsset;
        characterTemplate.AddComponent<Recaching>();
        server->RegisterSpawnable(characterTemplate);
        character = Spawn<Recaching>(RecachingAsset);
        ASSERT_TRUE(character);
        character->onSkillUsagesOperation.AddListener(
            *character, [this](ListOperation operation, int32_t index) { raised.emplace_back(operation, index); });
    }

    Engine::Ref<Recaching> character;
    std::vector<std::pair<ListOperation, int32_t>> raised;
};

TEST_F(CharacterListOperationsTest, ASkillUsageRecachesItsSkillOnlyWhenTheCharacterHasIt)
{
    character->Skills().Add(Korvane::CharacterSkill::Create(11, 1));
    character->Skills().Add(Korvane::CharacterSkill::Create(12, 1));
    // Taken as a copy because SkillsState returns a reference to live state; a reference here
    // would be compared with itself below.
    const Korvane::SyncListRecachingState before = character->SkillsState();

    // Id 99 matches neither skill 11 nor 12, so the event is raised but the recaching state must
    // stay as it was.
    character->SkillUsages().Add(Korvane::CharacterSkillUsage::Create(Korvane::SkillUsageType::Skill, 99));
    ASSERT_EQ(raised.size(), 1u) << "raised whether or not the skill is known";
    EXPECT_EQ(raised[0], std::make_pair(ListOperation::Add, 0));
    EXPECT_EQ(character->SkillsState().index, before.index);
    EXPECT_EQ(character->SkillsState().operation, before.operation);

    // The skills are 11 and 12 in that order, so id 12 is expected at index 1.
    character->SkillUsages().Add(Korvane::CharacterSkillUsage::Create(Korvane::SkillUsageType::GuildSkill, 12));
    EXPECT_TRUE(character->SkillsState().isRecaching);
    EXPECT_EQ(character->SkillsState().index, 1) << "found by data id, whatever the usage type";

    // Two adds and this removal make three events.
    character->SkillUsages().RemoveAt(0);
    EXPECT_EQ(raised.size(), 3u);
    EXPECT_EQ(character->SkillsState().index, 1) << "a removal recaches no skill";
}

TEST_F(CharacterListOperationsTest, BuffOperationsRecordTheirRecachingState)
{
    Korvane::CharacterBuff buff;
    buff.dataId = 7;
    character->Buffs().Add(buff);
    EXPECT_TRUE(character->BuffsState().isRecaching);
    EXPECT_EQ(character->BuffsState().operation, ListOperation::Add);
    character->Buffs().RemoveAt(0);
    EXPECT_EQ(character->BuffsState().operation, ListOperation::RemoveAt);
    EXPECT_EQ(character->BuffsState().index, 0);
}

}  // namespace character_list_operations_test

DESCRIBE(character_list_operations_test::Recaching, Korvane::BaseCharacterEntity);

/*
 * Checks which characters may be created from a catalogue of templates, and what a new record
 * takes from the template and from the request. A helper builds one template, and the tests ask
 * for it with matching and non-matching ids. The getter makes a new record, while the setter fills
 * one the caller owns, and both throw when no template matches.
 */
#include "game/character/character_creation_data.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "loaded_character.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace character_creation_data_test {

using namespace Korvane;
using Korvane::Testing::LoadCharacter;

/// One template (entity 7, data id 3) copied from the fully loaded test character, and factions 1 and 2.
struct Catalogue {
    CharacterCreationData data;
    // Points to the record that data owns, so it is valid for as long as the catalogue keeps that
    // entry.
    PlayerCharacterData* templateRecord = nullptr;

    Catalogue()
    {
        auto record = std::make_unique<PlayerCharacterData>();
        LoadCharacter(*record);
        record->SetEntityId(7);
        record->SetDataId(3);
        // Taken before the move, which leaves record null; the object itself stays at the same
        // address.
        templateRecord = record.get();
        // The entity id is the outer key and the data id the inner one, while the create calls
        // take the data id first.
        data.AvailableCharacters()[7][3] = std::move(record);
        data.AvailableFactionIds() = {1, 2};
    }
};

TEST(CharacterCreationData, CreatableOnlyWithTemplateAndOfferedFaction)
{
    Catalogue catalogue;
    // From the third row on, one value is wrong in each: faction 5 is not offered, data id 4 is
    // unknown, entity 8 is unknown.
    const struct {
        std::int32_t dataId, entityId, factionId;
        bool creatable;
    } cases[] = {{3, 7, 1, true}, {3, 7, 2, true}, {3, 7, 5, false}, {4, 7, 1, false}, {3, 8, 1, false}};
    for (const auto& entry : cases)
        EXPECT_EQ(catalogue.data.CanCreateCharacter(entry.dataId, entry.entityId, entry.factionId, {}, {}, {}),
                  entry.creatable)
            << entry.dataId << " " << entry.entityId << " " << entry.factionId;
}

TEST(CharacterCreationData, NewRecordsCopyTheTemplateAndTakeTheRequest)
{
    Catalogue catalogue;
    const PlayerCharacterData& from = *catalogue.templateRecord;
    ASSERT_GT(from.NonEquipItems().Count(), 0);

    const auto made = catalogue.data.GetCreateCharacterData("c1", "u1", "Mara", 3, 7, 2, {}, {}, {});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Id(), "c1");
    EXPECT_EQ(made->UserId(), "u1");
    EXPECT_EQ(made->CharacterName(), "Mara");
    EXPECT_EQ(made->FactionId(), 2);
    EXPECT_EQ(made->DataId(), 3);
    EXPECT_EQ(made->Level(), from.Level());
    ASSERT_EQ(made->NonEquipItems().Count(), from.NonEquipItems().Count());
    EXPECT_EQ(made->NonEquipItems().Get(0).id, from.NonEquipItems().Get(0).id) << "the plain copy keeps the ids";
    EXPECT_NE(from.CharacterName(), "Mara") << "the template is not touched";

    PlayerCharacterData filled;
    catalogue.data.SetCreateCharacterData(filled, "c2", "u2", "Oren", 3, 7, 1, {}, {}, {});
    EXPECT_EQ(filled.Id(), "c2");
    EXPECT_EQ(filled.CharacterName(), "Oren");
    EXPECT_EQ(filled.FactionId(), 1);
    ASSERT_EQ(filled.NonEquipItems().Count(), from.NonEquipItems().Count());
    EXPECT_NE(filled.NonEquipItems().Get(0).id, from.NonEquipItems().Get(0).id) << "the filled copy gets new ids";
    EXPECT_EQ(filled.NonEquipItems().Get(0).dataId, from.NonEquipItems().Get(0).dataId);

    // Without a template nothing is made or changed.
    EXPECT_THROW(catalogue.data.GetCreateCharacterData("c3", "u3", "X", 9, 7, 1, {}, {}, {}), std::out_of_range);
    // The earlier result is passed in again to show that a failed call leaves a filled record as
    // it was.
    EXPECT_THROW(catalogue.data.SetCreateCharacterData(filled, "c3", "u3", "X", 3, 9, 1, {}, {}, {}),
                 std::out_of_range);
    EXPECT_EQ(filled.Id(), "c2");
    EXPECT_EQ(filled.CharacterName(), "Oren");
}

}  // namespace character_creation_data_test

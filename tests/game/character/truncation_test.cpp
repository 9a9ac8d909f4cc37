/*
 * Checks how the binary readers of the character records cope with damaged input. LoadedForms
 * writes one filled example of each record to bytes and pairs it with a function that reads such a
 * record back. One test cuts each example at every possible length, the other overwrites its bytes
 * one at a time. A ReadError is the one exception a reader may raise in either case.
 */
#include "game/character/building_save_data.h"
#include "game/character/character_quest.h"
#include "game/character/character_summon.h"
#include "game/character/mail.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/character/storage_ids.h"
#include "loaded_character.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace truncation_test {

using Korvane::Testing::Bytes;
using Korvane::Testing::WireOf;
using namespace Korvane;

// One record in its written form, with what is needed to read it again without knowing its type.
struct Form {
    std::string name;
    Bytes wire;
    // Builds a new target on each call, so a read that failed halfway leaves nothing behind for
    // the next one.
    std::function<void(Engine::BinaryReader&)> read;
};

// The record type survives only inside the stored function, which lets records of different types
// share one vector.
template <class Record>
Form FormOf(std::string name, const Record& record)
{
    return {std::move(name), WireOf(record), [](Engine::BinaryReader& reader) {
                Record target{};
                target.Deserialize(reader);
            }};
}

// The examples are filled on purpose: lists and maps with entries put counts and elements on the
// wire, giving the cuts and changed bytes more places to land.
std::vector<Form> LoadedForms()
{
    std::vector<Form> forms;
    CharacterItem item = CharacterItem::Create(5, 3, 2);
    // 300 does not fit in one byte, so the sockets mix small values with a larger one.
    item.sockets = {1, 0, 300};
    forms.push_back(FormOf("item", item));
    // Pairs a filled slot with an empty one, so both kinds are read within one record.
    forms.push_back(FormOf("weapon set", EquipWeapons{item, CharacterItem::CreateEmptySlot()}));
    CharacterQuest quest = CharacterQuest::Create(9, 2);
    quest.killedMonsters[1] = 2;
    quest.killedMonsters[3] = 4;
    quest.completedTasks = {5, 6};
    forms.push_back(FormOf("quest", quest));
    forms.push_back(FormOf("summon", CharacterSummon{"s", SummonType::Skill, 1, 2, 3, 4, 5, 6, 7, false}));
    ChatMessage chat;
    chat.channel = ChatChannel::Guild;
    chat.message = "meet at the church";
    chat.guildId = 4;
    chat.guildName = "Wardens";
    chat.channelId = 4;
    forms.push_back(FormOf("chat", chat));
    forms.push_back(FormOf("formatted", FormattedGameMessage{static_cast<UIFormatKeys>(12), {"Ann", "3"}}));
    GuildListEntry guild;
    guild.GuildName = "Wardens";
    guild.FieldOptions = GuildListFieldOptions::All;
    forms.push_back(FormOf("guild list entry", guild));
    StorageCharacterItem stored{StorageType::Guild, "15", item};
    forms.push_back(FormOf("storage item", stored));
    BuildingSaveData building;
    building.SetId("b");
    building.SetExtraData("lit");
    forms.push_back({"building", WireOf(building), [](Engine::BinaryReader& reader) {
                         BuildingSaveData target;
                         target.Deserialize(reader);
                     }});
    Mail mail;
    mail.Title = "Supplies";
    mail.ReadItems("5:1;");
    forms.push_back({"mail", WireOf(mail), [](Engine::BinaryReader& reader) {
                         Mail target;
                         target.Deserialize(reader);
                     }});
    PlayerCharacterData character;
    Korvane::Testing::LoadCharacter(character);
    Engine::BinaryWriter writer;
    character.Serialize(writer);
    // The bytes are copied out of the writer, since the form outlives it.
    forms.push_back({"character", Bytes(writer.Data().begin(), writer.Data().end()), [](Engine::BinaryReader& reader) {
                         PlayerCharacterData target;
                         target.Deserialize(reader);
                     }});
    return forms;
}

// A cut record must never pass for a complete one. A reader that accepted a shorter prefix, for
// instance by treating its last member as optional, would fail here.
TEST(WireForms, EveryTruncationIsAReadError)
{
    for (const Form& form : LoadedForms()) {
        // Runs from no bytes at all up to one byte short; the full length is read separately
        // below.
        for (std::size_t length = 0; length < form.wire.size(); ++length) {
            Engine::BinaryReader reader(std::span<const uint8_t>(form.wire.data(), length));
            EXPECT_THROW(form.read(reader), Engine::ReadError) << form.name << " cut at " << length;
        }
        Engine::BinaryReader whole(form.wire);
        EXPECT_NO_THROW(form.read(whole)) << form.name;
        // The reader must also use up all its bytes, otherwise data following the record would be
        // read from the wrong place.
        EXPECT_TRUE(whole.AtEnd()) << form.name;
    }
}

// Nothing is asserted about the values read, because a changed byte may still form a valid record.
// The test fails when an exception other than ReadError escapes, or when the read crashes.
TEST(WireForms, ChangedBytesReadOrFailCleanly)
{
    for (const Form& form : LoadedForms()) {
        for (std::size_t at = 0; at < form.wire.size(); ++at) {
            for (uint8_t value :
                 {uint8_t{0x00}, uint8_t{0x10}, uint8_t{0x7F}, uint8_t{0xF0}, uint8_t{0xFB}, uint8_t{0xFF}}) {
                // Starts from the intact bytes each time, so exactly one position is overwritten
                // per read.
                Bytes changed = form.wire;
                changed[at] = value;
                Engine::BinaryReader reader(changed);
                try {
                    form.read(reader);
                } catch (const Engine::ReadError&) {}
            }
        }
    }
}

}  // namespace truncation_test

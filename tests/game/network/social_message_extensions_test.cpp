/*
 * Checks that the builders of guild and party updates fill the fields their update type uses and
 * leave the others at their defaults. Each guild row pairs a built message with an expected one
 * that starts from type and id alone and is given just the listed fields. Whole messages are
 * compared, so a stray value shows up as well as a missing one.
 */
#include "game/network/records/social_message_extensions.h"
#include "game/character/social_messages.h"

#include <gtest/gtest.h>

namespace Korvane {
namespace {

UpdateGuildMessage Guild(UpdateGuildMessage::UpdateType type, int32_t id)
{
    UpdateGuildMessage expected;
    expected.type = type;
    expected.id = id;
    return expected;
}

TEST(SocialMessageExtensions, BuildersFillOnlyTheFieldsOfTheirType)
{
    namespace Social = SocialMessageExtensions;
    using Type = UpdateGuildMessage::UpdateType;
    struct Row {
        const char* name;
        UpdateGuildMessage built;
        UpdateGuildMessage expected;
    };
    std::vector<Row> rows;
    // Collects a row without comparing it; the loop at the end checks them all, so one failing row
    // does not hide the next. The guild builders are all called with id 4, which is why it is
    // fixed here.
    auto expect = [&](const char* name, UpdateGuildMessage built, Type type, auto fill) {
        UpdateGuildMessage expected = Guild(type, 4);
        fill(expected);
        rows.push_back({name, std::move(built), std::move(expected)});
    };
    expect("create", Social::MakeCreateGuild(4, "G", "c"), Type::Create, [](auto& e) {
        e.guildName = "G";
        e.characterId = "c";
    });
    expect("second message travels in guildMessage", Social::MakeSetGuildMessage2(4, "m"), Type::SetGuildMessage2,
           [](auto& e) { e.guildMessage = "m"; });
    expect("role", Social::MakeSetGuildRole(4, 2, {"r", true, false, false, 9}), Type::SetGuildRole, [](auto& e) {
        e.guildRole = 2;
        e.guildRoleData = {"r", true, false, false, 9};
    });
    // Uses guildRole like the row above, but for the role given to one member, so characterId is
    // filled and guildRoleData is not.
    expect("member role", Social::MakeSetGuildMemberRole(4, "c", 3), Type::SetGuildMemberRole, [](auto& e) {
        e.characterId = "c";
        e.guildRole = 3;
    });
    expect("level", Social::MakeSetGuildLevelExpSkillPoint(4, 2, 30, 1), Type::LevelExpSkillPoint, [](auto& e) {
        e.level = 2;
        e.exp = 30;
        e.skillPoint = 1;
    });
    expect("skill", Social::MakeSetGuildSkillLevel(4, 77, 5), Type::SetSkillLevel, [](auto& e) {
        e.dataId = 77;
        e.level = 5;
    });
    // 1LL << 40 does not fit in 32 bits, and its low 32 bits are all zero, so a narrowed amount
    // would arrive as 0.
    expect("soft currency travels in currency", Social::MakeSetGuildSoftCurrency(4, 1LL << 40), Type::SetSoftCurrency,
           [](auto& e) { e.currency = 1LL << 40; });
    expect("auto accept", Social::MakeSetGuildAutoAcceptRequests(4, true), Type::SetAutoAcceptRequests,
           [](auto& e) { e.autoAcceptRequests = true; });
    expect("terminate", Social::MakeGuildTerminate(4), Type::Terminate, [](auto&) {});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.built, row.expected);
    }

    UpdatePartyMessage party = Social::MakeCreateParty(8, true, false, "leader");
    EXPECT_EQ(party, (UpdatePartyMessage{UpdatePartyMessage::UpdateType::Create, 8, true, false, "leader"}));
    EXPECT_EQ(Social::MakePartySetting(8, false, true),
              (UpdatePartyMessage{UpdatePartyMessage::UpdateType::Setting, 8, false, true, ""}));
    // The members left out of the braces take their defaults, so nothing but type and id may be
    // set.
    EXPECT_EQ(Social::MakePartyTerminate(8), (UpdatePartyMessage{UpdatePartyMessage::UpdateType::Terminate, 8}));
}

}  // namespace
}  // namespace Korvane

/*
 * Fills a profile card from three sources: a summary of the user or the playing character, combat
 * counters fetched over the network, and the joined guild held by the game instance. Refresh
 * writes the summary and guild at once and starts the fetch, whose answer is written later by
 * UpdateCombatStat. Until then, or if the fetch fails, the counters show the placeholder text.
 * Labels that are not assigned are skipped.
 */
#include "client/ui/mmo/ui_profile.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/device/clipboard.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_character_data.h"
#include "services/mmo/instances/mmo_client_instance.h"

DESCRIBE_ENUM(Korvane::MMO::UIProfile::DisplayMode, CharacterData, UserData);
DESCRIBE(Korvane::MMO::UIProfile, Engine::Component,
         FIELDS(uiTextName, uiTextLevel, uiTextUserId, uiTextGuildName, uiTextGuildLevel, uiTextGuildRank,
                uiTextGuildMemberAmount, uiTextGuildBalance, uiTextKills, uiTextAssists, uiTextDies, uiTextKdRatio,
                uiTextHeadShots, uiTextZombieKill, uiTextZombieAssists, uiTextZombieHeadShots, mode, levelFormat,
                rankFormat, guildMemberAmountFormat, unknowGuildTitleText, unknowDataText, unknowNumberText),
         METHODS(OnClickCopyId));

namespace Korvane::MMO {

namespace ui_profile_cpp {

void Write(const Engine::Ref<TextWrapper>& label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

}  // namespace ui_profile_cpp

// Both calls pass null to put placeholders into the labels, so text left in them by the layout
// does not show before real data arrives.
void UIProfile::Awake()
{
    UpdateCombatStat(nullptr);
    UpdateGuildData(nullptr);
}

void UIProfile::OnEnable()
{
    Refresh();
}

void UIProfile::Refresh()
{
    SocialCharacterData summary;
    if (mode == DisplayMode::UserData) {
        summary = SocialCharacterData::Create(GameInstance::UserHandle());
    } else if (const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter()) {
        summary = SocialCharacterData::Create(*character);
        // The character's summary names no user: the card and its statistics are the playing character's user's.
        summary.userId = character->UserId();
    }
    // The order matters: UpdateData resets the counters to placeholders, so it must run before the
    // fetch that fills them. With no user id, no request is sent and the placeholders stay.
    UpdateData(summary);
    RefreshCombatStat(summary.userId);
    UpdateGuildData(GameInstance::JoinedGuild());
}

void UIProfile::UpdateData(const SocialCharacterData& summary)
{
    using ui_profile_cpp::Write;
    Write(uiTextName, summary.characterName);
    Write(uiTextLevel, Engine::Strings::Format(levelFormat, summary.level));
    Write(uiTextUserId, summary.userId);
    for (const Engine::Ref<TextWrapper>* label :
         {&uiTextKills, &uiTextAssists, &uiTextDies, &uiTextKdRatio, &uiTextHeadShots, &uiTextZombieKill,
          &uiTextZombieAssists, &uiTextZombieHeadShots})
        Write(*label, unknowNumberText);
}

void UIProfile::RefreshCombatStat(const std::string& userId)
{
    FetchCombatStat(userId).Forget();
}

// The id is taken by value because the coroutine outlives the caller's string; a reference could
// dangle after the wait.
Engine::Task<> UIProfile::FetchCombatStat(std::string userId)
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->UserRestClient() || userId.empty())
        co_return;
    const UserRestClient::Result<UserRestClient::UserCombatStatDto> result =
        co_await client->UserRestClient()->GetUserCombatStat(userId);
    // The component may be gone once the answer arrives, so IsAlive is tested before any label is
    // used.
    if (!IsAlive() || MmoUI::Failed(result))
        co_return;
    UpdateCombatStat(&result.Content());
}

void UIProfile::UpdateCombatStat(const UserRestClient::UserCombatStatDto* stats)
{
    const UserRestClient::UserCombatStatDto none;
    const UserRestClient::UserCombatStatDto& record = stats ? *stats : none;
    const auto number = [this](std::optional<float> value) {
        return value ? Engine::FormatArg(*value).ToText("N0") : unknowNumberText;
    };
    std::optional<float> ratio;
    // The ratio needs both counters, otherwise it stays absent and shows the placeholder. With no
    // deaths the kills stand in for it, which avoids dividing by zero: 7 kills and 0 deaths give
    // 7, while 9 and 3 give 3. The casts prevent integer division.
    if (record.playerKills && record.playerKilled)
        ratio = *record.playerKilled == 0
                    ? static_cast<float>(*record.playerKills)
                    : static_cast<float>(*record.playerKills) / static_cast<float>(*record.playerKilled);
    using ui_profile_cpp::Write;
    const auto whole = [this](std::optional<std::int32_t> value) {
        return value ? Engine::FormatArg(*value).ToText("N0") : unknowNumberText;
    };
    Write(uiTextKills, whole(record.playerKills));
    Write(uiTextAssists, whole(record.playerAssists));
    Write(uiTextDies, whole(record.playerKilled));
    Write(uiTextKdRatio, number(ratio));
    Write(uiTextHeadShots, whole(record.playerHeadshots));
    Write(uiTextZombieKill, whole(record.monsterKills));
    Write(uiTextZombieAssists, whole(record.monsterAssists));
    Write(uiTextZombieHeadShots, whole(record.monsterHeadshots));
}

void UIProfile::UpdateGuildData(const std::shared_ptr<GuildData>& guild)
{
    using ui_profile_cpp::Write;
    // Without a guild, level and rank still go through their formats, so the default level reads
    // "Lv.-", while name and member amount take fixed texts. A guild of 12 with room for 50 reads
    // "12 / 50".
    Write(uiTextGuildName, guild ? guild->guildName : unknowGuildTitleText);
    Write(uiTextGuildLevel, guild ? Engine::Strings::Format(levelFormat, guild->level)
                                  : Engine::Strings::Format(levelFormat, unknowNumberText));
    Write(uiTextGuildRank, guild ? Engine::Strings::Format(rankFormat, guild->rank)
                                 : Engine::Strings::Format(rankFormat, unknowNumberText));
    Write(uiTextGuildMemberAmount,
          guild ? Engine::Strings::Format(guildMemberAmountFormat, static_cast<std::int32_t>(guild->members.size()),
                                          guild->MaxMember())
                : unknowDataText);
    Write(uiTextGuildBalance, unknowNumberText);
}

void UIProfile::OnClickCopyId()
{
    // Copies the id from the game instance, not from the label, so it does not depend on the
    // display mode.
    Engine::Clipboard::SetText(GameInstance::UserId().value_or(std::string()));
    ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_UID_COPIED);
}

}  // namespace Korvane::MMO

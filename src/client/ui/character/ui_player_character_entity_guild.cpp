/*
 * Shows the guild name and icon of the player character behind a nameplate. A timer and the
 * nameplate's data event both lead to OnUpdateData, which notes the guild id and asks the cache
 * for its record. The record comes back through the request's callback or the cache's shared
 * event, and OnSetGuildInfo accepts it only if its id is still the noted one.
 */
#include "client/ui/character/ui_player_character_entity_guild.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character_entity.h"
#include "client/ui/character/ui_guild_icon.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "game/character/social_messages.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/rules/guild_info_cache_manager.h"

#include <nlohmann/json.hpp>

DESCRIBE(Korvane::UIPlayerCharacterEntityGuild, Engine::Component,
         FIELDS(formatKeyTitle, uiCharacterEntity, textGuildName, uiGuildIcon, guildId), METHODS(UpdateData));

namespace Korvane {

std::int32_t GuildIconDataId(const std::string& options)
{
    if (options.empty())
        return 0;
    // Options come from the server's guild record: text that does not parse counts as no icon.
    const nlohmann::json parsed = nlohmann::json::parse(options, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return 0;
    const auto found = parsed.find("iconDataId");
    // The number must be stored as an integer: 12 passes, while 12.5 and the text "12" give 0.
    if (found == parsed.end() || !found->is_number_integer())
        return 0;
    const auto value = found->get<std::int64_t>();
    // Checked in 64 bits before narrowing, so that 3000000000 gives 0 instead of a wrapped id.
    if (value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(value);
}

void UIPlayerCharacterEntityGuild::OnEnable()
{
    InvokeRepeating(&UIPlayerCharacterEntityGuild::UpdateData, 0.0f, 5.0f);
    if (uiCharacterEntity)
        uiCharacterEntity->onUpdateData.AddListener(
            *this, [this](const Engine::Ref<BaseCharacterEntity>& entity) { OnUpdateData(entity); });
    GuildInfoCacheManager::OnSetGuildInfo().AddListener(*this,
                                                        [this](const GuildListEntry& entry) { OnSetGuildInfo(entry); });
}

void UIPlayerCharacterEntityGuild::OnDisable()
{
    if (uiCharacterEntity)
        uiCharacterEntity->onUpdateData.RemoveListeners(*this);
    // The listeners hold a plain this, so they must not outlast the component.
    GuildInfoCacheManager::OnSetGuildInfo().RemoveListeners(*this);
}

void UIPlayerCharacterEntityGuild::UpdateData()
{
    OnUpdateData(uiCharacterEntity ? uiCharacterEntity->Entity() : Engine::Ref<BaseCharacterEntity>());
}

void UIPlayerCharacterEntityGuild::OnUpdateData(const Engine::Ref<BaseCharacterEntity>& entity)
{
    const auto* player = entity ? dynamic_cast<const BasePlayerCharacterEntity*>(&*entity) : nullptr;
    if (player && player->GuildId() > 0) {
        // Set before the request, because an answer given during the call is already compared with
        // it.
        guildId = player->GuildId();
        const Engine::Ref<UIPlayerCharacterEntityGuild> self(*this);
        GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(guildId, [self](const GuildListEntry& entry) {
            if (self)
                self->OnSetGuildInfo(entry);
        });
        return;
    }
    // Also turns away answers still under way: if guild 7 was asked for and the player has left
    // it, the late record finds 0 here and is ignored.
    guildId = 0;
    FormattedLabel::SetActive(textGuildName, false);
    SetIcon(0);
}

void UIPlayerCharacterEntityGuild::OnSetGuildInfo(const GuildListEntry& entry)
{
    // The test for 0 stands by itself so that a record with id 0 cannot match the state of having
    // no guild.
    if (guildId == 0 || guildId != entry.Id)
        return;
    // The name is shown whatever the options hold.
    FormattedLabel::Show(textGuildName, true, formatKeyTitle, entry.GuildName);
    SetIcon(GuildIconDataId(entry.Options));
}

void UIPlayerCharacterEntityGuild::SetIcon(std::int32_t iconDataId)
{
    // Stored even without an icon view, so ShownIconDataId still tells the accepted id.
    _iconDataId = iconDataId;
    if (uiGuildIcon)
        uiGuildIcon->SetDataByDataId(iconDataId);
}

}  // namespace Korvane

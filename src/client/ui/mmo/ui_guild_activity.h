#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/instance/ui_locale_key_setting.h"
#include "services/rest/guild_rest_clients.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Engine {
enum class ResponseCode : std::uint8_t;
struct ResponseHandlerData;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIGuildCharacter;
class UIGuildListEntry;
class UIGuildSkill;
struct GuildListEntry;
struct ResponseIncreaseGuildSkillLevelMessage;
struct SocialCharacterData;
struct UIGuildSkillData;
}  // namespace Korvane

namespace Korvane::MMO {

/// Answers of the guild activity service by key, kept for the whole process and shared by every add-on of one class.
/// An entry is only ever replaced by a newer answer for its key.
template <class Key, class Record>
struct GuildActivityCache {
    std::map<Key, Record> _loadedActivities;
    std::map<Key, double> _loadedTimes;  ///< Unscaled seconds at which each answer arrived.

    /// The record to show without asking: none when forced, never loaded or older than `expireSeconds`.
    std::optional<Record> Fresh(const Key& key, bool force, float expireSeconds, double now) const
    {
        if (force)
            return std::nullopt;
        const auto loaded = _loadedTimes.find(key);
        if (loaded == _loadedTimes.end() || now - loaded->second >= expireSeconds)
            return std::nullopt;
        const auto found = _loadedActivities.find(key);
        return found != _loadedActivities.end() ? found->second : Record{};
    }
    void Store(const Key& key, const Record& record, double now)
    {
        _loadedActivities[key] = record;
        _loadedTimes[key] = now;
    }
    void Clear()
    {
        _loadedActivities.clear();
        _loadedTimes.clear();
    }
};

/// The playing character's own standing in its guild: shared experience, contribution and fund. Reloads whenever it
/// is enabled; a failed answer shows zeros.
class UICharacterGuildActivity : public UIBase {
public:
    UILocaleKeySetting formatKeySharedGuildExp{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyGuildContribution{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyGuildFund{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextSharedGuildExp;
    Engine::Ref<TextWrapper> uiTextGuildContribution;
    Engine::Ref<TextWrapper> uiTextGuildFund;

    /// Starts the load and returns; nothing without a playing character.
    void Refesh();
    void UpdateUI(const GuildActivityRestClient::CharacterGuildActivityDto& record);

protected:
    void OnEnable() override;

private:
    Engine::Task<> Load(std::string characterId);
};

/// The playing character's guild's contribution and fund (guild id 0 without a guild). Reloads whenever enabled.
class UIGuildActivity : public UIBase {
public:
    UILocaleKeySetting formatKeyGuildContribution{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyGuildFund{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextGuildContribution;
    Engine::Ref<TextWrapper> uiTextGuildFund;

    void Refesh();

protected:
    void OnEnable() override;

private:
    Engine::Task<> Load(std::int32_t guildId);
};

/// What the three add-ons share. Each finds its host view on its own object when it wakes and follows the host's data
/// (`Self::OnUpdateData`), refreshes when enabled, and keeps the answers of its class in one cache for
/// `cacheExpireDuration` seconds. `Self` gives `Key()`, `Refesh(force)` and `UpdateUI(record)`.
template <class Self, class Host, class KeyType, class Record>
class GuildActivityPatch : public Engine::Component {
public:
    using Cache = GuildActivityCache<KeyType, Record>;

    float cacheExpireDuration = 60;

    static Cache& Loaded()
    {
        static Cache cache;
        return cache;
    }
    /// True while the add-on lives and its entry shows that key.
    bool ShowsKey(const KeyType& key) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    Engine::Ref<Host> _source;
};

/// Adds a guild member's activity to the member entry on its own object, cached per character id. A late answer is
/// cached but shown only while the entry still shows the character it was asked for.
class UIGuildCharacterActivityPatch
    : public GuildActivityPatch<UIGuildCharacterActivityPatch, UIGuildCharacter, std::string,
                                GuildActivityRestClient::CharacterGuildActivityDto> {
public:
    UILocaleKeySetting formatKeySharedGuildExp{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyGuildContribution{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyGuildFund{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextSharedGuildExp;
    Engine::Ref<TextWrapper> uiTextGuildContribution;
    Engine::Ref<TextWrapper> uiTextGuildFund;

    void Refesh(bool force);
    void UpdateUI(const GuildActivityRestClient::CharacterGuildActivityDto& record);
    void OnUpdateData(const SocialCharacterData& data);
    std::string Key() const;
};

/// Adds a found guild's contribution and fund to the guild list entry on its own object, cached per guild id.
class UIGuildListEntryActivityPatch
    : public GuildActivityPatch<UIGuildListEntryActivityPatch, UIGuildListEntry, std::int32_t,
                                GuildActivityRestClient::GuildActivityDto> {
public:
    UILocaleKeySetting formatKeyGuildContribution{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyGuildFund{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextGuildContribution;
    Engine::Ref<TextWrapper> uiTextGuildFund;

    void Refesh(bool force);
    void UpdateUI(const GuildActivityRestClient::GuildActivityDto& record);
    void OnUpdateData(const GuildListEntry& data);
    std::int32_t Key() const;
};

/// Adds what the next level of a guild skill costs to the skill entry on its own object, cached per "skill_level".
/// Every answer to a skill level-up request also reloads the enabled activity panels of the scene.
class UIGuildSkillLevelUpRequirementPatch
    : public GuildActivityPatch<UIGuildSkillLevelUpRequirementPatch, UIGuildSkill, std::string,
                                GuildActivityRestClient::GuildSkillLevelUpRequirement> {
public:
    UILocaleKeySetting formatKeyRequiredSkillPoint{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRequiredGuildFund{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextRequiredSkillPoint;
    Engine::Ref<TextWrapper> uiTextRequiredGuildFund;

    void Refesh(bool force);
    void UpdateUI(const GuildActivityRestClient::GuildSkillLevelUpRequirement& record);
    void OnUpdateData(const UIGuildSkillData& data);
    void ClientGuildActions_onResponseIncreaseGuildSkillLevel(Engine::ResponseHandlerData& requestHandler,
                                                              Engine::ResponseCode responseCode,
                                                              const ResponseIncreaseGuildSkillLevelMessage& response);
    /// None while the entry holds no skill.
    std::optional<std::string> Key() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Reloads the activity panels of the loaded scenes (enabled ones only, or all) and, when `addOns`, every member and
/// found-guild add-on bypassing its cache.
void RefreshGuildActivityViews(bool includeDisabled, bool addOns);

}  // namespace Korvane::MMO

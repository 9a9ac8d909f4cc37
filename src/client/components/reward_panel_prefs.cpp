/*
 * Keeps two small records of reward times as JSON text in the shared player preferences, one
 * string per key. Loading runs in two stages: ReadEntry turns the stored text into a JSON object,
 * then ReadMember parses one time out of it, and a failure at either stage ends in a default
 * record. Saving writes the times as ISO 8601 text, which is the form ReadMember parses, so key
 * and member names must stay the same in Load and Save.
 */
#include "client/components/reward_panel_prefs.h"

#include "engine/device/preferences.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Korvane {
namespace reward_panel_prefs {

/// The member as a date-time; nothing when the entry or the member is missing or not a date-time.
std::optional<Engine::DateTime> ReadMember(const nlohmann::json& json, const char* name)
{
    const auto found = json.find(name);
    // The string check must come before `get<std::string>()`, which throws on a member of another
    // JSON type.
    if (found == json.end() || !found->is_string())
        return std::nullopt;
    return Engine::DateTime::ParseIso8601(found->get<std::string>());
}

std::optional<nlohmann::json> ReadEntry(const char* key)
{
    const std::string text = Engine::Preferences::Shared().GetString(key);
    if (text.empty())
        return std::nullopt;
    // The `false` argument turns off parse exceptions, so damaged text comes back as a discarded
    // value. Text such as `12` parses well but is not an object, and is refused too.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

}  // namespace reward_panel_prefs

DailyDataPrefs DailyDataPrefs::Load()
{
    const std::optional<nlohmann::json> json = reward_panel_prefs::ReadEntry("Daily");
    if (!json)
        return {};
    const std::optional<Engine::DateTime> notShow = reward_panel_prefs::ReadMember(*json, "lastTimeNotShow");
    const std::optional<Engine::DateTime> claim = reward_panel_prefs::ReadMember(*json, "lastTimeClaim");
    // The record is all or nothing: if one time is unreadable, the other is dropped as well.
    if (!notShow || !claim)
        return {};
    return {*notShow, *claim};
}

void DailyDataPrefs::Save() const
{
    const nlohmann::json json = {{"lastTimeNotShow", lastTimeNotShow.ToIso8601()},
                                 {"lastTimeClaim", lastTimeClaim.ToIso8601()}};
    Engine::Preferences::Shared().SetString("Daily", json.dump());
}

MonthlyDataPrefs MonthlyDataPrefs::Load()
{
    const std::optional<nlohmann::json> json = reward_panel_prefs::ReadEntry("Monthly");
    if (!json)
        return {};
    const std::optional<Engine::DateTime> claim = reward_panel_prefs::ReadMember(*json, "lastTimeClaim");
    if (!claim)
        return {};
    return {*claim};
}

void MonthlyDataPrefs::Save() const
{
    const nlohmann::json json = {{"lastTimeClaim", lastTimeClaim.ToIso8601()}};
    Engine::Preferences::Shared().SetString("Monthly", json.dump());
}

}  // namespace Korvane

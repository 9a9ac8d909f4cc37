#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "services/rest/user_rest_client.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvane {
class GuildData;
class TextWrapper;
struct SocialCharacterData;
}  // namespace Korvane

namespace Korvane::MMO {

/// The signed-in user's card: name, level and user id, the combat statistics of the user service and the joined
/// guild. It rebuilds itself each time it is enabled; the statistics fill in when they answer (also while hidden).
class UIProfile : public Engine::Component {
public:
    enum class DisplayMode { CharacterData = 0, UserData = 1 };

    Engine::Ref<TextWrapper> uiTextName;
    Engine::Ref<TextWrapper> uiTextLevel;
    Engine::Ref<TextWrapper> uiTextUserId;
    Engine::Ref<TextWrapper> uiTextGuildName;
    Engine::Ref<TextWrapper> uiTextGuildLevel;
    Engine::Ref<TextWrapper> uiTextGuildRank;
    Engine::Ref<TextWrapper> uiTextGuildMemberAmount;
    Engine::Ref<TextWrapper> uiTextGuildBalance;
    Engine::Ref<TextWrapper> uiTextKills;
    Engine::Ref<TextWrapper> uiTextAssists;
    Engine::Ref<TextWrapper> uiTextDies;
    Engine::Ref<TextWrapper> uiTextKdRatio;
    Engine::Ref<TextWrapper> uiTextHeadShots;
    Engine::Ref<TextWrapper> uiTextZombieKill;
    Engine::Ref<TextWrapper> uiTextZombieAssists;
    Engine::Ref<TextWrapper> uiTextZombieHeadShots;
    DisplayMode mode = DisplayMode::UserData;
    std::string levelFormat = "Lv.{0}";
    std::string rankFormat = "{0}";
    std::string guildMemberAmountFormat = "{0} / {1}";
    std::string unknowGuildTitleText = "NO GUILD";
    std::string unknowDataText = "N/A";
    std::string unknowNumberText = "-";

    void Refresh();
    void Refresh(const std::string&) {}
    void RefreshGuildData(std::int32_t) {}
    void UpdateData(const SocialCharacterData& summary);
    void RefreshCombatStat(const std::string& userId);
    /// Null stands for a record with every counter absent.
    void UpdateCombatStat(const UserRestClient::UserCombatStatDto* stats);
    /// Null: no guild.
    void UpdateGuildData(const std::shared_ptr<GuildData>& guild);
    void OnClickCopyId();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Task<> FetchCombatStat(std::string userId);
};

}  // namespace Korvane::MMO

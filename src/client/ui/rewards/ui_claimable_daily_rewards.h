#pragma once

#include "client/components/reward_panel_prefs.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "engine/scene/routine_handle.h"
#include "services/rest/daily_rewarding_rest_client.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Button;
class ImageGraphic;
class RawImage;
class SceneObject;
class Toggle;
}  // namespace Engine

namespace Korvane {
class Mail;
class TextWrapper;
class UIRewarding;
enum class CurrencyType : std::uint8_t;
}  // namespace Korvane

namespace Korvane::MMO {

class UIClaimableDailyReward;
class UIClaimableMonthlyRewards;

class ClaimableDailyRewardEvent : public Engine::AuthoredEvent<DailyRewardingRestClient::ClaimableDailyRewardDto> {};
class UIClaimableDailyRewardEvent : public Engine::AuthoredEvent<Engine::Ref<UIClaimableDailyReward>> {};

/// One day of a reward table: its day, title, picture or currency sign and claim state, and the claim button
/// that raises the daily panel's shared claim event. The monthly panel attaches the premium table's same day.
class UIClaimableDailyReward : public UISelectionEntry<DailyRewardingRestClient::ClaimableDailyRewardDto> {
public:
    Engine::Ref<Engine::RawImage> rawImageItem;
    Engine::Ref<Engine::ImageGraphic> imageItem;
    Engine::Ref<TextWrapper> textRewardCurrencies;
    Engine::Ref<TextWrapper> textDay;
    Engine::Ref<TextWrapper> textRewardTitle;
    Engine::Ref<Engine::SceneObject> highlight;
    Engine::Ref<Engine::SceneObject> highlightPremium;
    Engine::Ref<Engine::SceneObject> tagClaimed;
    Engine::Ref<Engine::SceneObject> tagRetro;
    Engine::Ref<Engine::SceneObject> bgClaim;
    Engine::Ref<Engine::Button> buttonClaim;
    DailyRewardingRestClient::ClaimDailyRewardDto claimRewardDto;
    /// The premium table's same day; absent on the daily panel and where the premium table has no such day.
    std::optional<DailyRewardingRestClient::ClaimableDailyRewardDto> rewardPremium;

    void SetClaimed(bool isClaimed, bool canClaim);
    void SetImageItem();
    /// The first currency with an amount of at least 1 (soft, hard, friend, guild, then the four shards); soft and
    /// false when there is none.
    static std::pair<CurrencyType, bool> CheckHaveCurrencieInReward(
        const DailyRewardingRestClient::DailyRewardDto& reward);
    void OnClickClaimItems();

protected:
    void UpdateData() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint8_t _day = 0;
    std::string _tableId;
};

class UIClaimableDailyRewardSelectionManager
    : public UISelectionManager<DailyRewardingRestClient::ClaimableDailyRewardDto, UIClaimableDailyReward,
                                ClaimableDailyRewardEvent, UIClaimableDailyRewardEvent> {};

/// Shows what a claim granted.
class UIDailyReward : public UIBase {
public:
    Engine::Ref<UIRewarding> uiRewarding;

    void Show(const Mail& mail);
    using UIBase::Show;
};

/// The daily reward panel: one authored slot per day of one table, shown at most once a calendar day unless asked
/// for, with a choice not to see it again that day. The device record is kept under "Daily".
class UIClaimableDailyRewards : public UIBase {
public:
    static constexpr const char* DAILY_KEY = "Daily";
    /// Raised by every day entry's claim button; the daily panel claims while it is enabled.
    static Engine::Event<Engine::Ref<UIClaimableDailyReward>>& EventClaim();

    Engine::Ref<Engine::Toggle> toggleNotShowToDay;
    Engine::Ref<UIDailyReward> uiDailyReward;
    std::vector<Engine::Ref<UIClaimableDailyReward>> uiDailySlotItems;
    std::string tableId;
    /// From a showing ShowDialog until the panel hides, or until it turns out not to show.
    bool isProcessing = false;

    void ShowDialog(bool forceShow);
    bool IsValidateShowDaily();
    static bool IsSameDay(const Engine::DateTime& date1, const Engine::DateTime& date2);
    void FetchAPIDailyReward() { Fetch().Forget(); }
    void OnEventClaim(Engine::Ref<UIClaimableDailyReward> uiDaily) { Claim(std::move(uiDaily)).Forget(); }
    Korvane::DailyDataPrefs& DailyDataPrefs();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnHide() override;

private:
    Engine::Task<> Fetch();
    Engine::Task<> Claim(Engine::Ref<UIClaimableDailyReward> uiDaily);

    std::optional<Korvane::DailyDataPrefs> _dailyDataPrefs;
};

/// Shows the daily panel when due, waits until it is closed, then the monthly panel when due. One per process,
/// kept across loads until a game map's online scene has loaded.
class AnnouncementManager : public Engine::Component {
public:
    Engine::Ref<UIClaimableDailyRewards> uiDailys;
    Engine::Ref<UIClaimableMonthlyRewards> uiMonthlys;

    static Engine::Ref<AnnouncementManager>& Singleton();
    void ShowDaily();
    void ShowMonthly();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> Sequence();
    void OnNetworkSceneLoaded(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);

    bool _isSingleton = false;
    Engine::RoutineHandle _sequence;
};

}  // namespace Korvane::MMO

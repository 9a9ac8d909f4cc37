#pragma once

#include "client/components/reward_panel_prefs.h"
#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "services/rest/daily_rewarding_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Button;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIList;
class UserBenefits;
}  // namespace Korvane

namespace Korvane::MMO {

class UIClaimableDailyReward;
class UIClaimableDailyRewardSelectionManager;

/// The monthly reward panel: the days of a normal and a premium table side by side, the selected day's two
/// rewards, a claim or buy-back button, a lock sign for a premium reward out of reach and a reset countdown. Shown
/// once a calendar day by the announcements, or whenever asked. The device record is kept under "Monthly".
class UIClaimableMonthlyRewards : public UIBase {
public:
    static constexpr const char* MONTHLY_KEY = "Monthly";

    Engine::Ref<UIClaimableDailyReward> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<UIClaimableDailyReward> uiRewardNormal;
    Engine::Ref<UIClaimableDailyReward> uiRewardPremium;
    Engine::Ref<Engine::Button> buttonActivate;
    Engine::Ref<Engine::SceneObject> uiLockedContent;
    Engine::Ref<TextWrapper> textActivate;
    Engine::Ref<TextWrapper> resetDateTime;  ///< Optional.
    std::string tableId;
    std::string tablePremiumId;
    bool isProcessing = false;

    void ShowDialog(bool forceShow);
    void Refresh(std::int32_t selectDay) { Load(selectDay).Forget(); }
    void RefreshBenefits() { FetchBenefits().Forget(); }
    static bool ShouldSelectDay(std::int32_t count, bool canClaim, std::int32_t day, std::int32_t selectDay);
    void OnSelect(Engine::Ref<UIClaimableDailyReward> ui);
    /// Does nothing without a selected day.
    void OnClickActivate();
    void ClaimDaily(std::string tableId, std::string tablePremiumId, std::uint8_t day)
    {
        ClaimDays(std::move(tableId), std::move(tablePremiumId), day).Forget();
    }
    void BuyRetroDaily(std::string tableId, std::uint8_t day) { BuyRetro(std::move(tableId), day).Forget(); }
    void OnClickPremium();
    Korvane::MonthlyDataPrefs& MonthlyDataPrefs();
    UIClaimableDailyRewardSelectionManager& CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnHide() override;
    void OnDestroy() override;

private:
    Engine::Task<> Load(std::int32_t selectDay);
    Engine::Task<> FetchBenefits();
    Engine::Task<> ClaimDays(std::string tableId, std::string tablePremiumId, std::uint8_t day);
    Engine::Task<> BuyRetro(std::string tableId, std::uint8_t day);
    Engine::Task<> DateTimeCountDown(Engine::Ref<TextWrapper> textWrapper);
    UIList& CacheList();

    std::int64_t _cycleEnd = 0;
    std::int64_t _offsetMinutes = 0;
    Engine::Ref<UserBenefits> _userBenefits;
    std::optional<Korvane::MonthlyDataPrefs> _monthlyDataPrefs;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIClaimableDailyRewardSelectionManager> _cacheSelectionManager;
};

}  // namespace Korvane::MMO

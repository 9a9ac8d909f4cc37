#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/routine_handle.h"
#include "services/rest/battle_pass_rest_client.h"
#include "services/rest/mail_rest_client.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class RawImage;
class SceneObject;
class Slider;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIList;
class UIRewarding;
class UserBenefits;
}  // namespace Korvane

namespace Korvane::MMO {

class UIDialogBuyLevelBattlePass;

/// The two rewards of one battle pass level. A season whose premium list is shorter than its normal list leaves
/// the last levels without a premium reward.
struct BattlePassRewardLevelDto {
    BattlePassRestClient::BattlePassRewardDto rewardNormal;
    std::optional<BattlePassRestClient::BattlePassRewardDto> rewardPremium;
    Engine::Ref<UserBenefits> userBenefits;

    std::int32_t Level() const { return rewardNormal.battlePassLevel; }
    /// Judged by the normal reward alone on a level without a premium reward.
    bool AllClaimed() const { return rewardNormal.isClaimed && (!rewardPremium || rewardPremium->isClaimed); }
};

/// The lobby's battle pass button: shown while the service reports a current season, hidden otherwise.
class BattlePassManager : public UIBase {
public:
    void GetBattlePass() { Fetch().Forget(); }

protected:
    void Awake() override;

private:
    Engine::Task<> Fetch();
};

/// The season banner: the countdown to the season's end and the way to the shop for the premium track.
class UIBattlePass : public UIBase {
public:
    Engine::Ref<TextWrapper> textDateTimeSeason;

    void OnClickUnlockPremium();
    /// Replaces the running countdown.
    void SetDateTimeEndSeason(float remainingTime);

protected:
    void OnDestroy() override;

private:
    Engine::Task<> DateTimeCountDown(float remainingTime);

    Engine::RoutineHandle _countDown;
};

/// One reward of one track with its claim button; a successful claim raises EventClaimSuccess.
class UIBattlePassRewardLevel : public UISelectionEntry<BattlePassRestClient::BattlePassRewardDto> {
public:
    Engine::Ref<Engine::RawImage> rawImageReward;
    Engine::Ref<Engine::SceneObject> highlight;
    Engine::Ref<Engine::SceneObject> tagClaim;
    Engine::Ref<Engine::SceneObject> locked;
    Engine::Ref<TextWrapper> textDescription;
    Engine::Ref<Engine::Button> buttonClaim;
    bool enablePremiumBattlePass = false;
    Engine::Event<const MailRestClient::ClaimableMailDto&> EventClaimSuccess;

    void OnClickClaim() { Claim().Forget(); }

protected:
    void UpdateData() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> Claim();
};

/// One level of the list: its number, its two rewards and the signs of a fully claimed level.
class UIBattlePassLevel : public UISelectionEntry<BattlePassRewardLevelDto> {
public:
    Engine::Ref<UIBattlePassRewardLevel> rewardNormal;
    Engine::Ref<UIBattlePassRewardLevel> rewardPremium;
    Engine::Ref<TextWrapper> textLevel;
    std::vector<Engine::Ref<Engine::SceneObject>> uiClaimed;
    std::vector<Engine::Ref<Engine::SceneObject>> uiNormal;

protected:
    void UpdateData() override;
};

/// The battle pass panel: the user's level and experience, the season's levels with both tracks, claiming one or
/// every claimable reward and buying levels. Reloads on every showing and after a purchase; a failed load keeps
/// what it showed.
class UIBattlePassLevels : public UIBase {
public:
    enum class RewardType { Normal = 0, Premium = 1 };

    Engine::Ref<TextWrapper> textLevel;
    Engine::Ref<TextWrapper> textExpProgress;
    Engine::Ref<TextWrapper> textLevelProgress;
    Engine::Ref<Engine::Slider> progressBarExp;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<UIBattlePassLevel> uiPrefab;
    Engine::Ref<Engine::Button> buttonClaimAll;
    Engine::Ref<Engine::SceneObject> preloaderObject;
    Engine::Ref<UIBattlePass> uiBattlePass;
    Engine::Ref<UIBattlePassLevel> uiLastLevelReward;
    Engine::Ref<UIRewarding> uiRewarding;
    Engine::Ref<UIDialogBuyLevelBattlePass> uiDialogBuyLevelBattlePass;
    std::string tableId;

    void Refresh() { Load().Forget(); }
    void SetBannerSeason(const BattlePassRestClient::BattlePassDto& battlePassDto);
    void SetUserProgression(const BattlePassRestClient::UserBattlePassDto& userBattlePassDto,
                            const BattlePassRestClient::BattlePassDto& battlePassDto);
    void SetItemRewardLevel(const std::vector<BattlePassRestClient::BattlePassRewardDto>& normalRewards,
                            const std::vector<BattlePassRestClient::BattlePassRewardDto>& premiumRewards);
    static void GetRewardsByType(const std::vector<BattlePassRestClient::BattlePassRewardDto>& rewardsLevel,
                                 std::vector<BattlePassRestClient::BattlePassRewardDto>& normal,
                                 std::vector<BattlePassRestClient::BattlePassRewardDto>& premium);
    void RegisterClaimEvent(const Engine::Ref<UIBattlePassRewardLevel>& rewardLevel);
    void OnClaimSuccess(const MailRestClient::ClaimableMailDto& mailDto);
    void OnClickClaimAll() { ClaimAll().Forget(); }
    void OnClickBuyLevel();

    std::int32_t MaxLevel() const { return _maxLevel; }
    std::int32_t UserLevel() const { return _userLevel; }

protected:
    void OnEnable() override;
    void OnShow() override;
    void OnDestroy() override;

private:
    Engine::Task<> Load();
    Engine::Task<> ClaimAll();
    UIList& CacheList();

    std::int32_t _maxLevel = 0;
    std::int32_t _userLevel = 0;
    BattlePassRestClient::BattlePassSeasonDto _seasonDto;
    std::vector<BattlePassRestClient::BattlePassRewardDto> _rewardsCanClaim;
    Engine::Ref<UserBenefits> _userBenefits;
    Engine::Ref<UIList> _cacheList;
};

/// Sells battle pass levels for an in-game currency: from 1 to the levels left, with the price and a preview of
/// every reward the bought levels reach. A purchase raises EventBuyLevelComplete and closes the dialog.
class UIDialogBuyLevelBattlePass : public UIBase {
public:
    Engine::Ref<TextWrapper> textDiscription;
    Engine::Ref<TextWrapper> textPrice;
    Engine::Ref<TextWrapper> textLevelTarget;
    Engine::Ref<Engine::Button> buttonBuy;
    Engine::Ref<UIRewarding> uiRewarding;
    Engine::Event<> EventBuyLevelComplete;

    void ShowDialog(std::vector<BattlePassRestClient::BattlePassRewardDto> rewardDtos,
                    const BattlePassRestClient::BattlePassDto& battlePassDto, std::int32_t userLevel,
                    std::int32_t maxLevel);
    void UpdateUI();
    void ShowReward();
    void ShowPrice();
    void OnClickPlus();
    void OnClickMinus();
    void OnClickBuyLevel() { Buy().Forget(); }

    std::int32_t CurLevelSelect() const { return _curLevelSelect; }
    std::int32_t Price() const;

protected:
    void OnDestroy() override;

private:
    bool HasEnoughCurrency() const;
    Engine::Task<> Buy();

    std::int32_t _userLevel = 0;
    std::int32_t _LimitLevel = 0;
    std::int32_t _curLevelSelect = 1;
    std::int32_t _pricePerLevel = 0;
    std::uint8_t _currencyType = 0;
    std::vector<BattlePassRestClient::BattlePassRewardDto> _rewardDtos;
};

}  // namespace Korvane::MMO

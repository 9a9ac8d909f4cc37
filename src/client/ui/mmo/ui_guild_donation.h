#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/character/player_value_records.h"
#include "game/instance/ui_locale_key_setting.h"
#include "services/rest/guild_rest_clients.h"

#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIBuiltInCurrencyAmount;
class UIList;
class UIRewarding;
class UITimer;
}  // namespace Korvane

namespace Korvane::MMO {

class UIGuildDonationable;
class UIGuildDonationables;

/// What one donation costs, what it adds to the member's contribution and the guild fund, and its reward.
class UIGuildDonation : public UISelectionEntry<GuildDonationRestClient::GuildDonationDto> {
public:
    UILocaleKeySetting formatKeyGuildContribution{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyGuildFund{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<UIBuiltInCurrencyAmount> uiCurrencyAmount;
    Engine::Ref<TextWrapper> uiTextGuildContribution;
    Engine::Ref<TextWrapper> uiTextGuildFund;
    Engine::Ref<UIRewarding> uiRewards;

protected:
    void UpdateData() override;
};

/// One of today's donation choices (a list entry or a dialog): its use today out of the daily limit and the donate
/// button, which asks first. A success reloads the panel that made it and every guild activity view.
class UIGuildDonationable : public UISelectionEntry<GuildDonationRestClient::GuildDonationableDto> {
public:
    UILocaleKeySetting formatKeyDonationCount{UIFormatKeys::UI_FORMAT_SIMPLE_MIN_BY_MAX};
    Engine::Ref<TextWrapper> uiTextDonationCount;
    Engine::Ref<UIGuildDonation> uiGuildDonation;
    /// Set by the panel on the entries and per-currency dialogs it fills.
    Engine::Ref<UIGuildDonationables> uiGuildDonationables;
    bool hideOnDonated = true;

    /// Nothing once today's limit is used up.
    void OnClickDonate();
    /// Sends the donation at once; the answer is handled when it arrives.
    void OnConfirmDonate();

protected:
    void UpdateData() override;

private:
    Engine::Task<> Donate(CurrencyType currencyType);
};

class GuildDonationableDataEvent : public Engine::AuthoredEvent<GuildDonationRestClient::GuildDonationableDto> {};
class UIGuildDonationableEvent : public Engine::AuthoredEvent<Engine::Ref<UIGuildDonationable>> {};
class UIGuildDonationableSelectionManager
    : public UISelectionManager<GuildDonationRestClient::GuildDonationableDto, UIGuildDonationable,
                                GuildDonationableDataEvent, UIGuildDonationableEvent> {};

/// Today's donation choices of the playing character with the time left of the donation day. Selecting a choice
/// shows it in the dialog, or in the dialog set for its currency. Reloads when enabled and after each donation made
/// from its entries.
class UIGuildDonationables : public UIBase {
public:
    struct SelectDialogSetting {
        CurrencyType type{};
        Engine::Ref<UIGuildDonationable> ui;
    };
    using DataEvent = GuildDonationableDataEvent;

    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIGuildDonationable> uiDialog;
    Engine::Ref<UIGuildDonationable> uiPrefab;
    Engine::Ref<UITimer> uiResetCountDown;
    Engine::Ref<Engine::Transform> uiContainer;
    std::vector<SelectDialogSetting> selectDialogs;

    Engine::Ref<UIList> CacheList();
    Engine::Ref<UIGuildDonationableSelectionManager> CacheSelectionManager();
    /// Starts the reload and returns.
    void Refresh();
    void OnClickDonate();
    /// Seconds left of the donation day.
    float CountDownTime() const noexcept { return _countDownTime; }

    void OnSelect(Engine::Ref<UIGuildDonationable> entry);
    void OnDeselect(Engine::Ref<UIGuildDonationable> entry);
    void OnDialogHide();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Task<> Load();

    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIGuildDonationableSelectionManager> _cacheSelectionManager;
    float _countDownTime = 0;
};

}  // namespace Korvane::MMO

/*
 * Turns what the subscription service answers about the signed-in user into shown objects, usable
 * controls and a running time text. A benefit sign stores the benefits it fetched when enabled,
 * and its update applies the stored answer again and again, with the subclass choosing which flag
 * counts. The subscription sign instead looks for one subscription in the user's list, switches
 * its objects when that list arrives and starts a countdown routine, which ends when the component
 * is disabled.
 */
#include "client/ui/shop/ui_subscription_signs.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/lobby_scene.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/selectable.h"
#include "game/character/player_value_records.h"
#include "game/instance/game_instance.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/subscription_rest_client.h"

#include <fmt/format.h>

DESCRIBE(Korvane::MMO::UIBenefitSign, Engine::Component,
         FIELDS(enabledSigns, notEnabledSigns, enabledSelectables, notEnabledSelectables), METHODS(RefreshBenefits));
// The three signs below add no fields of their own; they differ only in the flag they read from
// the benefits.
DESCRIBE(Korvane::MMO::UIPremiumDailyRewardsSign, Korvane::MMO::UIBenefitSign);
DESCRIBE(Korvane::MMO::UIPremiumMonthlyRewardsSign, Korvane::MMO::UIBenefitSign);
DESCRIBE(Korvane::MMO::UISafeAreaGameEnteringSign, Korvane::MMO::UIBenefitSign);
DESCRIBE(Korvane::MMO::UIUserSubscription, Korvane::UIBase,
         FIELDS(subscriptionContentId, uiTextEnding, signSubscribedObjects, signUnsubscribedObjects),
         METHODS(Refresh, OnClickUnlockPremium));

namespace Korvane::MMO {

namespace ui_subscription_signs_cpp {

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

void SetAllInteractable(const std::vector<Engine::Ref<Engine::Selectable>>& controls, bool interactable)
{
    for (const Engine::Ref<Engine::Selectable>& control : controls)
        if (control)
            control->SetInteractable(interactable);
}

}  // namespace ui_subscription_signs_cpp

void UIBenefitSign::OnEnable()
{
    RefreshBenefits();
}

void UIBenefitSign::RefreshBenefits()
{
    Fetch().Forget();
}

Engine::Task<> UIBenefitSign::Fetch()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->SubscriptionRestClient())
        co_return;
    // Without a user id the request goes out with an empty one.
    Engine::Ref<UserBenefits> benefits =
        co_await client->SubscriptionRestClient()->GetUserBenefits(GameInstance::UserId().value_or(std::string()));
    // The component may have been destroyed during the wait, so its field is written only while it
    // is alive. Until this assignment an earlier answer stays in force, also after the sign was
    // disabled and enabled again.
    if (IsAlive())
        _userBenefits = std::move(benefits);
}

bool UIBenefitSign::HasBenefit() const
{
    return _userBenefits && Flag(*_userBenefits);
}

// The state is set again on every update, so a new answer needs no notification, and a change made
// to these objects elsewhere is overwritten. An object listed in both sets ends with the state of
// the "not enabled" set, which is applied last.
void UIBenefitSign::Update()
{
    using namespace ui_subscription_signs_cpp;
    const bool flag = HasBenefit();
    SetAllActive(enabledSigns, flag);
    SetAllActive(notEnabledSigns, !flag);
    SetAllInteractable(enabledSelectables, flag);
    SetAllInteractable(notEnabledSelectables, !flag);
}

bool UIPremiumDailyRewardsSign::Flag(const UserBenefits& benefits) const
{
    return benefits.enablePremiumDailyRewards;
}

bool UIPremiumMonthlyRewardsSign::Flag(const UserBenefits& benefits) const
{
    return benefits.enablePremiumMonthlyRewards;
}

bool UISafeAreaGameEnteringSign::Flag(const UserBenefits& benefits) const
{
    return benefits.enableSafeAreaGameEntering;
}

// The subscription sign.

std::string UIUserSubscription::EndingText(std::int64_t remainingTime)
{
    // Seconds are dropped, not rounded: 93784 gives 1 day, 93784 / 3600 = 26 and 26 % 24 = 2
    // hours, 1563 % 60 = 3 minutes, so "1D 02H 03M".
    return fmt::format("{}D {:02}H {:02}M", remainingTime / 86400, remainingTime / 3600 % 24, remainingTime / 60 % 60);
}

void UIUserSubscription::OnEnable()
{
    UIBase::OnEnable();
    Refresh();
}

void UIUserSubscription::OnDisable()
{
    UIBase::OnDisable();
    // Enabling loads the list again, so the countdown resumes from the service's time and not from
    // where it stopped here.
    StopCountDown();
}

void UIUserSubscription::Refresh()
{
    Load().Forget();
}

Engine::Task<> UIUserSubscription::Load()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->SubscriptionRestClient())
        co_return;
    const auto result = co_await client->SubscriptionRestClient()->GetSubscribedSubscriptions();
    if (!IsAlive())
        co_return;
    // A failed read shows the unsubscribed state and leaves a running countdown and its text.
    if (RestRecords::IsError(result) || !result.HasContent() || result.Content().empty()) {
        UpdateSign(false);
        co_return;
    }
    // The first entry with this id decides; later ones are not looked at.
    for (const SubscriptionRestClient::SubscriptionDto& subscription : result.Content())
        if (subscription.subId == subscriptionContentId) {
            UpdateSign(true);
            SetDateTimeEnding(subscription.remainingTime);
            co_return;
        }
    UpdateSign(false);
    StopCountDown();
}

void UIUserSubscription::UpdateSign(bool alreadySub)
{
    ui_subscription_signs_cpp::SetAllActive(signSubscribedObjects, alreadySub);
    ui_subscription_signs_cpp::SetAllActive(signUnsubscribedObjects, !alreadySub);
}

void UIUserSubscription::StopCountDown()
{
    if (!_countDownCoroutine.IsEmpty())
        StopRoutine(_countDownCoroutine);
    _countDownCoroutine = {};
}

// Replaces a running countdown, so two routines never write the text in turn. The list can arrive
// after the component was disabled, hence the test before starting one.
void UIUserSubscription::SetDateTimeEnding(std::int64_t remainingTime)
{
    StopCountDown();
    if (remainingTime > 0 && IsActiveAndEnabled())
        _countDownCoroutine = StartRoutine(DateTimeCountDown(remainingTime));
}

// The text is written before the first wait, so it shows at once. From 120 it reads "0D 00H 02M"
// and a second later, at 119, "0D 00H 01M".
Engine::Task<> UIUserSubscription::DateTimeCountDown(std::int64_t remainingTime)
{
    while (remainingTime > 0) {
        if (uiTextEnding)
            uiTextEnding->SetText(EndingText(remainingTime));
        remainingTime -= 1;
        co_await Engine::Wait::Seconds(1);
    }
}

void UIUserSubscription::OnClickUnlockPremium()
{
    if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton())
        lobby->GoToShop();
}

}  // namespace Korvane::MMO

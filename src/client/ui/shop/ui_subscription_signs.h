#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Selectable;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UserBenefits;
}  // namespace Korvane

namespace Korvane::MMO {

/// Shows one set of objects and enables one set of controls while the signed-in user has a benefit of their
/// subscriptions, and the opposite sets while not; the benefits are read each time the sign is enabled, and until
/// they arrive (or when the read fails) the user counts as not having it.
class UIBenefitSign : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> enabledSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> notEnabledSigns;
    std::vector<Engine::Ref<Engine::Selectable>> enabledSelectables;
    std::vector<Engine::Ref<Engine::Selectable>> notEnabledSelectables;

    void RefreshBenefits();
    bool HasBenefit() const;

protected:
    void OnEnable() override;
    void Update() override;
    virtual bool Flag(const UserBenefits& benefits) const = 0;

private:
    Engine::Task<> Fetch();

    Engine::Ref<UserBenefits> _userBenefits;
};

class UIPremiumDailyRewardsSign : public UIBenefitSign {
protected:
    bool Flag(const UserBenefits& benefits) const override;
};

class UIPremiumMonthlyRewardsSign : public UIBenefitSign {
protected:
    bool Flag(const UserBenefits& benefits) const override;
};

class UISafeAreaGameEnteringSign : public UIBenefitSign {
protected:
    bool Flag(const UserBenefits& benefits) const override;
};

/// The sign of one subscription: subscribed or not, the days, hours and minutes left (counted down on the device
/// clock from the time the list was read), and an action that opens the lobby's shop page.
class UIUserSubscription : public UIBase {
public:
    std::string subscriptionContentId;
    Engine::Ref<TextWrapper> uiTextEnding;
    std::vector<Engine::Ref<Engine::SceneObject>> signSubscribedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> signUnsubscribedObjects;

    void Refresh();
    void UpdateSign(bool alreadySub);
    void SetDateTimeEnding(std::int64_t remainingTime);
    void OnClickUnlockPremium();

    /// "{0}D {1:D2}H {2:D2}M" of whole seconds.
    static std::string EndingText(std::int64_t remainingTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> Load();
    Engine::Task<> DateTimeCountDown(std::int64_t remainingTime);
    void StopCountDown();

    Engine::RoutineHandle _countDownCoroutine;
};

}  // namespace Korvane::MMO

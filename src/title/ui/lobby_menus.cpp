/*
 * Connects the lobby's buttons to their pages and announcements and runs two small menu
 * animations. Both components register their click listeners in Start, and a listener looks up the
 * lobby or announcement singleton at the moment of the click, so it keeps no reference that could
 * go stale when the lobby is replaced. An unassigned button is skipped and the rest are still
 * bound. ToggleAnimateHamburger serves both as the toggle's listener and as the way OnEnable folds
 * the menu.
 */
#include "title/ui/lobby_menus.h"

#include "client/ui/framework/ui_tweens.h"
#include "client/ui/rewards/ui_claimable_daily_rewards.h"
#include "client/ui/scenes/lobby_scene.h"
#include "engine/animation/animator.h"
#include "engine/animation/state_behaviour.h"
#include "engine/base/describe.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/core/method_ext.h"

#include <utility>

DESCRIBE(Dravel::UISceneLobbyController, Engine::Component,
         FIELDS(characterBtn, inventoryBtn, skinsBtn, petBtn, achivementBtn, questBtn, profileBtn, gachaBtn,
                characterPresetBtn, battlePassBtn),
         METHODS(AnimategachaButton));
DESCRIBE(Dravel::UITopRightController, Engine::Component,
         FIELDS(shopBtn, costumeShopBtn, eventBtn, missionBtn, achivementBtn, petBtn, guildBtn, friendBtn, mailBtn,
                settingBtn, dailyBtn, monthlyBtn, hamburgerToggle, hamburgerBtnGroup),
         METHODS(ToggleAnimateHamburger));

namespace Dravel {

namespace lobby_menus_cpp {

using Page = void (Korvane::UISceneLobby::*)();

/// Binds the button to the page of the lobby that is live when it is clicked.
void Bind(const Engine::Ref<Engine::Button>& button, const Engine::Object& owner, Page page)
{
    if (!button)
        return;
    // `page` is captured by value because the listener runs long after this call has returned. A
    // click while no lobby is live does nothing.
    button->onClick.AddListener(owner, [page] {
        if (const Engine::Ref<Korvane::UISceneLobby>& lobby = Korvane::UISceneLobby::Singleton())
            ((*lobby).*page)();
    });
}

}  // namespace lobby_menus_cpp

void UISceneLobbyController::Start()
{
    namespace self = lobby_menus_cpp;
    using Lobby = Korvane::UISceneLobby;
    self::Bind(characterBtn, *this, &Lobby::GoToCharacter);
    self::Bind(inventoryBtn, *this, &Lobby::GoToInventory);
    self::Bind(profileBtn, *this, &Lobby::GoToProfile);
    self::Bind(gachaBtn, *this, &Lobby::GoToGacha);
    self::Bind(skinsBtn, *this, &Lobby::GoToSkins);
    self::Bind(characterPresetBtn, *this, &Lobby::GoToCharacterPreset);
    self::Bind(battlePassBtn, *this, &Lobby::GoToBattlePass);
}

// Y alone is animated, to -50 when on and to 187 when off. X is read from the rect at the call and
// passed back as its own target.
void UISceneLobbyController::AnimategachaButton(bool isOn)
{
    if (!gachaBtn)
        return;
    const Engine::Ref<Engine::RectTransform> rect = gachaBtn->GetComponent<Engine::RectTransform>();
    if (rect)
        Korvane::UITweens::AnchoredPosition(rect, {rect->AnchoredPosition().x, isOn ? -50.0f : 187.0f}, 0.3f);
}

void UITopRightController::Start()
{
    namespace self = lobby_menus_cpp;
    using Lobby = Korvane::UISceneLobby;
    self::Bind(shopBtn, *this, &Lobby::GoToShop);
    self::Bind(costumeShopBtn, *this, &Lobby::GoToCostumeShop);
    // The event button leads to the same page as `battlePassBtn` on the main lobby controller.
    self::Bind(eventBtn, *this, &Lobby::GoToBattlePass);
    self::Bind(missionBtn, *this, &Lobby::GoToMission);
    self::Bind(achivementBtn, *this, &Lobby::GoToAchievement);
    self::Bind(petBtn, *this, &Lobby::GoToPet);
    self::Bind(guildBtn, *this, &Lobby::GoToGuild);
    self::Bind(mailBtn, *this, &Lobby::GoToMail);
    self::Bind(friendBtn, *this, &Lobby::GoToFriend);
    self::Bind(settingBtn, *this, &Lobby::GoToSetting);
    using Announcements = Korvane::MMO::AnnouncementManager;
    // The two buttons differ just in the member function they call, so one loop binds both. `show`
    // is copied into the listener because the pair is gone once the loop ends.
    for (auto [button, show] :
         {std::pair{dailyBtn, &Announcements::ShowDaily}, std::pair{monthlyBtn, &Announcements::ShowMonthly}})
        if (button)
            button->onClick.AddListener(*this, [show] {
                if (const Engine::Ref<Announcements>& announcements = Announcements::Singleton())
                    ((*announcements).*show)();
            });
    if (hamburgerToggle)
        hamburgerToggle->onValueChanged.AddListener(*this, &UITopRightController::ToggleAnimateHamburger);
}

void UITopRightController::OnEnable()
{
    // Runs before the replay below, so "FadeIn" is already false when the layers are touched.
    ToggleAnimateHamburger(false);
    if (!hamburgerBtnGroup)
        return;
    // Each layer is sent back into the state it is already in, at time 1.0 instead of 0. The hash
    // is read per layer because layers can be in different states.
    for (int layer = 0; layer < hamburgerBtnGroup->LayerCount(); ++layer)
        hamburgerBtnGroup->Play(hamburgerBtnGroup->GetCurrentStateInfo(layer).nameHash, layer, 1.0f);
}

void UITopRightController::ToggleAnimateHamburger(bool isOn)
{
    if (hamburgerToggle) {
        // This method listens to `onValueChanged`, so a notifying set here would call it again
        // from within itself.
        hamburgerToggle->SetIsOnWithoutNotify(isOn);
        hamburgerToggle->SetInteractable(false);
        // The callback holds its own copy of the ref and not `this`, so it does not depend on this
        // component when the 0.3 s are over.
        const Engine::Ref<Engine::Toggle> toggle = hamburgerToggle;
        Korvane::MethodExt::MethodCooldown(0.3f, [toggle] {
            if (toggle)
                toggle->SetInteractable(true);
        });
    }
    if (hamburgerBtnGroup)
        hamburgerBtnGroup->SetBool("FadeIn", isOn);
}

}  // namespace Dravel

#pragma once

#include "client/ui/social/ui_social_group.h"
#include "game/network/game_records.h"

#include <memory>

namespace Engine {
class Toggle;
}

namespace Korvane {

class PartyData;
class UIPartyCreate;
class UIPartySetting;

/// The joined party: members (leader, then online, then offline), the two sharing flags as read-only toggles, and
/// the party's commands. Every command is a request; the list changes only with the server's party update notices,
/// and a rebuild keeps the selected member (by id) while it is still a member.
class UIParty : public UISocialGroup<UISocialCharacter> {
public:
    Engine::Ref<Engine::Toggle> toggleShareExp;
    Engine::Ref<Engine::Toggle> toggleShareItem;
    Engine::Ref<UIPartyCreate> uiPartyCreate;
    Engine::Ref<UIPartySetting> uiPartySetting;

    /// The game instance's joined party, or none.
    static const std::shared_ptr<PartyData>& Party();

    int GetSocialId() override;
    int GetMaxMemberAmount() override;
    bool IsLeader(const std::string& characterId) override;
    bool CanKick(const std::string& characterId) override;
    bool OwningCharacterIsLeader() override;
    bool OwningCharacterCanKick() override;
    void UpdateUIs() override;
    void UpdatePartyUIs(UpdatePartyMessage::UpdateType updateType, const std::shared_ptr<PartyData>& party);

    void OnClickCreateParty();
    void OnClickChangeLeader();
    void OnClickSettingParty();
    void OnClickLeaveParty();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

/// Edits the joined party's two sharing flags. It keeps nothing of its own: it shows what its opener passed.
class UIPartySetting : public UIBase {
public:
    Engine::Ref<Engine::Toggle> toggleShareExp;
    Engine::Ref<Engine::Toggle> toggleShareItem;

    void Show(bool shareExp, bool shareItem);
    using UIBase::Show;
    /// Sends the change; a success hides the dialog, a failure leaves it open with the player's choice.
    void OnClickSetting();
    /// Writes both flags into the match-making room's current setting and sends it, then hides; without a room
    /// connection nothing is sent and the dialog stays open.
    void OnClickSettingForMatchMaking();

protected:
    void OnDestroy() override;
};

namespace SocialToggles {
/// A missing toggle counts as off.
bool IsOn(const Engine::Ref<Engine::Toggle>& toggle);
/// Notifies the toggle's listeners; nothing without a toggle.
void Set(const Engine::Ref<Engine::Toggle>& toggle, bool on);
}  // namespace SocialToggles

}  // namespace Korvane

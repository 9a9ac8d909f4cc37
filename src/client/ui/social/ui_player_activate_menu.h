#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class UICharacter;

/// Whom the activate menu is about: a live player entity (not kept alive: it reads as none once destroyed) or a
/// plain record of the menu's own.
struct PlayerActivateTarget {
    Engine::Ref<BasePlayerCharacterEntity> entity;
    std::shared_ptr<IPlayerCharacterData> record;

    /// For immediate use; null when neither is there (also for a destroyed entity).
    IPlayerCharacterData* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const PlayerActivateTarget&) const = default;
};

/// The actions offered on another player: party and guild invitations, a trade, a duel and the player's shop. Its
/// target is a live player entity (from the world) or a plain record (from a social list, which offers no trade,
/// duel or shop). At most one menu is open; a request keeps the target it was clicked for.
class UIPlayerActivateMenu : public UISelectionEntry<PlayerActivateTarget> {
public:
    Engine::Ref<UICharacter> uiAnotherCharacter;
    std::vector<Engine::Ref<Engine::SceneObject>> partyInviteObjects;
    bool autoCreatePartyIfNotCreated = true;
    std::vector<Engine::Ref<Engine::SceneObject>> guildInviteObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> dealObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> duelObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> vendingObjects;

    void OnClickSendPartyInvitation();
    void OnClickSendGuildInvitation();
    void OnClickSendDealingRequest();
    void OnClickSendDuelingRequest();
    void OnClickVending();
    /// Creates a party sharing experience and items, then invites `targetId`.
    void ProceedPartyCreateBeforeInvite(const std::string& targetId);
    void ProceedPartyInvitation(const std::string& targetId);

protected:
    void OnEnable() override;
    void UpdateData() override;
    void UpdateUI() override;
    void OnDestroy() override;
};

}  // namespace Korvane

#pragma once

#include "client/ui/social/ui_social_group.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Toggle;
class Transform;
}  // namespace Engine

namespace Korvane {
class UIChannel;
class UIPartyInvitation;
class UIPartySetting;
class UISocialCharacter;
struct PartyMatchMakingInvitationMessage;
}  // namespace Korvane

namespace Korvane::MMO {

class PartyMatchMakingRoomManager;
namespace PartyMatchMaking {
struct Player;
}

/// The lobby page of the party being formed in a match-making room: each member as a model on a stand and as a
/// social entry, the room id, the share settings and the chosen channel, with the controls that change them, start
/// and leave. It keeps nothing of its own: every enable rebuilds it from the room manager, whose events it follows
/// while enabled. Only the room's leader counts as leader (compared with character ids).
class UIPartyMatchMakingManager : public UISocialGroup<UISocialCharacter> {
public:
    Engine::Ref<Engine::Toggle> toggleShareExp;
    Engine::Ref<Engine::Toggle> toggleShareItem;
    Engine::Ref<TextWrapper> uiTextRoomId;
    Engine::Ref<UIChannel> uiChannel;
    Engine::Ref<UIPartySetting> uiPartySetting;
    std::vector<Engine::Ref<UISocialCharacter>> memberInfoUIs;
    std::vector<Engine::Ref<Engine::Transform>> memberContainers;
    Engine::AuthoredEvent<> onLeaveEvent;

    /// The client instance's manager; null without one.
    static Engine::Ref<PartyMatchMakingRoomManager> RoomManager();

    int GetSocialId() override { return 0; }
    int GetMaxMemberAmount() override;
    bool IsLeader(const std::string& characterId) override;
    bool CanKick(const std::string& characterId) override { return IsLeader(characterId); }
    bool OwningCharacterIsLeader() override;
    bool OwningCharacterCanKick() override;

    void SetShareExp(bool isShareExp);
    void SetShareItem(bool isShareItem);
    void SetChannelId(const std::string& channelId);
    void OnClickChangeSetting();
    void OnClickStart();
    void OnClickLeave();

    void UpdatePlayers();
    /// Reads the settings a frame later; the channel entry follows the gate's answer.
    void UpdateSettingUIs();
    void UpdateRoomUIs();

    void OnLeaderIdChange(PartyMatchMakingRoomManager& manager, const std::string& current,
                          const std::string& previous);
    void OnSettingsChange(PartyMatchMakingRoomManager& manager, const std::string& current,
                          const std::string& previous);
    void OnPlayersChange(PartyMatchMakingRoomManager& manager,
                         const tsl::ordered_map<std::string, PartyMatchMaking::Player>& current,
                         const tsl::ordered_map<std::string, PartyMatchMaking::Player>& previous);
    void OnPlayerAdd(PartyMatchMakingRoomManager& manager, const std::string& key,
                     const PartyMatchMaking::Player& player);
    void OnPlayerChange(PartyMatchMakingRoomManager& manager, const std::string& key,
                        const PartyMatchMaking::Player& player);
    void OnPlayerRemove(PartyMatchMakingRoomManager& manager, const std::string& key,
                        const PartyMatchMaking::Player& player);
    void OnLeave(PartyMatchMakingRoomManager& manager);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> LoadSettings();
    Engine::Task<> Leave();
    /// Builds one member's model and entry; logs why when its data or model cannot be made.
    void ShowMember(std::size_t slot, const PartyMatchMaking::Player& player);
};

/// Turns a match-making invitation from the map server into the party invitation popup, unless the player is in a
/// match-making room already.
class UIPartyMatchMakingInvitee : public Engine::Component {
public:
    Engine::Ref<UIPartyInvitation> uiPartyInvitation;

    void OnInvitationReceived(const PartyMatchMakingInvitationMessage& message);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// The member signs beside a social entry: whether that character is in the room, whether it leads it, and whether
/// the local player (who leads) may kick. The leader may be named by character or user id.
class UISocialCharacterMatchMakingStatus : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> memberIsInGroupObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> memberIsNotInGroupObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> memberIsLeaderObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> memberIsNotLeaderObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterCanKickObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterCannotKickObjects;

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<UISocialCharacter> _uiSocialCharacter;
};

/// The party sign of the match-making lobby: no party is ever formed here, so it always shows the not-in-party
/// signs.
class UIPartyMatchMakingStatus : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> isInPartySigns;
    std::vector<Engine::Ref<Engine::SceneObject>> notInPartySigns;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<UISocialCharacter> _uiSocialCharacter;
};

}  // namespace Korvane::MMO

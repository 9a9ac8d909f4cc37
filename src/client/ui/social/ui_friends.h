#pragma once

#include "client/ui/social/ui_social_group.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class InputFieldWrapper;
class TextWrapper;
struct UserHandleData;

/// The friends of the local user, characters first, then user handles (the first 50 of each). It is fetched on
/// opening, on the refresh button and after every successful removal; the filter applies when an answer arrives.
/// A failed fetch keeps what was shown.
class UIFriend : public UIOpenSocialList {
public:
    Engine::Ref<InputFieldWrapper> inputCharacterName;
    Engine::Ref<Engine::Button> buttonRefresh;

    void Refresh();
    void UpdateFriendsUIs(std::span<const SocialCharacterData> friends);
    /// True when the name, else the id, contains the filter text in any letter case.
    bool Fillter(const SocialCharacterData& data) const;

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// The friend requests the local user received, as the friend list; fetched on opening, on the refresh button and
/// after every accept or decline, and every refresh also refreshes the active badges.
class UIFriendRequest : public UIOpenSocialList {
public:
    Engine::Ref<InputFieldWrapper> inputCharacterName;
    Engine::Ref<Engine::Button> buttonRefresh;

    void Refresh();
    void UpdateFriendRequestsUIs(std::span<const SocialCharacterData> friends);
    bool Fillter(const SocialCharacterData& data) const;

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// A badge with the number of open friend requests ("99+" and the tens above 9). It takes the count of any answer,
/// a failed one included, and shows no error.
class UIFriendRequestNotification : public UIBase {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> notificationObjects;
    std::vector<Engine::Ref<TextWrapper>> notificationCountTexts;

    void Refresh();
    void SetNotificationCount(std::int32_t count);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// Finds characters by name (the first 50) to befriend. It searches on opening (with an empty name), on the find
/// button and after every successful friend request or addition made from it; a failed search keeps the matches.
class UIFindCharacters : public UIOpenSocialList {
public:
    Engine::Ref<InputFieldWrapper> inputCharacterName;
    Engine::Ref<Engine::Button> buttonFind;

    void OnClickFindCharacters();
    void UpdateFoundCharactersUIs(std::span<const SocialCharacterData> foundCharacters);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// Finds user handles by handle name, as the character search; the entries are user handles.
class UIFindUserHandles : public UIOpenSocialList {
public:
    Engine::Ref<InputFieldWrapper> inputHandleName;
    Engine::Ref<Engine::Button> buttonFind;

    void OnClickFindUserHandles();
    void UpdateFoundUserHandlesUIs(std::span<const UserHandleData> foundUserHandles);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// Keeps its objects (the friends button) active only while the game is played through a map server: a LAN or
/// offline host answers no friend request. Checked when enabled and every second.
class UIShowWhenOnline : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> objects;

    void Refresh();

protected:
    void OnEnable() override;
};

}  // namespace Korvane

#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/network/records/lobby_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
struct ResponseHandlerData;
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class InputFieldWrapper;
class TextWrapper;
class UIChannels;
class UIList;

/// One channel of a map: its id, title, description, tag, map title, player count and a sign when it has a password.
/// Its buttons go to the list that made it (`manager`), which it does not own.
class UIChannel : public UISelectionEntry<MapChannelEntry> {
public:
    Engine::Ref<UIChannels> manager;
    Engine::Ref<TextWrapper> textChannelId;  ///< Optional.
    std::string formatChannelId = "{0}";
    Engine::Ref<TextWrapper> textTitle;  ///< Optional.
    std::string formatTitle = "{0}";
    Engine::Ref<TextWrapper> textDescription;  ///< Optional.
    std::string formatDescription = "{0}";
    Engine::Ref<TextWrapper> textTag;  ///< Optional.
    std::string formatTag = "{0}";
    Engine::Ref<TextWrapper> textMapId;  ///< Optional.
    std::string formatMapId = "{0}";
    Engine::Ref<TextWrapper> textPlayers;  ///< Optional.
    std::string formatPlayers = "{0}/{1}";
    std::vector<Engine::Ref<Engine::SceneObject>> hasPasswordSigns;

    void OnClickSelectChannel();
    void OnClickSelectAndEnterChannel();
    /// Picks this channel (and its list's safe-area choice) for the client's party match-making room and sends the
    /// setting to the room; the second then starts the room, and every member asks to enter that channel.
    void OnClickSelectChannelForMatchMaking();
    void OnClickSelectChannelAndEnterForMatchMaking();

protected:
    void UpdateData() override;
};

class MapChannelEntryEvent : public Engine::AuthoredEvent<MapChannelEntry> {};
class UIChannelEvent : public Engine::AuthoredEvent<Engine::Ref<UIChannel>> {};
class UIChannelSelectionManager
    : public UISelectionManager<MapChannelEntry, UIChannel, MapChannelEntryEvent, UIChannelEvent> {};

/// The channels the lobby server offers, optionally searched by title and filtered by tag: one entry each, unique by
/// id and ordered by id, the picked one (GameInstance's selected channel) reselected after every refresh and shown
/// in the detail view. Entering sends the enter-game request for the playing character; a channel with a password
/// asks for it first. Every enable refreshes with an empty search. Pitfall: a request in flight is not cancelled, so
/// each answer rebuilds the list when it comes.
class UIChannels : public UIBase {
public:
    std::string filterTag;
    bool enterSafeArea = false;
    Engine::Ref<Engine::SceneObject> listEmptyObject;  ///< Optional.
    Engine::Ref<UIChannel> uiDialog;                   ///< Optional.
    Engine::Ref<UIChannel> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<InputFieldWrapper> inputFind;  ///< Optional.
    Engine::AuthoredEvent<> onChannelSelected;

    void OnClickRefresh();
    void OnClickFind();
    void UpdateChannels();
    void OnClickSelectChannel(const MapChannelEntry& entry);
    void OnClickSelectChannel();
    void OnClickSelectAndEnterChannel(const MapChannelEntry& entry);
    void OnClickSelectAndEnterChannel();
    void OnChannelSelected() { onChannelSelected.Invoke(); }
    void ResponseChannels(Engine::ResponseCode code, const ResponseMapChannelsMessage& response);
    void OnRequestedEnterGame(Engine::ResponseCode code, const ResponseEnterGameMessage& response);
    static void EnterGame(const ResponseEnterGameMessage& response);
    Engine::Ref<UIChannelSelectionManager> CacheSelectionManager();
    Engine::Ref<UIList> CacheList();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSelect(Engine::Ref<UIChannel> ui);
    void OnDeselect(Engine::Ref<UIChannel> ui);
    void OnDialogHide();
    void ShowEmpty(bool empty);

    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIChannelSelectionManager> _cacheSelectionManager;
};

}  // namespace Korvane

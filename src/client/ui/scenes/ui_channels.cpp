/*
 * Lists the map channels the lobby server returns and lets the player pick one, enter it or use it
 * for party match-making. Enabling the page or pressing refresh or find leads to UpdateChannels,
 * whose answer ResponseChannels turns into one entry per channel id. An entry holds a back
 * reference to its list and passes clicks to it, except for the match-making clicks, which go to
 * the client's party room. The pick is kept as an id in GameInstance, so it outlives the entries
 * and can be reselected when the list is rebuilt. Entering stores that id first and then builds
 * the enter-game request from it.
 */
#include "client/ui/scenes/ui_channels.h"

#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/ui_character_list.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/rooms/party_match_making_room_manager.h"

#include <algorithm>
#include <set>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIChannel,
                            FIELDS(manager, textChannelId, formatChannelId, textTitle, formatTitle, textDescription,
                                   formatDescription, textTag, formatTag, textMapId, formatMapId, textPlayers,
                                   formatPlayers, hasPasswordSigns),
                            METHODS(OnClickSelectChannel, OnClickSelectAndEnterChannel,
                                    OnClickSelectChannelForMatchMaking, OnClickSelectChannelAndEnterForMatchMaking));
DESCRIBE(Korvane::MapChannelEntryEvent, Engine::AuthoredEvent<Korvane::MapChannelEntry>);
DESCRIBE(Korvane::UIChannelEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UIChannel>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIChannelSelectionManager);
// The list's own buttons act on the selected channel.
#define DRAVEL_UI_CHANNELS_SELECTED_FORMS                                                                            \
    describer.template Method<static_cast<void (DescribedSelf::*)()>(&DescribedSelf::OnClickSelectChannel)>(         \
        "OnClickSelectChannel");                                                                                     \
    describer.template Method<static_cast<void (DescribedSelf::*)()>(&DescribedSelf::OnClickSelectAndEnterChannel)>( \
        "OnClickSelectAndEnterChannel");
// The two click handlers are overloaded, and taking the address of an overloaded name needs a cast
// to choose one. The macro above therefore describes the forms without arguments, and METHODS
// lists just the names that have a single form.
DESCRIBE(Korvane::UIChannels, Korvane::UIBase,
         FIELDS(filterTag, enterSafeArea, listEmptyObject, uiDialog, uiPrefab, uiContainer, inputFind,
                onChannelSelected),
         METHODS(OnClickRefresh, OnClickFind, UpdateChannels, OnChannelSelected), DRAVEL_UI_CHANNELS_SELECTED_FORMS);
#undef DRAVEL_UI_CHANNELS_SELECTED_FORMS

namespace Korvane {

namespace ui_channels_cpp {

constexpr std::string_view LogTag = "UIChannels";

// Replaces every occurrence, scanning left to right. The search resumes behind the inserted text,
// so a replacement that contains the searched text is not replaced again: "a" to "aa" turns "aba"
// into "aabaa" and stops. The searched text must not be empty, since an empty one matches at every
// position and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// An empty text counts as blank too, because all_of is true for an empty range. The characters are
// taken as unsigned char since isspace is undefined for negative values, which bytes above 127 can
// be in a plain char.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Falls back to the map id when the map is unknown, its entry is null or its title is blank, so
// the label shows something readable as long as the channel names a map.
std::string MapTitle(const std::string& mapId)
{
    const auto found = GameInstance::MapInfos().find(mapId);
    if (found == GameInstance::MapInfos().end() || !found->second)
        return mapId;
    const std::string title = found->second->Title();
    return IsBlank(title) ? mapId : title;
}

// The label may be unset; the value takes the place of {0} in the format.
void SetLabel(const Engine::Ref<TextWrapper>& label, const std::string& format, const std::string& value)
{
    if (label)
        label->SetText(Engine::Strings::Format(format, value));
}

}  // namespace ui_channels_cpp

void UIChannel::UpdateData()
{
    namespace self = ui_channels_cpp;
    const MapChannelEntry& entry = Data();
    self::SetLabel(textChannelId, formatChannelId, self::ReplaceAll(entry.id, "dravel", "vask"));
    self::SetLabel(textTitle, formatTitle, entry.title);
    self::SetLabel(textDescription, formatDescription, entry.description);
    self::SetLabel(textTag, formatTag, entry.tag);
    self::SetLabel(textMapId, formatMapId, self::MapTitle(entry.mapId));
    // This label takes two values, so it bypasses SetLabel: with 3 connections, a limit of 16 and
    // the default format it reads "3/16".
    if (textPlayers)
        textPlayers->SetText(Engine::Strings::Format(formatPlayers, entry.connections, entry.maxConnections));
    for (const Engine::Ref<Engine::SceneObject>& sign : hasPasswordSigns)
        if (sign)
            sign->SetActive(entry.hasPassword);
}

void UIChannel::OnClickSelectChannel()
{
    if (manager)
        manager->OnClickSelectChannel(Data());
}

void UIChannel::OnClickSelectAndEnterChannel()
{
    if (manager)
        manager->OnClickSelectAndEnterChannel(Data());
}

namespace ui_channels_cpp {

/// The client's party match-making room with this channel in its setting, sent; none without a client instance.
MMO::PartyMatchMakingRoomManager* SendMatchMakingChannel(const UIChannel& entry)
{
    const Engine::Ref<MMO::MMOClientInstance> instance = MMO::MMOClientInstance::Singleton();
    if (!instance || !instance->PartyMatchMakingRoomManager())
        return nullptr;
    MMO::PartyMatchMakingRoomManager& room = *instance->PartyMatchMakingRoomManager();
    // The channel and the safe-area choice are written to the room's setting before it is sent, so
    // both travel in one change. An entry without a manager counts as not entering the safe area.
    room.CurrentSetting.channelId = entry.Data().id;
    room.CurrentSetting.enterSafeArea = entry.manager && entry.manager->enterSafeArea;
    room.SendChangeSetting();
    return &room;
}

}  // namespace ui_channels_cpp

void UIChannel::OnClickSelectChannelForMatchMaking()
{
    ui_channels_cpp::SendMatchMakingChannel(*this);
}

void UIChannel::OnClickSelectChannelAndEnterForMatchMaking()
{
    // The setting goes out before the start. When there is no client instance or no room, the
    // helper returns null and nothing is started.
    if (MMO::PartyMatchMakingRoomManager* room = ui_channels_cpp::SendMatchMakingChannel(*this))
        room->SendStart();
}

// Reuses a selection manager already on the object and adds one only when there is none. Toggle
// mode is set again on each call, so a different mode configured on a reused component does not
// last.
Engine::Ref<UIChannelSelectionManager> UIChannels::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIChannelSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(Owner().AddComponent<UIChannelSelectionManager>());
    }
    _cacheSelectionManager->selectionMode = UISelectionMode::Toggle;
    return _cacheSelectionManager;
}

Engine::Ref<UIList> UIChannels::CacheList()
{
    // Prefab and container are read only when the list is first created; changing uiPrefab or
    // uiContainer afterwards has no effect on the cached list.
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::RefTo(list);
    }
    return _cacheList;
}

void UIChannels::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UIChannelSelectionManager> manager = CacheSelectionManager();
    // The listeners are in place before the refresh, because its answer may reselect the stored
    // channel and OnSelect then has to be called to open the dialog.
    UIListDetailDialog::Listen(*this, manager->eventOnSelect, &UIChannels::OnSelect, manager->eventOnDeselect,
                               &UIChannels::OnDeselect, uiDialog, &UIChannels::OnDialogHide);
    OnClickRefresh();
}

void UIChannels::OnDisable()
{
    UIBase::OnDisable();
    // The page stops listening to the dialog before it drops the selection, so OnDialogHide is not
    // registered when that deselection starts.
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIChannels::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
}

void UIChannels::OnDestroy()
{
    UIBase::OnDestroy();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

void UIChannels::OnSelect(Engine::Ref<UIChannel> ui)
{
    if (!uiDialog || !ui)
        return;
    // The dialog gets the page's selection manager and the channel's data before it is shown, so
    // it does not appear with the previous channel's values.
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(*CacheSelectionManager());
    uiDialog->SetData(ui->Data());
    uiDialog->Show();
}

void UIChannels::OnDeselect(Engine::Ref<UIChannel>)
{
    UIListDetailDialog::HideDeselected(*this, uiDialog, &UIChannels::OnDialogHide);
}

// Closing the dialog also drops the selection, so the list does not keep a channel marked whose
// details are no longer open.
void UIChannels::OnDialogHide()
{
    CacheSelectionManager()->DeselectSelectedUI();
}

void UIChannels::OnClickRefresh()
{
    // Cleared before the request is built, since UpdateChannels reads the search text from this
    // field. OnClickFind differs only in keeping the text.
    if (inputFind)
        inputFind->SetText(std::string());
    UpdateChannels();
}

void UIChannels::OnClickFind()
{
    UpdateChannels();
}

void UIChannels::UpdateChannels()
{
    const Engine::Ref<UIChannelSelectionManager> manager = CacheSelectionManager();
    // The selection is dropped while the manager still holds its entries, and only then are they
    // cleared. The visible list is left alone here: old entries stay until ResponseChannels
    // replaces or hides them, and also when there are no lobby handlers.
    manager->DeselectSelectedUI();
    manager->Clear();
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(ui_channels_cpp::LogTag, "There are no lobby requests to list the channels with");
        return;
    }
    RequestMapChannelsMessage request;
    request.searchingTitle = inputFind ? inputFind->Text() : std::string();
    request.filterTag = filterTag;
    handlers->RequestChannels(request,
                              [self = Engine::RefTo(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                            const ResponseMapChannelsMessage& response) {
                                  // The answer can arrive after the page is gone, so the reference
                                  // is tested before it is used.
                                  if (self)
                                      self->ResponseChannels(code, response);
                              });
}

void UIChannels::ShowEmpty(bool empty)
{
    if (listEmptyObject)
        listEmptyObject->SetActive(empty);
}

void UIChannels::ResponseChannels(Engine::ResponseCode code, const ResponseMapChannelsMessage& response)
{
    // A failed request and an empty answer end alike: old entries are hidden and the empty sign is
    // shown. The helper is called first, so an error message is still displayed when the answer
    // carries no channels.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message) ||
        response.channels.empty()) {
        CacheList()->HideAll();
        ShowEmpty(true);
        return;
    }
    std::vector<MapChannelEntry> channels;
    std::set<std::string> seen;
    // The first channel with an id wins and later ones are dropped: ids b, a, b become b, a and
    // are then sorted to a, b.
    for (const MapChannelEntry& channel : response.channels)
        if (seen.insert(channel.id).second)
            channels.push_back(channel);
    // Ids are compared as text, not as numbers, so "ch10" comes before "ch2".
    std::stable_sort(channels.begin(), channels.end(),
                     [](const MapChannelEntry& a, const MapChannelEntry& b) { return a.id < b.id; });
    const Engine::Ref<UIChannelSelectionManager> manager = CacheSelectionManager();
    // The callback captures locals by reference, so Generate has to finish calling it before this
    // method returns.
    CacheList()->Generate(
        channels, [&](int, const MapChannelEntry& channel, const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UIChannel> entry = entryObject ? entryObject->GetComponent<UIChannel>() : nullptr;
            if (!entry)
                return;
            entry->SetData(channel);
            entry->manager = Engine::RefTo(*this);
            entry->Show();
            manager->Add(entry);
            // Reselecting comes last, when the entry already has its data and its manager;
            // OnSelect reads that data for the dialog. The empty check keeps a channel with an
            // empty id from being taken for the pick when nothing is stored.
            if (!GameInstance::SelectedChannelId().empty() && GameInstance::SelectedChannelId() == channel.id)
                entry->SelectByManager();
        });
    // A non-empty answer keeps at least one channel after duplicates are removed, so this hides
    // the empty sign.
    ShowEmpty(channels.empty());
}

void UIChannels::OnClickSelectChannel(const MapChannelEntry& entry)
{
    // The id is stored before the event fires, so listeners that read GameInstance see the new
    // pick.
    GameInstance::SetSelectedChannelId(entry.id);
    onChannelSelected.Invoke();
}

void UIChannels::OnClickSelectChannel()
{
    // Without a selected entry the click does nothing.
    if (const Engine::Ref<UIChannel> selected = CacheSelectionManager()->SelectedUI())
        OnClickSelectChannel(selected->Data());
}

void UIChannels::OnClickSelectAndEnterChannel(const MapChannelEntry& entry)
{
    OnClickSelectChannel(entry);
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(ui_channels_cpp::LogTag, "There are no lobby requests to enter the channel with");
        return;
    }
    RequestEnterGameMessage request;
    // The channel id is read back from GameInstance rather than from the entry, so a listener that
    // changed the pick during onChannelSelected decides which channel is requested.
    request.channelId = GameInstance::SelectedChannelId();
    request.characterId = GameInstance::SelectedCharacterId();
    request.enterSafeArea = enterSafeArea;
    handlers->RequestEnterGame(request,
                               [self = Engine::RefTo(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                             const ResponseEnterGameMessage& response) {
                                   if (self)
                                       self->OnRequestedEnterGame(code, response);
                               });
}

void UIChannels::OnClickSelectAndEnterChannel()
{
    if (const Engine::Ref<UIChannel> selected = CacheSelectionManager()->SelectedUI())
        OnClickSelectAndEnterChannel(selected->Data());
}

void UIChannels::OnRequestedEnterGame(Engine::ResponseCode code, const ResponseEnterGameMessage& response)
{
    // On a failure the helper has shown the message and the player stays on this page.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    EnterGame(response);
}

void UIChannels::EnterGame(const ResponseEnterGameMessage& response)
{
    // Entering goes through the character list's own routine, so both pages start the game the
    // same way.
    UICharacterList::EnterGame(response);
}

}  // namespace Korvane

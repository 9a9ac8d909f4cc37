/*
 * Lists the game hosts heard on the local network and lets the player pick one to join. While the
 * page is enabled it listens for broadcasts; each readable one is stored under the host's id, its
 * data in one map and its end point in another, and the list is then rebuilt. The picked entry's
 * id leads back to the end point, and the join button can be used only if that lookup succeeds.
 * Disabling the page stops the listening but keeps both maps, so known hosts are still there when
 * it is enabled again.
 */
#include "client/ui/scenes/home_lan_connection.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/net/lan_discovery_component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/data/settings/network_setting.h"
#include "game/instance/game_instance.h"

namespace Korvane {

void UIDiscoveryEntry::UpdateData()
{
    if (uiTextName)
        uiTextName->SetText(Engine::Strings::Format(formatKeyName.ToFormat(), _data.characterName));
    // The level becomes text first and goes into the format as a string, so the format needs a
    // text placeholder.
    if (uiTextLevel)
        uiTextLevel->SetText(Engine::Strings::Format(
            formatKeyLevel.ToFormat(), Engine::Strings::FormatNumber(static_cast<int64_t>(_data.level), "N0")));
}

void UIDiscoveryEntry::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiTextName = nullptr;
    uiTextLevel = nullptr;
}

// Falls back to the local machine when there is no game instance or no network setting. An empty
// address in an existing setting is returned as it is.
std::string UILanConnection::DefaultNetworkAddress()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->NetworkSetting())
        return instance->NetworkSetting()->networkAddress;
    return "127.0.0.1";
}

// The input field wins whenever it exists, even if its text is empty; the default serves only
// pages without the field.
std::string UILanConnection::NetworkAddress() const
{
    return inputNetworkAddress ? inputNetworkAddress->Text() : DefaultNetworkAddress();
}

// Only a success is cached. After a failure the next call looks again, and warns again, so a
// manager that appears later is still found. Callers must test the result.
Engine::Ref<Engine::LanDiscoveryComponent> UILanConnection::CacheDiscovery()
{
    if (_cacheDiscovery)
        return _cacheDiscovery;
    const Engine::Ref<LanRpgNetworkManager> manager = BaseGameNetworkManager::Singleton().As<LanRpgNetworkManager>();
    if (manager && manager->CacheDiscovery())
        _cacheDiscovery = manager->CacheDiscovery();
    else
        Engine::Log::Warning("Korvane.UILanConnection",
                             "[UIDiscoveryConnection] networkManager or its discovery is empty");
    return _cacheDiscovery;
}

// The prefab and container are read once, when the list is made. Changing those fields after the
// first call does not reach the list.
UIList& UILanConnection::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        if (discoveryEntryPrefab)
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(discoveryEntryPrefab->Owner());
        list.uiContainer = discoveryEntryContainer;
        _cacheList = Engine::RefTo(list);
    }
    return *_cacheList;
}

UIDiscoveryEntrySelectionManager& UILanConnection::CacheSelectionManager()
{
    if (!_cacheSelectionManager)
        _cacheSelectionManager = Engine::RefTo(RequireComponent<UIDiscoveryEntrySelectionManager>());
    // Set on each call, not just the first. Code that needs another mode for a while must keep the
    // returned reference, as UpdateList does, because calling this again would switch the mode
    // back to Toggle.
    _cacheSelectionManager->selectionMode = UISelectionMode::Toggle;
    return *_cacheSelectionManager;
}

void UILanConnection::OnEnable()
{
    // Replaces whatever was typed before with the default address each time the page is enabled.
    if (inputNetworkAddress)
        inputNetworkAddress->SetText(DefaultNetworkAddress());
    if (const Engine::Ref<Engine::LanDiscoveryComponent> discovery = CacheDiscovery()) {
        // Removing first keeps a single registration if the listener is already there; otherwise
        // one broadcast could rebuild the list twice.
        discovery->onHostFound.RemoveListener(*this, &UILanConnection::OnReceivedBroadcast);
        discovery->onHostFound.AddListener(*this, &UILanConnection::OnReceivedBroadcast);
        discovery->StartListening();
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(_discoveries.empty());
    UpdateJoinButton();
}

void UILanConnection::OnDisable()
{
    if (const Engine::Ref<Engine::LanDiscoveryComponent> discovery = CacheDiscovery()) {
        discovery->onHostFound.RemoveListener(*this, &UILanConnection::OnReceivedBroadcast);
        discovery->StopListening();
    }
}

void UILanConnection::OnDestroy()
{
    UIBase::OnDestroy();
    inputNetworkAddress = nullptr;
    listEmptyObject = nullptr;
    discoveryEntryPrefab = nullptr;
    discoveryEntryContainer = nullptr;
    buttonJoinSelected = nullptr;
    _discoveries.clear();
    _remoteEndPoints.clear();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
    _cacheDiscovery = nullptr;
}

// The end point comes from the address and port arguments, not from the broadcast text. Text that
// cannot be parsed is dropped and leaves the list unchanged.
void UILanConnection::OnReceivedBroadcast(const std::string& address, std::uint16_t port, const std::string& data)
{
    std::optional<DiscoveryData> discovery = DiscoveryData::FromJson(data);
    if (!discovery)
        return;
    // Copied before the move below, which may leave the string in discovery empty. Both maps must
    // use the same id, or the picked entry would not lead to its end point.
    const std::string id = discovery->id;
    // A repeated id overwrites its entry. A host heard on port 7000 and later on 7001 stays one
    // row and is joined on 7001.
    _discoveries[id] = std::move(*discovery);
    _remoteEndPoints[id] = LanEndPoint{address, port};
    UpdateList();
}

void UILanConnection::UpdateList()
{
    UIDiscoveryEntrySelectionManager& selection = CacheSelectionManager();
    // The entries are reused for the new list, so the pick is kept by the host's id (which holds its end point).
    std::optional<std::string> pickedId;
    // The id is copied out because Clear and the refill may change both the selection and the
    // entry it came from.
    if (const Engine::Ref<UIDiscoveryEntry>& picked = selection.SelectedUI())
        pickedId = picked->Data().id;
    selection.Clear();
    // Adding in Toggle mode would select the first entry; the pick is made once the list is whole, so a refresh
    // raises at most one selection and never passes through the first host.
    selection.selectionMode = UISelectionMode::SelectSingle;
    std::vector<DiscoveryData> values;
    values.reserve(_discoveries.size());
    for (const auto& [id, data] : _discoveries)
        values.push_back(data);
    CacheList().Generate(values,
                         [&selection](int, const DiscoveryData& data, const Engine::Ref<Engine::SceneObject>& entry) {
                             if (!entry)
                                 return;
                             if (Engine::Ref<UIDiscoveryEntry> view = entry->GetComponent<UIDiscoveryEntry>()) {
                                 view->SetData(data);
                                 selection.Add(view);
                             }
                         });
    selection.selectionMode = UISelectionMode::Toggle;
    // The first entry is the fallback when nothing was picked or the picked id is not found. With
    // hosts a, b and c and b picked before, the loop replaces a with b, so the refresh keeps the
    // player's choice.
    Engine::Ref<UIDiscoveryEntry> pick = selection.Get(0);
    if (pickedId)
        for (const Engine::Ref<UIDiscoveryEntry>& entry : selection.GetAllUIs())
            if (entry && entry->Data().id == *pickedId) {
                pick = entry;
                break;
            }
    if (pick)
        selection.Select(Engine::Ref<Engine::Object>(pick));
    if (listEmptyObject)
        listEmptyObject->SetActive(_discoveries.empty());
    // Has to come after the selection, since the button's state depends on the picked entry.
    UpdateJoinButton();
}

void UILanConnection::UpdateJoinButton()
{
    if (buttonJoinSelected)
        buttonJoinSelected->SetInteractable(GetSelectedRemoteEndPoint().has_value());
}

// Empty in two cases: nothing is selected, or the selected id has no stored end point. The result
// is a copy, so a later broadcast that updates the map does not change it.
std::optional<LanEndPoint> UILanConnection::GetSelectedRemoteEndPoint()
{
    const Engine::Ref<UIDiscoveryEntry>& selected = CacheSelectionManager().SelectedUI();
    if (!selected)
        return std::nullopt;
    // Uses find because operator[] would store a blank end point for an unknown id and make the
    // host look joinable.
    const auto found = _remoteEndPoints.find(selected->Data().id);
    if (found == _remoteEndPoints.end())
        return std::nullopt;
    return found->second;
}

DESCRIBE_UI_SELECTION_ENTRY(UIDiscoveryEntry, FIELDS(formatKeyName, formatKeyLevel, uiTextName, uiTextLevel));
DESCRIBE_UI_SELECTION_MANAGER(UIDiscoveryEntrySelectionManager);
DESCRIBE(UILanConnection, UIBase,
         FIELDS(inputNetworkAddress, listEmptyObject, discoveryEntryPrefab, discoveryEntryContainer,
                buttonJoinSelected),
         METHODS(UpdateList));

}  // namespace Korvane

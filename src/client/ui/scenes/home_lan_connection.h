#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"
#include "services/lanhost/lan_rpg_network_manager.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Button;
class LanDiscoveryComponent;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class InputFieldWrapper;
class TextWrapper;
class UIList;

/// Where an announcement came from.
struct LanEndPoint {
    std::string address;
    std::uint16_t port = 0;
};

/// One host found on the LAN: its player's name and level.
class UIDiscoveryEntry : public UISelectionEntry<DiscoveryData> {
public:
    UILocaleKeySetting formatKeyName{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    Engine::Ref<TextWrapper> uiTextName;   ///< Optional.
    Engine::Ref<TextWrapper> uiTextLevel;  ///< Optional.

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

class UIDiscoveryEntrySelectionManager : public UISelectionManager<DiscoveryData, UIDiscoveryEntry> {};

/// The LAN panel: the address to join, and the hosts that announce themselves while the panel is shown. Hosts are
/// kept by their announced id (a later announcement replaces the earlier one) until the panel is destroyed.
/// Listens through the LAN network manager's discovery; without one it logs a warning and lists nothing.
class UILanConnection : public UIBase {
public:
    Engine::Ref<InputFieldWrapper> inputNetworkAddress;  ///< Optional.
    Engine::Ref<Engine::SceneObject> listEmptyObject;    ///< Optional; shown while no host is known.
    Engine::Ref<UIDiscoveryEntry> discoveryEntryPrefab;
    Engine::Ref<Engine::Transform> discoveryEntryContainer;
    Engine::Ref<Engine::Button> buttonJoinSelected;  ///< Optional; takes clicks only while a host is selected.

    /// The network setting's address (loopback when there is no setting).
    static std::string DefaultNetworkAddress();
    /// The typed address, or the default without an input field.
    std::string NetworkAddress() const;
    /// The end point of the selected host; empty when none is selected.
    std::optional<LanEndPoint> GetSelectedRemoteEndPoint();

    /// Stores a host's announcement (JSON of a DiscoveryData); other text is dropped.
    void OnReceivedBroadcast(const std::string& address, std::uint16_t port, const std::string& data);
    /// Lists the known hosts again. The selected host stays selected; the first is selected only when none was.
    void UpdateList();

    UIList& CacheList();
    UIDiscoveryEntrySelectionManager& CacheSelectionManager();
    const tsl::ordered_map<std::string, DiscoveryData>& Discoveries() const { return _discoveries; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::LanDiscoveryComponent> CacheDiscovery();
    void UpdateJoinButton();

    tsl::ordered_map<std::string, DiscoveryData> _discoveries;
    tsl::ordered_map<std::string, LanEndPoint> _remoteEndPoints;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIDiscoveryEntrySelectionManager> _cacheSelectionManager;
    Engine::Ref<Engine::LanDiscoveryComponent> _cacheDiscovery;
};

}  // namespace Korvane

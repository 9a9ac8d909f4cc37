#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/assets/typed_asset_references.h"

namespace Korvane {

class BaseGameNetworkManager;
class LanRpgNetworkManager;

/// A development helper that swaps the running network manager: offline, a single-player LAN manager made from
/// `networkManagerForOfflineTesting` on first use (and reused after) starts its lobby; online, the manager that ran
/// before is made the running one again and the player is told to log in. One per process, kept across loads.
class WorkflowManager : public Engine::Component {
public:
    AssetReferenceLanRpgNetworkManager networkManagerForOfflineTesting;

    static Engine::Ref<WorkflowManager> Singleton();

    /// Starts the switch in the background and returns at once.
    void SwitchNetworkManager(bool isOffline);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> SwitchRoutine(bool isOffline);

    Engine::Ref<BaseGameNetworkManager> _defaultGameNetworkManager;
    Engine::Ref<LanRpgNetworkManager> _offlineGameNetworkManager;
};

}  // namespace Korvane

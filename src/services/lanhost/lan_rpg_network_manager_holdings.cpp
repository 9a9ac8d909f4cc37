#include "services/lanhost/lan_rpg_network_manager.h"

#include "services/lanhost/base_game_save_system.h"

#include "engine/base/log.h"
#include "game/entities/player/base_player_character_entity.h"

#include <chrono>

namespace Korvane {

void LanRpgNetworkManager::WatchHoldings()
{
    // The host saves its own player with the world and the storages, as one set, on its timer; the lobby's stand-in
    // of the selection holds nothing to save.
    Engine::Ref<BasePlayerCharacterEntity> entity = IsServer() || !IsClientConnected() || IsLobby()
                                                        ? Engine::Ref<BasePlayerCharacterEntity>()
                                                        : LocalPlayerCharacterEntity();
    if (entity == _watchedHoldings)
        return;
    if (_watchedHoldings) {
        _watchedHoldings->onNonEquipItemsOperation.RemoveListener(*this, &LanRpgNetworkManager::OnHoldingsListChanged);
        _watchedHoldings->onEquipItemsOperation.RemoveListener(*this, &LanRpgNetworkManager::OnHoldingsListChanged);
        _watchedHoldings->onSelectableWeaponSetsOperation.RemoveListener(*this,
                                                                         &LanRpgNetworkManager::OnHoldingsListChanged);
        _watchedHoldings->onCharacterCurrenciesChange.RemoveListener(
            *this, &LanRpgNetworkManager::OnCharacterCurrenciesChanged);
        _watchedHoldings->onUserCurrenciesChange.RemoveListener(*this, &LanRpgNetworkManager::OnUserCurrenciesChanged);
    }
    _watchedHoldings = entity;
    _holdingsChanged = false;
    if (!entity)
        return;
    entity->onNonEquipItemsOperation.AddListener(*this, &LanRpgNetworkManager::OnHoldingsListChanged);
    entity->onEquipItemsOperation.AddListener(*this, &LanRpgNetworkManager::OnHoldingsListChanged);
    entity->onSelectableWeaponSetsOperation.AddListener(*this, &LanRpgNetworkManager::OnHoldingsListChanged);
    entity->onCharacterCurrenciesChange.AddListener(*this, &LanRpgNetworkManager::OnCharacterCurrenciesChanged);
    entity->onUserCurrenciesChange.AddListener(*this, &LanRpgNetworkManager::OnUserCurrenciesChanged);
}

void LanRpgNetworkManager::OnHoldingsListChanged(Engine::ListOperation, int32_t)
{
    _holdingsChanged = true;
}

void LanRpgNetworkManager::OnCharacterCurrenciesChanged(const CharacterCurrencies&)
{
    _holdingsChanged = true;
}

void LanRpgNetworkManager::OnUserCurrenciesChanged(const UserCurrencies&)
{
    _holdingsChanged = true;
}

// Runs once the frame's messages from the host are in, so that the two sides of one change (an item sold and its
// price) are saved together, and waits for the disk: every request sent after it finds the change saved.
void LanRpgNetworkManager::SaveChangedHoldings()
{
    if (!_holdingsChanged || IsServer() || IsLobby())
        return;
    _holdingsChanged = false;
    const auto started = std::chrono::steady_clock::now();
    Save({}, true, true);
    if (!SaveSystem().WaitForWrites())
        return;  // logged by the writer, which tries again
    Engine::Log::Info(LogTag, "Holdings saved as the host changed them ({:.1f} ms)",
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
}

}  // namespace Korvane

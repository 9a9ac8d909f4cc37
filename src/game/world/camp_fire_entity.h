#pragma once

#include "game/network/server_handlers.h"
#include "game/world/storage_entity.h"

#include "engine/base/task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// One thing a lit camp fire does to its storage: every convertInterval seconds it takes `item` and, unless plain
/// fuel burning, gives `convertedItem`.
struct ConvertItem {
    ItemAmount item;
    bool isFuel = false;
    float convertInterval = 0;
    ItemAmount convertedItem;
};

/// A storage that burns fuel and converts its items while lit (cooking). It stays lit only while some fuel entry is
/// covered by the storage's items; without fuel entries it burns forever. Conversions of one second are applied
/// together; outputs that do not fit the storage are dropped beside the fire. Lit flag and elapsed time are kept
/// in ExtraData ("255:12.5"), which is how they are saved.
class CampFireEntity : public StorageEntity {
public:
    std::vector<ConvertItem> convertItems;
    Engine::AuthoredEvent<> onInitialTurnOn;
    Engine::AuthoredEvent<> onInitialTurnOff;
    Engine::AuthoredEvent<> onTurnOn;
    Engine::AuthoredEvent<> onTurnOff;

    bool IsTurnOn() const { return isTurnOn.Value(); }
    void SetIsTurnOn(bool value) { isTurnOn = value; }
    float TurnOnElapsed() const { return turnOnElapsed.Value(); }
    void SetTurnOnElapsed(float value) { turnOnElapsed = value; }
    const std::vector<ConvertItem>& ConvertItems() const { return convertItems; }
    std::size_t PreparedConvertItemsCount() const { return _preparedConvertItems.size(); }
    std::size_t ConvertRemainsDurationCount() const { return _convertRemainsDuration.size(); }

    const std::string& ExtraData() const override;
    void SetExtraData(std::string value) override;

    bool CanTurnOn();
    void TurnOn();
    void TurnOff();

    void PrepareRelatesData() override;
    void OnSetup() override;

protected:
    void EntityUpdate() override;
    void EntityOnDestroy() override;
    void SetupNetElements() override;
    void Clean() override;

    Engine::SyncField<bool> isTurnOn{*this};
    Engine::SyncField<float> turnOnElapsed{*this};

private:
    const tsl::ordered_map<int32_t, ConvertItem>& CacheFuelItems();
    const tsl::ordered_map<int32_t, ConvertItem>& CacheConvertItems();
    void PrepareConvertItems(const ConvertItem& convertItem);
    Engine::Task<> ApplyPreparedConvertItems();
    void OnIsTurnOnChange(bool isInitial, const bool& value);

    tsl::ordered_map<int32_t, float> _convertRemainsDuration;
    std::optional<tsl::ordered_map<int32_t, ConvertItem>> _cacheFuelItems;
    std::optional<tsl::ordered_map<int32_t, ConvertItem>> _cacheConvertItems;
    std::vector<StorageConvertItemsEntry> _preparedConvertItems;
    float _convertCountDown = 1;
    mutable std::string _extraData;
};

}  // namespace Korvane

#pragma once

#include "client/ui/items/ui_character_items.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class BaseGameEntity;
class CampFireEntity;
class TextWrapper;
enum class StorageType : std::uint8_t;

/// The list of one opened storage, known by type and owner id: it shows the stored items with their weight and used
/// slots against the limits and tags every entry with the storage, so the entries' storage actions address it.
/// Closing it through Hide() closes the storage on the server; being disabled any other way leaves it open.
class UIStorageItems : public UICharacterItems {
public:
    UILocaleKeySetting formatKeyWeightLimit;
    UILocaleKeySetting formatKeySlotLimit;
    Engine::Ref<TextWrapper> uiTextWeightLimit;
    Engine::Ref<TextWrapper> uiTextSlotLimit;

    UIStorageItems();

    Korvane::StorageType StorageType() const { return _storageType; }
    const std::string& StorageOwnerId() const { return _storageOwnerId; }
    const Engine::Ref<BaseGameEntity>& TargetEntity() const { return _targetEntity; }
    /// Below 1: unlimited.
    int32_t WeightLimit() const { return _weightLimit; }
    int32_t SlotLimit() const { return _slotLimit; }
    float TotalWeight() const { return _totalWeight; }
    int32_t UsedSlots() const { return _usedSlots; }

    /// Stores the storage and its limits, then shows the panel.
    void Show(Korvane::StorageType storageType, const std::string& storageOwnerId,
              const Engine::Ref<BaseGameEntity>& targetEntity, int32_t weightLimit, int32_t slotLimit);
    using UICharacterItems::Show;
    /// Lists `characterItems` when they are this storage's; other storages' updates are ignored.
    virtual void UpdateData(Korvane::StorageType storageType, const std::string& storageOwnerId,
                            const std::vector<CharacterItem>& characterItems);
    using UICharacterItems::UpdateData;
    /// Hides and closes the storage on the server.
    void Hide() override;
    void Hide(bool doNotCloseStorageOnDisable);
    void GenerateList() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGenerateEntry(int indexOfData, const CharacterItem& characterItem, int indexOfUi,
                         const Engine::Ref<UICharacterItem>& ui);
    void OnNotifyStorageItemsUpdated(Korvane::StorageType storageType, const std::string& storageOwnerId,
                                     const std::vector<CharacterItem>& characterItems);
    void UpdateLimitTexts();

    Korvane::StorageType _storageType{};
    std::string _storageOwnerId;
    Engine::Ref<BaseGameEntity> _targetEntity;
    int32_t _weightLimit = 0;
    int32_t _slotLimit = 0;
    float _totalWeight = 0.0f;
    int32_t _usedSlots = 0;
    bool _doNotCloseStorageOnDisable = true;
};

/// The storage of a campfire: adds its burning time and the on/off objects, and turns it on and off.
class UICampfireItems : public UIStorageItems {
public:
    Engine::Ref<TextWrapper> uiTextTurnOnElapsed;
    std::vector<Engine::Ref<Engine::SceneObject>> turnOnObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> turnOffObjects;

    const Engine::Ref<CampFireEntity>& CampFire() const { return _campFireEntity; }
    void OnClickTurnOn();
    void OnClickTurnOff();
    /// "hh:mm:ss" of the hours within the day, minutes and seconds.
    static std::string FormatTurnOnElapsed(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    Engine::Ref<CampFireEntity> _campFireEntity;
};

}  // namespace Korvane

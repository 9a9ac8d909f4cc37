#pragma once

#include "client/ui/items/ui_character_items.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Korvane {

class ItemsContainerEntity;
class NearbyEntityDetector;

/// The items of one container on the ground (a corpse bag) within the player's reach; single items, parts of stacks
/// or everything are taken from it. It follows the operations of the container it shows, moving that subscription
/// whenever the container changes, and closes itself when the player walks out of reach.
class UIItemsContainer : public UICharacterItems {
public:
    bool pickUpOnSelect = false;
    /// A stack is taken whole without asking for an amount.
    bool doNotAskForAmount = true;

    const Engine::Ref<ItemsContainerEntity>& TargetEntity() const { return _targetEntity; }
    bool ReadyToPickUp() const { return _readyToPickUp; }

    void Show(const Engine::Ref<ItemsContainerEntity>& targetEntity);
    using UICharacterItems::Show;
    /// Shows the container when the playing character is within its reach; otherwise forgets it (without
    /// refreshing the list).
    void UpdateData(const Engine::Ref<ItemsContainerEntity>& targetEntity);
    /// Lists the shown container's items (none without one).
    virtual void UpdateData();
    using UICharacterItems::UpdateData;
    virtual void OnItemsOperation(Engine::ListOperation operation, int index);

    /// Each does nothing without a container or for an entry beyond its list.
    void OnClickPickUpSelectedItem();
    void OnClickPickUpItemsContainerConfirmed(int32_t selectedIndex, int32_t amount);
    void OnClickPickUpAllItems();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnSelect(Engine::Ref<UICharacterItem> ui) override;

private:
    void SetTargetEntity(const Engine::Ref<ItemsContainerEntity>& targetEntity);
    void Subscribe();
    void Unsubscribe();
    bool IsInReach() const;

    Engine::Ref<ItemsContainerEntity> _targetEntity;
    /// The container whose operations are followed; none while disabled.
    Engine::Ref<ItemsContainerEntity> _subscribedEntity;
    bool _readyToPickUp = false;
};

/// Watches for item containers within pick-up distance and shows the nearest in its list panel.
class UIItemsContainerManager : public Engine::Component {
public:
    Engine::Ref<UIItemsContainer> uiList;
    std::vector<Engine::Ref<Engine::SceneObject>> signalObjects;

    const Engine::Ref<NearbyEntityDetector>& ItemsContainerEntityDetector() const { return _detector; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnUpdateList();

    Engine::Ref<NearbyEntityDetector> _detector;
};

/// The item and gold drops on the ground within pick-up distance; one or all are picked up. An entry's id is the
/// drop's network object id in decimal.
class UIPickupItemList : public UICharacterItems {
public:
    bool pickUpOnSelect = false;

    bool ReadyToPickUp() const { return _readyToPickUp; }
    void UpdateData(const std::vector<CharacterItem>& characterItems);
    using UICharacterItems::UpdateData;
    void OnClickPickUpSelectedItem();
    void OnClickPickupNearbyItems();

protected:
    void OnSelect(Engine::Ref<UICharacterItem> ui) override;

private:
    bool _readyToPickUp = false;
};

/// Watches for item and gold drops within pick-up distance and lists them; nothing while the playing character is
/// dead.
class UIPickupItemManager : public Engine::Component {
public:
    Engine::Ref<UIPickupItemList> uiList;
    std::vector<Engine::Ref<Engine::SceneObject>> signalObjects;
    /// Called with the nearby entries when there are any.
    std::function<void(const std::vector<CharacterItem>&)> onGetNearbyItem;
    /// Called at the start of every refresh.
    std::function<void()> onUpdate;

    const Engine::Ref<NearbyEntityDetector>& ItemDropEntityDetector() const { return _detector; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnUpdateList();

    Engine::Ref<NearbyEntityDetector> _detector;
    /// Whether the playing character was dead at the last refresh: a dead character is offered nothing to take.
    bool _playingDead = false;
};

}  // namespace Korvane

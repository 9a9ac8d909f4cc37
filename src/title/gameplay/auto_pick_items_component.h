#pragma once

#include "game/character/character_item.h"

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/network_types.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Korvane {
class BasePlayerCharacterEntity;
class UICharacterItem;
class UIPickupItemList;
class UIPickupItemManager;
}  // namespace Korvane

namespace Dravel {

/// Picks up the drops near the player one after another, every `pickUpInterval` seconds, whenever the HUD's list of
/// nearby items changes: through the list, which asks the server to pick an entry up when it is selected. When the
/// bag would overflow it falls back to consumables. After the character's stats are recalculated it equips a freshly
/// picked armour or weapon into a free place. Both halves follow the player's settings, on by default.
class UIAutoPickItemsComponent : public Engine::Component {
public:
    float pickUpInterval = 0.7f;
    Engine::AuthoredEvent<> onBeginAutoPicking;
    Engine::AuthoredEvent<> onFinishAutoPicking;
    Engine::AuthoredEvent<> onCannotPicking;
    Engine::Ref<Korvane::UIPickupItemManager> itemPickupManager;
    Engine::Ref<Korvane::UIPickupItemList> itemList;

    void AutoPickUpItem(const std::vector<Korvane::CharacterItem>& items);
    void StopPicking() { _isPicking = false; }
    void EquipItem();
    void ForceGetNearbyItems(Engine::ListOperation operation, std::int32_t index);
    /// 0 for a junk item without a category (it never fills the bag); else the entry's amount.
    static std::int32_t GetAmountIfIsItem(const Korvane::CharacterItem& item);
    /// The weapon set an automatically equipped weapon of this category goes to; -1 for none.
    static int WeaponSetOfCategory(const std::string& category);

    bool IsPicking() const { return _isPicking; }
    std::size_t ItemsToPick() const { return _itemsToPick.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> AutoPickUpRoutine();
    /// One pick; false when it left nothing to pick.
    bool PickStep();
    void Select(const Engine::Ref<Korvane::UICharacterItem>& entry);
    void Deselect(const Engine::Ref<Korvane::UICharacterItem>& entry);

    std::vector<Engine::Ref<Korvane::UICharacterItem>> _itemsToPick;
    Korvane::CharacterItem _cacheItem;
    bool _isPicking = false;
    float _currentTime = 0;
    Engine::Ref<Korvane::BasePlayerCharacterEntity> _player;
};

}  // namespace Dravel

#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/items/item_events.h"
#include "engine/base/ref.h"
#include "game/data/items/item_craft.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>

namespace Korvane {

class BaseGameEntity;
class BaseItem;
class TextWrapper;
class UICharacterItem;
class UICurrencyAmounts;
class UIItemAmounts;

/// Who crafts through a crafting list: the character's own crafting skills, an NPC, or a workbench.
enum class CrafterType : std::uint8_t { Character = 0, Npc = 1, Workbench = 2 };

/// One recipe: the item it makes, what it takes (refreshed every frame against the playing character), and the
/// craft button, which crafts only at a live workbench. The view holds the workbench by handle.
class UIItemCraft : public UISelectionEntry<ItemCraft> {
public:
    UILocaleKeySetting formatKeyRequireSoftCurrency;
    UILocaleKeySetting formatKeyRequireSoftCurrencyNotEnough;
    UILocaleKeySetting formatKeySimpleRequireSoftCurrency;
    Engine::Ref<UICharacterItem> uiCraftingItem;
    Engine::Ref<UIItemAmounts> uiRequireItemAmounts;
    Engine::Ref<UICurrencyAmounts> uiRequireCurrencyAmounts;
    Engine::Ref<TextWrapper> uiTextRequireSoftCurrency;
    Engine::Ref<TextWrapper> uiTextSimpleRequireSoftCurrency;

    UIItemCraft();

    const Korvane::ItemCraft& ItemCraft() const { return Data(); }
    const Engine::Ref<BaseItem>& CraftingItem() const { return Data().craftingItem; }
    int32_t Amount() const { return Data().Amount(); }
    Korvane::CrafterType CrafterType() const { return _crafterType; }
    void SetCrafterType(Korvane::CrafterType value) { _crafterType = value; }
    const Engine::Ref<BaseGameEntity>& TargetEntity() const { return _targetEntity; }
    void SetTargetEntity(Engine::Ref<BaseGameEntity> value) { _targetEntity = std::move(value); }

    void Setup(Korvane::CrafterType crafterType, const Engine::Ref<BaseGameEntity>& targetEntity,
               const Korvane::ItemCraft& data);
    /// Only at a live workbench, with a playing character entity and a crafting item; the server checks the rest.
    void OnClickCraft();

protected:
    void UpdateData() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateRequirements();

    Korvane::CrafterType _crafterType = Korvane::CrafterType::Character;
    Engine::Ref<BaseGameEntity> _targetEntity;
};

class UIItemCraftSelectionManager
    : public UISelectionManager<ItemCraft, UIItemCraft, ItemCraftEvent, UIItemCraftEvent> {};

}  // namespace Korvane

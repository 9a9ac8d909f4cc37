#pragma once

#include "client/ui/character/ui_data_for_character.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/items/item_events.h"
#include "engine/base/ref.h"
#include "game/entities/player/crafting/crafting_queue_item.h"
#include "game/instance/ui_locale_key_setting.h"

namespace Engine {
class ImageGraphic;
}

namespace Korvane {

class InputFieldWrapper;
class TextWrapper;
class UICraftingQueueItems;
class UIItemCraft;

/// One order of a crafting queue: amount, duration, and for the head of the queue a locally counted-down remaining
/// time and gauge, resynchronised when the server's value is more than a second away or the count reached zero.
class UICraftingQueueItem : public UIDataForCharacter<CraftingQueueItem> {
public:
    UILocaleKeySetting formatKeyAmount;
    UILocaleKeySetting formatKeyCraftDuration;
    UILocaleKeySetting formatKeyCraftRemainsDuration;
    Engine::Ref<TextWrapper> uiTextAmount;
    Engine::Ref<TextWrapper> uiTextDuration;
    Engine::Ref<TextWrapper> uiTextRemainsDuration;
    Engine::Ref<Engine::ImageGraphic> imageDurationGage;
    Engine::Ref<UIItemCraft> uiItemCraft;
    Engine::Ref<InputFieldWrapper> inputAmount;

    UICraftingQueueItem();

    const Engine::Ref<UICraftingQueueItems>& CraftingQueueManager() const { return _craftingQueueManager; }
    void SetCraftingQueueManager(Engine::Ref<UICraftingQueueItems> value) { _craftingQueueManager = std::move(value); }
    float CraftRemainsDuration() const { return _craftRemainsDuration; }

    /// The typed amount, or 1; the server removes the order for an amount below 1.
    void OnClickChange();
    void OnClickCancel();

protected:
    void UpdateData() override;
    void UpdateUI() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint32_t SourceObjectId() const;

    Engine::Ref<UICraftingQueueItems> _craftingQueueManager;
    float _craftRemainsDuration = 0.0f;
};

class UICraftingQueueItemSelectionManager
    : public UISelectionManager<CraftingQueueItem, UICraftingQueueItem, CraftingQueueItemEvent,
                                UICraftingQueueItemEvent> {};

}  // namespace Korvane

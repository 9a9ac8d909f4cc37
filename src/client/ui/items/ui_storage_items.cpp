/*
 * Lists the contents of one storage and keeps its total weight and used slots. Show stores which
 * storage is meant before the panel appears, because OnEnable uses that type and owner id to find
 * cached contents and UpdateData uses them to filter notifications. While the base class generates
 * the list, OnGenerateEntry adds up the totals, and Update turns them into text. Both hide methods
 * leave a flag for OnDisable, which decides there whether to send the close request and then
 * forgets the storage.
 */
#include "client/ui/items/ui_storage_items.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_character_item.h"
#include "engine/base/describe.h"
#include "engine/net/net_messages.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/entities/base_game_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"

DESCRIBE(Korvane::UIStorageItems, Korvane::UICharacterItems,
         FIELDS(formatKeyWeightLimit, formatKeySlotLimit, uiTextWeightLimit, uiTextSlotLimit));

namespace Korvane {

UIStorageItems::UIStorageItems()
    : formatKeyWeightLimit(UIFormatKeys::UI_FORMAT_CURRENT_WEIGHT),
      formatKeySlotLimit(UIFormatKeys::UI_FORMAT_CURRENT_SLOT)
{
    inventoryType = Korvane::InventoryType::StorageItems;
}

void UIStorageItems::Show(Korvane::StorageType storageType, const std::string& storageOwnerId,
                          const Engine::Ref<BaseGameEntity>& targetEntity, int32_t weightLimit, int32_t slotLimit)
{
    // These must be set before the base Show, since enabling the panel looks up the cache with
    // them.
    _storageType = storageType;
    _storageOwnerId = storageOwnerId;
    _targetEntity = targetEntity;
    _weightLimit = weightLimit;
    _slotLimit = slotLimit;
    UICharacterItems::Show();
}

void UIStorageItems::UpdateData(Korvane::StorageType storageType, const std::string& storageOwnerId,
                                const std::vector<CharacterItem>& characterItems)
{
    // Notifications may concern any storage, so both type and owner id have to match before the
    // list is replaced.
    if (storageType != _storageType || storageOwnerId != _storageOwnerId)
        return;
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // The entries get the playing character as their data owner; the storage itself is identified
    // by the tags set in OnGenerateEntry.
    UICharacterItems::UpdateData(CharacterDataHandle(std::shared_ptr<ICharacterData>(playing)), characterItems);
}

void UIStorageItems::OnNotifyStorageItemsUpdated(Korvane::StorageType storageType, const std::string& storageOwnerId,
                                                 const std::vector<CharacterItem>& characterItems)
{
    UpdateData(storageType, storageOwnerId, characterItems);
}

void UIStorageItems::Hide()
{
    // Has to precede the base call, as OnDisable reads the flag.
    _doNotCloseStorageOnDisable = false;
    UICharacterItems::Hide();
}

void UIStorageItems::Hide(bool doNotCloseStorageOnDisable)
{
    _doNotCloseStorageOnDisable = doNotCloseStorageOnDisable;
    UICharacterItems::Hide();
}

void UIStorageItems::GenerateList()
{
    // OnGenerateEntry only adds, so without this reset a second listing of a storage weighing 12
    // would report 24.
    _totalWeight = 0.0f;
    _usedSlots = 0;
    UICharacterItems::GenerateList();
}

void UIStorageItems::OnGenerateEntry(int, const CharacterItem& characterItem, int,
                                     const Engine::Ref<UICharacterItem>& ui)
{
    if (!CharacterRelatesDataExtensions::IsEmptySlot(characterItem))
        if (const Engine::Ref<BaseItem> item = characterItem.GetItem()) {
            // Weight counts every unit, but a stack takes one slot whatever its amount: 20 units
            // of 0.5 add 10 to the weight and 1 to the slots. Items with noSlotUsage still weigh.
            _totalWeight += item->weight * static_cast<float>(characterItem.amount);
            if (!item->noSlotUsage)
                ++_usedSlots;
        }
    // The totals above do not depend on the view, so an item without one is still counted.
    if (ui) {
        ui->SetStorageType(_storageType);
        ui->SetStorageOwnerId(_storageOwnerId);
    }
}

void UIStorageItems::UpdateLimitTexts()
{
    if (uiTextWeightLimit) {
        // The total is compared with nothing here; a limit below 1 merely swaps the figures for
        // the unlimited label.
        if (_weightLimit < 1)
            uiTextWeightLimit->SetText(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_UNLIMIT_WEIGHT)));
        else
            FormattedLabel::Set(uiTextWeightLimit, formatKeyWeightLimit, FormattedLabel::N2(_totalWeight),
                                FormattedLabel::N2(_weightLimit));
    }
    if (uiTextSlotLimit) {
        if (_slotLimit < 1)
            uiTextSlotLimit->SetText(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_UNLIMIT_SLOT)));
        else
            FormattedLabel::Set(uiTextSlotLimit, formatKeySlotLimit, FormattedLabel::N0(_usedSlots),
                                FormattedLabel::N0(_slotLimit));
    }
}

void UIStorageItems::OnEnable()
{
    inventoryType = Korvane::InventoryType::StorageItems;
    // Removing before adding keeps a single registration. A second one would count every item
    // twice. It also has to be in place before the cached items are listed below, or the totals
    // would stay at zero.
    onGenerateEntry.RemoveListener(*this, &UIStorageItems::OnGenerateEntry);
    onGenerateEntry.AddListener(*this, &UIStorageItems::OnGenerateEntry);
    auto& updated = ClientStorageActions::onNotifyStorageItemsUpdated();
    updated.RemoveListener(*this, &UIStorageItems::OnNotifyStorageItemsUpdated);
    updated.AddListener(*this, &UIStorageItems::OnNotifyStorageItemsUpdated);
    const auto& opened = GameInstance::OpenedStorages();
    const auto found = opened.find(StorageId(_storageType, _storageOwnerId).GetId());
    // When the cache has no such storage, nothing is listed here and the contents come with a
    // later notification.
    if (found != opened.end()) {
        // A copy: listing may reach code that changes the cache.
        const std::vector<CharacterItem> items = found->second.second;
        UpdateData(_storageType, _storageOwnerId, items);
    }
    UICharacterItems::OnEnable();
}

void UIStorageItems::OnDisable()
{
    onGenerateEntry.RemoveListener(*this, &UIStorageItems::OnGenerateEntry);
    ClientStorageActions::onNotifyStorageItemsUpdated().RemoveListener(*this,
                                                                       &UIStorageItems::OnNotifyStorageItemsUpdated);
    // Decided before the fields below are reset, because the reset also restores the flag.
    if (!_doNotCloseStorageOnDisable)
        if (const Engine::Ref<IClientStorageHandlers>& handlers = GameInstance::ClientStorageHandlers())
            handlers->RequestCloseStorage(Engine::EmptyMessage{}, ClientStorageActions::ResponseCloseStorage);
    _storageType = Korvane::StorageType::None;
    // Back to the default, so a later disable that did not come through a hide method sends no
    // close request.
    _doNotCloseStorageOnDisable = true;
    _targetEntity = nullptr;
    _weightLimit = 0;
    _slotLimit = 0;
    _storageOwnerId.clear();
    UICharacterItems::OnDisable();
}

void UIStorageItems::Update()
{
    // Refreshed on each update, so new totals or limits show up without the code that changes them
    // having to touch the texts.
    UpdateLimitTexts();
    UICharacterItems::Update();
}

}  // namespace Korvane

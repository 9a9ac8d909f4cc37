/*
 * Runs the refine panel: it works out whether the referenced item can be refined, shows the price,
 * materials, chance and enhancers, and sends the request. OnUpdateCharacterItems is the single
 * refresh that the click handlers, Show and the response lead to; it recomputes everything from
 * the item and _enhancerDataIds. The refine level it finds is handed to the list, requirement and
 * text updates, and a null level makes them show empty or zero values. Changes to the enhancers
 * therefore go into _enhancerDataIds first and reach the views through a refresh.
 */
#include "client/ui/items/ui_refine_item.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_refine.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"

#include <algorithm>

DESCRIBE(Korvane::UIRefineItem, Korvane::UIBaseOwningCharacterItem,
         FIELDS(formatKeyRequireSoftCurrency, formatKeyRequireSoftCurrencyNotEnough, formatKeySimpleRequireSoftCurrency,
                formatKeySuccessRate, formatKeyRefiningLevel, uiRefiningItem, uiRequireItemAmounts,
                uiRequireCurrencyAmounts, uiTextRequireSoftCurrency, uiTextSimpleRequireSoftCurrency, uiTextSuccessRate,
                uiTextRefiningLevel, uiRefineEnhancerItems, uiAppliedRefineEnhancerItems),
         METHODS(OnClickRefine, OnClickAddRefineEnhancer, OnClickRemoveRefineEnhancer));

namespace Korvane {

namespace ui_refine_item_cpp {

/// The selected entry views of a list, in list order.
std::vector<Engine::Ref<UICharacterItem>> SelectedEntries(UICharacterItems& list)
{
    std::vector<Engine::Ref<UICharacterItem>> result;
    UICharacterItemSelectionManager& manager = list.CacheSelectionManager();
    for (int i = 0; i < manager.Count(); ++i)
        if (const Engine::Ref<UICharacterItem> entry = manager.Get(i); entry && entry->IsSelected())
            result.push_back(entry);
    return result;
}

// Both enhancer lists get this set-up before they are filled. Their entries are assembled by the
// panel, so no real inventory type applies, and one entry at a time can be picked.
void PrepareList(UICharacterItems& list)
{
    list.inventoryType = InventoryType::Unknow;
    list.CacheSelectionManager().selectionMode = UISelectionMode::SelectSingle;
}

}  // namespace ui_refine_item_cpp

UIRefineItem::UIRefineItem()
    : formatKeyRequireSoftCurrency(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY),
      formatKeyRequireSoftCurrencyNotEnough(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY_NOT_ENOUGH),
      formatKeySimpleRequireSoftCurrency(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeySuccessRate(UIFormatKeys::UI_FORMAT_REFINE_SUCCESS_RATE),
      formatKeyRefiningLevel(UIFormatKeys::UI_FORMAT_REFINING_LEVEL)
{}

UIRefineItem::~UIRefineItem() = default;

void UIRefineItem::Awake()
{
    UIBaseOwningCharacterItem::Awake();
    // Lets a panel on which only uiRefiningItem was assigned work with the base class, which knows
    // uiCharacterItem. A view set explicitly is kept.
    if (!uiCharacterItem)
        uiCharacterItem = uiRefiningItem;
}

void UIRefineItem::OnDestroy()
{
    UIBaseOwningCharacterItem::OnDestroy();
    uiRefiningItem = nullptr;
    uiRequireItemAmounts = nullptr;
    uiRequireCurrencyAmounts = nullptr;
    uiTextRequireSoftCurrency = nullptr;
    uiTextSimpleRequireSoftCurrency = nullptr;
    uiTextSuccessRate = nullptr;
    uiTextRefiningLevel = nullptr;
    uiRefineEnhancerItems = nullptr;
    uiAppliedRefineEnhancerItems = nullptr;
}

Engine::Ref<IEquipmentItem> UIRefineItem::EquipmentItem() const
{
    return CharacterItem().GetEquipmentItem();
}

// The refresh has to come last: it returns at once while the panel is not visible, and it reads
// the two fields reset just before it.
void UIRefineItem::Show()
{
    UIBaseOwningCharacterItem::Show();
    _activated = false;
    _enhancerDataIds.clear();
    OnUpdateCharacterItems();
}

void UIRefineItem::Hide()
{
    UIBaseOwningCharacterItem::Hide();
    ClearData();
}

void UIRefineItem::OnUpdateCharacterItems()
{
    if (!IsVisible())
        return;
    const Korvane::CharacterItem item = CharacterItem();
    // Before a request, whichever item the slot holds is shown. After one, _activeItemId must
    // still match, so that a slot emptied or filled with another item by the refine clears the
    // panel instead of presenting a stranger's costs.
    if (_activated && (IsEmpty(item) || item.id != _activeItemId)) {
        ClearData();
        return;
    }
    // Results of the previous refresh are dropped first, because several paths below leave them
    // untouched.
    _canRefine = false;
    _reachedMaxLevel = false;
    const ItemRefineLevel* refineLevel = nullptr;
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!IsEmpty(item) && character) {
        // CanRefine overwrites this with the reason for a refusal, and that reason decides below
        // what is still shown.
        UITextKeys gameMessage = UITextKeys::UI_ERROR_CANNOT_REFINE;
        const Engine::Ref<BaseItem> baseItem = item.GetItem();
        if (EquipmentItem() && baseItem) {
            _canRefine = baseItem->CanRefine(*character, item.level, _enhancerDataIds, gameMessage);
            // Lacking money, items or currencies is no reason to hide the costs: the player needs
            // to see what is missing. Any other refusal leaves refineLevel null and the panel
            // without requirements.
            const bool showCosts = _canRefine || gameMessage == UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY ||
                                   gameMessage == UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS ||
                                   gameMessage == UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
            if (showCosts)
                baseItem->TryGetItemRefineLevel(item.level, refineLevel);
            else if (gameMessage == UITextKeys::UI_ERROR_REFINE_ITEM_REACHED_MAX_LEVEL)
                _reachedMaxLevel = true;
        }
    }
    // UpdateEnhancerLists adds to these two sums while it fills the applied list, so it has to run
    // before UpdateTexts uses them.
    float increaseSuccessRate = 0.0f;
    float decreaseRate = 0.0f;
    UpdateEnhancerLists(refineLevel, increaseSuccessRate, decreaseRate);
    UpdateItemView();
    // A null level gives empty spans. Otherwise the spans point into the level's own lists and
    // copy nothing.
    ShowRequirements(
        uiRequireItemAmounts, uiRequireCurrencyAmounts, refineLevel != nullptr,
        refineLevel ? std::span<const ItemAmount>(refineLevel->requireItems) : std::span<const ItemAmount>(),
        refineLevel ? std::span<const CurrencyAmount>(refineLevel->requireCurrencies)
                    : std::span<const CurrencyAmount>());
    UpdateTexts(refineLevel, increaseSuccessRate, decreaseRate);
}

// Fills the list of enhancers still to be had and the list of those added. The rates are added to
// the caller's variables, which must start at zero.
void UIRefineItem::UpdateEnhancerLists(const ItemRefineLevel* refineLevel, float& increaseSuccessRate,
                                       float& decreaseRate)
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (uiRefineEnhancerItems) {
        ui_refine_item_cpp::PrepareList(*uiRefineEnhancerItems);
        // A working list apart from the bag: the units already added are subtracted from it below,
        // and the character's own items must not change before the server refines.
        RecordList<Korvane::CharacterItem> candidates;
        if (refineLevel && character) {
            const IRecordList<Korvane::CharacterItem>& bag = character->NonEquipItems();
            for (int i = 0; i < bag.Count(); ++i) {
                const Korvane::CharacterItem entry = bag[i];
                const Engine::Ref<BaseItem> entryItem = entry.GetItem();
                for (const ItemRefineEnhancer& enhancer : refineLevel->availableEnhancers)
                    if (enhancer.item && entryItem && enhancer.item == entryItem)
                        candidates.Add(entry.Clone(false));
            }
            // Takes one unit off for each id added. With three of an enhancer in the bag and two
            // added, one is left to choose.
            for (const int32_t dataId : _enhancerDataIds)
                CharacterDataExtensions::DecreaseItems(candidates, dataId, 1, false);
        }
        std::vector<Korvane::CharacterItem> list;
        for (int i = 0; i < candidates.Count(); ++i)
            list.push_back(candidates[i]);
        // Also called with an empty list, which removes entries left over from an earlier item.
        uiRefineEnhancerItems->UpdateData(CharacterDataHandle(character), list);
    }
    if (uiAppliedRefineEnhancerItems) {
        ui_refine_item_cpp::PrepareList(*uiAppliedRefineEnhancerItems);
        std::vector<Korvane::CharacterItem> applied;
        if (refineLevel) {
            // An id that was added twice appears as two entries and counts twice: two units with
            // an increase of 0.05 raise the success rate by 0.10.
            for (const int32_t dataId : _enhancerDataIds) {
                applied.push_back(Korvane::CharacterItem::Create(dataId, 1, 1));
                for (const ItemRefineEnhancer& enhancer : refineLevel->availableEnhancers)
                    if (enhancer.item && enhancer.item->DataId() == dataId) {
                        increaseSuccessRate += enhancer.increaseSuccessRate;
                        decreaseRate += enhancer.decreaseRequireSoftCurrencyRate;
                    }
            }
        }
        uiAppliedRefineEnhancerItems->UpdateData(CharacterDataHandle(character), applied);
    }
}

// Writes the four labels, either from the refine level or, when there is no level or no character,
// with zeros in place of the amounts and the chance.
void UIRefineItem::UpdateTexts(const ItemRefineLevel* refineLevel, float increaseSuccessRate, float decreaseRate)
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (refineLevel && character) {
        const int64_t softCurrency = PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*character);
        // Without a rule there is no discount to apply: the level's own price.
        const int32_t price =
            instance && instance->GameplayRule()
                ? instance->GameplayRule()->GetRefineItemRequireSoftCurrency(*character, *refineLevel, decreaseRate)
                : refineLevel->requireSoftCurrency;
        FormattedLabel::Set(uiTextRequireSoftCurrency,
                            softCurrency < refineLevel->requireSoftCurrency ? formatKeyRequireSoftCurrencyNotEnough
                                                                            : formatKeyRequireSoftCurrency,
                            FormattedLabel::N0(softCurrency), FormattedLabel::N0(price));
        FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency,
                            FormattedLabel::N0(refineLevel->requireSoftCurrency));
        // Rates are fractions: a base of 0.5 with 0.15 from enhancers is shown as 65.
        FormattedLabel::Set(
            uiTextSuccessRate, formatKeySuccessRate,
            FormattedLabel::N2(static_cast<double>((increaseSuccessRate + refineLevel->successRate) * 100.0f)));
        FormattedLabel::Set(uiTextRefiningLevel, formatKeyRefiningLevel, FormattedLabel::N0(Level()));
        return;
    }
    FormattedLabel::Set(uiTextRequireSoftCurrency, formatKeyRequireSoftCurrency, std::string("0"), std::string("0"));
    FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency, std::string("0"));
    FormattedLabel::Set(uiTextSuccessRate, formatKeySuccessRate, FormattedLabel::N2(0.0));
    // One lower than in the branch above: an item of level 3 reads 2 here, while with a refine
    // level at hand it reads 3, the step being aimed at.
    FormattedLabel::Set(uiTextRefiningLevel, formatKeyRefiningLevel, FormattedLabel::N0(Level() - 1));
}

void UIRefineItem::OnClickRefine()
{
    const Korvane::CharacterItem item = CharacterItem();
    if (IsEmpty(item))
        return;
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!handlers)
        return;
    // Set before the request goes out, so a refresh that arrives ahead of the response already
    // follows the item by its id.
    _activated = true;
    _activeItemId = item.id;
    RequestRefineItemMessage request;
    request.inventoryType = InventoryType();
    request.index = IndexOfData();
    request.enhancerDataIds = _enhancerDataIds;
    // The panel may be gone by the time the answer comes. The reference is tested then, and
    // without a panel the response still gets its general handling.
    handlers->RequestRefineItem(request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData& requestHandler,
                                                                       Engine::ResponseCode responseCode,
                                                                       const ResponseRefineItemMessage& response) {
        if (self)
            self->ResponseRefineItem(requestHandler, responseCode, response);
        else
            ClientInventoryActions::ResponseRefineItem(requestHandler, responseCode, response);
    });
}

void UIRefineItem::ResponseRefineItem(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                      const ResponseRefineItemMessage& response)
{
    // The general handling runs first. The added enhancers are then dropped whatever the response
    // code says, and the refresh follows so that lists and rates no longer count them.
    ClientInventoryActions::ResponseRefineItem(requestHandler, responseCode, response);
    _enhancerDataIds.clear();
    OnUpdateCharacterItems();
}

void UIRefineItem::OnClickAddRefineEnhancer()
{
    if (!uiRefineEnhancerItems)
        return;
    const std::vector<Engine::Ref<UICharacterItem>> selected =
        ui_refine_item_cpp::SelectedEntries(*uiRefineEnhancerItems);
    if (selected.empty())
        return;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Zero means no limit, which is also the case without a game instance.
    const int32_t limit = instance ? instance->refineEnhancerItemsLimit : 0;
    for (const Engine::Ref<UICharacterItem>& entry : selected) {
        // Tests the size the list would have after this addition. With a limit of 2 and two ids
        // present, 2 + 1 exceeds it: the message is sent and the loop ends, while ids added
        // earlier in the loop stay.
        if (limit > 0 && static_cast<int32_t>(_enhancerDataIds.size()) + 1 > limit) {
            ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_REACHED_REFINE_ENHANCER_ITEMS_LIMIT);
            break;
        }
        // The same id may be stored repeatedly, once per unit; the refresh then takes that unit
        // off the list of candidates.
        _enhancerDataIds.push_back(entry->CharacterItem().dataId);
    }
    OnUpdateCharacterItems();
}

void UIRefineItem::OnClickRemoveRefineEnhancer()
{
    if (!uiAppliedRefineEnhancerItems)
        return;
    const std::vector<Engine::Ref<UICharacterItem>> selected =
        ui_refine_item_cpp::SelectedEntries(*uiAppliedRefineEnhancerItems);
    if (selected.empty())
        return;
    for (const Engine::Ref<UICharacterItem>& entry : selected) {
        // Only the first occurrence is erased, so one entry gives back one unit: removing 7 from
        // 7, 9, 7 leaves 9, 7. Units of one id are interchangeable, so it does not matter which of
        // them goes.
        const auto found = std::find(_enhancerDataIds.begin(), _enhancerDataIds.end(), entry->CharacterItem().dataId);
        if (found != _enhancerDataIds.end())
            _enhancerDataIds.erase(found);
    }
    // The lists are rebuilt only after the loop; the unit taken out is no longer subtracted from
    // the candidates and can be chosen again.
    OnUpdateCharacterItems();
}

}  // namespace Korvane

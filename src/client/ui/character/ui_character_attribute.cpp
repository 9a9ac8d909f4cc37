/*
 * Fills the widgets of one attribute entry from a record and a float amount, and handles raising
 * that attribute. The constructors pair the two numbers: the record's whole amount decides whether
 * a raise is possible, while the target amount drives the label and the previews. UpdateData
 * resolves the attribute from the record, asks AttributeExtensions what the target amount gives,
 * and hides each preview whose result is empty. UpdateUI reports through one of two events whether
 * the attribute can be raised. OnClickAdd sends a request and leaves the shown data untouched.
 */
#include "client/ui/character/ui_character_attribute.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_armor_amounts.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_damage_element_amounts.h"
#include "client/ui/character/ui_resistance_amounts.h"
#include "client/ui/character/ui_status_effect_resistances.h"
#include "engine/base/describe.h"
#include "engine/base/numbers.h"
#include "engine/ui/image_graphic.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/data/attribute.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/character_request_records.h"

namespace Korvane {

// The whole amount is widened to float, so a record with amount 5 is shown and previewed as 5.
UICharacterAttributeData::UICharacterAttributeData(const CharacterAttribute& record)
    : characterAttribute(record), targetAmount(static_cast<float>(record.amount))
{}

// The two numbers may differ here: a record of 5 with amount 7.5 displays and previews 7.5, while
// UpdateUI still tests the raise against 5.
UICharacterAttributeData::UICharacterAttributeData(const CharacterAttribute& record, float amount)
    : characterAttribute(record), targetAmount(amount)
{}

UICharacterAttributeData::UICharacterAttributeData(const Attribute& attribute, std::int32_t level)
    : characterAttribute(CharacterAttribute::Create(attribute, level)), targetAmount(static_cast<float>(level))
{}

// For example, 2.3 is stored as 3 in the record, but the label and previews work from 2.3.
UICharacterAttributeData::UICharacterAttributeData(const Attribute& attribute, float amount)
    : characterAttribute(CharacterAttribute::Create(attribute, Engine::Numbers::CeilToInt(amount))),
      targetAmount(amount)
{}

Engine::Ref<Attribute> UICharacterAttribute::GetAttribute() const
{
    return _data.characterAttribute.GetAttribute();
}

void UICharacterAttribute::UpdateData()
{
    // Resolved once for the whole refresh. An empty reference selects the unknown texts and leads
    // each preview below to an empty result, which hides it.
    const Engine::Ref<Attribute> attribute = GetAttribute();
    FormattedLabel::Set(uiTextTitle, formatKeyTitle,
                        attribute ? attribute->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        attribute ? attribute->Description() : LanguageManager::GetUnknowDescription());
    FormattedLabel::Set(uiTextAmount, formatKeyAmount, FormattedLabel::N0(static_cast<double>(_data.targetAmount)));
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, attribute);

    if (uiIncreaseStats) {
        const CharacterStats stats =
            attribute ? AttributeExtensions::GetStats(attribute.Get(), _data.targetAmount) : CharacterStats{};
        // An attribute that gives no stats compares equal to a default CharacterStats, as does the
        // placeholder for an unknown attribute, so one test hides the view in both cases.
        if (stats == CharacterStats{}) {
            uiIncreaseStats->Hide();
        } else {
            // Display type and bonus flag are set before SetData, so any refresh that call makes
            // already sees them. Keep this order when adding options.
            uiIncreaseStats->displayType = UICharacterStats::DisplayType::Simple;
            uiIncreaseStats->isBonus = true;
            uiIncreaseStats->Show();
            uiIncreaseStats->SetData(stats);
        }
    }
    // Shared by the three views that take their amounts through SetData. A view the layout left
    // out is skipped, an empty map hides the view, and prepare runs only when there is something
    // to show, ahead of SetData.
    const auto preview = [](const auto& view, const auto& amounts, auto prepare) {
        if (!view)
            return;
        if (amounts.empty()) {
            view->Hide();
            return;
        }
        prepare(*view);
        view->isBonus = true;
        view->Show();
        view->SetData(amounts);
    };
    // Borrowed pointer: the attribute reference above stays in scope for the rest of the method.
    // Null means the record's attribute was not found.
    const Attribute* definition = attribute ? attribute.Get() : nullptr;
    // Empty results for the case without a definition; preview reacts to them by hiding the view.
    const DamageElementMap noElements;
    const DamageMap noDamages;
    preview(uiIncreaseResistances,
            definition ? AttributeExtensions::GetIncreaseResistances(definition, _data.targetAmount) : noElements,
            [](UIResistanceAmounts&) {});
    preview(uiIncreaseArmors,
            definition ? AttributeExtensions::GetIncreaseArmors(definition, _data.targetAmount) : noElements,
            [](UIArmorAmounts& view) { view.displayType = UIArmorAmounts::DisplayType::Simple; });
    preview(uiIncreaseDamages,
            definition ? AttributeExtensions::GetIncreaseDamages(definition, _data.targetAmount) : noDamages,
            [](UIDamageElementAmounts& view) { view.displayType = UIDamageElementAmounts::DisplayType::Simple; });
    // Handled apart from preview because this view receives its amounts through UpdateData instead
    // of SetData; the rule of hiding on an empty map is the same.
    if (uiStatusEffectResistances) {
        const StatusEffectMap resistances =
            definition ? AttributeExtensions::GetIncreaseStatusEffectResistances(definition, _data.targetAmount)
                       : StatusEffectMap{};
        if (resistances.empty()) {
            uiStatusEffectResistances->Hide();
        } else {
            uiStatusEffectResistances->isBonus = true;
            uiStatusEffectResistances->Show();
            uiStatusEffectResistances->UpdateData(resistances);
        }
    }
}

void UICharacterAttribute::UpdateUI()
{
    // The shared pointer is held in a local so that the raw player pointer taken from it stays
    // valid through the check. The cast yields null both for no character and for one that is not
    // a player character.
    const std::shared_ptr<ICharacterData> character = Character();
    const auto* player = dynamic_cast<const IPlayerCharacterData*>(character.get());
    const Engine::Ref<Attribute> attribute = GetAttribute();
    // Without a player character, or for a record whose attribute is unknown, nothing can be raised.
    UITextKeys reason{};
    // The null tests must come first, since the call dereferences the attribute. It is given the
    // record's whole amount, not the target amount, so a fractional bonus cannot affect the
    // answer. The reason it fills in is not used here, and exactly one of the two events fires per
    // call.
    if (player != nullptr && attribute &&
        PlayerCharacterDataExtensions::CanIncreaseAmount(*attribute, player, _data.characterAttribute.amount, reason,
                                                         true))
        onAbleToIncrease.Invoke();
    else
        onUnableToIncrease.Invoke();
}

void UICharacterAttribute::OnClickAdd()
{
    const Engine::Ref<Attribute> attribute = GetAttribute();
    const Engine::Ref<IClientCharacterHandlers>& handlers = GameInstance::ClientCharacterHandlers();
    // Without a known attribute there is no id to send, and without handlers nothing to send it
    // through, so the click does nothing.
    if (!attribute || !handlers)
        return;
    RequestIncreaseAttributeAmountMessage request;
    // The request names just the attribute, with no amount; the reply goes to the callback passed
    // below.
    request.dataId = attribute->DataId();
    handlers->RequestIncreaseAttributeAmount(request, ClientCharacterActions::ResponseIncreaseAttributeAmount);
}

void UICharacterAttribute::OnDestroy()
{
    UIDataForCharacter<UICharacterAttributeData>::OnDestroy();
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    uiTextAmount = nullptr;
    imageIcon = nullptr;
    uiIncreaseStats = nullptr;
    uiIncreaseResistances = nullptr;
    uiIncreaseArmors = nullptr;
    uiIncreaseDamages = nullptr;
    uiStatusEffectResistances = nullptr;
    // Listeners are dropped along with the widget references, so the events no longer hold
    // callbacks into other objects.
    onAbleToIncrease.RemoveAllListeners();
    onUnableToIncrease.RemoveAllListeners();
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICharacterAttribute,
                            FIELDS(formatKeyTitle, formatKeyDescription, formatKeyAmount, uiTextTitle,
                                   uiTextDescription, uiTextAmount, imageIcon, uiIncreaseStats, uiIncreaseResistances,
                                   uiIncreaseArmors, uiIncreaseDamages, uiStatusEffectResistances, onAbleToIncrease,
                                   onUnableToIncrease),
                            METHODS(OnClickAdd));

/*
 * Shows an item's level, class, faction and attribute requirements, the first three worded by
 * whether the playing character meets them. UpdateData refreshes four parts that share no state;
 * each does nothing without its widget and hides the widget when it has no requirement to show.
 * Classes and factions use the same two helpers: Registered turns the character's id into a
 * registry entry, and JoinTitles builds the list of titles and looks for that entry in the same
 * pass.
 */
#include "client/ui/items/ui_item_requirement.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_attribute_amounts.h"
#include "game/character/player_character_data.h"
#include "game/data/faction.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"

#include <string>

namespace Korvane {

namespace ui_item_requirement_cpp {

/// The titles of the set entries joined with "/", and whether `own` is one of them.
template <class T>
std::string JoinTitles(const std::vector<Engine::Ref<T>>& entries, const Engine::Ref<T>& own, bool& met)
{
    // The flag met is only ever set to true here, so the caller must start it at false.
    std::string joined;
    for (const Engine::Ref<T>& entry : entries) {
        // Unset entries are skipped before the separator is added, so the entries A, unset, B give
        // "A/B" without a doubled slash.
        if (!entry)
            continue;
        if (!joined.empty())
            joined += '/';
        joined += entry->Title();
        // The loop goes on after a match because the remaining titles still belong in the text. An
        // unset own entry never matches, which leaves the requirement shown as not met.
        if (own && entry == own)
            met = true;
    }
    return joined;
}

// An id that is not in the registry gives an empty reference, and the lookup adds nothing to the
// registry. The callers then treat the character as having no class or faction.
template <class T>
Engine::Ref<T> Registered(const DataRegistry<T>& registry, int32_t dataId)
{
    const auto found = registry.find(dataId);
    return found == registry.end() ? Engine::Ref<T>() : found->second;
}

}  // namespace ui_item_requirement_cpp

// Level, classes and factions each have a pair of keys, one for a met requirement and one for an
// unmet one.
UIItemRequirement::UIItemRequirement()
    : formatKeyRequireLevel(UIFormatKeys::UI_FORMAT_REQUIRE_LEVEL),
      formatKeyRequireLevelNotEnough(UIFormatKeys::UI_FORMAT_REQUIRE_LEVEL_NOT_ENOUGH),
      formatKeyRequireClasses(UIFormatKeys::UI_FORMAT_REQUIRE_CLASS),
      formatKeyInvalidRequireClasses(UIFormatKeys::UI_FORMAT_INVALID_REQUIRE_CLASS),
      formatKeyRequireFactions(UIFormatKeys::UI_FORMAT_REQUIRE_FACTION),
      formatKeyInvalidRequireFactions(UIFormatKeys::UI_FORMAT_INVALID_REQUIRE_FACTION)
{}

void UIItemRequirement::OnDestroy()
{
    UISelectionEntry<Engine::Ref<IItemWithRequirement>>::OnDestroy();
    uiTextRequireLevel = nullptr;
    uiTextRequireClasses = nullptr;
    uiTextRequireFactions = nullptr;
    uiRequireAttributeAmounts = nullptr;
}

void UIItemRequirement::UpdateData()
{
    UpdateLevel();
    UpdateClasses();
    UpdateFactions();
    UpdateAttributes();
}

void UIItemRequirement::UpdateLevel()
{
    if (!uiTextRequireLevel)
        return;
    const Engine::Ref<IItemWithRequirement>& item = Data();
    // A level of 0 or below counts as no requirement, so the line disappears instead of showing a
    // zero.
    if (!item || item->Requirement().level <= 0) {
        FormattedLabel::SetActive(uiTextRequireLevel, false);
        return;
    }
    FormattedLabel::SetActive(uiTextRequireLevel, true);
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    // Without a playing character level 1 is assumed, so a required level of 1 reads as met and 2
    // as not met.
    const int32_t current = character ? character->Level() : 1;
    const int32_t required = item->Requirement().level;
    // Reaching the level exactly is enough: 10 against 10 uses the normal text, 9 against 10 the
    // other one. That format takes two arguments, the current level first, while the normal one
    // takes only the required level.
    if (current < required)
        FormattedLabel::Set(uiTextRequireLevel, formatKeyRequireLevelNotEnough, std::to_string(current),
                            FormattedLabel::N0(required));
    else
        FormattedLabel::Set(uiTextRequireLevel, formatKeyRequireLevel, FormattedLabel::N0(required));
}

void UIItemRequirement::UpdateClasses()
{
    if (!uiTextRequireClasses)
        return;
    const Engine::Ref<IItemWithRequirement>& item = Data();
    if (!item || !item->Requirement().HasAvailableClasses()) {
        FormattedLabel::SetActive(uiTextRequireClasses, false);
        return;
    }
    FormattedLabel::SetActive(uiTextRequireClasses, true);
    const ItemRequirement& requirement = item->Requirement();
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    // The character carries only an id, but the requirement lists class definitions, so the id is
    // resolved first to compare like with like.
    const Engine::Ref<PlayerCharacter> own =
        character ? ui_item_requirement_cpp::Registered(GameInstance::PlayerCharacters(), character->DataId())
                  : Engine::Ref<PlayerCharacter>();
    bool met = false;
    // The single class and the class list are merged into a local vector, single class first, so
    // the shared requirement stays unchanged. A class present in both places is named twice.
    std::vector<Engine::Ref<PlayerCharacter>> classes;
    if (requirement.availableClass)
        classes.push_back(requirement.availableClass);
    classes.insert(classes.end(), requirement.availableClasses.begin(), requirement.availableClasses.end());
    const std::string titles = ui_item_requirement_cpp::JoinTitles(classes, own, met);
    FormattedLabel::Set(uiTextRequireClasses, met ? formatKeyRequireClasses : formatKeyInvalidRequireClasses, titles);
}

void UIItemRequirement::UpdateFactions()
{
    if (!uiTextRequireFactions)
        return;
    const Engine::Ref<IItemWithRequirement>& item = Data();
    if (!item || !item->Requirement().HasAvailableFactions()) {
        FormattedLabel::SetActive(uiTextRequireFactions, false);
        return;
    }
    FormattedLabel::SetActive(uiTextRequireFactions, true);
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    const Engine::Ref<Faction> own =
        character ? ui_item_requirement_cpp::Registered(GameInstance::Factions(), character->FactionId())
                  : Engine::Ref<Faction>();
    bool met = false;
    // Belonging to one of the factions is enough. A member of Blue sees "Red/Blue" in the met
    // format, and a character of neither sees the same titles in the other format.
    const std::string titles = ui_item_requirement_cpp::JoinTitles(item->Requirement().availableFactions, own, met);
    FormattedLabel::Set(uiTextRequireFactions, met ? formatKeyRequireFactions : formatKeyInvalidRequireFactions,
                        titles);
}

void UIItemRequirement::UpdateAttributes()
{
    if (!uiRequireAttributeAmounts)
        return;
    const Engine::Ref<IItemWithRequirement>& item = Data();
    // Only a missing item hides this part. An item whose attribute table is empty still shows the
    // widget and passes it the empty table.
    if (!item) {
        uiRequireAttributeAmounts->Hide();
        return;
    }
    // These settings come before SetData so that the refresh it causes can use them. They are
    // written on every update, so values set on the widget elsewhere do not last.
    uiRequireAttributeAmounts->displayType = UIAttributeAmounts::DisplayType::Requirement;
    uiRequireAttributeAmounts->includeEquipmentsForCurrentAmounts = true;
    uiRequireAttributeAmounts->includeBuffsForCurrentAmounts = false;
    uiRequireAttributeAmounts->includeSkillsForCurrentAmounts = true;
    uiRequireAttributeAmounts->isBonus = false;
    uiRequireAttributeAmounts->Show();
    const AttributeMap amounts = item->RequireAttributeAmounts();  // a copy: the item's table is shared data
    uiRequireAttributeAmounts->SetData(amounts);
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIItemRequirement,
                            FIELDS(formatKeyRequireLevel, formatKeyRequireLevelNotEnough, formatKeyRequireClasses,
                                   formatKeyInvalidRequireClasses, formatKeyRequireFactions,
                                   formatKeyInvalidRequireFactions, uiTextRequireLevel, uiTextRequireClasses,
                                   uiTextRequireFactions, uiRequireAttributeAmounts));

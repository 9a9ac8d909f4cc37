/*
 * Fills the parts of an item view that show what the item grants: stat bonuses, armour and damage
 * amounts, a buff, status effects, its equipment set and its sockets. The fill methods share one
 * pattern: ask the item for a typed interface such as equipment, weapon or buff carrier, then feed
 * and show the matching child view, or hide it when the item has nothing of that kind. Child views
 * are optional, so a null one is skipped. Bonuses come from one source per item, with equipment
 * taking precedence over a socket enhancer, and are read at the item's current level.
 */
#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_armor_amounts.h"
#include "client/ui/character/ui_attribute_amounts.h"
#include "client/ui/character/ui_bonus_lists.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_damage_element_amounts.h"
#include "client/ui/character/ui_resistance_amounts.h"
#include "client/ui/character/ui_skill_levels.h"
#include "client/ui/character/ui_status_effect_applyings.h"
#include "client/ui/character/ui_status_effect_resistances.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_equipment_bonus_views.h"
#include "game/character/character_data.h"
#include "game/character/item_extensions.h"
#include "game/data/buff.h"
#include "game/data/damage_element.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/rules/caches/calculated_item_random_bonus.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

namespace Korvane {

namespace ui_character_item_granted_views_cpp {

// Feeds one status effect list to its view, or hides the view when there is nothing to list. The
// list is a pointer so that a caller without a matching item can pass null and get the same result
// as for an empty list.
void ShowApplyings(const Engine::Ref<UIStatusEffectApplyings>& view, const std::vector<StatusEffectApplying>* list,
                   std::int32_t level, UIStatusEffectApplyingTarget target)
{
    // A view that is not assigned is skipped before the list is examined, so callers need no check
    // of their own.
    if (!view)
        return;
    // Hiding matters because the same view may still hold the rows of the item shown before;
    // returning without it would leave them on screen.
    if (list == nullptr || list->empty()) {
        view->Hide();
        return;
    }
    // Data goes in before the view is shown, so it does not appear with its earlier contents.
    view->UpdateData(*list, level, target);
    view->Show();
}

/// The item's bonus of one kind: the equipment's at `level` merged with its random bonus when there is one, else the
/// socket enhancer's effect at rate 1, else nothing.
template <class Map, class FromEquipment, class FromRandom, class FromEffect>
Map BonusOf(const Engine::Ref<IEquipmentItem>& equipment, std::int32_t level, const CalculatedItemRandomBonus* random,
            const EquipmentBonus* effect, FromEquipment fromEquipment, FromRandom fromRandom, FromEffect fromEffect)
{
    // Starts empty and stays so when the item is neither equipment nor a socket enhancer, which
    // gives the view an empty map instead of leaving it with old data.
    Map result;
    if (equipment) {
        // The equipment's own bonus is written first and the random bonus is then combined into
        // the same map, so the view receives a single merged set.
        fromEquipment(equipment.Get(), level, result);
        if (random != nullptr)
            fromRandom(*random, result);
    } else if (effect != nullptr) {
        // Reached only without equipment, so an effect never mixes with equipment or random
        // bonuses.
        fromEffect(*effect, result);
    }
    return result;
}

}  // namespace ui_character_item_granted_views_cpp

// Resolves the bonus sources once, then builds and shows one merged collection per kind of bonus.
// The flat and rate versions of a bonus go to separate views, told apart by the display type. A
// new kind of bonus needs a view, a map type and the three sources that BonusOf asks for:
// equipment, random bonus and enhancer effect.
void UICharacterItem::FillBonusLists()
{
    using ui_character_item_granted_views_cpp::BonusOf;
    namespace Items = ItemExtensions;
    namespace Helpers = GameDataHelpers;
    using Random = CalculatedItemRandomBonus;
    const Engine::Ref<IEquipmentItem> equipment = EquipmentItem();
    const Engine::Ref<ISocketEnhancerItem> enhancer = SocketEnhancerItem();
    // Null both for items that are not equipment and when dontCalculateRandomBonus is set; in
    // either case the lists below show no random part. The condition covers the whole conjunction,
    // so GetRandomBonus is not called without equipment.
    const CalculatedItemRandomBonus* random = equipment && !dontCalculateRandomBonus ? GetRandomBonus() : nullptr;
    // Set only when there is no equipment, so random and effect are never both non-null. It points
    // into what the enhancer returns by reference, and the enhancer handle above stays in scope
    // for as long as the pointer is used.
    const EquipmentBonus* effect = !equipment && enhancer ? &enhancer->SocketEnhanceEffect() : nullptr;
    const std::int32_t level = Level();
    using AttributeType = UIAttributeAmounts::DisplayType;
    using ArmorType = UIArmorAmounts::DisplayType;
    using DamageType = UIDamageElementAmounts::DisplayType;
    using StatsType = UICharacterStats::DisplayType;

    // Stats are handled by hand and not through BonusOf because they are CharacterStats values,
    // returned by the getters and joined with the plus operator, not maps filled through an output
    // parameter. Both are worked out when either view exists, since they come from the same
    // sources.
    if (uiIncreaseStats || uiIncreaseStatsRate) {
        CharacterStats stats;
        CharacterStats statsRate;
        if (equipment) {
            stats = Items::GetIncreaseStats(equipment.Get(), level);
            statsRate = Items::GetIncreaseStatsRate(equipment.Get(), level);
            if (random != nullptr) {
                // Equipment and random parts are added kind by kind: flat to flat and rate to
                // rate, never across the two.
                stats = stats + random->GetIncreaseStats();
                statsRate = statsRate + random->GetIncreaseStatsRate();
            }
        } else if (effect != nullptr) {
            stats = effect->stats;
            statsRate = effect->statsRate;
        }
        // Runs for plain items too, with default-constructed stats, so the views are updated
        // whichever item is shown.
        UIBonusLists::ShowStats(uiIncreaseStats, stats, StatsType::Simple);
        UIBonusLists::ShowStats(uiIncreaseStatsRate, statsRate, StatsType::Rate);
    }
    // The same call shape repeats for each map-based bonus below. The first lambda reads the
    // equipment at the given level, the second merges the random bonus and the third applies the
    // enhancer's effect.
    UIBonusLists::Show(
        uiIncreaseAttributes,
        BonusOf<AttributeMap>(
            equipment, level, random, effect,
            [](auto* item, std::int32_t at, AttributeMap& out) { Items::GetIncreaseAttributes(item, at, out); },
            [](const Random& bonus, AttributeMap& out) {
                // Mind the argument order: this overload takes the destination first and the
                // source by address, while the one used for enhancer effects takes the source
                // first, then the destination and a rate.
                Helpers::CombineAttributes(out, &bonus.GetIncreaseAttributes());
            },
            [](const EquipmentBonus& bonus, AttributeMap& out) {
                Helpers::CombineAttributes(bonus.attributes, out, 1);
            }),
        AttributeType::Simple);
    UIBonusLists::Show(
        uiIncreaseAttributesRate,
        BonusOf<AttributeMap>(
            equipment, level, random, effect,
            [](auto* item, std::int32_t at, AttributeMap& out) { Items::GetIncreaseAttributesRate(item, at, out); },
            [](const Random& bonus, AttributeMap& out) {
                Helpers::CombineAttributes(out, &bonus.GetIncreaseAttributesRate());
            },
            [](const EquipmentBonus& bonus, AttributeMap& out) {
                Helpers::CombineAttributes(bonus.attributesRate, out, 1);
            }),
        AttributeType::Rate);
    // Resistances have a single view and no rate counterpart, so no display type is passed.
    UIBonusLists::Show(uiIncreaseResistances, BonusOf<DamageElementMap>(
                                                  equipment, level, random, effect,
                                                  [](auto* item, std::int32_t at, DamageElementMap& out) {
                                                      Items::GetIncreaseResistances(item, at, out);
                                                  },
                                                  [](const Random& bonus, DamageElementMap& out) {
                                                      Helpers::CombineResistances(out, &bonus.GetIncreaseResistances());
                                                  },
                                                  [](const EquipmentBonus& bonus, DamageElementMap& out) {
                                                      Helpers::CombineResistances(bonus.resistances, out, 1);
                                                  }));
    // Armours use the same DamageElementMap type as resistances, so the compiler would not object
    // to a getter of the wrong kind here; the Get and Combine names must be kept in step by hand.
    UIBonusLists::Show(
        uiIncreaseArmors,
        BonusOf<DamageElementMap>(
            equipment, level, random, effect,
            [](auto* item, std::int32_t at, DamageElementMap& out) { Items::GetIncreaseArmors(item, at, out); },
            [](const Random& bonus, DamageElementMap& out) { Helpers::CombineArmors(out, &bonus.GetIncreaseArmors()); },
            [](const EquipmentBonus& bonus, DamageElementMap& out) { Helpers::CombineArmors(bonus.armors, out, 1); }),
        ArmorType::Simple);
    UIBonusLists::Show(
        uiIncreaseArmorsRate,
        BonusOf<DamageElementMap>(
            equipment, level, random, effect,
            [](auto* item, std::int32_t at, DamageElementMap& out) { Items::GetIncreaseArmorsRate(item, at, out); },
            [](const Random& bonus, DamageElementMap& out) {
                Helpers::CombineArmors(out, &bonus.GetIncreaseArmorsRate());
            },
            [](const EquipmentBonus& bonus, DamageElementMap& out) {
                Helpers::CombineArmors(bonus.armorsRate, out, 1);
            }),
        ArmorType::Rate);
    UIBonusLists::Show(
        uiIncreaseDamages,
        BonusOf<DamageMap>(
            equipment, level, random, effect,
            [](auto* item, std::int32_t at, DamageMap& out) { Items::GetIncreaseDamages(item, at, out); },
            [](const Random& bonus, DamageMap& out) { Helpers::CombineDamages(out, &bonus.GetIncreaseDamages(), 1); },
            [](const EquipmentBonus& bonus, DamageMap& out) { Helpers::CombineDamages(bonus.damages, out, 1); }),
        DamageType::Simple);
    UIBonusLists::Show(
        uiIncreaseDamagesRate,
        BonusOf<DamageMap>(
            equipment, level, random, effect,
            [](auto* item, std::int32_t at, DamageMap& out) { Items::GetIncreaseDamagesRate(item, at, out); },
            [](const Random& bonus, DamageMap& out) {
                Helpers::CombineDamages(out, &bonus.GetIncreaseDamagesRate(), 1);
            },
            [](const EquipmentBonus& bonus, DamageMap& out) { Helpers::CombineDamages(bonus.damagesRate, out, 1); }),
        DamageType::Rate);
    UIBonusLists::Show(
        uiIncreaseSkillLevels,
        BonusOf<SkillLevelMap>(
            equipment, level, random, effect,
            [](auto* item, std::int32_t at, SkillLevelMap& out) { Items::GetIncreaseSkills(item, at, out); },
            [](const Random& bonus, SkillLevelMap& out) { Helpers::CombineSkills(out, &bonus.GetIncreaseSkills()); },
            [](const EquipmentBonus& bonus, SkillLevelMap& out) { Helpers::CombineSkills(bonus.skills, out, 1); }),
        UISkillLevels::DisplayType::Simple);
    // This view is driven directly instead of through UIBonusLists, because it also needs its
    // isBonus flag set, so the null check and the hiding of an empty result are done here.
    if (uiStatusEffectResistances) {
        // Null is passed for the random bonus, so the second lambda never runs; it is there only
        // because BonusOf requires one. Status effect resistances therefore come from the
        // equipment or the enhancer alone.
        const StatusEffectMap resistances = BonusOf<StatusEffectMap>(
            equipment, level, nullptr, effect,
            [](auto* item, std::int32_t at, StatusEffectMap& out) {
                Items::GetIncreaseStatusEffectResistances(item, at, out);
            },
            [](const Random&, StatusEffectMap&) {},
            [](const EquipmentBonus& bonus, StatusEffectMap& out) {
                Helpers::CombineStatusEffectResistances(bonus.statusEffectResistances, out, 1);
            });
        if (resistances.empty()) {
            uiStatusEffectResistances->Hide();
        } else {
            // Set before Show and UpdateData, so that both run with the flag already in place.
            uiStatusEffectResistances->isBonus = true;
            uiStatusEffectResistances->Show();
            uiStatusEffectResistances->UpdateData(resistances);
        }
    }
}

// Shows the item's own armour or damage as an element and amount pair computed from the character
// item record. The item's type decides which view is used: armour needs a defend item and damage
// needs a weapon, and the view that does not apply is hidden.
void UICharacterItem::FillArmorAndDamageAmounts()
{
    const Korvane::CharacterItem& record = Data().characterItem;
    if (uiArmorAmount) {
        // Tests the type, not the amount, so a defend item whose armour is zero still keeps its
        // view visible.
        if (DefendItem()) {
            const auto [element, amount] = record.GetArmorAmount();
            uiArmorAmount->Show();
            uiArmorAmount->SetData(UIArmorAmountData(element, amount));
        } else {
            uiArmorAmount->Hide();
        }
    }
    if (uiDamageAmount) {
        if (WeaponItem()) {
            const auto [element, amount] = record.GetDamageAmount();
            uiDamageAmount->Show();
            uiDamageAmount->SetData(UIDamageElementAmountData(element, amount));
        } else {
            uiDamageAmount->Hide();
        }
    }
}

// Shows the buff an item carries and the four status effect lists, split by who receives the
// effect, self or enemy, and by whether the wearer is attacking or being attacked.
void UICharacterItem::FillBuffAndApplyings()
{
    using ui_character_item_granted_views_cpp::ShowApplyings;
    if (uiBuff) {
        // The handle lives for the whole if statement, so the item is still held while the address
        // of its buff data is passed on.
        if (const Engine::Ref<IItemWithBuffData> buffItem = ItemWithBuffData()) {
            uiBuff->Show();
            uiBuff->SetData(UIBuffData(&buffItem->BuffData(), Level()));
        } else {
            uiBuff->Hide();
        }
    }
    const Engine::Ref<IItemWithStatusEffectApplyings> applier = ItemWithStatusEffectApplyings();
    // Without an applier the list is null and ShowApplyings hides the view, so all four calls run
    // for every item and no row from an earlier item remains. The target value must match both the
    // view and the getter beside it.
    ShowApplyings(uiStatusEffectApplyingsSelfWhenAttacking,
                  applier ? &applier->SelfStatusEffectsWhenAttacking() : nullptr, Level(),
                  UIStatusEffectApplyingTarget::SelfWhenAttacking);
    ShowApplyings(uiStatusEffectApplyingsEnemyWhenAttacking,
                  applier ? &applier->EnemyStatusEffectsWhenAttacking() : nullptr, Level(),
                  UIStatusEffectApplyingTarget::EnemyWhenAttacking);
    ShowApplyings(uiStatusEffectApplyingsSelfWhenAttacked,
                  applier ? &applier->SelfStatusEffectsWhenAttacked() : nullptr, Level(),
                  UIStatusEffectApplyingTarget::SelfWhenAttacked);
    ShowApplyings(uiStatusEffectApplyingsEnemyWhenAttacked,
                  applier ? &applier->EnemyStatusEffectsWhenAttacked() : nullptr, Level(),
                  UIStatusEffectApplyingTarget::EnemyWhenAttacked);
}

}  // namespace Korvane

namespace Korvane {

// Shows the equipment set with its worn count, and the sockets with what is in them. Both need
// equipment, so for any other item the two views are hidden.
void UICharacterItem::FillEquipmentSetAndSockets()
{
    const Engine::Ref<IEquipmentItem> equipment = EquipmentItem();
    if (uiEquipmentSet) {
        const Engine::Ref<EquipmentSet> set = equipment ? equipment->EquipmentSet() : Engine::Ref<EquipmentSet>();
        // A set without effects is treated like no set at all.
        if (set && !set->Effects().empty()) {
            // Stays zero when the view has no character or when that character's cache has no
            // entry for this set. If the cache holds 3 for the set, the view gets the set with a
            // count of 3.
            std::int32_t count = 0;
            if (const std::shared_ptr<ICharacterData> character = Character()) {
                const EquipmentSetMap& worn = CharacterDataCacheManager::GetCaches(*character)->EquipmentSets();
                if (const auto found = worn.find(set); found != worn.end())
                    count = found->second;
            }
            // The data first: showing refreshes the view, which must not show the previous item's set.
            uiEquipmentSet->SetData(UIEquipmentSetData{set, count});
            uiEquipmentSet->Show();
        } else {
            uiEquipmentSet->Hide();
        }
    }
    if (uiEquipmentSockets) {
        // The socket types the equipment accepts decide visibility, not the record's sockets, so
        // equipment whose sockets are all unfilled still shows them.
        if (equipment && !equipment->AvailableSocketEnhancerTypes().empty()) {
            uiEquipmentSockets->SetData(
                UIEquipmentSocketsData{CharacterItem().sockets, equipment->AvailableSocketEnhancerTypes()});
            uiEquipmentSockets->Show();
        } else {
            uiEquipmentSockets->Hide();
        }
    }
}

}  // namespace Korvane

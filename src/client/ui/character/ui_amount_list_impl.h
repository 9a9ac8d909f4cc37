/*
 * Runs one update of an amount list: the pairs go back to their zero texts, the dictionary is
 * walked once to fill the pair texts and the combined text, and the generated entries are rebuilt
 * last. UpdateData fixes that order and asks the derived class's virtual methods for the texts and
 * visibility choices. The AmountTexts helpers build lines for those overrides, and
 * GenerateAmountEntries fills the list that PrepareList hands out. The pair cache and the UIList
 * are kept between updates, so later updates reuse both.
 */
#pragma once

// The bodies of UIAmountList, for the sources of its members (each instantiates its own kind).

#include "client/ui/character/ui_amount_list.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "game/character/player_character_data.h"
#include "game/data/damage_element.h"
#include "game/instance/game_instance.h"

#include <type_traits>

namespace Korvane {

template <class K, class V, class Pair>
void UIAmountList<K, V, Pair>::BuildCache()
{
    // The optional being set marks the cache as built even when it holds no pairs, so a list
    // without pairs does not scan its array again.
    if (_cacheTextPairs)
        return;
    _cacheTextPairs.emplace();
    for (const Pair& pair : TextPairs()) {
        if (!pair.uiText)
            continue;
        Key key = TextPairKey(pair);
        // Only lists keyed by DamageElement can substitute a key; if there is no default element
        // either, the check below drops the pair.
        if constexpr (std::is_same_v<K, DamageElement>) {
            if (!key)
                key = GameInstance::DefaultDamageElement();
        }
        if (!key)
            continue;
        SetDefaultValue(key, pair);
        (*_cacheTextPairs)[key] = pair;
    }
}

template <class K, class V, class Pair>
void UIAmountList<K, V, Pair>::SetDefaultValue(const Key& key, const Pair& pair) const
{
    pair.uiText->SetText(ZeroText(key));
    UIComponentExtensions::SetImageGameDataIcon(pair.imageIcon, Engine::Ref<BaseGameData>(key));
    if (ZeroHidesRoot() && pair.root)
        pair.root->SetActive(false);
}

template <class K, class V, class Pair>
void UIAmountList<K, V, Pair>::UpdateData()
{
    BuildCache();
    // The entry loop below visits only keys the new data holds, so the others must be reset here.
    // If the data goes from {A: 5, B: 3} to {A: 5}, B would otherwise still show 3.
    for (const auto& [key, pair] : *_cacheTextPairs)
        if (key && pair.uiText)
            SetDefaultValue(key, pair);
    BeginUpdate();

    const Map& data = this->Data();
    const Engine::Ref<TextWrapper>& combined = CombinedText();
    // Empty data hides the combined text without asking IsCombinedTextShown and skips the steps
    // that need entries. UpdateList still runs, so that entries generated by an earlier update can
    // be hidden.
    if (data.empty()) {
        if (combined)
            combined->SetSceneObjectActive(false);
        UpdateList();
        return;
    }

    PrepareCurrentAmounts();
    _combinedText.clear();
    for (const auto& [key, amount] : data) {
        if (!key)
            continue;
        const std::string text = EntryText(key, amount);
        // This choice affects the combined text only; an entry left out here still writes its
        // pair's text below. The newline goes in front of every line but the first, so the text
        // never ends with one.
        if (IsAppended(amount)) {
            if (!_combinedText.empty())
                _combinedText += '\n';
            _combinedText += text;
        }
        const auto found = _cacheTextPairs->find(key);
        if (found == _cacheTextPairs->end())
            continue;
        const Pair& pair = found->second;
        if (pair.uiText)
            pair.uiText->SetText(text);
        // The reset at the top may have hidden this root, so an entry that should show has to
        // switch it back on.
        if (pair.root)
            if (const std::optional<bool> shown = IsRootShown(amount))
                pair.root->SetActive(*shown);
    }
    if (combined) {
        combined->SetSceneObjectActive(IsCombinedTextShown(!_combinedText.empty()));
        combined->SetText(_combinedText);
    }
    EndEntries();
    UpdateList();
}

template <class K, class V, class Pair>
Engine::Ref<UIList> UIAmountList<K, V, Pair>::PrepareList(const Engine::Ref<Engine::SceneObject>& prefab,
                                                          const Engine::Ref<Engine::Transform>& container)
{
    if (!prefab || !container)
        return {};
    // The template and container are read only when the list is made; later calls reuse that list
    // whatever they pass, as long as neither argument is null.
    if (!_cacheList) {
        UIList& list = this->Owner().template AddComponent<UIList>();
        list.uiPrefab = prefab;
        list.uiContainer = container;
        _cacheList = Engine::Ref<UIList>(list);
    }
    _cacheList->HideAll();
    return _cacheList;
}

template <class K, class V, class Pair>
void UIAmountList<K, V, Pair>::OnDestroy()
{
    UISelectionEntry<Map>::OnDestroy();
    if (_cacheTextPairs)
        _cacheTextPairs->clear();
    _cacheList = nullptr;
    // Only the list's own copy: the owner's dictionary was copied in and is never touched.
    this->_data.clear();
}

namespace AmountTexts {

inline std::string Number(double value, const std::string& format)
{
    return Engine::Strings::FormatNumber(value, format);
}

/// A requirement line: met (current >= required) in the simple format when asked, else current/required, red when
/// not met. Never a bonus prefix.
inline std::string Requirement(const std::string& title, double current, double required,
                               const UILocaleKeySetting& formatSimple, const UILocaleKeySetting& formatAmount,
                               const UILocaleKeySetting& formatNotEnough, bool useSimpleIfEnough,
                               const std::string& numberFormat)
{
    // Equal counts as met. With 5 required, a current 7 gives the simple line with 5 or the amount
    // line with 7 and 5, while a current 3 gives the not-enough line with 3 and 5.
    if (current >= required) {
        if (useSimpleIfEnough)
            return Engine::Strings::Format(formatSimple.ToFormat(), title, Number(required, numberFormat));
        return Engine::Strings::Format(formatAmount.ToFormat(), title, Number(current, numberFormat),
                                       Number(required, numberFormat));
    }
    return Engine::Strings::Format(formatNotEnough.ToFormat(), title, Number(current, numberFormat),
                                   Number(required, numberFormat));
}

/// The zero line of a Simple/Requirement list.
inline std::string RequirementZero(const std::string& title, bool requirement, bool isBonus,
                                   const UILocaleKeySetting& formatSimple, const UILocaleKeySetting& formatAmount,
                                   bool useSimpleIfEnough, const std::string& numberFormat)
{
    // For a requirement this gives the same line as Requirement with 0 against 0, which counts as
    // met, so no not-enough format is taken. The bonus prefix goes only on the non-requirement
    // line.
    const std::string zero = Number(0.0, numberFormat);
    if (!requirement)
        return (isBonus ? "+" : "") + Engine::Strings::Format(formatSimple.ToFormat(), title, zero);
    if (useSimpleIfEnough)
        return Engine::Strings::Format(formatSimple.ToFormat(), title, zero);
    return Engine::Strings::Format(formatAmount.ToFormat(), title, zero, zero);
}

inline std::string Prefix(bool isBonus)
{
    return isBonus ? "+" : "";
}

}  // namespace AmountTexts

/// Makes or reuses one entry per pair under the list and gives each its data record; `makeData(key, amount)`.
template <class Entry, class Map, class MakeData>
void GenerateAmountEntries(const Engine::Ref<UIList>& list, const Map& data, MakeData&& makeData)
{
    if (!list)
        return;
    // An entry object without an Entry component is skipped, and makeData is not called for it.
    list->Generate(data, [&](int, const auto& pair, const Engine::Ref<Engine::SceneObject>& entryObject) {
        if (!entryObject)
            return;
        const Engine::Ref<Entry> entry = entryObject->template GetComponent<Entry>();
        if (!entry)
            return;
        entry->SetData(makeData(pair.first, pair.second));
    });
}

}  // namespace Korvane

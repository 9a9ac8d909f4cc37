/*
 * Implements the entry views that show a registered definition by data id, for factions and for
 * player frames, icons and titles. Kind names the registry and the fallback rule of each type, so
 * the templates need no branches of their own per kind: SetDataByDataId looks the id up and passes
 * the result to SetData, and UpdateData draws what ShownData returns. The unlockable variant adds
 * locked and unlocked signs and a redraw on enable. The template members are defined here, so the
 * explicit instantiations near the end provide them to other code, followed by the type
 * descriptions, bases before derived classes.
 */
#include "client/ui/character/ui_game_data_entries.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/data/faction.h"
#include "game/data/player_cosmetics.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"

namespace Korvane {

namespace ui_game_data_entries_cpp {

/// Where each kind is registered, and whether an unknown id falls back to the first registered definition.
template <class T>
struct Kind;
template <>
struct Kind<Faction> {
    static const DataRegistry<Faction>& Registry() { return GameInstance::Factions(); }
    static constexpr bool fallsBackToFirst = false;
};
template <>
struct Kind<PlayerFrame> {
    static const DataRegistry<PlayerFrame>& Registry() { return GameInstance::PlayerFrames(); }
    static constexpr bool fallsBackToFirst = true;
};
template <>
struct Kind<PlayerIcon> {
    static const DataRegistry<PlayerIcon>& Registry() { return GameInstance::PlayerIcons(); }
    static constexpr bool fallsBackToFirst = true;
};
template <>
struct Kind<PlayerTitle> {
    static const DataRegistry<PlayerTitle>& Registry() { return GameInstance::PlayerTitles(); }
    static constexpr bool fallsBackToFirst = true;
};

// What replaces a missing definition. The branch is settled at compile time, so a kind without a
// fallback does not touch its registry here.
template <class T>
Engine::Ref<T> Fallback()
{
    if constexpr (Kind<T>::fallsBackToFirst) {
        const DataRegistry<T>& registry = Kind<T>::Registry();
        // First in the registry's own iteration order. An empty registry must be ruled out before
        // begin() is dereferenced, and then gives none.
        return registry.empty() ? Engine::Ref<T>() : registry.begin()->second;
    } else {
        return {};
    }
}

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    // Empty references in the list are skipped, so a gap does not stop the rest from being
    // switched.
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

template <class T>
const Engine::TypeInfo& DescribeGameDataEntry()
{
    // The static runs the lambda on the first call for each T; later calls return the same
    // description.
    static const Engine::TypeInfo& type = []() -> const Engine::TypeInfo& {
        // The describer below names this entry type as its base, so the base is described first.
        UISelectionEntryDetail::DescribeEntryBase<Engine::Ref<T>>();
        using DescribedSelf = UIGameDataEntry<T>;
        Engine::Detail::Describer<DescribedSelf, UISelectionEntry<Engine::Ref<T>>> describer;
        FIELDS(formatKeyTitle, formatKeyDescription, uiTextTitle, uiTextDescription, imageIcon)
        METHODS(SetDataByDataId)
        return describer.Finish();
    }();
    return type;
}

template <class T>
const Engine::TypeInfo& DescribeUnlockableEntry()
{
    static const Engine::TypeInfo& type = []() -> const Engine::TypeInfo& {
        // Describes the whole chain down to this type, so an unlockable kind needs no separate
        // DescribeGameDataEntry call.
        DescribeGameDataEntry<T>();
        using DescribedSelf = UIUnlockableGameDataEntry<T>;
        Engine::Detail::Describer<DescribedSelf, UIGameDataEntry<T>> describer;
        FIELDS(lockedObjects, unlockedObjects)
        METHODS(SetIsLocked)
        return describer.Finish();
    }();
    return type;
}

}  // namespace ui_game_data_entries_cpp

template <class T>
void UIGameDataEntry<T>::SetDataByDataId(std::int32_t dataId)
{
    const DataRegistry<T>& registry = ui_game_data_entries_cpp::Kind<T>::Registry();
    const auto found = registry.find(dataId);
    // For an unknown id the fallback itself becomes the entry's data: a frame entry then holds the
    // first registered frame, and Data() no longer tells that the id was not found.
    this->SetData(found != registry.end() ? found->second : ui_game_data_entries_cpp::Fallback<T>());
}

template <class T>
Engine::Ref<T> UIGameDataEntry<T>::ShownData() const
{
    // Worked out on each call and not stored, so an entry without data keeps none and follows the
    // registry at its next redraw.
    return this->Data() ? this->Data() : ui_game_data_entries_cpp::Fallback<T>();
}

template <class T>
void UIGameDataEntry<T>::UpdateData()
{
    // Can still be none, for a faction without data or for another kind with an empty registry;
    // the unknown texts cover both.
    const Engine::Ref<T> shown = ShownData();
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, shown ? shown->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        shown ? shown->Description() : LanguageManager::GetUnknowDescription());
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, Engine::Ref<BaseGameData>(shown));
}

template <class T>
void UIGameDataEntry<T>::OnDestroy()
{
    // The base cleanup runs while the widgets and data are still set. The data is then dropped
    // through the field, because SetData would run a refresh on widgets already let go.
    UISelectionEntry<Engine::Ref<T>>::OnDestroy();
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    imageIcon = nullptr;
    this->_data = nullptr;
}

template <class T>
void UIUnlockableGameDataEntry<T>::SetIsLocked(bool isLocked)
{
    // The two lists get opposite states, the unlocked one last, so an object placed in both
    // follows the unlocked list.
    ui_game_data_entries_cpp::SetAll(lockedObjects, isLocked);
    ui_game_data_entries_cpp::SetAll(unlockedObjects, !isLocked);
}

template <class T>
void UIUnlockableGameDataEntry<T>::OnEnable()
{
    UIGameDataEntry<T>::OnEnable();
    // An entry enabled before it was given data thus shows its fallback and not what its widgets
    // held before.
    this->UpdateData();
}

template <class T>
void UIUnlockableGameDataEntry<T>::OnDestroy()
{
    UIGameDataEntry<T>::OnDestroy();
    lockedObjects.clear();
    unlockedObjects.clear();
}

// The three views are independent: an unset one is skipped, and an unknown id affects only its own
// view, which falls back to the first registered definition.
void ShowPlayerCosmetics(const Engine::Ref<UIPlayerIcon>& icon, const Engine::Ref<UIPlayerFrame>& frame,
                         const Engine::Ref<UIPlayerTitle>& title, std::int32_t iconDataId, std::int32_t frameDataId,
                         std::int32_t titleDataId)
{
    if (icon)
        icon->SetDataByDataId(iconDataId);
    if (frame)
        frame->SetDataByDataId(frameDataId);
    if (title)
        title->SetDataByDataId(titleDataId);
}

// A further kind needs a Kind specialization, an instantiation here and a description below;
// without the instantiation, code using its members elsewhere would not link.
template class UIGameDataEntry<Faction>;
template class UIGameDataEntry<PlayerFrame>;
template class UIGameDataEntry<PlayerIcon>;
template class UIGameDataEntry<PlayerTitle>;
template class UIUnlockableGameDataEntry<PlayerFrame>;
template class UIUnlockableGameDataEntry<PlayerIcon>;
template class UIUnlockableGameDataEntry<PlayerTitle>;

}  // namespace Korvane

// These references exist to run the describe functions during static initialization. Such
// variables are initialized in the order they stand in a translation unit, so keep them above the
// lines that name these templates as bases.
[[maybe_unused]] static const Engine::TypeInfo& dravelFactionEntryBase =
    Korvane::ui_game_data_entries_cpp::DescribeGameDataEntry<Korvane::Faction>();
[[maybe_unused]] static const Engine::TypeInfo& dravelFrameEntryBase =
    Korvane::ui_game_data_entries_cpp::DescribeUnlockableEntry<Korvane::PlayerFrame>();
[[maybe_unused]] static const Engine::TypeInfo& dravelIconEntryBase =
    Korvane::ui_game_data_entries_cpp::DescribeUnlockableEntry<Korvane::PlayerIcon>();
[[maybe_unused]] static const Engine::TypeInfo& dravelTitleEntryBase =
    Korvane::ui_game_data_entries_cpp::DescribeUnlockableEntry<Korvane::PlayerTitle>();
DESCRIBE(Korvane::UIFaction, Korvane::UIFaction::GameDataEntryBase);
DESCRIBE(Korvane::UIPlayerFrame, Korvane::UIPlayerFrame::UnlockableEntryBase);
DESCRIBE(Korvane::UIPlayerIcon, Korvane::UIPlayerIcon::UnlockableEntryBase);
DESCRIBE(Korvane::UIPlayerTitle, Korvane::UIPlayerTitle::UnlockableEntryBase);
DESCRIBE(Korvane::FactionEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::Faction>>);
DESCRIBE(Korvane::UIFactionEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UIFaction>>);
DESCRIBE(Korvane::PlayerFrameEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::PlayerFrame>>);
DESCRIBE(Korvane::UIPlayerFrameEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UIPlayerFrame>>);
DESCRIBE(Korvane::PlayerIconEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::PlayerIcon>>);
DESCRIBE(Korvane::UIPlayerIconEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UIPlayerIcon>>);
DESCRIBE(Korvane::PlayerTitleEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::PlayerTitle>>);
DESCRIBE(Korvane::UIPlayerTitleEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UIPlayerTitle>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIFactionSelectionManager);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIPlayerFrameSelectionManager);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIPlayerIconSelectionManager);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIPlayerTitleSelectionManager);

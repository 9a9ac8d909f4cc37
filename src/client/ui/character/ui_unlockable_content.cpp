/*
 * Displays one unlockable content against its requirement and switches groups of scene objects by
 * the unlock state. UpdateData reduces content and requirement to four flags, derives the state of
 * the groups from them, and then fills the title, prices, icon and progression number. It works
 * from _data alone, so a change to the content shows once UpdateData runs again.
 */
#include "client/ui/character/ui_unlockable_content.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/character/character_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"

DESCRIBE(Korvane::UIUnlockableContentDataEvent, Engine::AuthoredEvent<Korvane::UIUnlockableContentData>);
DESCRIBE(Korvane::UnlockableContentEvent, Engine::AuthoredEvent<Korvane::UnlockableContent>);

namespace Korvane {

namespace ui_unlockable_content_cpp {

void SetGroupActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    // Empty references in a group are skipped, so a group may have unfilled places.
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

}  // namespace ui_unlockable_content_cpp

void UIUnlockableContent::UpdateData()
{
    using ui_unlockable_content_cpp::SetGroupActive;
    const UnlockableContent& content = _data.unlockableContent;
    const UnlockRequirement& requirement = _data.unlockRequirement;
    uiGageProgression.Update(content.progression, requirement.progression);

    // A target progression counts only while the requirement is locked: isLocked false with
    // progression 50 requires nothing.
    const bool requiresProgress = requirement.isLocked && requirement.progression > 0;
    const bool progressReached = requiresProgress && content.progression >= requirement.progression;
    // For a content not yet unlocked, with isLocked, a target of 10 and a progression of 4,
    // canUnlock is false and notUnlockableObjects come on. At 10 the target counts as reached, and
    // unlockableObjects and unlockableWithRequireProgressObjects come on instead.
    const bool canUnlock = !requiresProgress || progressReached;
    const bool unlocked = content.unlocked;
    // The order of these calls matters for an object listed in several groups: the last call wins.
    // Once unlocked is true, unlockedObjects is the one group left on.
    SetGroupActive(unlockableObjects, canUnlock && !unlocked);
    SetGroupActive(unlockableWithRequireProgressObjects, progressReached && !unlocked);
    SetGroupActive(unlockableWithoutRequireProgressObjects, !requiresProgress && !unlocked);
    SetGroupActive(notUnlockableObjects, !canUnlock && !unlocked);
    SetGroupActive(notUnlockableWithRequireProgressObjects, false);
    SetGroupActive(notUnlockableWithoutRequireProgressObjects, false);
    SetGroupActive(lockedObjects, requirement.isLocked && !unlocked);
    SetGroupActive(unlockedObjects, unlocked);
    SetGroupActive(notUnlockedObjects, !unlocked);

    // The lookup can give null, and the title then falls back to the placeholder.
    const IUnlockableGameData* gameData = GameInstance::GetUnlockableGameData(content.type, content.dataId);
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, gameData ? gameData->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextSoftCurrency, formatKeySoftCurrency, FormattedLabel::N0(requirement.softCurrency));
    FormattedLabel::Set(uiTextHardCurrency, formatKeyHardCurrency, FormattedLabel::N0(requirement.hardCurrency));
    // The icon arrives later; a newer request for the same widget wins, so a reused entry never shows an older
    // content's picture.
    if (imageIcon)
        UIComponentExtensions::SetImageItem(imageIcon, {}, {content}, true);
    // The bare progression of the content, without the target; the gauge above takes both.
    FormattedLabel::Set(uiTextStack, formatKeyStackAmount, FormattedLabel::N0(content.progression));
}

void UIUnlockableContent::OnDestroy()
{
    UISelectionEntry<UIUnlockableContentData>::OnDestroy();
    // Walks the nine groups by pointer, so clear() acts on the members themselves and not on
    // copies. A new group has to be added here, in UpdateData and in the FIELDS list below.
    for (std::vector<Engine::Ref<Engine::SceneObject>>* group :
         {&unlockableObjects, &unlockableWithRequireProgressObjects, &unlockableWithoutRequireProgressObjects,
          &notUnlockableObjects, &notUnlockableWithRequireProgressObjects, &notUnlockableWithoutRequireProgressObjects,
          &lockedObjects, &unlockedObjects, &notUnlockedObjects})
        group->clear();
    uiTextTitle = nullptr;
    uiTextStack = nullptr;
    uiTextSoftCurrency = nullptr;
    uiTextHardCurrency = nullptr;
    imageIcon = nullptr;
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIUnlockableContent,
                            FIELDS(formatKeyTitle, formatKeySoftCurrency, formatKeyHardCurrency, formatKeyStackAmount,
                                   uiTextTitle, uiTextStack, uiTextSoftCurrency, uiTextHardCurrency, imageIcon,
                                   uiGageProgression, unlockableObjects, unlockableWithRequireProgressObjects,
                                   unlockableWithoutRequireProgressObjects, notUnlockableObjects,
                                   notUnlockableWithRequireProgressObjects, notUnlockableWithoutRequireProgressObjects,
                                   lockedObjects, unlockedObjects, notUnlockedObjects),
                            METHODS(OnClickUnlock));

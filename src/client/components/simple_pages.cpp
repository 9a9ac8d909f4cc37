/*
 * Holds three small helpers for buttons: a text stepper, a page switcher and a layout alignment
 * setter. In the stepper, waking, Next and Previous go through SetIndex, which writes the text and
 * raises the event. In the switcher, GoBack goes through GoTo, which hides the listed pages before
 * it shows one.
 */
#include "client/components/simple_pages.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_base.h"
#include "engine/base/describe.h"
#include "engine/ui/layout_group.h"

#include <algorithm>

DESCRIBE_RECORD(Korvane::SimpleNextPreviousTextManager::Settings, FIELDS(text, onEnter));
DESCRIBE(Korvane::SimpleNextPreviousTextManager, Engine::Component, FIELDS(textComponent, settings, index),
         METHODS(SetIndex, Next, Previous));
DESCRIBE(Korvane::SimplePageManager, Engine::Component, FIELDS(pages, previousIndex), METHODS(HideAll, GoTo, GoBack));
DESCRIBE(Korvane::SetLayoutChildElement, Engine::Component, FIELDS(layoutGroup),
         METHODS(SetChildElement, SetUpperLeft, SetUpperCenter, SetUpperRight, SetMiddleLeft, SetMiddleCenter,
                 SetMiddleRight, SetLowerLeft, SetLowerCenter, SetLowerRight));

namespace Korvane {

void SimpleNextPreviousTextManager::Awake()
{
    SetIndex(index);
}

void SimpleNextPreviousTextManager::SetIndex(std::int32_t i)
{
    // Must come before the clamp: with no entries the upper bound would be -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (settings.empty())
        return;
    index = std::clamp(i, 0, static_cast<std::int32_t>(settings.size()) - 1);
    Settings& entry = settings[static_cast<std::size_t>(index)];
    if (textComponent)
        textComponent->SetText(entry.text);
    entry.onEnter.Invoke();
}

void SimpleNextPreviousTextManager::Next()
{
    // With 3 entries and index 2 this asks for min(3, 2) = 2, so the last entry is entered again.
    SetIndex(std::min(index + 1, static_cast<std::int32_t>(settings.size()) - 1));
}

void SimpleNextPreviousTextManager::Previous()
{
    SetIndex(std::max(index - 1, 0));
}

void SimplePageManager::HideAll()
{
    for (const auto& page : pages)
        if (page)
            page->Hide();
}

void SimplePageManager::GoTo(std::int32_t i)
{
    HideAll();
    // Stored even when out of range: GoTo(5) on 3 pages hides them and shows none, and GoBack then
    // does the same.
    previousIndex = i;
    if (i >= 0 && static_cast<std::size_t>(i) < pages.size() && pages[static_cast<std::size_t>(i)])
        pages[static_cast<std::size_t>(i)]->Show();
}

void SimplePageManager::GoBack()
{
    GoTo(previousIndex);
}

void SetLayoutChildElement::SetChildElement(std::int32_t alignment)
{
    if (layoutGroup && alignment >= 0 && alignment <= 8)
        layoutGroup->SetChildAlignment(static_cast<Engine::TextAnchor>(alignment));
}

}  // namespace Korvane

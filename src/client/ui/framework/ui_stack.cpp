/*
 * Closes panels in last-enabled-first order when the close button is pressed. Entries push
 * themselves on enabling, and the manager's Update pops from the top, dropping destroyed ones,
 * until it has told one live entry to hide. The frame of a press that hid a visible panel is
 * remembered, so ClosesAPanelThisFrame still answers yes after that entry has been popped.
 */
#include "client/ui/framework/ui_stack.h"

#include "client/ui/framework/ui_base.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/input/input.h"

DESCRIBE(Korvane::UIStackEntry, Engine::Component, METHODS(Hide));
DESCRIBE(Korvane::UIStackManager, Engine::Component, FIELDS(closeButtonName));

namespace Korvane {

namespace ui_stack_cpp {

const Engine::ProcessReset::Registration registration{"close stack", [] { UIStackManager::Clear(); }};

// The live entry that a press pops last: the first one from the top that was not destroyed.
Engine::Ref<UIStackEntry> TopLiveEntry(const std::vector<Engine::Ref<UIStackEntry>>& entries)
{
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (*entry)
            return *entry;
    return {};
}

}  // namespace ui_stack_cpp

void UIStackEntry::Hide()
{
    if (_ui)
        _ui->Hide();
}

bool UIStackEntry::IsPanelVisible() const
{
    return _ui && _ui->IsVisible();
}

void UIStackEntry::Awake()
{
    _ui = GetComponent<UIBase>();
}

void UIStackEntry::OnEnable()
{
    UIStackManager::Add(*this);
}

void UIStackManager::Add(UIStackEntry& entry)
{
    s_entries.emplace_back(entry);
}

void UIStackManager::Clear()
{
    s_entries.clear();
    s_closedFrame = 0;
}

bool UIStackManager::ClosesAPanelThisFrame()
{
    if (s_closedFrame == Engine::Time::FrameCount())
        return true;
    if (s_closeButtonName.empty() || !Engine::Input::GetButtonDown(s_closeButtonName))
        return false;
    const Engine::Ref<UIStackEntry> top = ui_stack_cpp::TopLiveEntry(s_entries);
    return top && top->IsPanelVisible();
}

void UIStackManager::Awake()
{
    Clear();
    // Copied to the shared field because the static ClosesAPanelThisFrame has no manager to read
    // it from.
    s_closeButtonName = closeButtonName;
}

void UIStackManager::Update()
{
    if (!Engine::Input::GetButtonDown(closeButtonName))
        return;
    while (!s_entries.empty()) {
        Engine::Ref<UIStackEntry> entry = s_entries.back();
        s_entries.pop_back();
        if (entry) {
            // Visibility is read before Hide, since afterwards the panel would no longer count as
            // open. An entry whose panel is already hidden still uses up the press: with A below a
            // hidden B, the press pops B and A stays open.
            if (entry->IsPanelVisible())
                s_closedFrame = Engine::Time::FrameCount();
            entry->Hide();
            return;
        }
    }
}

}  // namespace Korvane

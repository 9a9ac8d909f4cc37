#include "client/ui/framework/ui_stack.h"

#include "client/ui/framework/ui_base.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/input/input.h"

DESCRIBE(Korvane::UIStackEntry, Engine::Component, METHODS(Hide));
DESCRIBE(Korvane::UIStackManager, Engine::Component, FIELDS(closeButtonName));

namespace Korvane {

namespace ui_stack_cpp {

const Engine::ProcessReset::Registration registration{"close stack", [] { UIStackManager::Clear(); }};

}  // namespace ui_stack_cpp

void UIStackEntry::Hide()
{
    if (_ui)
        _ui->Hide();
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
}

void UIStackManager::Awake()
{
    Clear();
}

void UIStackManager::Update()
{
    if (!Engine::Input::GetButtonDown(closeButtonName))
        return;
    while (!s_entries.empty()) {
        Engine::Ref<UIStackEntry> entry = s_entries.back();
        s_entries.pop_back();
        if (entry) {
            entry->Hide();
            return;
        }
    }
}

}  // namespace Korvane

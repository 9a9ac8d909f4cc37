#include "client/ui/framework/ui_stack.h"

#include "client/ui/framework/ui_base.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/input/input.h"

DESCRIBE(Korvane::UIStackEntry, Engine::Component, METHODS(Hide));
DESCRIBE(Korvane::UIStackManager, Engine::Component, FIELDS(closeButtonName));

namespace Korvane {

namespace ui_stack_cpp {

std::vector<Engine::Ref<UIStackEntry>>& Stack()
{
    static std::vector<Engine::Ref<UIStackEntry>> entries;
    return entries;
}

const Engine::ProcessReset::Registration registration{"close stack", [] { Stack().clear(); }};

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
    ui_stack_cpp::Stack().emplace_back(entry);
}

void UIStackManager::Clear()
{
    ui_stack_cpp::Stack().clear();
}

const std::vector<Engine::Ref<UIStackEntry>>& UIStackManager::Entries()
{
    return ui_stack_cpp::Stack();
}

void UIStackManager::Awake()
{
    Clear();
}

void UIStackManager::Update()
{
    if (!Engine::Input::GetButtonDown(closeButtonName))
        return;
    std::vector<Engine::Ref<UIStackEntry>>& stack = ui_stack_cpp::Stack();
    while (!stack.empty()) {
        Engine::Ref<UIStackEntry> entry = stack.back();
        stack.pop_back();
        if (entry) {
            entry->Hide();
            return;
        }
    }
}

}  // namespace Korvane

/*
 * Passes a group's Show and Hide on to its members and, while a toggle group is enabled, turns one
 * member's show event into Hide calls on the others.
 */
#include "client/ui/framework/ui_group.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::UIGroup, Korvane::UIBase, FIELDS(subSet));
DESCRIBE(Korvane::UIToggleGroup, Engine::Component, FIELDS(uis));

namespace Korvane {

void UIGroup::Show()
{
    for (const Engine::Ref<UIBase>& member : subSet)
        if (member)
            member->Show();
    UIBase::Show();
}

void UIGroup::Hide()
{
    for (const Engine::Ref<UIBase>& member : subSet)
        if (member)
            member->Hide();
    UIBase::Hide();
}

void UIGroup::OnDestroy()
{
    UIBase::OnDestroy();
    for (Engine::Ref<UIBase>& member : subSet)
        member = {};
}

void UIToggleGroup::OnShow(Engine::Ref<UIBase> ui)
{
    // An empty ui matches no member, so every member is hidden.
    for (const Engine::Ref<UIBase>& member : uis)
        if (member && member != ui)
            member->Hide();
}

void UIToggleGroup::OnEnable()
{
    for (const Engine::Ref<UIBase>& member : uis)
        if (member)
            member->onShowWithObject.AddListener(*this, &UIToggleGroup::OnShow);
}

void UIToggleGroup::OnDisable()
{
    // The list must still hold the members it had in OnEnable, since only those found here lose
    // their listener.
    for (const Engine::Ref<UIBase>& member : uis)
        if (member)
            member->onShowWithObject.RemoveListener(*this, &UIToggleGroup::OnShow);
}

}  // namespace Korvane

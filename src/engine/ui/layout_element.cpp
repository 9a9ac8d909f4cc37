/*
 * Holds authored layout sizes and asks for a new layout when one of them really changes. The float
 * setters go through Change, while the flag and the priority do their own comparison; all of them
 * end in SetDirty, which hands the object's rectangle to LayoutRebuilder. Nothing is measured
 * here: the rebuild runs later and reads the stored values back through the getters.
 */
#include "engine/ui/layout_element.h"

#include "engine/base/describe.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

DESCRIBE(Engine::LayoutElement, Engine::UIBehaviour,
         PROPERTIES((ignoreLayout, IgnoreLayout, SetIgnoreLayout), (minWidth, MinWidth, SetMinWidth),
                    (minHeight, MinHeight, SetMinHeight), (preferredWidth, PreferredWidth, SetPreferredWidth),
                    (preferredHeight, PreferredHeight, SetPreferredHeight),
                    (flexibleWidth, FlexibleWidth, SetFlexibleWidth),
                    (flexibleHeight, FlexibleHeight, SetFlexibleHeight),
                    (layoutPriority, LayoutPriority, SetLayoutPriority)));

namespace Engine {

void LayoutElement::SetIgnoreLayout(bool ignore)
{
    if (ignore == _ignoreLayout)
        return;
    _ignoreLayout = ignore;
    SetDirty();
}

// Takes the field by reference so that the six size setters share one comparison. Setting 80 twice
// in a row marks the layout only once; setting -1 withdraws the opinion and counts as a change
// too.
void LayoutElement::Change(float& field, float value)
{
    if (value == field)
        return;
    field = value;
    SetDirty();
}

void LayoutElement::SetMinWidth(float value)
{
    Change(_minWidth, value);
}
void LayoutElement::SetMinHeight(float value)
{
    Change(_minHeight, value);
}
void LayoutElement::SetPreferredWidth(float value)
{
    Change(_preferredWidth, value);
}
void LayoutElement::SetPreferredHeight(float value)
{
    Change(_preferredHeight, value);
}
void LayoutElement::SetFlexibleWidth(float value)
{
    Change(_flexibleWidth, value);
}
void LayoutElement::SetFlexibleHeight(float value)
{
    Change(_flexibleHeight, value);
}

void LayoutElement::SetLayoutPriority(int priority)
{
    if (priority == _layoutPriority)
        return;
    _layoutPriority = priority;
    SetDirty();
}

void LayoutElement::OnEnable()
{
    SetDirty();
}

// LayoutUtility skips inactive elements, so the groups above must measure again without this one.
void LayoutElement::OnDisable()
{
    SetDirty();
}

void LayoutElement::SetDirty()
{
    if (Ref<RectTransform> rect = GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace Engine

/*
 * Writes a formatted amount into a text component and schedules the object's removal on Awake;
 * SetAmount also looks up the component itself, so it does not depend on Awake having run.
 */
#include "client/ui/character/ui_combat_text.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

DESCRIBE(Korvane::UICombatText, Engine::Component, FIELDS(lifeTime, format, showPositiveSign, textComponent));

namespace Korvane {

void UICombatText::CacheComponents()
{
    if (textComponent)
        return;
    if (!Owner().TryGetComponent(textComponent))
        textComponent = Owner().AddComponent<TextWrapper>();
}

void UICombatText::SetAmount(std::int32_t value)
{
    _amount = value;
    CacheComponents();
    // With the sign switched on, 1500 becomes +1,500, while -20 and 0 come out without a plus.
    const std::string sign = showPositiveSign && value > 0 ? "+" : "";
    textComponent->SetText(
        Engine::Strings::Format(format, sign + Engine::Strings::FormatNumber(static_cast<int64_t>(value), "N0")));
}

void UICombatText::Awake()
{
    CacheComponents();
    Engine::Destroy(Owner(), lifeTime);
}

}  // namespace Korvane

#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/scene/component.h"

namespace Korvane {

/// The lobby's currency exchange panel: an empty panel that shows and hides as any other; pages may lay one out.
class UICurrencyExchangeManager : public UIBase {};

/// The lobby shop page's manager: an empty component that a shop page may carry.
class UIShopManager : public Engine::Component {};

}  // namespace Korvane

/*
 * Describes two memberless lobby panel types to the engine under their bases.
 */
#include "client/ui/scenes/lobby_commerce_panels.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::UICurrencyExchangeManager, Korvane::UIBase);
DESCRIBE(Korvane::UIShopManager, Engine::Component);

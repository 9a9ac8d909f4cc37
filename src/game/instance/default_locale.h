#pragma once

#include "game/instance/text_table.h"

namespace Korvane {

/// The built-in English texts, by key name of every key enum. Keys that have no text (`NONE`, `UI_CUSTOM`, a few
/// internal failures and stat rates) are absent, so a lookup falls through to its caller's fallback.
namespace DefaultLocale {

/// Built on first use and never changed afterwards.
const TextTable& Texts();

}  // namespace DefaultLocale

}  // namespace Korvane

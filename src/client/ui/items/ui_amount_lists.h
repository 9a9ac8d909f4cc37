#pragma once

#include "engine/base/ref.h"

#include <span>

namespace Korvane {

struct CurrencyAmount;
struct ItemAmount;
class UICurrencyAmounts;
class UIItemAmounts;

/// Fills an item panel's pair of amount lists (items, currencies): the requirement lists of the refine, repair and
/// socket panels, and the return lists of the dismantle panels.
namespace UIAmountLists {

/// Each list that is set shows its amounts combined by id (as requirements, or as plain amounts) when `shown` and it
/// has entries; otherwise it hides.
void Show(const Engine::Ref<UIItemAmounts>& itemList, const Engine::Ref<UICurrencyAmounts>& currencyList, bool shown,
          std::span<const ItemAmount> items, std::span<const CurrencyAmount> currencies, bool asRequirement);

}  // namespace UIAmountLists

}  // namespace Korvane

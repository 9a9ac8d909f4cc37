#pragma once

#include "engine/base/ref.h"

#include <utility>

namespace Korvane {

/// How an owner puts a bonus dictionary into one of its amount lists: an empty dictionary hides the list; otherwise
/// the list is set up (display type when given, the bonus flag), shown, and then given its own copy of the data.
/// A missing list is skipped.
namespace UIBonusLists {

template <class View, class Map>
void Show(const Engine::Ref<View>& view, Map map, bool isBonus = true)
{
    if (!view)
        return;
    if (map.empty()) {
        view->Hide();
        return;
    }
    view->isBonus = isBonus;
    view->Show();
    view->SetData(std::move(map));
}

template <class View, class Map>
void Show(const Engine::Ref<View>& view, Map map, typename View::DisplayType displayType, bool isBonus = true)
{
    if (view && !map.empty())
        view->displayType = displayType;
    Show(view, std::move(map), isBonus);
}

/// The same for a stats text: stats equal to the empty stats count as nothing.
template <class View, class Stats>
void ShowStats(const Engine::Ref<View>& view, const Stats& stats, typename View::DisplayType displayType,
               bool isBonus = true)
{
    if (!view)
        return;
    if (stats == Stats{}) {
        view->Hide();
        return;
    }
    view->displayType = displayType;
    view->isBonus = isBonus;
    view->Show();
    view->SetData(stats);
}

}  // namespace UIBonusLists

}  // namespace Korvane

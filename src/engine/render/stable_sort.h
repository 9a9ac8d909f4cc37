#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

namespace Engine {

/// A stable sort of a vector. std::stable_sort of the standard library here trips a deprecation
/// error under clang 19, so ties are broken by the original position instead.
template <class T, class Less>
void StableSort(std::vector<T>& items, Less less)
{
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (less(items[a], items[b]))
            return true;
        if (less(items[b], items[a]))
            return false;
        return a < b;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (size_t i : order)
        sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

} // namespace Engine

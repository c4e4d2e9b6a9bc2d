#pragma once

#include <cstddef>
#include <ranges>
#include <span>

namespace Tarnvale::Utils::ReadOnlyListExtension {

/// A list read by index: std::vector, std::span, std::array.
template <typename List>
concept IndexedList = std::ranges::random_access_range<const List> && std::ranges::sized_range<const List>;

/// Sum in index order from 0; int sums wrap. Allocates nothing.
int SumNonAlloc(std::span<const int> list);
float SumNonAlloc(std::span<const float> list);
double SumNonAlloc(std::span<const double> list);

/// Whether some element equals `item` (operator==), walking by index.
template <IndexedList List, typename U>
bool ContainsNonAlloc(const List& list, const U& item) {
    for (std::size_t i = 0; i < std::ranges::size(list); ++i)
        if (list[i] == item)
            return true;
    return false;
}

/// Index of the first element for which `predicate` holds; −1 when none does.
template <IndexedList List, typename Predicate>
int FindIndex(const List& list, Predicate&& predicate) {
    for (std::size_t i = 0; i < std::ranges::size(list); ++i)
        if (predicate(list[i]))
            return static_cast<int>(i);
    return -1;
}

/// The first element for which `predicate` holds, or a value-initialised element (null, zero) when none does.
template <IndexedList List, typename Predicate>
std::ranges::range_value_t<const List> Find(const List& list, Predicate&& predicate) {
    const int index = FindIndex(list, predicate);
    return index >= 0 ? list[static_cast<std::size_t>(index)] : std::ranges::range_value_t<const List>{};
}

template <IndexedList List, typename Predicate>
bool AnyNonAlloc(const List& list, Predicate&& predicate) {
    return FindIndex(list, predicate) >= 0;
}

/// Index of the first element equal to `item` (operator==); −1 when none.
template <IndexedList List, typename U>
int IndexOf(const List& list, const U& item) {
    return FindIndex(list, [&](const auto& element) { return element == item; });
}

/// The same with a comparer called as comparer(element, item).
template <IndexedList List, typename U, typename Comparer>
int IndexOf(const List& list, const U& item, Comparer&& comparer) {
    return FindIndex(list, [&](const auto& element) { return comparer(element, item); });
}

} // namespace Tarnvale::Utils::ReadOnlyListExtension

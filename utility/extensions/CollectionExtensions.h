#pragma once
// Look-ups, circular walks, random picks and trimming over sequences. Part of the Extensions
// collection. A "list" is any sized container with operator[] (std::vector, std::array, a span);
// indices are zero-based ints. Random picks use the application-wide generator (engine::Random).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/random/Random.h"
#include "utility/EqualityComparer.h"
#include "utility/extensions/NumberExtensions.h"

namespace Vantro::Keldra::Common::Utility::Extensions {

template <typename L>
concept IndexableList = std::ranges::sized_range<L> && requires(L& list, size_t i) {
  list[i];
};

template <typename R>
using ElementOf = std::remove_cvref_t<std::ranges::range_value_t<R>>;

// The first index whose element equals `item` (under `comparer`, or operator== when null); -1 when
// there is none.
template <std::ranges::input_range R, typename T>
[[nodiscard]] int IndexOf(const R& source, const T& item,
                          const IEqualityComparer<ElementOf<R>>* comparer = nullptr) {
  int index = 0;
  for (const auto& element : source) {
    if (comparer ? comparer->Equals(element, item) : element == item) return index;
    ++index;
  }
  return -1;
}

// True when the sequence is not empty and 0 <= index < its count.
template <std::ranges::sized_range R>
[[nodiscard]] bool ContainsIndex(const R& source, int suspiciousIndex) {
  return suspiciousIndex >= 0 && static_cast<size_t>(suspiciousIndex) < std::ranges::size(source);
}

namespace detail {
// ModuloNonNegative of a 64-bit index, so that index + 1 cannot overflow first.
inline int WrapIndex64(size_t count, int64_t index) {
  if (count == 0) (void)ModuloNonNegative(0, 0);  // raises the modulo's own error
  const auto n = static_cast<int64_t>(count);
  return static_cast<int>(((index % n) + n) % n);
}
}  // namespace detail

// ModuloNonNegative(index, count): -1 over three elements is 2. An empty sequence raises the
// modulo's KeldraCommonException.
template <std::ranges::sized_range R>
[[nodiscard]] int WrapIndex(const R& source, int index) {
  return detail::WrapIndex64(std::ranges::size(source), index);
}

// The index after `currentIndex`, wrapping at the end: the last index gives 0.
template <IndexableList L>
[[nodiscard]] int GetNextIndexCircular(const L& list, int currentIndex) {
  return detail::WrapIndex64(std::ranges::size(list), static_cast<int64_t>(currentIndex) + 1);
}
// The index after the item's; an item that is not in the list counts as index -1, so the result is
// 0. (For a list of integers, an int argument is an index: pass a comparer to look an item up.)
template <IndexableList L, typename T>
requires(!std::is_integral_v<T>) [[nodiscard]] int GetNextIndexCircular(const L& list, const T& currentItem) {
  return GetNextIndexCircular(list, IndexOf(list, currentItem));
}
template <IndexableList L, typename T>
[[nodiscard]] int GetNextIndexCircular(const L& list, const T& currentItem,
                                       const IEqualityComparer<ElementOf<L>>* equalityComparer) {
  return GetNextIndexCircular(list, IndexOf(list, currentItem, equalityComparer));
}

// The element at the matching GetNextIndexCircular.
template <IndexableList L>
[[nodiscard]] decltype(auto) GetNextItemCircular(L& list, int currentIndex) {
  return list[static_cast<size_t>(GetNextIndexCircular(list, currentIndex))];
}
template <IndexableList L, typename T>
requires(!std::is_integral_v<T>) [[nodiscard]] decltype(auto)
    GetNextItemCircular(L& list, const T& currentItem) {
  return list[static_cast<size_t>(GetNextIndexCircular(list, currentItem))];
}
template <IndexableList L, typename T>
[[nodiscard]] decltype(auto) GetNextItemCircular(L& list, const T& currentItem,
                                                 const IEqualityComparer<ElementOf<L>>* equalityComparer) {
  return list[static_cast<size_t>(GetNextIndexCircular(list, currentItem, equalityComparer))];
}

// A uniform index in [0, count); 0 for an empty list.
template <std::ranges::sized_range R>
[[nodiscard]] int GetRandomIndex(const R& list) {
  return engine::Random::Range(0, static_cast<int>(std::ranges::size(list)));
}
// The element at GetRandomIndex; std::out_of_range for an empty list.
template <IndexableList L>
[[nodiscard]] decltype(auto) GetRandomItem(L& list) {
  const int index = GetRandomIndex(list);
  if (!ContainsIndex(list, index)) throw std::out_of_range("GetRandomItem: the list is empty");
  return list[static_cast<size_t>(index)];
}

// Equal as multisets: both sorted by their natural order and compared element by element.
template <std::ranges::input_range A, std::ranges::input_range B>
[[nodiscard]] bool HasSameElementsWith(const A& first, const B& second) {
  std::vector<ElementOf<A>> a(std::ranges::begin(first), std::ranges::end(first));
  std::vector<ElementOf<B>> b(std::ranges::begin(second), std::ranges::end(second));
  if (a.size() != b.size()) return false;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return std::equal(a.begin(), a.end(), b.begin());
}

// The elements in their natural order; equal ones keep their order.
template <std::ranges::input_range R>
[[nodiscard]] std::vector<ElementOf<R>> Order(const R& source) {
  std::vector<ElementOf<R>> out(std::ranges::begin(source), std::ranges::end(source));
  std::stable_sort(out.begin(), out.end());
  return out;
}

// The elements that are not empty references (null pointers, empty or destroyed Refs, nullopt).
template <std::ranges::input_range R>
[[nodiscard]] std::vector<ElementOf<R>> WhereNotNull(const R& source) {
  std::vector<ElementOf<R>> out;
  for (const auto& element : source)
    if (static_cast<bool>(element)) out.push_back(element);
  return out;
}

// `count` copies of `item`; a negative count is std::out_of_range.
template <typename T>
[[nodiscard]] std::vector<T> Repeat(const T& item, int count) {
  if (count < 0) throw std::out_of_range("Repeat: count " + std::to_string(count) + " is negative");
  return std::vector<T>(static_cast<size_t>(count), item);
}

// Removes the last element and returns it; std::out_of_range for an empty list.
template <typename T, typename A>
T PopLast(std::vector<T, A>& list) {
  if (list.empty()) throw std::out_of_range("PopLast: the list is empty");
  T last = std::move(list.back());
  list.pop_back();
  return last;
}

// Removes elements from the end until at most `keepLength` remain; a negative length counts as 0.
template <typename T, typename A>
void TrimEnd(std::vector<T, A>& list, int keepLength) {
  const size_t keep = keepLength > 0 ? static_cast<size_t>(keepLength) : 0;
  if (list.size() > keep) list.erase(list.begin() + static_cast<std::ptrdiff_t>(keep), list.end());
}

// Splits a key/value pair into its parts (structured bindings do the same: auto [k, v] = pair).
template <typename K, typename V>
void Deconstruct(const std::pair<K, V>& pair, K& key, V& value) {
  key = pair.first;
  value = pair.second;
}

}  // namespace Vantro::Keldra::Common::Utility::Extensions

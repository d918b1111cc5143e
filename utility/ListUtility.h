#pragma once
// Removal and resizing helpers for std::vector. Failures on empty lists and bad indices are
// std::out_of_range naming the operation.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "utility/extensions/CollectionExtensions.h"

namespace Vantro::Keldra::Common::Utility {

class ListUtility {
 public:
  // Removes the last element and returns it.
  template <typename T, typename A>
  static T RemoveLast(std::vector<T, A>& list) {
    return Extensions::PopLast(list);
  }

  // The last element, or T{} for an empty list.
  template <typename T, typename A>
  [[nodiscard]] static T GetLast(const std::vector<T, A>& list) {
    return list.empty() ? T{} : list.back();
  }

  // Overwrites element `i` with the last one and drops the last: O(1), the order is not kept.
  template <typename T, typename A>
  static void RemoveAtFast(std::vector<T, A>& list, int i) {
    if (i < 0 || static_cast<size_t>(i) >= list.size())
      throw std::out_of_range("RemoveAtFast: index " + std::to_string(i) + " is not below the count " +
                              std::to_string(list.size()));
    if (static_cast<size_t>(i) != list.size() - 1) list[static_cast<size_t>(i)] = std::move(list.back());
    list.pop_back();
  }

  // Shrinks to `sz` elements, or grows by appending copies of `c`; a negative size is
  // std::out_of_range.
  template <typename T, typename A>
  static void Resize(std::vector<T, A>& list, int sz, const T& c = T{}) {
    if (sz < 0) throw std::out_of_range("Resize: size " + std::to_string(sz) + " is negative");
    list.resize(static_cast<size_t>(sz), c);
  }
};

}  // namespace Vantro::Keldra::Common::Utility

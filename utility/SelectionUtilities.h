#pragma once
// Choosing the best element of a sequence by a criterion.
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>

#include "utility/InvalidOperationError.h"

namespace Vantro::Keldra::Common::Utility {

class SelectionUtilities {
 public:
  // item -> its criterion value.
  template <typename TItem, typename TCriteria>
  using CriteriaCalculator = std::function<TCriteria(const TItem&)>;
  // (leader's criterion, contender's criterion) -> true when the leader stays in front.
  template <typename TCriteria>
  using CriteriaComparer = std::function<bool(const TCriteria&, const TCriteria&)>;

  // The first element leads; each further element, whose criterion is calculated once, in order,
  // takes the lead when `criteriaComparer(leader's, its)` is false. Returns the last leader. An
  // empty source raises InvalidOperationError "Sequence contains no elements". The sequence is
  // walked once; an exception of a callback leaves it at once.
  template <std::ranges::input_range R, typename Calculator, typename Comparer>
  [[nodiscard]] static std::ranges::range_value_t<R> SelectFittest(R&& source,
                                                                   Calculator&& criteriaCalculator,
                                                                   Comparer&& criteriaComparer) {
    auto it = std::ranges::begin(source);
    const auto end = std::ranges::end(source);
    if (it == end) throw InvalidOperationError("Sequence contains no elements");
    std::ranges::range_value_t<R> leader = *it;
    auto leaderCriteria = criteriaCalculator(leader);
    for (++it; it != end; ++it) {
      auto contenderCriteria = criteriaCalculator(*it);
      if (!criteriaComparer(std::as_const(leaderCriteria), std::as_const(contenderCriteria))) {
        leader = *it;
        leaderCriteria = std::move(contenderCriteria);
      }
    }
    return leader;
  }
};

}  // namespace Vantro::Keldra::Common::Utility

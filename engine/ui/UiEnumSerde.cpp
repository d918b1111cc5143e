/*
 * Stores enumerations as plain integers and reports a read value outside 0..count-1 as a failure.
 */
#include "engine/ui/UiEnumSerde.h"

#include "engine/data/Serde.h"

namespace engine::detail {

void ReadEnumIndex(const Json& j, int& out, int count, std::string_view enumName, ReadContext& c) {
  if (!j.is_number_integer()) c.Fail(fmt::format("expected an integer {} value 0..{}", enumName, count - 1));
  // Unsigned numbers are compared as uint64_t, since a huge one could turn negative as int64_t.
  // With count 3, 2 passes while 3 and -1 fail.
  bool inRange = j.is_number_unsigned() ? j.get<uint64_t>() < static_cast<uint64_t>(count)
                                        : j.get<int64_t>() >= 0 && j.get<int64_t>() < count;
  if (!inRange) c.Fail(fmt::format("{} is not a {} value (0..{})", j.dump(), enumName, count - 1));
  out = static_cast<int>(j.get<int64_t>());
}

Json WriteEnumIndex(int value) {
  return value;
}

}  // namespace engine::detail

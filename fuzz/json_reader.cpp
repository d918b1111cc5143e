// The quick JSON reader against the general parser: whatever text the quick reader takes, the
// general parser must take too and read to the same document (the same kinds of values, doubles to
// the bit). A text it leaves is fine; a different answer is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/data/QuickJson.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool Same(const engine::Json& a, const engine::Json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt)
      if (it.key() != jt.key() || !Same(it.value(), jt.value())) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = digest::fuzz::AsText(data, size);
  const std::optional<engine::Json> quick = engine::QuickParseJson(text);
  if (!quick) return 0;
  engine::Json general;
  try {
    general = engine::Json::parse(text);
  } catch (const engine::Json::exception&) {
    std::abort();  // taken by the quick reader, refused by the general parser
  }
  if (!Same(*quick, general)) std::abort();
  return 0;
}

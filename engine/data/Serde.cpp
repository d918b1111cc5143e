/*
 * Holds the bookkeeping behind JSON reads and writes, plus the colour reader. During a read,
 * ReadContext turns the current path into error places, maps ids to objects and keeps reference
 * fix-ups until the whole document is built. During a write, WriteContext decides how each
 * reference is expressed.
 */
#include "engine/data/Serde.h"

#include "engine/log/MessageText.h"

namespace engine {

namespace {

// A JSON pointer: '~' and '/' inside a key are written "~0" and "~1".
std::string Pointer(const std::vector<std::string>& path) {
  // The path objects, 0, a/b becomes "/objects/0/a~1b". An empty path, the document itself, is
  // shown as "/" so that the message still has a place.
  std::string out;
  for (const auto& segment : path) {
    out += '/';
    for (char ch : CutForMessage(segment)) {
      if (ch == '~')
        out += "~0";
      else if (ch == '/')
        out += "~1";
      else
        out += ch;
    }
  }
  return out.empty() ? "/" : out;
}

}  // namespace

std::string ReadContext::Where() const {
  return Pointer(_path);
}

void ReadContext::Fail(std::string_view what) const {
  FailAt(_path, what);
}

void ReadContext::FailAt(const std::vector<std::string>& place, std::string_view what) const {
  throw DataError(_file, Pointer(place), std::string(what));
}

bool ReadContext::Recover(const DataError& problem) {
  if (!_problems) return false;
  _problems->push_back(problem);
  return true;
}

bool ReadContext::IsBrokenId(int64_t id) const {
  for (int64_t broken : _brokenIds)
    if (broken == id) return true;
  return false;
}

void ReadContext::RegisterId(int64_t id, Object* object) {
  // emplace keeps the first holder, so when gathering, references to a duplicated id resolve to
  // the object registered first.
  if (!_ids.emplace(id, object).second) Fail(fmt::format("duplicate id {}", id));
}

Object* ReadContext::FindId(int64_t id) const {
  auto it = _ids.find(id);
  return it == _ids.end() ? nullptr : it->second;
}

void ReadContext::RunFixups() {
  // Fixups may not add fixups; run them in order once.
  auto fixups = std::move(_fixups);
  // A moved-from vector has no guaranteed content, so it is cleared; a second RunFixups then runs
  // nothing twice.
  _fixups.clear();
  for (auto& f : fixups) Attempt(f);
}

// Tries an id in the output first, then an asset name, then an external. The first external gets
// index 0, and later references to the same object reuse that index.
Json WriteContext::ReferenceTo(const Object* object) {
  if (!object) return nullptr;
  if (auto it = ids.find(object); it != ids.end()) return Json{{"ref", it->second}};
  if (assetName)
    if (auto name = assetName(object)) return Json{{"asset", *name}};
  for (size_t i = 0; i < externals.size(); ++i)
    if (externals[i] == object) return Json{{"ext", i}};
  externals.push_back(const_cast<Object*>(object));
  return Json{{"ext", externals.size() - 1}};
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void Serde<Color>::Read(const Json& j, Color& v, ReadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    float parts[4] = {1, 1, 1, 1};
    // Each step takes the two digits after position i. "#ff8000" gives 255/255, 128/255 and 0, and
    // stops at i = 6, leaving alpha at 1; a nine-character text fills alpha there.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
      if (hi < 0 || lo < 0) c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
      parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    v = {parts[0], parts[1], parts[2], parts[3]};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) c.Fail("expected a colour [r, g, b] or [r, g, b, a]");
  float f[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    ReadContext::Scope s(c, i);
    f[i] = detail::ReadFinite<float>(j[i], c, "expected a colour [r, g, b] or [r, g, b, a]");
  }
  // Assigned only once every part is read, so a failed read leaves `v` unchanged.
  v = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine

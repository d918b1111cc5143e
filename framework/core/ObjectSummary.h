#pragma once
// The member summary of a described record (see MemberDescription.h): one "{name}: {value}\n" line
// per public member, first every property (static ones included), then every field (static fields
// and constants included), each group in declaration order. Integers are decimal, booleans
// "True"/"False", texts as they are, an empty reference (nullopt, unset callback or object
// reference) empty text. Other values: a set callback is "callback", an array "[a, b]", an object
// reference "{name} ({type})", a nested record "{type} { a: 1, b: 2 }" with its instance members.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "framework/core/MemberDescription.h"
#include "framework/core/ValueText.h"

namespace Vantro::Keldra::Common::Core {

template <class V>
std::string SummaryValueText(const V& value);

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsFunction : std::false_type {};
template <class S>
struct IsFunction<std::function<S>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};

enum class SummaryPass { Properties, Fields, InstanceMembers };

// Writes the members of one pass as "{name}{separator}{value}{terminator}".
template <class T>
struct SummaryWriter {
  const T& obj;
  std::string& out;
  SummaryPass pass;
  std::string_view terminator;

  void Line(std::string_view name, const std::string& value) {
    if (pass == SummaryPass::InstanceMembers && !out.empty()) out += ", ";
    out += name;
    out += ": ";
    out += value;
    out += terminator;
  }
  template <class M, class C>
  void Field(std::string_view name, M C::*member) {
    if (pass != SummaryPass::Properties) Line(name, SummaryValueText(obj.*member));
  }
  template <class M>
  void StaticField(std::string_view name, const M* value) {
    if (pass == SummaryPass::Fields) Line(name, SummaryValueText(*value));
  }
  template <class R, class C>
  void Property(std::string_view name, R (C::*getter)() const) {
    if (pass != SummaryPass::Fields) Line(name, SummaryValueText((obj.*getter)()));
  }
  template <class R>
  void StaticProperty(std::string_view name, R (*getter)()) {
    if (pass == SummaryPass::Properties) Line(name, SummaryValueText(getter()));
  }
};

}  // namespace detail

template <DescribesMembers T>
std::string ToObjectSummaryString(const T& obj) {
  std::string out;
  T::VisitMembers(detail::SummaryWriter<T>{obj, out, detail::SummaryPass::Properties, "\n"});
  T::VisitMembers(detail::SummaryWriter<T>{obj, out, detail::SummaryPass::Fields, "\n"});
  return out;
}

template <class V>
std::string SummaryValueText(const V& value) {
  if constexpr (Core::PlainValue<V>) {
    return Core::ValueText(value);
  } else if constexpr (detail::IsOptional<V>::value) {
    return value ? SummaryValueText(*value) : std::string();
  } else if constexpr (detail::IsFunction<V>::value) {
    return value ? "callback" : "";
  } else if constexpr (detail::IsVector<V>::value) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ", ";
      out += SummaryValueText(value[i]);
    }
    return out + "]";
  } else if constexpr (detail::IsRef<V>::value) {
    const engine::Object* object = value.Get();
    if (!object) return {};
    return object->Name() + " (" + engine::TypeShortName<std::remove_cvref_t<decltype(*value.Get())>>() + ")";
  } else if constexpr (DescribesMembers<V>) {
    // Static members are left out: a record's static property may return the record itself.
    std::string members;
    V::VisitMembers(detail::SummaryWriter<V>{value, members, detail::SummaryPass::InstanceMembers, ""});
    return engine::TypeShortName<V>() + (members.empty() ? " { }" : " { " + members + " }");
  } else {
    static_assert(sizeof(V) == 0, "no summary text form for this member type");
  }
}

}  // namespace Vantro::Keldra::Common::Core

#pragma once
// How a value record describes its public members once, for the member summary and for tests.
// A record declares, in declaration order:
//
//   template <class V> static void VisitMembers(V&& v) {
//     v.StaticProperty("CurrentLevel", &LevelStartEvent::CurrentLevel);  // R (*)()
//     v.Property("LevelIndex", &LevelCompletedEvent::LevelIndex);        // R (T::*)() const
//     v.StaticField("INT_AD", &AdReadyEvent::INT_AD);                    // const M* (constants too)
//     v.Field("adType", &AdReadyEvent::adType);                          // M T::*
//   }
#include <string_view>
#include <vector>

namespace Vantro::Keldra::Common::Core {

enum class MemberKind { Property, StaticProperty, Field, StaticField };

struct MemberInfo {
  MemberKind kind;
  std::string_view name;
  friend bool operator==(const MemberInfo&, const MemberInfo&) = default;
};

namespace detail {
// Records the kind and name of every described member.
struct MemberCollector {
  std::vector<MemberInfo>& out;
  template <class M, class C>
  void Field(std::string_view name, M C::*) {
    out.push_back({MemberKind::Field, name});
  }
  template <class M>
  void StaticField(std::string_view name, const M*) {
    out.push_back({MemberKind::StaticField, name});
  }
  template <class R, class C>
  void Property(std::string_view name, R (C::*)() const) {
    out.push_back({MemberKind::Property, name});
  }
  template <class R>
  void StaticProperty(std::string_view name, R (*)()) {
    out.push_back({MemberKind::StaticProperty, name});
  }
};
}  // namespace detail

template <class T>
concept DescribesMembers = requires(detail::MemberCollector& c) {
  T::VisitMembers(c);
};

// The described members of T in declaration order.
template <DescribesMembers T>
std::vector<MemberInfo> DescribeMembers() {
  std::vector<MemberInfo> out;
  T::VisitMembers(detail::MemberCollector{out});
  return out;
}

}  // namespace Vantro::Keldra::Common::Core

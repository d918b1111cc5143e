#pragma once
// A static logger offering the log's three severities under framework names. Info and InfoFast are
// development-only: in release builds (NDEBUG) they write nothing and compose nothing.
#include <initializer_list>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"
#include "framework/core/ValueText.h"

namespace Vantro::Keldra::Common::Core {

class DebugLogger {
 public:
  // One named value of an InfoFast line.
  template <typename T>
  struct NameValueBundle {
    T Value;
    std::string Name;

    explicit NameValueBundle(T value) : Value(std::move(value)) {}
    NameValueBundle(T value, std::string name) : Value(std::move(value)), Name(std::move(name)) {}
  };

  static void Info([[maybe_unused]] std::string_view text) {
#ifndef NDEBUG
    engine::Log::Info(text);
#endif
  }
  static void Warning(std::string_view text) {
    engine::Log::Warning(text);
  }
  static void Error(std::string_view text) {
    engine::Log::Error(text);
  }

  // Writes "{Name} : {Value}" for every bundle in order, joined by ", ", as one Info line.
  template <std::ranges::input_range R>
  static void InfoFast(const R& bundles) {
    WriteInfoFast(bundles);
  }
  template <typename T>
  static void InfoFast(std::initializer_list<NameValueBundle<T>> bundles) {
    WriteInfoFast(bundles);
  }

 private:
  template <typename R>
  static void WriteInfoFast([[maybe_unused]] const R& bundles) {
#ifndef NDEBUG
    std::string text;
    bool first = true;
    for (const auto& bundle : bundles) {
      if (!first) text += ", ";
      first = false;
      text += bundle.Name;
      text += " : ";
      text += ValueText(bundle.Value);
    }
    Info(text);
#endif
  }
};

}  // namespace Vantro::Keldra::Common::Core

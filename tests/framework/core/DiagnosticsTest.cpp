/*
 * Pins down the exact texts and types of the framework's exceptions and the entries its debug
 * logger writes. The exception factories are checked on two levels: the outer exception's message,
 * and the inner standard-style error, which is rethrown from its exception_ptr to be inspected.
 * The logger is checked by capturing the log and comparing it entry by entry with a list built for
 * the current build type.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/log/Log.h"
#include "framework/core/DebugLogger.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/core/PossibleInfiniteLoopException.h"
#include "framework/core/StandardErrors.h"
#include "framework/events/SplashScreenEvents.h"

namespace {

using Vantro::Keldra::Common::Core::ArgumentOutOfRangeError;
using Vantro::Keldra::Common::Core::DebugLogger;
using Vantro::Keldra::Common::Core::KeldraCommonException;
using Vantro::Keldra::Common::Core::KeldraException;
using Vantro::Keldra::Common::Core::NotSupportedError;
using Vantro::Keldra::Common::SplashScreen::SplashScreenLifetimeStage;
using Vantro::Keldra::Common::Submodules::VantroFramework::Scripts::Core::PossibleInfiniteLoopException;

// An enum whose values are written as numbers. Starting at 4 shows that the underlying value is
// printed and not the position, which would be 0.
enum class UnnamedKind { First = 4 };

struct OutOfRangeCase {
  KeldraCommonException exception;
  std::string message;
  // The offending value as text, which the inner error keeps apart from the message.
  std::string actualValue;
};

// Details made up only of spaces, tabs or line breaks count as blank and add no "Details:" line.
// Floats are written without needless decimals, so 0.0f gives 0 and -2.5f gives -2.5. A stage with
// a name is written by that name, while the value 7, which has none, is written as the number.
TEST(DiagnosticsTest, FromArgumentOutOfRangeWritesNameValueAndDetailsUnlessBlank) {
  const std::string modDetails = "Right-hand side operand a modulo operation cannot be 0.";
  const std::vector<OutOfRangeCase> cases = {
      {KeldraCommonException::FromArgumentOutOfRange("lifetimeStage", 7),
       "lifetimeStage is out of range with a value of 7", "7"},
      {KeldraCommonException::FromArgumentOutOfRange("mod", 0, modDetails),
       "mod is out of range with a value of 0\nDetails: " + modDetails, "0"},
      {KeldraCommonException::FromArgumentOutOfRange("mod", 0.0f, modDetails),
       "mod is out of range with a value of 0\nDetails: " + modDetails, "0"},
      {KeldraCommonException::FromArgumentOutOfRange("x", -2.5f, "   "),
       "x is out of range with a value of -2.5", "-2.5"},
      {KeldraCommonException::FromArgumentOutOfRange("x", 3, " \t\r\n"),
       "x is out of range with a value of 3", "3"},
      {KeldraCommonException::FromArgumentOutOfRange("stage", SplashScreenLifetimeStage::AfterFadeOut),
       "stage is out of range with a value of AfterFadeOut", "AfterFadeOut"},
      {KeldraCommonException::FromArgumentOutOfRange("stage", static_cast<SplashScreenLifetimeStage>(7)),
       "stage is out of range with a value of 7", "7"},
      {KeldraCommonException::FromArgumentOutOfRange("kind", UnnamedKind::First),
       "kind is out of range with a value of 4", "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(c.exception.what(), c.message);
    // This has to stop the test on failure, since rethrowing a null exception_ptr is undefined
    // behaviour.
    ASSERT_TRUE(c.exception.InnerException());
    // An exception_ptr cannot be read directly, so it is rethrown and caught by type. An inner
    // error of another type passes this handler and gtest reports it as a failure.
    try {
      std::rethrow_exception(c.exception.InnerException());
    } catch (const ArgumentOutOfRangeError& inner) {
      EXPECT_EQ(inner.what(), c.message);
      EXPECT_EQ(inner.ActualValue(), c.actualValue);
    }
  }
  // The parameter name is not a column of the table, so it is checked here on one example.
  try {
    std::rethrow_exception(
        KeldraCommonException::FromArgumentOutOfRange("lifetimeStage", 7).InnerException());
  } catch (const ArgumentOutOfRangeError& inner) {
    EXPECT_EQ(inner.ParamName(), "lifetimeStage");
  }
}

TEST(DiagnosticsTest, FromNotSupportedCarriesTheMessageTwice) {
  KeldraCommonException e = KeldraCommonException::FromNotSupported("Splitting is not supported");
  EXPECT_STREQ(e.what(), "Splitting is not supported");
  // This checks the type only; the pointer can be rethrown again below to read the text.
  EXPECT_THROW(std::rethrow_exception(e.InnerException()), NotSupportedError);
  try {
    std::rethrow_exception(e.InnerException());
  } catch (const NotSupportedError& inner) {
    EXPECT_STREQ(inner.what(), "Splitting is not supported");
  }
}

TEST(DiagnosticsTest, ExceptionFamily) {
  // These relations are checked when compiling, so breaking one stops the build instead of failing
  // a test.
  static_assert(std::is_base_of_v<std::runtime_error, KeldraException>);
  static_assert(std::is_base_of_v<KeldraException, KeldraCommonException>);
  static_assert(!std::is_constructible_v<KeldraException, std::string>, "KeldraException is abstract");
  static_assert(std::is_base_of_v<std::runtime_error, PossibleInfiniteLoopException>);
  // A handler for KeldraException therefore does not catch the loop exception; one for
  // std::runtime_error catches both.
  static_assert(!std::is_base_of_v<KeldraException, PossibleInfiniteLoopException>);

  EXPECT_THROW(throw KeldraCommonException("boom"), KeldraException);
  // An exception constructed directly has no inner error, unlike those from the factories above.
  EXPECT_FALSE(KeldraCommonException("boom").InnerException());
  EXPECT_STREQ(PossibleInfiniteLoopException().what(), "Possible infinite loop!");
  EXPECT_STREQ(PossibleInfiniteLoopException(500).what(),
               "Possible infinite loop! Loop is not finished in 500 cycle.");
}

TEST(DiagnosticsTest, DebugLoggerSeveritiesAndInfoFast) {
  engine::ScopedLogCapture log;
  DebugLogger::Info("info line");
  DebugLogger::Warning("warning line");
  DebugLogger::Error("error line");
  // Several bundles make one entry, joined by a comma: "a : 3, b : 4".
  DebugLogger::InfoFast(
      {DebugLogger::NameValueBundle<int>(3, "a"), DebugLogger::NameValueBundle<int>(4, "b")});
  std::vector<DebugLogger::NameValueBundle<bool>> flags{DebugLogger::NameValueBundle<bool>(true)};
  DebugLogger::InfoFast(flags);

  // Info and InfoFast write nothing when NDEBUG is defined, so the list holds five entries in a
  // debug build and two, the warning and the error, otherwise. The order is that of the calls
  // above.
  std::vector<engine::LogEntry> expected;
#ifndef NDEBUG
  expected.push_back({engine::LogSeverity::Info, "info line"});
#endif
  expected.push_back({engine::LogSeverity::Warning, "warning line"});
  expected.push_back({engine::LogSeverity::Error, "error line"});
#ifndef NDEBUG
  expected.push_back({engine::LogSeverity::Info, "a : 3, b : 4"});
  expected.push_back({engine::LogSeverity::Info, " : True"});  // an unnamed bundle has the empty name
#endif
  auto entries = log->Entries();
  // Stops the test when the sizes differ, so the loop never indexes past the end of `expected`.
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].severity, expected[i].severity) << i;
    EXPECT_EQ(entries[i].text, expected[i].text) << i;
  }
}

}  // namespace

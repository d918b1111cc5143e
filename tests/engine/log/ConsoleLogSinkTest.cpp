// The terminal's sink: what passes its minimum severity, and the erased status line on a terminal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "tests/support/StderrCapture.h"

namespace {

struct SinkCase {
  // Used as the suffix of the generated test's name, where GoogleTest accepts only letters, digits
  // and underscores and requires each name to be unique.
  const char* name;
  engine::LogSeverity minimum;
  // When true, an entry is preceded by a carriage return and the terminal sequence that erases to
  // the end of the line. This wipes a status line so that the entry does not land on top of it.
  bool clearsLine;
  const char* expected;  // what stderr holds after one entry of each severity
};

class ConsoleLogSinkTest : public ::testing::TestWithParam<SinkCase> {};

TEST_P(ConsoleLogSinkTest, WritesTheEntriesAtOrAboveItsMinimum) {
  auto sink = std::make_shared<engine::ConsoleLogSink>(GetParam().minimum, GetParam().clearsLine);
  EXPECT_EQ(sink->Minimum(), GetParam().minimum);
  // The capture starts before the first Write, and Stop returns the text collected up to then.
  testsupport::StderrCapture capture;
  sink->Write({engine::LogSeverity::Info, "a payout"});
  sink->Write({engine::LogSeverity::Warning, "a slow frame"});
  sink->Write({engine::LogSeverity::Error, "a broken save"});
  EXPECT_EQ(capture.Stop(), GetParam().expected);
}

// In the terminal case the erase sequence appears once, although three entries are written: the
// two below the minimum must not even clear the line.
INSTANTIATE_TEST_SUITE_P(
    Severities, ConsoleLogSinkTest,
    ::testing::Values(SinkCase{"Info", engine::LogSeverity::Info, false,
                               "[info] a payout\n[warning] a slow frame\n[error] a broken save\n"},
                      SinkCase{"Warning", engine::LogSeverity::Warning, false,
                               "[warning] a slow frame\n[error] a broken save\n"},
                      SinkCase{"Error", engine::LogSeverity::Error, false, "[error] a broken save\n"},
                      SinkCase{"ErrorOnTerminal", engine::LogSeverity::Error, true,
                               "\r\x1b[K[error] a broken save\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleLogSinkMinimumTest, ARaisedOrLoweredMinimumAppliesToTheNextEntry) {
  auto sink = std::make_shared<engine::ConsoleLogSink>(engine::LogSeverity::Warning);
  testsupport::StderrCapture capture;
  // An entry below the minimum is dropped, not kept back, so lowering the minimum afterwards does
  // not bring it out.
  sink->Write({engine::LogSeverity::Info, "hidden"});
  sink->SetMinimum(engine::LogSeverity::Info);
  sink->Write({engine::LogSeverity::Info, "shown"});
  EXPECT_EQ(capture.Stop(), "[info] shown\n");
}

}  // namespace

// The command line: what is accepted, and what is refused with a message naming the option (the
// executable then exits 2 before anything runs).
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using digest::app::Options;
using digest::app::ParseOptions;

struct Refused {
  std::vector<std::string> args;
  std::string message;  // a part of the error
};

TEST(OptionsTest, BadValuesAreRefusedNamingTheOptionAndTheValue) {
  const std::string huge(100000, '9');
  const Refused cases[] = {
      // Numbers are plain decimals: no hexadecimal, spaces, plus signs, infinities or overflow.
      {{"--seconds", "0x10"}, "--seconds takes a number >= 0, not '0x10'"},
      {{"--seconds", " 5"}, "--seconds takes a number >= 0, not ' 5'"},
      {{"--seconds", "5 "}, "not '5 '"},
      {{"--seconds", "+5"}, "not '+5'"},
      {{"--seconds", "inf"}, "not 'inf'"},
      {{"--seconds", "nan"}, "not 'nan'"},
      {{"--seconds", "1e400"}, "not '1e400'"},
      {{"--seconds", "-1"}, "not '-1'"},
      {{"--frames", "0x10"}, "--frames takes a whole number >= 0, not '0x10'"},
      {{"--frames", " 5"}, "not ' 5'"},
      {{"--seed", "+1"}, "--seed takes a 32-bit integer, not '+1'"},
      // A frame time that could never finish a game second, or a second that is one frame.
      {{"--dt", "1e-45"}, "--dt takes a number of seconds from 0.0001 to 1, not '1e-45'"},
      {{"--dt", "0"}, "from 0.0001 to 1, not '0'"},
      {{"--dt", "2"}, "from 0.0001 to 1, not '2'"},
      // A window no screen has, or a sliver.
      {{"--window", "100000x100000"}, "--window takes WIDTHxHEIGHT with each side from 16 to 8192 pixels"},
      {{"--window", "8193x100"}, "not '8193x100'"},
      {{"--window", "15x100"}, "not '15x100'"},
      {{"--window", "0x10x10"}, "not '0x10x10'"},
      // An empty name would fall back to a default without saying so.
      {{"--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
      {{"--report", ""}, "--report needs a file name"},
      {{"--screenshot", ""}, "--screenshot needs a file name"},
      {{"--plot", ""}, "--plot needs a file name"},
      {{"--log", ""}, "--log needs a file name"},
      {{"--assets", ""}, "--assets needs a folder"},
      // A huge argument is quoted cut, with its size.
      {{"--seconds", huge}, "... (100000 bytes)'"},
      {{huge}, "unknown option '9999"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 20) : ""));
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error).has_value());
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u) << "the message quotes the value cut";
  }
}

TEST(OptionsTest, GoodValuesAreRead) {
  std::string error;
  auto o = ParseOptions({"--seconds", "2.5", "--frames", "10", "--dt", "0.0001", "--window", "16x8192",
                         "--seed", "-7", "--no-save", "--data-dir", "d"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->seconds, 2.5);
  EXPECT_EQ(o->frames, 10);
  EXPECT_FLOAT_EQ(o->dt, 0.0001f);
  EXPECT_EQ(o->windowWidth, 16);
  EXPECT_EQ(o->windowHeight, 8192);
  EXPECT_EQ(o->seed, -7);
  EXPECT_TRUE(o->noSave);
  EXPECT_EQ(o->dataDir, "d");

  for (const char* seconds : {"0", "1e3", ".5", "5.", "0.25e-1"}) {
    auto s = ParseOptions({"--seconds", seconds}, error);
    EXPECT_TRUE(s) << seconds << ": " << error;
  }
}

}  // namespace

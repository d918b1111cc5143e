/*
 * Holds the quick JSON reader to the general parser. Where QuickParseJson returns a document,
 * SameDocument or a comparison of bits demands the same result from Json::parse; where it does not
 * take a text it returns an empty optional. ParseJsonText is the entry that combines the two, so
 * texts the quick reader declines are also passed through it to see that they still read or fail
 * with a DataError.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/data/JsonFile.h"
#include "engine/data/QuickJson.h"
#include "engine/data/WholeFile.h"

using namespace engine;

namespace {

// Equal values of the same kinds all the way down: == alone takes 1 (unsigned) for 1 (signed) and
// 1.0 (double).
::testing::AssertionResult SameDocument(const Json& a, const Json& b, const std::string& at = "$") {
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << at << ": " << a.type_name() << " against " << b.type_name();
  if (a.is_object()) {
    // Keys are unique within an object, so equal sizes plus every key of `a` being found in `b`
    // means that the key sets are the same.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member counts differ";
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) return ::testing::AssertionFailure() << at << ": no " << it.key();
      // The path grows on the way down, as in $.a[1], so the failure names the first place that
      // differs.
      if (auto r = SameDocument(it.value(), b.at(it.key()), at + "." + it.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
    for (size_t i = 0; i < a.size(); ++i)
      if (auto r = SameDocument(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
  return ::testing::AssertionSuccess();
}

TEST(QuickJsonTest, ReadsWhatTheGeneralParserReadsTheSameWay) {
  // The two long integers are the ends of the 64-bit ranges, 2^64 - 1 and -2^63. One step beyond
  // either is left to the general parser, as a later test checks.
  const char* texts[] = {
      "{}",
      " [ ] ",
      "0",
      "-0",
      "7",
      "-7",
      "18446744073709551615",
      "-9223372036854775808",
      "1.5",
      "-0.0",
      "1e3",
      "2E-2",
      "1.25e+2",
      "0.1",
      "123456789.123456789",
      "true",
      "false",
      "null",
      R"("plain")",
      R"("a\"b\\c\/d\b\f\n\r\t")",
      "\"caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x8D\x8F\"",
      R"({"b": 1, "a": [1, -2, 3.5, "x", null, true, {"c": {}}], "d": {"e": []}})",
      R"({"k": 1, "k": {"inner": 2}})",  // a repeated key keeps the last value
      "\t\r\n{\n  \"spaced\" : [ 1 , 2 ]\n}\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::optional<Json> quick = QuickParseJson(text);
    // Declining is not enough for these texts. The assertion also guards the dereference below.
    ASSERT_TRUE(quick.has_value());
    EXPECT_TRUE(SameDocument(*quick, Json::parse(text)));
  }
}

TEST(QuickJsonTest, DoublesAreTheGeneralParsersToTheBit) {
  // Hard roundings (halfway cases, the ends of the range, long digit strings); one the quick reader
  // leaves to the general parser is fine, a different double is not.
  const char* texts[] = {"9007199254740993.0",
                         "2.2250738585072011e-308",
                         "2.2250738585072014e-308",
                         "1.7976931348623157e308",
                         "4.9406564584124654e-324",
                         "5e-324",
                         "0.1000000000000000055511151231257827",
                         "1.00000000000000011102230246251565404236316680908203125",
                         "123456789012345678901234567890e-10",
                         "7.0e-10",
                         "-3.14159"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::optional<Json> quick = QuickParseJson(text);
    if (!quick) continue;
    ASSERT_TRUE(quick->is_number_float());
    const double a = quick->get<double>(), b = Json::parse(text).get<double>();
    // Comparing bytes also tells 0.0 from -0.0, which == takes for equal.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " against " << b;
  }
  // Declined texts are skipped above, so a reader that declined everything would pass the loop.
  // This line demands that at least the smallest normal double is taken.
  EXPECT_TRUE(QuickParseJson("2.2250738585072014e-308").has_value());
}

TEST(QuickJsonTest, LeavesToTheGeneralParserWhatItDoesNotTake) {
  // The escaped byte strings are broken UTF-8: C0 AF is an overlong form, ED A0 80 a surrogate, F4
  // 90 80 80 lies beyond U+10FFFF, and E2 80 stops one byte short.
  const char* texts[] = {
      // Refused by both.
      "",
      "   ",
      "{",
      "[1,]",
      R"({"a":1,})",
      R"({"a" 1})",
      "{1:2}",
      "01",
      "-",
      "1.",
      ".5",
      "1e",
      "+1",
      "tru",
      "nulls",
      "[1] 2",
      "\"open",
      "\"tab\there\"",
      R"("bad \x escape")",
      "\"\xC0\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xE2\x80\"",
      "1e400",
      "-1e400",
      "NaN",
      // Read by the general parser only: escapes, numbers out of range, a byte-order mark.
      R"("\u00e9")",
      "18446744073709551616",
      "-9223372036854775809",
      "1e-400",
      "\xEF\xBB\xBF{}",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(QuickParseJson(text).has_value());
  }
  // Past the nesting it takes, the general parser reads it.
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  // Well-formed brackets, so it is the depth alone that makes the quick reader decline; the next
  // line shows that the text still loads.
  EXPECT_FALSE(QuickParseJson(deep).has_value());
  EXPECT_TRUE(SameDocument(ParseJsonText(deep, "deep.json"), Json::parse(deep)));
  // Escapes still read, and errors are still worded, through the general parser.
  EXPECT_EQ(ParseJsonText(R"({"s": "\u00e9"})", "e.json")["s"], "\xC3\xA9");
  EXPECT_THROW((void)ParseJsonText("{\n  \"a\": 1,\n}", "broken.json"), DataError);
}

TEST(QuickJsonTest, ShippedDataReadsAsTheGeneralParserReadsIt) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DIGEST_ASSETS_DIR)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::string text;
    ASSERT_EQ(ReadWholeFile(entry.path(), text), WholeFileRead::Ok);
    std::optional<Json> quick = QuickParseJson(text);
    ASSERT_TRUE(quick.has_value());
    EXPECT_TRUE(SameDocument(*quick, Json::parse(text)));
    ++files;
  }
  // Without this, a wrong or empty folder would pass with nothing compared.
  EXPECT_GT(files, 0);
}

}  // namespace

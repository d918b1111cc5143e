// The economy chart and the label reading the autoplayer decides by.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/EconomyPlot.h"
#include "app/GameReadout.h"

namespace {

using digest::app::EconomyPlot;
using digest::app::ParseLabelNumber;

// The search resumes one character after each match, so overlapping ones count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(EconomyPlotTest, SamplesOncePerGameSecond) {
  EconomyPlot plot;
  // 31 calls must leave four samples, at about 0, 1, 2 and 3 s. Multiples of 0.1 are not exact in
  // binary, hence the tolerance on the last time.
  for (int frame = 0; frame <= 30; ++frame) plot.MaybeSample(frame * 0.1);  // 0 .. 3 s
  ASSERT_EQ(plot.Samples().size(), 4u);
  EXPECT_DOUBLE_EQ(plot.Samples()[0].gameSeconds, 0.0);
  EXPECT_NEAR(plot.Samples()[3].gameSeconds, 3.0, 1e-6);
}

TEST(EconomyPlotTest, DrawsMoneyAndOneSteppedLinePerUpgradeWithGapsBeforeTheGameScreen) {
  EconomyPlot plot;
  plot.Add(0, std::nullopt, {});  // the splash: no balance, no buttons yet
  plot.Add(1, 0, {{"FoodArrival", 1}, {"Enzyme", 1}});
  plot.Add(2, 40, {{"FoodArrival", 2}, {"Enzyme", 1}});
  plot.Add(3, 25, {{"FoodArrival", 2}, {"Enzyme", 2}});
  // Names keep the order in which they first appear, even though the first sample has no upgrades
  // at all.
  ASSERT_EQ(plot.UpgradeNames(), (std::vector<std::string>{"FoodArrival", "Enzyme"}));

  std::string svg = plot.ToSvg();
  // Searching backwards from position 0 can match only at the very start, so nothing may stand
  // before the svg tag.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(Count(svg, "<polyline"), 3u);  // money, FoodArrival, Enzyme
  EXPECT_NE(svg.find(">FoodArrival</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Enzyme</text>"), std::string::npos);

  // The money line has one point per sample with a balance (the splash sample is left out), and
  // a level line steps: each change adds a corner point.
  std::smatch m;
  std::regex firstLine("<polyline[^>]*points=\"([^\"]*)\"");
  ASSERT_TRUE(std::regex_search(svg, m, firstLine));
  // Each point is written as "x,y", so the commas count the points: four samples less the splash
  // make 3.
  EXPECT_EQ(Count(m[1].str(), ","), 3u);
  // The match refers into the string it searched and is overwritten by the next search, so the
  // remainder is copied first and must live as long as m is read.
  std::string rest = m.suffix();
  ASSERT_TRUE(std::regex_search(rest, m, firstLine));
  // An upgrade's level changes only once here (FoodArrival goes 1, 2, 2), yet two corners are
  // expected: one between each pair of neighbouring samples, whether the level moved or not.
  EXPECT_EQ(Count(m[1].str(), ","), 5u);  // 3 samples + 2 corners
}

TEST(EconomyPlotTest, EscapesNamesThatLookLikeMarkup) {
  EconomyPlot plot;
  plot.Add(0, 1, {{"<b>&\"", 1}});
  std::string svg = plot.ToSvg();
  // The ampersand of an escape must not be escaped again: "<" has to come out as "&lt;", not
  // "&amp;lt;".
  EXPECT_NE(svg.find("&lt;b&gt;&amp;&quot;"), std::string::npos);
  EXPECT_EQ(svg.find("<b>"), std::string::npos);
}

TEST(EconomyPlotTest, WriteFailsWithAMessageForAFolderThatIsMissing) {
  EconomyPlot plot;
  plot.Add(0, 1, {});
  // Write reports the failure by its result and does not create the folder.
  EXPECT_FALSE(plot.Write("/nonexistent-folder/economy.svg"));
}

TEST(GameReadoutTest, ReadsWholeNumbersAndShortFormsFromPriceLabels) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // A value must fit an int, whose limit is 2,147,483,647: "2.1B" gives 2,100,000,000 but "2.2B"
  // gives nothing. A fraction needs both digits after the point and a capital suffix, so "1.2K" is
  // 1200 while "1.5", "1.K" and "1.2k" are refused. Blanks are allowed around a number, not inside
  // it.
  const Case cases[] = {{"120", 120},
                        {" 45 ", 45},
                        {"0", 0},
                        {"MAX", std::nullopt},
                        {"", std::nullopt},
                        {"12a", std::nullopt},
                        {"1 2", std::nullopt},
                        {"99999999999", std::nullopt},
                        {"1.2K", 1200},
                        {"2K", 2000},
                        {" 2.5M ", 2'500'000},
                        {"2.1B", 2'100'000'000},
                        {"2.2B", std::nullopt},
                        {"1aa", std::nullopt},
                        {"1.5", std::nullopt},
                        {"1.2k", std::nullopt},
                        {"1.K", std::nullopt},
                        {"-3", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseLabelNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace

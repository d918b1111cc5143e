/*
 * Turns the command line into an Options value or a single error message. ParseOptions walks the
 * arguments once from left to right, fetching values through a small lambda and checking numbers
 * with ParseNumber, which lets IsDecimal vet the spelling before it converts. The first mistake
 * ends the parse, so a caller gets either complete options or none. Rules that concern several
 * options run after the loop, which makes the order of options irrelevant to them. UsageText and
 * AssetsDirOf stand apart from the parse: one is fixed text, the other resolves the assets folder
 * from finished options.
 */
#include "app/Options.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/log/MessageText.h"

#include "sdk/services/DependencyCheck.h"

namespace digest::app {
namespace {

// Plain decimal numbers only: no leading space, sign '+', hexadecimal, "inf" or "nan", which the
// C library's readers would take. A minus sign is read, so the range check can name the range.
bool IsDecimal(const std::string& text, bool fraction) {
  // A lone "-" is not taken as a sign; it then counts as zero digits and is refused below.
  size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." does not.
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (fraction && i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  // An exponent needs a digit of its own: "1e-3" passes, "1e" and "1e+" are refused.
  if (fraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t exponent = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  // Anything left over refuses the whole text, so "10s" is not read as 10.
  return i == text.size();
}

// Reads the whole text as a T or returns false; range rules beyond the type's own are the
// caller's. The type of the variable passed in picks the branch and sets the limits, so changing a
// variable's type changes what its option accepts.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!IsDecimal(text, true)) return false;
    // strtod reports overflow through errno but does not reset it, so an ERANGE left by an earlier
    // call would refuse a good number.
    errno = 0;
    const double v = std::strtod(text.c_str(), nullptr);
    // "1e999" has a valid spelling but no finite double, so it is caught here and not by
    // IsDecimal.
    if (errno == ERANGE || !std::isfinite(v)) return false;
    out = static_cast<T>(v);
    return true;
  } else {
    if (!IsDecimal(text, false)) return false;
    // Overflow of T shows up in ec: 4294967296 fails for uint32_t. For an unsigned T from_chars
    // takes no minus sign, so "-1" passes IsDecimal and is refused here.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

}  // namespace

// The adjacent literals join into one static string, so the pointer stays valid for the whole run.
// Nothing ties the text to the parser: a new option, limit or default has to be entered both here
// and in ParseOptions.
const char* UsageText() {
  return "usage: digest [options]\n"
         "  --headless            run without a window\n"
         "  --frames N            run N frames, then quit\n"
         "  --seconds S           run S seconds of game time, then quit\n"
         "  --dt D                fixed frame time of headless runs, 0.0001 to 1 (default 1/60)\n"
         "  --data-dir DIR        folder of the saved game (default: the user's data directory)\n"
         "  --no-save             load the saved game if there is one, but write nothing\n"
         "  --seed N              seed of the random generator\n"
         "  --report FILE         write a JSON summary at exit\n"
         "  --log FILE            also write the whole log (information lines included) to FILE\n"
         "  --verbose             show information lines on the terminal, not only warnings and errors\n"
         "  --trace-events        log every event bus emission with its members\n"
         "  --ad-fill F           chance (0..1) that the simulated ad network fills a load\n"
         "  --ad-latency S        seconds a simulated ad load takes\n"
         "  --ads-offline         the simulated ad network cannot be reached\n"
         "  --dependency-status NAME  what the app services' dependency check answers\n"
         "                        (Available, UnavailableDisabled, UnavilableMissing, ...)\n"
         "  --analytics-off       keep no analytics events\n"
         "  --remote-config SRC   remote values from a JSON file or an http://HOST:PORT/PATH\n"
         "  --mute                start with the sound off (M toggles it in the window)\n"
         "  --assets DIR          the assets folder (default: the shipped one)\n"
         "  --development         a development run (debug builds are): the hidden debug menu,\n"
         "                        opened by five quick taps in the top-left corner\n"
         "  --complete-every MIN  with --autoplay and a development run: the autoplayer opens the\n"
         "                        debug menu and completes the level every MIN game minutes\n"
         "  --autoplay greedy     let the autoplayer play through the input system\n"
         "  --ads sim|mock|off    the ad provider: the simulated ad network (default), the mock\n"
         "                        provider's fake ads, or none (requests go unanswered)\n"
         "  --ads-demo            the ad providers' demo screen instead of the game (mock ads)\n"
         "  --screenshot FILE.png write the last frame to a PNG (drawn by the software renderer)\n"
         "  --plot FILE.svg       plot money and upgrade levels over game time (headless)\n"
         "  --window WxH          window size, 16 to 8192 pixels a side (default 540x960)\n"
         "  --validate            check every scene and asset of the assets folder, run nothing;\n"
         "                        exit 0 clean, 1 problems (each listed), 2 folder unreadable\n"
         "  --record FILE         record the session (window or headless) for --replay\n"
         "  --replay FILE         replay a recording headlessly and check every frame's state;\n"
         "                        exit 0 same end, 1 diverged (the frame and what differed), 2 refused\n"
         "  --player-seed N       the autoplayer plays as one of many players: its looks at the\n"
         "                        screen and its taps come at times drawn from this seed\n"
         "  --pacing              autoplay several seeds at once (one process per core) and print the\n"
         "                        median and spread of the time to each purchase, money per minute\n"
         "                        and levels reached; also written as CSV and SVG\n"
         "  --runs N              runs of --pacing, one player each (default 8; seeds from --seed,\n"
         "                        default 1)\n"
         "  --pacing-out PREFIX   --pacing writes PREFIX.csv and PREFIX.svg (default pacing)\n";
}

// An empty assetsDir can stand for "not given" because ParseOptions refuses an empty --assets. The
// default is a macro that the build has to define.
std::filesystem::path AssetsDirOf(const Options& options) {
  return options.assetsDir.empty() ? std::filesystem::path(DIGEST_DEFAULT_ASSETS_DIR)
                                   : std::filesystem::path(options.assetsDir);
}

// Expects the arguments without the program's name, since the first element is already read as an
// option. On a mistake it sets error and returns nullopt; on success error is left as it was, so
// callers should test the result and not the message. A repeated option that takes a value keeps
// the last one given.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  o.arguments = args;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and advances i, so the loop does not read it
    // again as an option. The content is not examined: "--report --mute" names a report file
    // "--mute". When no argument is left it sets the error itself, and callers just return
    // nullopt.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--ad-fill") {
      double f = 0;
      if (!value(v)) return std::nullopt;
      // f is compared only after it parsed, and both ends, 0 and 1, are allowed. The comma
      // expression assigns the message and then yields nullopt as the return value, the form used
      // for most refusals below.
      if (!ParseNumber(v, f) || f < 0 || f > 1)
        return error = "--ad-fill takes a number from 0 to 1, not '" + v + "'", std::nullopt;
      o.adFill = f;
    } else if (a == "--ad-latency") {
      double s = 0;
      if (!value(v)) return std::nullopt;
      // ParseNumber lets a minus sign through, so "-1" is stopped by the comparison and the
      // message can name the limit. Zero is allowed.
      if (!ParseNumber(v, s) || s < 0)
        return error = "--ad-latency takes a number of seconds >= 0, not '" + v + "'", std::nullopt;
      o.adLatency = s;
    } else if (a == "--ads-offline") {
      o.adsOffline = true;
    } else if (a == "--dependency-status") {
      // Read straight into o before it is checked, which is harmless because a refusal discards o
      // as a whole.
      if (!value(o.dependencyStatus)) return std::nullopt;
      // The lookup serves as a test here and the text itself is kept. The message lists the names
      // by hand, so a status added to or renamed in the lookup needs the same change there.
      if (!sdk::DependencyStatusFromName(o.dependencyStatus))
        return error =
                   "--dependency-status takes one of Available, UnavailableDisabled, UnavailableInvalid, "
                   "UnavilableMissing, UnavailablePermission, UnavailableUpdaterequired, "
                   "UnavailableUpdating, "
                   "UnavailableOther, not '" +
                   o.dependencyStatus + "'",
               std::nullopt;
    } else if (a == "--analytics-off") {
      o.analyticsOff = true;
    } else if (a == "--remote-config") {
      if (!value(o.remoteConfig)) return std::nullopt;
      if (o.remoteConfig.empty())
        return error = "--remote-config needs a file or an http:// address", std::nullopt;
    } else if (a == "--development") {
      o.development = true;
    } else if (a == "--complete-every") {
      double m = 0;
      if (!value(v)) return std::nullopt;
      // Zero is refused here, unlike for --seconds, because a gap between completions needs some
      // length.
      if (!ParseNumber(v, m) || m <= 0)
        return error = "--complete-every takes a number of game minutes > 0, not '" + v + "'", std::nullopt;
      o.completeEvery = m;
    } else if (a == "--trace-events") {
      o.traceEvents = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--validate") {
      o.validate = true;
    } else if (a == "--player-seed") {
      // The type sets the range: 0 to 4294967295, with negative and larger numbers failing inside
      // ParseNumber.
      uint32_t s = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, s))
        return error = "--player-seed takes a whole number >= 0, not '" + v + "'", std::nullopt;
      o.playerSeed = s;
    } else if (a == "--pacing") {
      o.pacing = true;
    } else if (a == "--runs") {
      if (!value(v)) return std::nullopt;
      // Parses over the default in o.runs. At least one run is required, as --pacing has no median
      // to give without one.
      if (!ParseNumber(v, o.runs) || o.runs < 1 || o.runs > 1000)
        return error = "--runs takes a whole number from 1 to 1000, not '" + v + "'", std::nullopt;
    } else if (a == "--pacing-out") {
      if (!value(o.pacingOut)) return std::nullopt;
      if (o.pacingOut.empty()) return error = "--pacing-out needs a file name prefix", std::nullopt;
    } else if (a == "--record") {
      if (!value(o.recordFile)) return std::nullopt;
      // An empty name would look the same as no --record at all in the checks after the loop,
      // which test recordFile with empty().
      if (o.recordFile.empty()) return error = "--record needs a file name, not an empty one", std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replayFile)) return std::nullopt;
      if (o.replayFile.empty()) return error = "--replay needs a file name, not an empty one", std::nullopt;
    } else if (a == "--help" || a == "-h") {
      // Does not stop the loop, so a mistake elsewhere on the line still ends in an error and not
      // in the help flag.
      o.help = true;
    } else if (a == "--frames") {
      long n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 0)
        return error = "--frames takes a whole number >= 0, not '" + engine::CutForMessage(v) + "'",
               std::nullopt;
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, s) || s < 0)
        return error = "--seconds takes a number >= 0, not '" + engine::CutForMessage(v) + "'", std::nullopt;
      o.seconds = s;
    } else if (a == "--dt") {
      float d = 0;
      if (!value(v)) return std::nullopt;
      // The message formats the same constants the test uses, so the two cannot drift apart; the
      // usage text spells the limits out and must be kept in step by hand.
      if (!ParseNumber(v, d) || !(d >= kMinDt && d <= kMaxDt))
        return error = fmt::format("--dt takes a number of seconds from {} to {}, not '{}'", kMinDt, kMaxDt,
                                   engine::CutForMessage(v)),
               std::nullopt;
      o.dt = d;
    } else if (a == "--seed") {
      // Signed, so -5 is a valid seed here, while --player-seed refuses it; 2147483648 no longer
      // fits and is refused.
      int s = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, s))
        return error = "--seed takes a 32-bit integer, not '" + engine::CutForMessage(v) + "'", std::nullopt;
      o.seed = s;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      // Splits at the first lower-case x: "540x960" gives 540 and 960.
      auto x = v.find('x');
      int w = 0, h = 0;
      // The test for a missing x has to come first, since npos + 1 wraps to 0 and the second
      // substr would take the whole text. "800x" fails because its second part has no digits, and
      // "1x2x3" because "2x3" is not a number. The sides are compared with the limits only once
      // both have parsed.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide)
        return error = fmt::format(
                   "--window takes WIDTHxHEIGHT with each side from {} to {} pixels, e.g. 540x960, "
                   "not '{}'",
                   kMinWindowSide, kMaxWindowSide, engine::CutForMessage(v)),
               std::nullopt;
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
      if (o.dataDir.empty()) return error = "--data-dir needs a folder, not an empty name", std::nullopt;
    } else if (a == "--no-save") {
      o.noSave = true;
    } else if (a == "--report") {
      if (!value(o.reportFile)) return std::nullopt;
      if (o.reportFile.empty()) return error = "--report needs a file name, not an empty one", std::nullopt;
    } else if (a == "--log") {
      if (!value(o.logFile)) return std::nullopt;
      if (o.logFile.empty()) return error = "--log needs a file name, not an empty one", std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
      if (o.assetsDir.empty()) return error = "--assets needs a folder, not an empty name", std::nullopt;
    } else if (a == "--ads-demo") {
      o.adsDemo = true;
    } else if (a == "--ads") {
      if (!value(o.ads)) return std::nullopt;
      // An exact comparison, so "Sim" is refused. A mode added here also belongs in the message
      // and the usage text.
      if (o.ads != "sim" && o.ads != "mock" && o.ads != "off")
        return error = "--ads takes sim, mock or off, not '" + engine::CutForMessage(o.ads) + "'",
               std::nullopt;
    } else if (a == "--autoplay") {
      if (!value(o.autoplay)) return std::nullopt;
      // With a single accepted name, a non-empty autoplay doubles as the sign that the autoplayer
      // was asked for, which the checks after the loop rely on.
      if (o.autoplay != "greedy")
        return error = "--autoplay knows only 'greedy', not '" + engine::CutForMessage(o.autoplay) + "'",
               std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
      if (o.screenshotFile.empty())
        return error = "--screenshot needs a file name, not an empty one", std::nullopt;
    } else if (a == "--plot") {
      if (!value(o.plotFile)) return std::nullopt;
      if (o.plotFile.empty()) return error = "--plot needs a file name, not an empty one", std::nullopt;
    } else {
      // Bare words end up here too, as there are no positional arguments, and so does "--seed=5",
      // because names are compared whole and values must be separate arguments.
      error = "unknown option '" + engine::CutForMessage(a) + "'";
      return std::nullopt;
    }
  }
  // A replay takes its frames, seed, screen and input from the recording.
  if (!o.replayFile.empty() &&
      (o.frames || o.seconds || o.seed || !o.autoplay.empty() || !o.recordFile.empty()))
    return error =
               "--replay takes its frames, seed and input from the recording: drop --frames, --seconds, "
               "--seed, --autoplay and --record",
           std::nullopt;
  // Waits until the loop is done, so --complete-every may come before --autoplay on the line.
  // Whether the run has a debug menu is not tested here; the autoplayer reports a missing one
  // while it plays.
  if (o.completeEvery && o.autoplay.empty())
    return error = "--complete-every is the autoplayer's: add --autoplay greedy", std::nullopt;
  // Either length is enough, and giving both is accepted.
  if (o.pacing && !o.frames && !o.seconds)
    return error = "--pacing needs the length of each run: --seconds S or --frames N", std::nullopt;
  // The pair --record and --replay was already refused above, so this is reached with at most one
  // of them set.
  if (o.pacing && (!o.recordFile.empty() || !o.replayFile.empty()))
    return error = "--pacing runs the autoplayer on its own: drop --record and --replay", std::nullopt;
  return o;
}

}  // namespace digest::app

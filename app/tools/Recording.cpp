/*
 * Writes a running session to a file of JSON lines, and reads such a file back with its contents
 * checked. On the writing side, an observer queues injected inputs in the Recorder, AfterFrame
 * moves the due ones into one line per frame, and Finish adds the end record and renames the file.
 * On the reading side, LoadRecording passes the lines to ReadHeader and ReadFrame, whose helpers
 * throw on a fault, and it turns the exception into one error text. The writing and reading
 * helpers come in pairs and have to change together, along with kRecordingVersion when old files
 * can no longer be read.
 */
#include "app/tools/Recording.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <sstream>

#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"

namespace digest::app::tools {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Kind = engine::InjectedInput::Kind;

struct KindName {
  Kind kind;
  const char* name;
};
// The one table behind both directions: NameOf searches it by kind and InputFromJson by name. A
// changed name makes earlier recordings unreadable, because their inputs are refused as an unknown
// kind.
constexpr KindName kKinds[] = {
    {Kind::KeyDown, "kd"},    {Kind::KeyUp, "ku"},       {Kind::PointerDown, "pd"},
    {Kind::PointerUp, "pu"},  {Kind::PointerMove, "pm"}, {Kind::TouchBegan, "tb"},
    {Kind::TouchMoved, "tm"}, {Kind::TouchEnded, "te"},  {Kind::TouchCanceled, "tc"},
};

const char* NameOf(Kind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

// The item order here is what InputFromJson reads back by index. A key press of code 32 becomes
// ["kd", 32], and a touch carries its finger before the position.
Json InputToJson(const engine::InjectedInput& in) {
  const char* name = NameOf(in.kind);
  switch (in.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      return Json::array({name, in.code});
    case Kind::PointerDown:
    case Kind::PointerUp:
      return Json::array({name, in.code, in.position.x, in.position.y});
    case Kind::PointerMove:
      return Json::array({name, in.position.x, in.position.y});
    case Kind::TouchBegan:
    case Kind::TouchMoved:
    case Kind::TouchEnded:
    case Kind::TouchCanceled:
      return Json::array({name, in.touchId, in.position.x, in.position.y});
  }
  // Reached only by a kind that has no case above. InputFromJson refuses an empty array, so such
  // an input fails when the recording is loaded.
  return Json::array();
}

// Throws std::invalid_argument naming what is wrong.
engine::InjectedInput InputFromJson(const Json& j) {
  if (!j.is_array() || j.empty() || !j[0].is_string())
    throw std::invalid_argument("an input is not [kind, ...]");
  const std::string name = j[0].get<std::string>();
  const KindName* kind =
      std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& k) { return name == k.name; });
  if (kind == std::end(kKinds)) throw std::invalid_argument(fmt::format("unknown input kind '{}'", name));
  engine::InjectedInput in;
  in.kind = kind->kind;
  // The index is tested before the item is read, since indexing a const JSON array past its end is
  // undefined.
  auto number = [&](size_t i) {
    // Positions become floats: a number beyond a float's range would be undefined as one.
    if (i >= j.size() || !j[i].is_number() || !std::isfinite(j[i].get<double>()) ||
        std::fabs(j[i].get<double>()) > FLT_MAX)
      throw std::invalid_argument(fmt::format("input '{}' needs a number at position {}", name, i));
    return j[i].get<double>();
  };
  // Codes and finger numbers go through WholeNumber, so they are not read as a double and cut down
  // to an integer.
  auto whole = [&](size_t i) {
    if (i >= j.size())
      throw std::invalid_argument(fmt::format("input '{}' needs a whole number at position {}", name, i));
    return WholeNumber<int>(j[i], fmt::format("position {} of input '{}'", i, name));
  };
  size_t size = 0;
  switch (in.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      in.code = static_cast<int>(whole(1));
      size = 2;
      break;
    case Kind::PointerDown:
    case Kind::PointerUp:
      in.code = static_cast<int>(whole(1));
      in.position = {static_cast<float>(number(2)), static_cast<float>(number(3))};
      size = 4;
      break;
    case Kind::PointerMove:
      in.position = {static_cast<float>(number(1)), static_cast<float>(number(2))};
      size = 3;
      break;
    // The four touch kinds: the table has nine names and the cases above take the other five. A
    // kind added to the table without a case of its own would be read as a touch.
    default:
      in.touchId = whole(1);
      in.position = {static_cast<float>(number(2)), static_cast<float>(number(3))};
      size = 4;
      break;
  }
  // Missing items have already thrown in number or whole, so this catches surplus ones: ["kd", 32,
  // 5] has 3 items, not 2.
  if (j.size() != size)
    throw std::invalid_argument(fmt::format("input '{}' has {} items, not {}", name, j.size(), size));
  return in;
}

Json ScreenToJson(const ScreenFacts& s) {
  return Json::array({s.width, s.height, s.dpi});
}

// Accepts exactly what ScreenToJson writes. The dpi may be zero, but the width and height must be
// at least 1.
ScreenFacts ScreenFromJson(const Json& j) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number_integer() || !j[1].is_number_integer() ||
      !j[2].is_number() || !std::isfinite(j[2].get<double>()) || std::fabs(j[2].get<double>()) > FLT_MAX)
    throw std::invalid_argument("a screen is not [width, height, dpi]");
  ScreenFacts s{WholeNumber<int>(j[0], "the screen's width"), WholeNumber<int>(j[1], "the screen's height"),
                j[2].get<float>()};
  if (s.width < 1 || s.height < 1) throw std::invalid_argument("a screen needs a positive width and height");
  return s;
}

Json RandomToJson(const engine::Random::State& s) {
  return Json::array({s.s0, s.s1, s.s2, s.s3});
}

// The four words have to come back in the order RandomToJson wrote them, or the replay would draw
// other random numbers than the session did.
engine::Random::State RandomFromJson(const Json& j) {
  if (!j.is_array() || j.size() != 4)
    throw std::invalid_argument("the generator's state is not [s0, s1, s2, s3]");
  engine::Random::State s{
      WholeNumber<int32_t>(j[0], "the generator's s0"), WholeNumber<int32_t>(j[1], "the generator's s1"),
      WholeNumber<int32_t>(j[2], "the generator's s2"), WholeNumber<int32_t>(j[3], "the generator's s3")};
  if (s == engine::Random::State{}) throw std::invalid_argument("the generator's state is all zero");
  return s;
}

// Turns the error text of GameStateFromJson into an exception, so that a bad state takes the same
// way out as the other faults and gets its line number in LoadRecording.
GameState StateOrThrow(const Json& j) {
  std::string error;
  std::optional<GameState> s = GameStateFromJson(j, error);
  if (!s) throw std::invalid_argument(error);
  return *s;
}

// Fills everything in the recording but the frames and the end. The at() calls throw when a key is
// missing, so those keys are required; "options" and "wallClock" may be absent.
void ReadHeader(const Json& h, Recording& r) {
  if (!h.is_object() || h.value("recording", "") != "digest")
    throw std::invalid_argument("not a digest recording (its first line has no \"recording\": \"digest\")");
  if (!h.contains("version") || !h["version"].is_number_integer())
    throw std::invalid_argument("the recording names no version");
  // Checked before the other fields, so a recording of another version gets this message and not a
  // complaint about some field it lacks.
  if (long long version = WholeNumber<long long>(h["version"], "the version"); version != kRecordingVersion)
    throw std::invalid_argument(fmt::format(
        "the recording is of version {}; this digest replays version {} only: record the session again",
        version, kRecordingVersion));
  r.seed = WholeNumber<int>(h.at("seed"), "the seed");
  r.random = RandomFromJson(h.at("random"));
  r.screen = ScreenFromJson(h.at("screen"));
  r.options = h.value("options", Json::object());
  if (!r.options.is_object()) throw std::invalid_argument("the session's options are not an object");
  const Json& arguments = h.at("arguments");
  if (!arguments.is_array()) throw std::invalid_argument("the session's arguments are not a list");
  for (const Json& a : arguments) r.arguments.push_back(a.get<std::string>());
  std::string error;
  // The parsed result is dropped here: this only finds out early that the arguments still parse.
  // Replay parses them again to use them.
  if (!ParseOptions(r.arguments, error))
    throw std::invalid_argument("the session's options are not this digest's: " + error);
  r.assetsDir = h.at("assets").get<std::string>();
  r.assetsHash = h.at("assetsHash").get<std::string>();
  const Json& store = h.at("store");
  r.storeHash = store.at("hash").get<std::string>();
  r.storeEntries = store.at("entries");
  if (!r.storeEntries.is_array()) throw std::invalid_argument("the store's entries are not an array");
  if (const auto clock = h.find("wallClock"); clock != h.end()) {
    if (!clock->is_number()) throw std::invalid_argument("the session's wall clock is not a number");
    r.wallClock = clock->get<double>();
  }
}

// Reads one frame line. "in", "screen", "quit" and "s" are optional, and an absent "screen" or "s"
// means that nothing changed, not that the value is empty.
FrameRecord ReadFrame(const Json& j, long expected) {
  if (!j.is_object() || !j.contains("f")) throw std::invalid_argument("not a frame (no \"f\")");
  FrameRecord f;
  f.frame = WholeNumber<long>(j["f"], "the frame number");
  // Frames must run from 1 without a gap or a repeat. After 41 frames the loader expects 42, so a
  // lost line is noticed at the next one.
  if (f.frame != expected)
    throw std::invalid_argument(fmt::format("frame {} where frame {} comes next", f.frame, expected));
  if (!j.contains("dt") || !j["dt"].is_number())
    throw std::invalid_argument("the frame has no duration \"dt\"");
  double dt = j["dt"].get<double>();
  if (!std::isfinite(dt) || dt < 0)
    throw std::invalid_argument(fmt::format("the frame's duration {} is not a time", dt));
  f.dt = static_cast<float>(dt);
  if (j.contains("in")) {
    if (!j["in"].is_array()) throw std::invalid_argument("\"in\" is not an array of inputs");
    for (const Json& in : j["in"]) f.input.push_back(InputFromJson(in));
  }
  if (j.contains("screen")) f.screen = ScreenFromJson(j["screen"]);
  f.quit = j.value("quit", false);
  if (j.contains("s")) f.state = StateOrThrow(j["s"]);
  return f;
}

}  // namespace

// Goes through three stages: the first line that isn't blank must be the header, then come frames,
// then one end record. Reaching the end of the file in an earlier stage is an error, and a partly
// read recording is never returned.
std::optional<Recording> LoadRecording(const fs::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = fmt::format("{}: cannot open the recording", file.string());
    return std::nullopt;
  }
  Recording r;
  bool header = false, ended = false;
  long lineNumber = 0;
  std::string line;
  try {
    while (std::getline(in, line)) {
      // Blank lines count too, so the number in an error matches what a text editor shows.
      ++lineNumber;
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      // Only blank lines may follow the end record.
      if (ended) throw std::invalid_argument("a line after the end record");
      Json j;
      try {
        j = Json::parse(line);
      } catch (const Json::parse_error& e) {
        throw std::invalid_argument(fmt::format("not valid JSON ({})", e.what()));
      }
      if (!header) {
        ReadHeader(j, r);
        header = true;
      } else if (j.is_object() && j.contains("end")) {
        const Json& end = j["end"];
        long frames = WholeNumber<long>(end.at("frames"), "the end record's frame count");
        // The end record is compared with the frames actually read, as a second check on the
        // numbering that ReadFrame enforces.
        if (frames != static_cast<long>(r.frames.size()))
          throw std::invalid_argument(fmt::format("the end record counts {} frames, the recording holds {}",
                                                  frames, r.frames.size()));
        r.end = StateOrThrow(end.at("state"));
        ended = true;
      } else {
        // The frame expected next is one more than the number already held, so the first must be
        // 1.
        r.frames.push_back(ReadFrame(j, static_cast<long>(r.frames.size()) + 1));
      }
    }
  } catch (const std::exception& e) {
    // Json's own type errors (a text where a number belongs) land here too.
    error = fmt::format("{}: line {}: {}", file.string(), lineNumber, e.what());
    return std::nullopt;
  }
  if (!header) {
    error = fmt::format("{}: empty: not a recording", file.string());
    return std::nullopt;
  }
  // A file cut off at a line break has only valid lines, so the absent end record is what gives it
  // away.
  if (!ended) {
    error = fmt::format("{}: ends after line {} without its end record: the recording is incomplete",
                        file.string(), lineNumber);
    return std::nullopt;
  }
  return r;
}

// A 64-bit FNV-1a hash over the name and then the bytes of each file, so a renamed file changes
// the result as much as an edited one.
std::string AssetsHash(const fs::path& assetsDir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // A directory is listed in no particular order, and the hash depends on order, so the paths are
  // sorted first.
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  auto add = [&](const std::string& bytes) {
    for (unsigned char c : bytes) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= 0xff;  // ends each part, so "ab" + "c" and "a" + "bc" differ
    h *= 1099511628211ull;
  };
  for (const fs::path& f : files) {
    // The path is taken relative to the folder and with forward slashes, so a copy of the assets
    // in another place gives the same hash.
    add(f.lexically_relative(assetsDir).generic_string());
    std::ifstream in(f, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    add(bytes.str());
  }
  return fmt::format("{:016x}", h);
}

// The unsigned value is converted to int, so a seed can be negative: 4294967295 becomes -1.
int ChooseSeed() {
  std::random_device rd;
  return static_cast<int>(rd());
}

ScreenFacts CurrentScreen() {
  return {engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Dpi()};
}

// _tempPath is built from _path after the move, which works because members are initialised in the
// order they are declared; _path has to stay declared before _tempPath.
Recorder::Recorder(std::string path, const Options& options, int seed)
    : _path(std::move(path)), _tempPath(_path + ".part"), _screen(CurrentScreen()) {
  _out.open(_tempPath, std::ios::trunc);
  if (!_out) {
    _error = fmt::format("cannot write the recording {}", _tempPath);
    return;
  }
  // The hash is taken over the folder AssetsDirOf gives, while the header keeps options.assetsDir
  // as it was given, so an empty name stays empty and Replay picks its own default.
  const fs::path assets = AssetsDirOf(options);
  Json store = {{"hash", ""}, {"entries", Json::array()}};
  if (engine::KeyValueStore* s = engine::PlayerPrefs::Current())
    store = {{"hash", StoreHash(*s)}, {"entries", StoreEntries(*s)}};
  Json opts = {{"headless", options.headless},
               {"dt", options.dt},
               {"window", Json::array({options.windowWidth, options.windowHeight})},
               {"autoplay", options.autoplay},
               {"ads", options.ads},
               // Whether the session had the debug menu (a debug build or --development).
               {"development", engine::Application::IsDebugBuild()},
               {"dataDir", options.dataDir}};
  Write({{"recording", "digest"},
         {"version", kRecordingVersion},
         {"seed", seed},
         {"random", RandomToJson(engine::Random::GetState())},
         {"screen", ScreenToJson(_screen)},
         {"options", std::move(opts)},
         {"arguments", options.arguments},
         {"assets", options.assetsDir},
         {"assetsHash", AssetsHash(assets)},
         {"store", std::move(store)},
         {"wallClock",
          engine::Engine::Current() ? engine::Engine::Current()->WallClock().SecondsSinceEpoch() : 0.0}});
  // The observer holds a pointer to this Recorder, so it has to be removed before the object goes;
  // Finish and the destructor both see to that. An input injected while the frame count is 41 is
  // marked for frame 42.
  engine::Input::SetInjectionObserver([this](const engine::InjectedInput& in) {
    // Until the next frame begins, input is seen by it.
    _pending.push_back({static_cast<long>(engine::Time::FrameCount()) + 1, in});
  });
}

Recorder::~Recorder() {
  if (_finished) return;
  // A session that ended before Finish leaves no half recording behind.
  engine::Input::SetInjectionObserver(nullptr);
  // Closed first, because some platforms won't delete a file that is still open. The error code
  // keeps remove from throwing out of a destructor.
  _out.close();
  std::error_code ec;
  fs::remove(_tempPath, ec);
}

void Recorder::Write(const Json& line) {
  if (_out) _out << line.dump() << '\n';
}

// Has to follow each step: if the call after frame 7 were left out, the file would go from 6 to 8
// and LoadRecording would refuse it.
void Recorder::AfterFrame(const RunStats* stats) {
  const long frame = static_cast<long>(engine::Time::FrameCount());
  if (frame <= _frames || _finished) return;  // no frame ran (the engine has quit)
  _frames = frame;
  Json line = {{"f", frame}, {"dt", engine::Time::UnscaledDeltaTime()}};
  Json input = Json::array();
  // Splits off the inputs this frame has seen and leaves later ones queued, such as those injected
  // during the frame. The partition is stable because a replay injects them in the written order,
  // and a press must stay ahead of its release.
  auto seen = std::stable_partition(_pending.begin(), _pending.end(),
                                    [&](const Pending& p) { return p.frame <= frame; });
  for (auto it = _pending.begin(); it != seen; ++it) input.push_back(InputToJson(it->input));
  _pending.erase(_pending.begin(), seen);
  if (!input.empty()) line["in"] = std::move(input);
  if (ScreenFacts now = CurrentScreen(); !(now == _screen)) {
    _screen = now;
    line["screen"] = ScreenToJson(now);
  }
  // Quitting stays requested once asked, so the flag makes sure that only the first such frame
  // carries it.
  if (engine::Application::QuitRequested() && !_quitWritten) {
    _quitWritten = true;
    line["quit"] = true;
  }
  GameState state = ReadGameState(stats);
  // The first frame always writes its state, since there is none to compare with. Later ones write
  // it only on a change, and Replay carries the last one forward.
  if (!_lastState || !(state == *_lastState)) {
    line["s"] = ToJson(state);
    _lastState = std::move(state);
  }
  Write(line);
}

bool Recorder::Finish(const RunStats* stats) {
  // A second call writes nothing and gives the outcome of the first.
  if (_finished) return Ok();
  _finished = true;
  engine::Input::SetInjectionObserver(nullptr);
  if (!Ok()) return false;
  // The end state is written even when it equals the last one, so a replay always has a final
  // state to check.
  Write({{"end", {{"frames", _frames}, {"state", ToJson(ReadGameState(stats))}}}});
  _out.close();
  // Stream errors stick, so this one test after closing covers the earlier writes as well as the
  // last flush.
  if (!_out) {
    _error = fmt::format("writing the recording {} failed", _tempPath);
    engine::Log::Error("digest: " + _error);
    return false;
  }
  std::error_code ec;
  fs::rename(_tempPath, _path, ec);
  if (ec) {
    _error = fmt::format("cannot move the recording to {}: {}", _path, ec.message());
    engine::Log::Error("digest: " + _error);
    return false;
  }
  engine::Log::Info(fmt::format("digest: recorded {} frames to {}", _frames, _path));
  return true;
}

}  // namespace digest::app::tools

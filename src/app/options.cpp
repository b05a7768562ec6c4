/*
 * Turns the argument list into an AppOptions record, or into one error line that names the
 * offending option. parseOptions looks each argument up in two tables: flags set a bool, and
 * options with a value hand the next argument to a handler that parses it, checks its range and
 * stores it. Parsing stops at the first bad argument; once all are read, a last pass refuses
 * combinations that do not fit a replay. A caller must look at the error before the options, which
 * may be only partly filled when there is one.
 */
#include "app/options.h"

#include <charconv>
#include <functional>
#include <map>
#include <type_traits>

#include "engine/core/float_chars.h"

#include "state/app_state.h"

namespace eg::app {

namespace {
// Succeeds only when the whole text is one number: "12" passes, while "12x" stops at the x, short
// of the end, and fails. For integers, empty text, a leading space or plus sign, and a number too
// large for T fail as well, and `out` then keeps its value unless a valid number came before the
// stray characters.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return parseWholeFloat(text, out);
  } else {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && p == end;
  }
}

// "540x960" splits at the first x into 540 and 960. "540x960x2" fails, because the second part
// "960x2" is not wholly a number. Each side must lie in 64 to 16384, both ends included; `w` and
// `h` may already be overwritten when this returns false.
bool parseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  return x != std::string::npos && parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 64 &&
         h >= 64 && w <= 16384 && h <= 16384;
}

// A replay plays the run as it was launched; options that would launch it
// differently are refused rather than quietly ignored.
std::string replayConflict(const std::vector<std::string>& args, const AppOptions& o) {
  // The raw arguments are searched here because the parsed record cannot tell a default from the
  // same value given by hand: replaySpeed is 1 either way.
  if (o.replay.empty()) {
    for (const std::string& a : args)
      if (a == "--replay-speed") return "edgegunner: --replay-speed needs --replay";
    return {};
  }
  // An option that shapes play and is missing from this list is accepted beside --replay without a
  // word, so a new one belongs here too. The error names the first match in the order of this
  // list, not of the command line.
  for (const char* shaping : {"--seed", "--level", "--autoplay", "--attempts", "--test-snippet", "--record", "--size"})
    for (const std::string& a : args)
      if (a == shaping)
        return std::string("edgegunner: --replay plays the run as it was recorded; leave out ") + shaping;
  return {};
}
}  // namespace

// The level limit is read from AppState, so the text follows the same constant that the --level
// handler checks. An empty `dataDir` is shown as "none on this system".
std::string usage(const std::string& dataDir) {
  return "Usage: edgegunner [options]\n"
         "  --help                 show this help and exit\n"
         "  --version              print the version and exit\n"
         "  --headless             run without window or audio device\n"
         "  --frames N             number of frames to run (headless: default runs until the game quits)\n"
         "  --data-dir DIR         where the store, settings override and analytics go\n"
         "  --seed S               fix the random generator\n"
         "  --level L              start at level L (1 to " +
         std::to_string(AppState::kMaxLevel) +
         "; stored progress is never lowered)\n"
         "  --autoplay             the bot plays\n"
         "  --attempts K           with --autoplay: stop after a completed level or K attempts (default 3)\n"
         "  --levels N             with --autoplay, headless: play N levels, up to K attempts each, in one\n"
         "                         run (a level out of attempts is passed over; memory is printed every ten)\n"
         "  --test-snippet N       play snippet 0, then snippet N three times\n"
         "  --screenshot FILE.png  draw offscreen after the frames and write the picture\n"
         "  --fullscreen           open the window full screen\n"
         "  --size WxH             window size in pixels (default 540x960)\n"
         "  --verbose              every log line on the console (default: warnings and errors)\n"
         "  --record FILE          write the run to FILE (the last five runs are kept anyway)\n"
         "  --replay FILE|last     play a recorded run back; 'last' is the newest in the data directory\n"
         "  --replay-speed X       a replay in a window runs X times as fast (default 1)\n"
         "\n"
         "In play: hold to fire, slide to aim; Escape pauses and closes side screens.\n"
         "Data directory (progress, settings.json, analytics, edgegunner.log, runs/): " +
         (dataDir.empty() ? std::string("none on this system") : dataDir) + "\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  // The handlers and flag pointers below refer into this local result through `o`, so neither
  // table may outlive this call. A handler returns false to refuse its value; those for optional
  // fields parse into a local first, so a refused --level leaves the field unset rather than
  // holding a bad number.
  ParseResult r;
  AppOptions& o = r.options;
  using Handler = std::function<bool(const std::string&)>;
  // One option a line reads best as a table.
  // clang-format off
  const std::map<std::string, Handler> withValue{
      {"--frames", [&](const std::string& v) { return parseNumber(v, o.frames) && o.frames >= 0; }},
      {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
      {"--seed", [&](const std::string& v) { uint64_t s; return parseNumber(v, s) && (o.seed = s, true); }},
      {"--level", [&](const std::string& v) { int l; return parseNumber(v, l) && l >= 1 && l <= AppState::kMaxLevel && (o.level = l, true); }},
      {"--attempts", [&](const std::string& v) { return parseNumber(v, o.attempts) && o.attempts >= 1; }},
      {"--levels", [&](const std::string& v) { return parseNumber(v, o.levels) && o.levels >= 1 && o.levels <= AppState::kMaxLevel; }},
      {"--test-snippet", [&](const std::string& v) { int n; return parseNumber(v, n) && n >= 0 && (o.testSnippet = n, true); }},
      {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
      {"--size", [&](const std::string& v) { return parseSize(v, o.width, o.height); }},
      {"--record", [&](const std::string& v) { o.record = v; return !v.empty(); }},
      {"--replay", [&](const std::string& v) { o.replay = v; return !v.empty(); }},
      {"--replay-speed", [&](const std::string& v) {
         // Both bounds are accepted, and a NaN would fail the comparisons.
         return parseNumber(v, o.replaySpeed) && o.replaySpeed >= 0.1f && o.replaySpeed <= 16; }},
  };
  const std::map<std::string, bool*> flags{
      {"--help", &o.help},         {"-h", &o.help},           {"--version", &o.version},
      {"--headless", &o.headless}, {"--autoplay", &o.autoplay}, {"--fullscreen", &o.fullscreen},
      {"--verbose", &o.verbose},
  };
  // clang-format on
  for (std::size_t i = 0; i < args.size(); ++i) {
    // When an option is repeated, the later value replaces the earlier one.
    const std::string& a = args[i];
    if (auto f = flags.find(a); f != flags.end()) {
      *f->second = true;
    } else if (auto h = withValue.find(a); h != withValue.end()) {
      // An option at the very end of the line has no value to take, and reading on would run past
      // the vector.
      if (i + 1 >= args.size()) {
        r.error = "edgegunner: option " + a + " needs a value (see --help)";
        return r;
      }
      // Advancing `i` consumes the value, so the loop does not look it up as an option. A value
      // may therefore start with a dash: "--frames -5" reaches its handler, which parses -5 and
      // refuses it as negative.
      const std::string& v = args[++i];
      if (!h->second(v)) {
        r.error = "edgegunner: bad value for " + a + ": '" + v + "' (see --help)";
        return r;
      }
    } else {
      r.error = "edgegunner: unknown option '" + a + "' (see --help)";
      return r;
    }
  }
  // Checked after the loop so that the order of the options does not matter: "--seed 7 --replay
  // last" is refused just like "--replay last --seed 7". An empty string means success.
  r.error = replayConflict(args, o);
  return r;
}

}  // namespace eg::app

#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace arena {
namespace {

bool ParseInt(const std::string &text, long long &out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character that does not fit, so "60x" leaves the pointer short
    // of the end and fails. Empty text and values too large for long long fail through ec.
    return ec == std::errc() && p == text.data() + text.size();
}

bool ParseNumber(const std::string &text, double &out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (...) {
        // stod throws both for text without a number and for a value out of range.
        return false;
    }
    // stod accepts a valid start and also reads "inf" and "nan": "1.5s" uses 3 of 4 characters and
    // is refused, the other two fail isfinite.
    return used == text.size() && std::isfinite(out);
}

/// "1280x720": both sides whole numbers of pixels a window can have.
bool ParseSize(const std::string &text, std::pair<int, int> &out) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
    if (w < 160 || h < 160 || w > 16384 || h > 16384) return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

}  // namespace

std::string UsageText() {
    return R"(usage: dummy-arena [flags]

  --headless              no window and no audio device; fixed 1/60 s frames
  --frames N | --seconds S  run that long, then exit (headless)
  --scene NAME            the scene to load from data/scene/ (default: arena)
  --script FILE           play a scripted sequence of inputs (headless)
  --record FILE           write the run's seed, data and every input to FILE (window or headless)
  --replay FILE           play a recording back to the state it ended in (window or headless); refused
                          when it was made with other game data or another build
  --dump-state FILE       write the game state as JSON at exit
  --dump-objects          include every live object in the dump
  --screenshot FILE --at S  render and save a PNG at game time S (headless; needs a display or xvfb-run)
  --film DIR              save a picture every 6th frame (10 a second of game time) into DIR as 00000.png, ...
                          (headless; needs a display or xvfb-run), the makings of a video
  --fullscreen            start the window in full screen
  --window WxH            the window's size in pixels, e.g. 1024x768 (wins over the size it had last time);
                          headless, the size pictures are taken at and the screen scripts point at
  --test-mode             the developer mode of the game
  --data-dir DIR          where the stored settings live
  --assets DIR            where the scene data lives (default: the data/ of this build's tree)
  --seed N                seed of the random generator
  --check                 validate the scene data and exit (0 = sound, 2 = faults listed)
  --help                  this text
)";
}

bool ParseCommandLine(const std::vector<std::string> &args, Options &o, std::string &error) {
    auto need = [&](size_t &i, const std::string &flag, std::string &value) {
        if (i + 1 >= args.size() || (args[i + 1].rfind("--", 0) == 0 && args[i + 1].size() > 2)) {
            error = flag + " needs a value (see --help)";
            return false;
        }
        value = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--check") o.check = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--dump-objects") o.dumpObjects = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--test-mode") o.testMode = true;
        else if (a == "--frames") {
            long long n = 0;
            if (!need(i, a, v)) return false;
            if (!ParseInt(v, n) || n < 0) return error = "--frames expects a whole number of frames >= 0, got \"" + v + "\"", false;
            o.frames = n;
        } else if (a == "--at") {
            double s = 0;
            if (!need(i, a, v)) return false;
            if (!ParseNumber(v, s) || s < 0) return error = "--at expects a game time in seconds >= 0, got \"" + v + "\"", false;
            o.screenshotAt = s;
        } else if (a == "--window") {
            std::pair<int, int> size;
            if (!need(i, a, v)) return false;
            if (!ParseSize(v, size))
                return error = "--window expects a size WIDTHxHEIGHT of 160..16384 px each, like 1280x720, got \"" + v + "\"", false;
            o.windowSize = size;
        } else if (a == "--screenshot") {
            if (!need(i, a, o.screenshot)) return false;
        } else if (a == "--seconds") {
            double s = 0;
            if (!need(i, a, v)) return false;
            if (!ParseNumber(v, s) || s < 0) return error = a + " expects a number of seconds >= 0, got \"" + v + "\"", false;
            o.seconds = s;
        } else if (a == "--seed") {
            long long n = 0;
            if (!need(i, a, v)) return false;
            if (!ParseInt(v, n) || n < 0 || n > 0xffffffffLL)
                return error = "--seed expects a whole number 0..4294967295, got \"" + v + "\"", false;
            o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--scene") {
            if (!need(i, a, o.scene)) return false;
            if (o.scene.empty() || o.scene.find('/') != std::string::npos || o.scene.find("..") != std::string::npos)
                return error = "--scene expects a scene name from data/scene/, like arena", false;
        } else if (a == "--data-dir") {
            if (!need(i, a, o.dataDir)) return false;
        } else if (a == "--assets") {
            if (!need(i, a, o.assets)) return false;
        } else if (a == "--script") {
            if (!need(i, a, o.script)) return false;
        } else if (a == "--film") {
            if (!need(i, a, o.film)) return false;
        } else if (a == "--record") {
            if (!need(i, a, o.record)) return false;
        } else if (a == "--replay") {
            if (!need(i, a, o.replay)) return false;
        } else if (a == "--dump-state") {
            if (!need(i, a, o.dumpState)) return false;
        } else {
            error = "unknown flag \"" + a + "\" (see --help)";
            return false;
        }
    }
    if (o.frames && o.seconds) return error = "give either --frames or --seconds, not both", false;
    if ((o.frames || o.seconds) && !o.headless && !o.check) return error = "--frames and --seconds need --headless", false;
    if (!o.script.empty() && !o.headless) return error = "--script needs --headless", false;
    if (!o.replay.empty() && (!o.script.empty() || o.frames || o.seconds))
        return error = "--replay plays the recording's own inputs and length: no --script, --frames or --seconds with it", false;
    if (!o.film.empty() && (!o.headless || !o.replay.empty())) return error = "--film needs --headless (and no --replay)", false;
    if (!o.replay.empty() && !o.record.empty()) return error = "give either --record or --replay, not both", false;
    if (o.screenshot.empty() != !o.screenshotAt) return error = "--screenshot FILE and --at S go together", false;
    if (!o.screenshot.empty() && !o.headless) return error = "--screenshot needs --headless (in the window, F12 saves a picture)", false;
    return true;
}

}  // namespace arena

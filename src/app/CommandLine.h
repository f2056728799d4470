#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace arena {

/// What the player or a script asked of the executable.
struct Options {
    bool help = false;
    bool check = false;
    bool headless = false;
    bool dumpObjects = false;
    std::optional<long long> frames;    // --frames N
    std::optional<double> seconds;      // --seconds S
    std::optional<std::uint32_t> seed;  // --seed N
    std::string scene = "arena";
    std::string dataDir;   // --data-dir: where stored settings live
    std::string assets;    // --assets: where scene data lives
    std::string dumpState; // --dump-state FILE
    std::string script;    // --script FILE
    std::string record;    // --record FILE
    std::string replay;    // --replay FILE
    std::string film;      // --film DIR
    std::string screenshot;              // --screenshot FILE
    std::optional<double> screenshotAt;  // --at S
    bool fullscreen = false;
    std::optional<std::pair<int, int>> windowSize;  // --window WxH, in px
    bool testMode = false;
};

/// Parses argv. On a fault returns false and sets `error` to one line naming the flag and the fix.
bool ParseCommandLine(const std::vector<std::string> &args, Options &out, std::string &error);

/// The --help text.
std::string UsageText();

}  // namespace arena

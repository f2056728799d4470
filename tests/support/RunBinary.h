#pragma once

#include <string>
#include <vector>

namespace arena::test {

/// The game executable this test binary was built with.
std::string GameBinary();

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

/// Seconds a run of the game may take (a sanitizer build is several times slower) before it is killed.
constexpr int kRunLimitSeconds = 240;

/// Runs the game with `args` (each passed as one argument, never through a shell) and waits for it,
/// at most kRunLimitSeconds: then it is killed and the result has exit code -1.
/// `env` entries are "NAME=value" added to the environment of the child.
RunResult RunGame(const std::vector<std::string> &args, const std::vector<std::string> &env = {});

}  // namespace arena::test

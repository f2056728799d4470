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

/// Runs the game in its window and closes it the way a player's close button or a logout does (SIGTERM,
/// which SDL turns into a quit) once `marker` has shown in its output and `thenSeconds` more have passed,
/// or after `timeoutSeconds` without it.
RunResult RunWindowUntil(const std::vector<std::string> &args, const std::vector<std::string> &env,
                         const std::string &marker, double timeoutSeconds = 30.0, double thenSeconds = 0.0);

}  // namespace arena::test

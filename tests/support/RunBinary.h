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

/// Runs the game with `args` (each passed as one argument, never through a shell) and waits for it.
/// `env` entries are "NAME=value" added to the environment of the child.
RunResult RunGame(const std::vector<std::string> &args, const std::vector<std::string> &env = {});

}  // namespace arena::test

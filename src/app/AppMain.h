#pragma once

namespace arena {

/// The whole program behind main(): parses the flags and runs the requested mode. Returns the exit code.
int AppMain(int argc, char **argv);

}  // namespace arena

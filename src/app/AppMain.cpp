#include "app/AppMain.h"

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/LastResort.h"
#include "app/WindowApp.h"

#include <cstdio>
#include <string>
#include <vector>

namespace arena {

namespace {

int RunMode(int argc, char **argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "dummy-arena: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.check) return RunCheck(options);
    if (options.headless) return RunHeadless(options);
    return RunWindow(options);
}

}  // namespace

int AppMain(int argc, char **argv) {
    InstallLastResortHandlers();
    return RunGuarded([&] { return RunMode(argc, argv); });
}

}  // namespace arena

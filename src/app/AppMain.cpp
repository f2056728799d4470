#include "app/AppMain.h"

#include <cstdio>

namespace arena {

int AppMain(int, char **) {
    std::fprintf(stderr, "dummy-arena: starting up\n");
    return 0;
}

}  // namespace arena

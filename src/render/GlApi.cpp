/*
 * Defines the function pointers that the header declares and fills them through SDL, gathering
 * every missing name before it reports failure.
 */
#include "render/GlApi.h"

#include <SDL.h>

namespace arena::gl {

#define ARENA_GL_DEFINE(type, name) type name = nullptr;
ARENA_GL_FUNCTIONS(ARENA_GL_DEFINE)
#undef ARENA_GL_DEFINE

bool Load(std::string &error) {
    // Set only after a complete load, so a failed call is tried again in full next time.
    static bool loaded = false;
    if (loaded) return true;
    std::string missing;
#define ARENA_GL_FETCH(type, name)                                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                    \
    if (!name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    ARENA_GL_FUNCTIONS(ARENA_GL_FETCH)
#undef ARENA_GL_FETCH
    if (!missing.empty()) {
        error = "the OpenGL driver lacks " + missing;
        return false;
    }
    loaded = true;
    return true;
}

}  // namespace arena::gl

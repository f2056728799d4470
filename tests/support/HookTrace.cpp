/*
 * Keeps one process-wide list of hook lines that all tracers append to, and answers questions
 * about it by matching text on the object name, so objects sharing a name are counted together.
 */
#include "support/HookTrace.h"

#include "platform/core/SceneObject.h"

namespace arena {

std::vector<std::string> &HookTrace::Lines() {
    static std::vector<std::string> lines;
    return lines;
}

std::vector<std::string> HookTrace::HooksOf(std::string_view object) {
    std::vector<std::string> out;
    // The dot keeps "Box" from matching "Box2.Update".
    const std::string prefix = std::string(object) + ".";
    for (const std::string &l : Lines())
        if (l.starts_with(prefix)) out.push_back(l.substr(prefix.size()));
    return out;
}

int HookTrace::Count(std::string_view object, std::string_view hook) {
    const std::string line = std::string(object) + "." + std::string(hook);
    int n = 0;
    for (const std::string &l : Lines()) n += l == line ? 1 : 0;
    return n;
}

void HookTrace::Record(const char *hook) { Lines().push_back(gameObject().name + "." + hook); }

}  // namespace arena

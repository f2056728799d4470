#include "platform/data/LoadFault.h"

namespace arena {

std::string LoadFault::ToString() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    std::string where = objectPath;
    std::string member = component;
    if (!field.empty()) member += (member.empty() ? "" : ".") + field;
    if (!member.empty()) where += (where.empty() ? "" : " ") + member;
    if (!where.empty()) s += " " + where;
    return s + (warning ? ": warning: " : ": ") + message;
}

bool HasErrors(const LoadFaults &faults, size_t from) {
    for (size_t i = from; i < faults.size(); ++i)
        if (!faults[i].warning) return true;
    return false;
}

size_t CountWarnings(const LoadFaults &faults) {
    size_t n = 0;
    for (const LoadFault &f : faults) n += f.warning ? 1 : 0;
    return n;
}

}  // namespace arena

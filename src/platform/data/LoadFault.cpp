/*
 * Formats a fault as one line of text, leaving out the position, object path or member when unset
 * so that no stray separators appear.
 */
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
    return s + ": " + message;
}

}  // namespace arena

#include "platform/data/ValidateContext.h"

namespace arena {

namespace {

// "hitParticles" covers "hitParticles[1]" and "items[0].obj" covers "items[0].obj.name", not "items[0].objX".
bool Covers(const std::string &outer, const std::string &inner) {
    if (inner.compare(0, outer.size(), outer) != 0) return false;
    return inner.size() == outer.size() || inner[outer.size()] == '[' || inner[outer.size()] == '.';
}

}  // namespace

void ValidateContext::Add(const std::string &field, const std::string &message, bool warning) {
    if (!warning && AlreadyFaulted(field)) return;
    LoadFault f = m_where;
    f.field = field;
    f.message = message;
    f.warning = warning;
    m_faults.push_back(std::move(f));
}

bool ValidateContext::AlreadyFaulted(const std::string &field) const {
    if (field.empty()) return false;
    for (const LoadFault &f : m_faults)
        if (!f.warning && f.objectPath == m_where.objectPath && f.component == m_where.component &&
            (Covers(field, f.field) || Covers(f.field, field)))
            return true;
    return false;
}

}  // namespace arena

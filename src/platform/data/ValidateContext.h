#pragma once

#include "platform/data/LoadFault.h"

#include <string>

namespace arena {

/// What a type's scene-fault check reports into: the place is filled in by the validator.
class ValidateContext {
public:
    ValidateContext(LoadFaults &faults, LoadFault where) : m_faults(faults), m_where(std::move(where)) {}

    /// A fault on `field` of the component being checked ("" for the component as a whole).
    void Fault(const std::string &field, const std::string &message) {
        LoadFault f = m_where;
        f.field = field;
        f.message = message;
        m_faults.push_back(std::move(f));
    }

private:
    LoadFaults &m_faults;
    LoadFault m_where;
};

}  // namespace arena

#pragma once

#include "platform/data/LoadFault.h"

#include <string>

namespace arena {

/// What a type's scene-fault check reports into: the place is filled in by the validator.
/// A field the loader already faulted (a mistyped template name, a value of the wrong kind) gets no
/// second fault from the check: one slip, one report.
class ValidateContext {
public:
    ValidateContext(LoadFaults &faults, LoadFault where) : m_faults(faults), m_where(std::move(where)) {}

    /// A fault on `field` of the component being checked ("" for the component as a whole).
    void Fault(const std::string &field, const std::string &message) { Add(field, message, false); }
    /// A slip the game survives (two entries sharing one stored key): reported, the data still plays.
    void Warn(const std::string &field, const std::string &message) { Add(field, message, true); }

private:
    void Add(const std::string &field, const std::string &message, bool warning);
    bool AlreadyFaulted(const std::string &field) const;

    LoadFaults &m_faults;
    LoadFault m_where;
};

}  // namespace arena

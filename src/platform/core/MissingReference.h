#pragma once

#include <stdexcept>
#include <string>

namespace arena {

/// Thrown when code dereferences an empty Ref (never set, or its target was destroyed).
/// The frame loop catches it around each callback, logs it once and goes on: a scene fault must not
/// take the game down.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string &what) : std::runtime_error(what) {}
};

}  // namespace arena

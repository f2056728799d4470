#pragma once

#include <string>
#include <string_view>

namespace arena {

/// Picks, among the names a place accepts, the one a mistyped name most likely meant, for a fault's
/// "did you mean" hint. Letter case is ignored, and a name too far off to be a slip suggests nothing:
///   NameSuggester s("magSise"); for (...) s.Consider(field.name); fault("..." + s.Hint());
class NameSuggester {
public:
    explicit NameSuggester(std::string_view typed);

    void Consider(std::string_view candidate);
    const std::string &best() const { return m_best; }  // empty: nothing close
    /// " — did you mean magSize?", or empty.
    std::string Hint() const;

private:
    std::string m_typed;  // lower case
    std::string m_best;
    size_t m_bestDistance;
};

/// " — did you mean X?" for a name found some other way, or empty when `suggestion` is.
std::string DidYouMean(const std::string &suggestion);

/// Edits (insert, delete, replace one character) turning `a` into `b`.
size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace arena

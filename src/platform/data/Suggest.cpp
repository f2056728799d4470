#include "platform/data/Suggest.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace arena {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

NameSuggester::NameSuggester(std::string_view typed)
    // Up to three edits, and fewer for short names: "mode" is not a slip for "mask".
    : m_typed(Lower(typed)), m_bestDistance(std::min<size_t>(3, typed.size() / 2) + 1) {}

void NameSuggester::Consider(std::string_view candidate) {
    if (candidate.empty()) return;
    const size_t d = EditDistance(m_typed, Lower(candidate));
    if (d < m_bestDistance) {
        m_bestDistance = d;
        m_best = candidate;
    }
}

std::string NameSuggester::Hint() const { return DidYouMean(m_best); }

std::string DidYouMean(const std::string &suggestion) {
    return suggestion.empty() ? std::string() : " \xe2\x80\x94 did you mean " + suggestion + "?";
}

}  // namespace arena

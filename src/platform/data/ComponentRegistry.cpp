/*
 * Keeps one process-wide map from type name to descriptor, and serves exact lookups and spelling
 * hints from it.
 */
#include "platform/data/ComponentRegistry.h"

#include <algorithm>
#include <map>

namespace arena {
namespace {

// Built on first use, so Add works however early it runs. The map stores bare pointers, so
// descriptors must outlive it; std::less<> lets Find search by string_view without building a
// string.
std::map<std::string, const TypeDescriptor *, std::less<>> &Types() {
    static std::map<std::string, const TypeDescriptor *, std::less<>> types;
    return types;
}

// Levenshtein distance on a single row: before the update row[j] belongs to the previous letter of
// `a`, and `diag` saves the old row[j - 1]. "Timr" to "Timer" gives 1.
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

}  // namespace

void ComponentRegistry::Add(const TypeDescriptor &type) { Types()[type.name] = &type; }

const TypeDescriptor *ComponentRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeDescriptor *> ComponentRegistry::All() {
    std::vector<const TypeDescriptor *> out;
    for (const auto &[name, type] : Types()) out.push_back(type);
    return out;
}

std::string ComponentRegistry::Suggest(std::string_view name) {
    std::string best;
    size_t bestDistance = 4;  // further than this is not a typo
    for (const auto &[candidate, type] : Types()) {
        // Distances up to 3 qualify. The strict comparison keeps the alphabetically first name on
        // a tie, and no match returns an empty string.
        const size_t d = EditDistance(name, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

}  // namespace arena

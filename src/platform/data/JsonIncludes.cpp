#include "platform/data/JsonIncludes.h"

#include "platform/data/DataFiles.h"

#include <vector>

namespace arena {

namespace {

// The top document has depth 0, so a chain of eight files below it is read and an include in the
// eighth is refused.
constexpr int kMaxDepth = 8;  // an include that includes itself stops here

// Pointers are gathered before any splice because splicing alters the tree being walked. An object
// with other keys beside "include" is treated as ordinary data and searched further.
void FindIncludes(const nlohmann::json &value, const std::string &pointer, std::vector<std::string> &out) {
    if (value.is_object()) {
        if (value.size() == 1 && value.contains("include")) {
            out.push_back(pointer);
            return;
        }
        for (auto it = value.begin(); it != value.end(); ++it) FindIncludes(*it, JsonPointerAppend(pointer, it.key()), out);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) FindIncludes(value[i], JsonPointerAppend(pointer, i), out);
    }
}

/// The file an include names, or empty when the name could leave the data folder.
std::filesystem::path IncludedFile(const std::filesystem::path &assets, const std::string &name) {
    // A leading slash would make the path absolute, and joining it below would discard the assets
    // folder.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return {};
    const std::filesystem::path rel(name);
    if (rel.extension() != ".json") return {};
    // Compares whole path parts, so "lists/../x.json" is refused while "a..b.json" passes.
    for (const auto &part : rel)
        if (part == ".." || part == ".") return {};
    return assets / rel;
}

}  // namespace

bool ExpandIncludes(JsonDocument &doc, const std::filesystem::path &assets, const std::string &file, LoadFaults &faults,
                    int depth) {
    std::vector<std::string> pointers;
    FindIncludes(doc.root(), "", pointers);
    bool sound = true;
    for (const std::string &pointer : pointers) {
        const TextPosition at = doc.PositionOf(pointer);
        auto fault = [&](const std::string &message) {
            faults.push_back({file, at.line, at.column, "", "", "", message});
            sound = false;
        };
        const nlohmann::json &name = doc.root()[nlohmann::json::json_pointer(pointer)]["include"];
        if (!name.is_string()) {
            fault("\"include\" names a .json file inside the data folder, as a string");
            continue;
        }
        const std::filesystem::path path = IncludedFile(assets, name.get<std::string>());
        if (path.empty()) {
            fault("\"" + name.get<std::string>() + "\" is not a .json file inside the data folder");
            continue;
        }
        if (depth >= kMaxDepth) {
            fault("includes nest deeper than " + std::to_string(kMaxDepth) + " (a file including itself?)");
            continue;
        }
        const std::string relFile = DataFiles::NameOf(path, assets);
        std::string text, why;
        const DataFiles::Status status = DataFiles::Read(path, text, why);
        if (status == DataFiles::Status::Missing) {
            fault("included file \"" + name.get<std::string>() + "\" not found");
            continue;
        }
        if (status == DataFiles::Status::Unreadable) {
            fault("included file " + relFile + " cannot be read: " + why);
            continue;
        }
        JsonDocument included;
        std::string error;
        TextPosition errorAt;
        if (!included.Parse(text, error, errorAt)) {
            faults.push_back({relFile, errorAt.line, errorAt.column, "", "", "", error});
            sound = false;
            continue;
        }
        if (!ExpandIncludes(included, assets, relFile, faults, depth + 1)) {
            sound = false;
            continue;
        }
        doc.Splice(pointer, included, relFile);
    }
    return sound;
}

}  // namespace arena

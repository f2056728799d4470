#include "support/DataFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace arena::test {

namespace fs = std::filesystem;

fs::path SourceDir() { return fs::path(ARENA_SOURCE_DIR); }

fs::path E2eScript(const std::string &name) { return SourceDir() / "tests/e2e/scripts" / name; }

fs::path E2eScriptInto(const fs::path &out, const std::string &name) {
    std::ifstream in(E2eScript(name));
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (size_t at = s.find("{out}"); at != std::string::npos; at = s.find("{out}", at)) s.replace(at, 5, out.string());
    const fs::path script = out / name;
    std::ofstream(script) << s;
    return script;
}

nlohmann::json ReadJson(const fs::path &file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

const nlohmann::json *ComponentOf(const nlohmann::json &object, std::string_view type) {
    if (!object.is_object()) return nullptr;
    const auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return nullptr;
    for (const nlohmann::json &c : *components)
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

namespace {

nlohmann::json ReadData(const std::string &relative) {
    nlohmann::json j = ReadJson(SourceDir() / "data" / relative);
    if (j.is_discarded()) throw std::runtime_error("data/" + relative + " is missing or not JSON");
    return j;
}

}  // namespace

nlohmann::json StageData(int index) {
    const nlohmann::json stages = ReadData("stages.json");
    if (!stages.is_array() || index < 0 || static_cast<size_t>(index) >= stages.size())
        throw std::runtime_error("data/stages.json has no stage " + std::to_string(index + 1));
    return stages[static_cast<size_t>(index)];
}

nlohmann::json TemplateComponent(const std::string &templateName, std::string_view type) {
    const nlohmann::json object = ReadData("templates/" + templateName + ".json");
    const nlohmann::json *c = ComponentOf(object, type);
    if (!c) throw std::runtime_error("template " + templateName + " has no " + std::string(type) + " on its root");
    return *c;
}

nlohmann::json Catalogue(const std::string &name) {
    nlohmann::json entries = ReadData("catalogue/" + name + ".json");
    if (!entries.is_array()) throw std::runtime_error("data/catalogue/" + name + ".json is not a list");
    return entries;
}

double Figure(const nlohmann::json &entry, const char *field) {
    const auto it = entry.is_object() ? entry.find(field) : entry.end();
    if (it == entry.end() || !it->is_number())
        throw std::runtime_error(std::string("no number \"") + field + "\" in " + entry.dump());
    return it->get<double>();
}

}  // namespace arena::test

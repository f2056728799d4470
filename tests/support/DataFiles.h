#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace arena::test {

/// The checkout the tests were built from.
std::filesystem::path SourceDir();
/// A script of tests/e2e/scripts by file name.
std::filesystem::path E2eScript(const std::string &name);
/// That script with every "{out}" replaced by `out`, written into `out` under its own name (for scripts
/// whose screenshots and dumps go to a test's folder).
std::filesystem::path E2eScriptInto(const std::filesystem::path &out, const std::string &name);

/// The JSON in `file` (comments skipped, so a hand-written data file with notes reads too); a discarded value when the file is missing
/// or not JSON (`is_discarded()`, and neither an object nor an array), so a test checks the shape it needs.
nlohmann::json ReadJson(const std::filesystem::path &file);

/// The component of `type` on `object` (a template's or a scene object's entry), or null when it has none.
const nlohmann::json *ComponentOf(const nlohmann::json &object, std::string_view type);

/// What the shipped data says, read the way a test wants it: a missing file, entry or field throws with
/// its name, so a figure a test is built on never silently becomes zero.
/// Stage `index` (0 for stage 1) of data/stages.json.
nlohmann::json StageData(int index);
/// The component of `type` on the root of data/templates/`templateName`.json ("items/block").
nlohmann::json TemplateComponent(const std::string &templateName, std::string_view type);
/// The entries of a catalogue under data/catalogue ("items", "spells").
nlohmann::json Catalogue(const std::string &name);
/// A number field of an entry read above.
double Figure(const nlohmann::json &entry, const char *field);

}  // namespace arena::test

#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace arena {
namespace {

struct Kinds {
    const char *name;
    ScriptStep::Kind kind;
};
// The names are the keys a step may use in the script. Parse refuses a key without an entry here,
// so a new kind needs a row, and its own case in Parse unless it takes a plain text.
constexpr Kinds kKinds[] = {
    {"click", ScriptStep::Kind::Click},   {"tap", ScriptStep::Kind::Tap},
    {"tapObject", ScriptStep::Kind::TapObject}, {"down", ScriptStep::Kind::Down},
    {"move", ScriptStep::Kind::Move},     {"up", ScriptStep::Kind::Up},
    {"key", ScriptStep::Kind::Key},       {"call", ScriptStep::Kind::Call},
    {"screenshot", ScriptStep::Kind::Screenshot}, {"dump", ScriptStep::Kind::Dump},
    {"expect", ScriptStep::Kind::Expect}, {"select", ScriptStep::Kind::Select},
};

// Deeper than any state the dump shows; the match walks it recursively.
constexpr int kMaxExpectNesting = 32;

bool NestedDeeperThan(const nlohmann::json &j, int levels) {
    if (!j.is_structured()) return false;
    if (levels == 0) return true;
    for (const auto &e : j)
        if (NestedDeeperThan(e, levels - 1)) return true;
    return false;
}

// A script runs at most a day of game time; a later step is a typing slip that would never end the run.
constexpr double kMaxStepTime = 24.0 * 3600.0;

/// A number that fits a float (1e308 does not: it would turn into infinity on the way in).
bool AsFloat(const nlohmann::json &j, float &out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonToValue(const nlohmann::json &j, Value &out) {
    float f[3] = {};
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) {
        // An index argument keeps its value or is refused; it never wraps round into another index.
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                   : j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                         j.get<std::int64_t>() > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(j.get<std::int64_t>());
    } else if (j.is_number()) {
        if (!AsFloat(j, f[0])) return false;
        out = f[0];
    } else if (j.is_string()) out = j.get<std::string>();
    else if (j.is_array() && j.size() == 3 && AsFloat(j[0], f[0]) && AsFloat(j[1], f[1]) && AsFloat(j[2], f[2]))
        out = Vector3(f[0], f[1], f[2]);
    else return false;
    return true;
}

}  // namespace

bool ValueFromJson(const nlohmann::json &j, Value &out) { return JsonToValue(j, out); }

bool InputScript::Parse(const std::string &text, InputScript &out, std::string &error) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error &e) {
        error = std::string("the script is not JSON: ") + e.what();
        return false;
    }
    if (!root.is_object() || !root.contains("steps") || !root["steps"].is_array()) {
        error = "a script is { \"steps\": [ ... ] }";
        return false;
    }
    out.steps.clear();
    const auto &steps = root["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto &s = steps[i];
        const std::string where = "step " + std::to_string(i);
        auto fail = [&](const std::string &what) {
            error = where + ": " + what;
            return false;
        };
        if (!s.is_object()) return fail("expected an object like {\"at\": 1, \"tap\": [960, 540]}");
        ScriptStep step;
        step.index = i;
        if (!s.contains("at") || !s["at"].is_number() || !std::isfinite(s["at"].get<double>()) || s["at"].get<double>() < 0 ||
            s["at"].get<double>() > kMaxStepTime)
            return fail("\"at\" must be a time in seconds, 0..86400");
        step.at = s["at"].get<double>();
        const Kinds *kind = nullptr;
        for (auto it = s.begin(); it != s.end(); ++it) {
            if (it.key() == "at" || it.key() == "args" || it.key() == "on") continue;
            const Kinds *k = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kinds &c) { return it.key() == c.name; });
            if (k == std::end(kKinds)) return fail("unknown step kind \"" + it.key() + "\"");
            if (kind) return fail("one action per step (\"" + std::string(kind->name) + "\" and \"" + it.key() + "\")");
            kind = k;
        }
        if (!kind) return fail("no action (click, tap, tapObject, down, move, up, key, call, screenshot, dump, expect, select)");
        step.kind = kind->kind;
        const auto &v = s[kind->name];
        switch (step.kind) {
            case ScriptStep::Kind::Tap:
            case ScriptStep::Kind::Down:
            case ScriptStep::Kind::Move:
            case ScriptStep::Kind::Up:
            {
                float x = 0.0f, y = 0.0f;
                if (!v.is_array() || v.size() != 2 || !AsFloat(v[0], x) || !AsFloat(v[1], y))
                    return fail("\"" + std::string(kind->name) + "\" needs a screen point [x, y] in reference pixels");
                step.point = Vector2(x, y);
            }
                break;
            case ScriptStep::Kind::Expect:
                if (!v.is_object() || v.empty()) return fail("\"expect\" needs an object of dump fields");
                if (NestedDeeperThan(v, kMaxExpectNesting))
                    return fail("\"expect\" nests deeper than " + std::to_string(kMaxExpectNesting) + " levels");
                step.expect = v;
                break;
            case ScriptStep::Kind::Call: {
                if (!v.is_string()) return fail("\"call\" needs \"Type.Method\"");
                step.text = v.get<std::string>();
                const size_t dot = step.text.find('.');
                if (dot == std::string::npos || dot == 0 || dot + 1 == step.text.size())
                    return fail("\"call\" needs \"Type.Method\", got \"" + step.text + "\"");
                if (s.contains("args")) {
                    if (!s["args"].is_array()) return fail("\"args\" must be a list");
                    for (const auto &a : s["args"]) {
                        Value value;
                        if (!JsonToValue(a, value))
                            return fail("\"args\" holds numbers (whole ones within 32 bits), texts, true/false or [x, y, z]");
                        step.args.push_back(std::move(value));
                    }
                }
                if (s.contains("on")) {
                    if (!s["on"].is_string() || s["on"].get<std::string>().empty())
                        return fail("\"on\" names the object to call, like \"/Dummy/Reactions\"");
                    step.on = s["on"].get<std::string>();
                }
                break;
            }
            default:
                if (!v.is_string() || v.get<std::string>().empty())
                    return fail("\"" + std::string(kind->name) + "\" needs a text");
                step.text = v.get<std::string>();
                break;
        }
        if (s.contains("args") && step.kind != ScriptStep::Kind::Call) return fail("\"args\" belongs to a \"call\" step");
        if (s.contains("on") && step.kind != ScriptStep::Kind::Call) return fail("\"on\" belongs to a \"call\" step");
        out.steps.push_back(std::move(step));
    }
    std::stable_sort(out.steps.begin(), out.steps.end(), [](const ScriptStep &a, const ScriptStep &b) { return a.at < b.at; });
    return true;
}

bool InputScript::Load(const std::string &file, InputScript &out, std::string &error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), out, error)) {
        // Puts the file name in front, giving a message such as "run.json: step 3: ...".
        error = file + ": " + error;
        return false;
    }
    return true;
}

namespace {

// The state may hold odd text; a report about it must still be written.
std::string Shown(const nlohmann::json &j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

bool MatchExpectation(const nlohmann::json &actual, const nlohmann::json &expected, std::string &diff, const std::string &path) {
    auto report = [&](const std::string &what) {
        diff += (path.empty() ? std::string("(root)") : path) + ": " + what + "\n";
        return false;
    };
    auto isBound = [&](const char *key) { return !expected.contains(key) || expected[key].is_number(); };
    if (expected.is_object() && (expected.contains("min") || expected.contains("max")) && isBound("min") && isBound("max") &&
        expected.size() == static_cast<size_t>(expected.contains("min")) + static_cast<size_t>(expected.contains("max"))) {
        if (!actual.is_number()) return report("expected a number in a range, got " + Shown(actual));
        const double a = actual.get<double>();
        if (expected.contains("min") && a < expected["min"].get<double>() - 1e-4) return report("expected >= " + Shown(expected["min"]) + ", got " + Shown(actual));
        if (expected.contains("max") && a > expected["max"].get<double>() + 1e-4) return report("expected <= " + Shown(expected["max"]) + ", got " + Shown(actual));
        return true;
    }
    if (expected.is_object() && expected.size() == 1 && expected.contains("contains")) {
        if (!actual.is_array()) return report("expected a list, got " + Shown(actual));
        for (const auto &e : actual) {
            std::string ignored;
            if (MatchExpectation(e, expected["contains"], ignored, path)) return true;
        }
        return report("expected the list to hold " + Shown(expected["contains"]) + ", got " + Shown(actual));
    }
    if (expected.is_object()) {
        if (!actual.is_object()) return report("expected an object, got " + Shown(actual));
        bool ok = true;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const std::string sub = path.empty() ? it.key() : path + "." + it.key();
            if (!actual.contains(it.key())) {
                diff += sub + ": missing from the state\n";
                ok = false;
                continue;
            }
            ok &= MatchExpectation(actual[it.key()], it.value(), diff, sub);
        }
        return ok;
    }
    if (expected.is_number() && actual.is_number()) {
        if (std::fabs(actual.get<double>() - expected.get<double>()) <= 1e-4) return true;
        return report("expected " + Shown(expected) + ", got " + Shown(actual));
    }
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size()) return report("expected " + Shown(expected) + ", got " + Shown(actual));
        bool ok = true;
        for (size_t i = 0; i < expected.size(); ++i) ok &= MatchExpectation(actual[i], expected[i], diff, path + "[" + std::to_string(i) + "]");
        return ok;
    }
    if (expected == actual) return true;
    return report("expected " + Shown(expected) + ", got " + Shown(actual));
}

}  // namespace arena

#pragma once

#include "platform/core/Value.h"
#include "platform/math/Vector2.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace arena {

/// One step of an input script: at game time `at`, do one thing.
struct ScriptStep {
    enum class Kind { Click, Tap, TapObject, Down, Move, Up, Key, Call, Screenshot, Dump, Expect, Select };

    double at = 0.0;         // seconds of game time
    Kind kind = Kind::Tap;
    size_t index = 0;        // position in the file's step list, for messages
    Vector2 point;           // tap/down/move/up: reference px, origin bottom left
    std::string text;        // click path, tapObject path, key name, call target "Type.Method", file, item name
    std::vector<Value> args; // call arguments
    std::string on;          // call: the object whose component is called (empty = the first active one)
    nlohmann::json expect;   // expect: the fields to compare
};

/// A scripted sequence of inputs, as `--script` plays it.
struct InputScript {
    std::vector<ScriptStep> steps;  // sorted by time; steps at the same time keep their file order

    /// Parses a script; on a fault returns false with one line naming the step index and the field.
    static bool Parse(const std::string &text, InputScript &out, std::string &error);
    static bool Load(const std::string &file, InputScript &out, std::string &error);
    double Duration() const { return steps.empty() ? 0.0 : steps.back().at; }
};

/// A `call` argument as scripts write it: a bool, a whole number within 32 bits, a float, a text or [x, y, z].
bool ValueFromJson(const nlohmann::json &j, Value &out);

/// Compares `actual` (a dump) against `expected`: objects are matched key by key (keys not named are
/// not compared), numbers within 1e-4, {"min": a, "max": b} as a range, {"contains": v} for a list
/// holding v. Returns false and describes every difference.
bool MatchExpectation(const nlohmann::json &actual, const nlohmann::json &expected, std::string &differences,
                      const std::string &path = "");

}  // namespace arena

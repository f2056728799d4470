#include "BenchTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace arena {
namespace {

using nlohmann::json;

/// One benchmark's figures over its repetitions (the median of each counter), or why it has none.
struct Result {
    bool ran = false;
    std::string error;
    std::map<std::string, double> counters;

    std::optional<double> Get(const std::string &key) const {
        auto it = counters.find(key);
        if (it == counters.end()) return std::nullopt;
        return it->second;
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Keyed by the name up to its first option ("PhysicsMirror/ragdoll" of
// "PhysicsMirror/ragdoll/iterations:500/manual_time"); only the runs themselves, not the aggregates.
std::map<std::string, Result> ReadResults(const json &doc) {
    std::map<std::string, std::map<std::string, std::vector<double>>> values;
    std::map<std::string, Result> results;
    for (const json &b : doc.value("benchmarks", json::array())) {
        if (b.value("run_type", std::string("iteration")) != "iteration") continue;
        std::string name = b.value("run_name", b.value("name", std::string()));
        for (const char *option : {"/iterations:", "/repeats:", "/manual_time", "/real_time", "/min_time:"}) {
            const size_t at = name.find(option);
            if (at != std::string::npos) name.resize(at);
        }
        Result &r = results[name];
        r.ran = true;
        if (b.value("error_occurred", false)) {
            r.error = b.value("error_message", std::string("failed"));
            continue;
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.value().is_number()) values[name][it.key()].push_back(it.value().get<double>());
    }
    for (auto &[name, counters] : values)
        for (auto &[key, v] : counters) results[name].counters[key] = Median(v);
    return results;
}

// The stand-alone program's lines: "scenario=jelly bodies=206 ... us_per_step=573.5 ...".
std::map<std::string, double> ReadReference(const std::string &path) {
    std::map<std::string, double> us;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, scenario;
        std::optional<double> step;
        while (words >> word) {
            if (word.rfind("scenario=", 0) == 0) scenario = word.substr(9);
            if (word.rfind("us_per_step=", 0) == 0) step = std::atof(word.c_str() + 12);
        }
        if (!scenario.empty() && step) us[scenario] = *step;
    }
    return us;
}

enum class Measure {
    Ratio,     // ours_key / against_key of one benchmark
    Added,     // what the scene adds over `base`: (ours - base ours) / (bare - base bare)
    Reported,  // a ratio shown without a goal
};

struct Case {
    const char *label;
    const char *bench;
    const char *oursKey;
    const char *againstKey;
    double goal;  // ratio at most; 0 for none
    Measure measure = Measure::Ratio;
    const char *base = nullptr;       // Added: the benchmark whose scene this one adds to
    const char *reference = nullptr;  // the stand-alone program's scenario of the same bodies
};

const Case kCases[] = {
    {"ragdoll", "PhysicsMirror/ragdoll", "ours_us", "bare_us", 1.2, Measure::Ratio, nullptr, "ragdoll"},
    {"standing puppet", "PuppetStanding/frame", "ours_us", "bare_us", 1.3},
    {"standing stage frame (median / bare ragdoll)", "StageStanding", "median_us", "bare_us", 1.6},
    {"399 sleeping blocks, added cost", "PhysicsMirror/sleepers", "ours_us", "bare_us", 1.2, Measure::Added,
     "PhysicsMirror/ragdoll"},
    {"20 thrown blocks, whole frame", "ThrownBlocks", "ours_us", "bare_us", 1.3},
    {"held machine gun, p99 / median", "MachineGunHeld/1", "p99_us", "median_us", 2.0},
    {"jelly", "PhysicsMirror/jelly", "ours_us", "bare_us", 1.2, Measure::Ratio, nullptr, "jelly"},
    {"rocks", "PhysicsMirror/rocks", "ours_us", "bare_us", 1.2, Measure::Ratio, nullptr, "rocks"},
    {"raycasts", "PhysicsMirror/raycasts", "ours_us", "bare_us", 1.2, Measure::Ratio, nullptr, "raycasts"},
    {"ragdoll + 100 sticks", "PhysicsMirror/sticks", "ours_us", "bare_us", 1.2, Measure::Ratio, nullptr,
     "ragdoll+100sticks"},
    {"heavy (jelly + rocks + sticks)", "PhysicsMirror/heavy", "ours_us", "bare_us", 1.2, Measure::Ratio, nullptr,
     "heavy"},
    {"100 bodies, a quarter of the blocks awake", "PhysicsScaling/100", "ours_us", "bare_us", 0, Measure::Reported},
    {"500 bodies, a quarter of the blocks awake", "PhysicsScaling/500", "ours_us", "bare_us", 0, Measure::Reported},
    {"2000 bodies, a quarter of the blocks awake", "PhysicsScaling/2000", "ours_us", "bare_us", 0, Measure::Reported},
};

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Pad(const std::string &s, size_t width, bool right) {
    // Column widths count characters, not bytes: "µ" and "≤" are two and three bytes of UTF-8.
    size_t chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
    if (chars >= width) return s;
    const std::string fill(width - chars, ' ');
    return right ? fill + s : s + fill;
}

}  // namespace

int PrintBenchTable(const std::string &jsonPath, const std::string &referencePath, std::ostream &out) {
    std::ifstream in(jsonPath);
    json doc = json::parse(in, nullptr, false);
    if (!in || doc.is_discarded()) {
        out << "bench table: cannot read the benchmark output " << jsonPath << "\n";
        return 2;
    }
    const std::map<std::string, Result> results = ReadResults(doc);
    const std::map<std::string, double> reference =
        referencePath.empty() ? std::map<std::string, double>{} : ReadReference(referencePath);

    const std::string build = doc.value("context", json::object()).value("arena_build", std::string("?"));
    out << "\nPhysics against bare Bullet, the same run (build: " << build << ")\n";
    const size_t w[] = {46, 10, 10, 7, 7, 9};
    out << Pad("case", w[0], false) << Pad("ours µs", w[1], true) << Pad("bare µs", w[2], true)
        << Pad("ratio", w[3], true) << Pad("goal", w[4], true) << "  verdict\n";
    std::vector<std::string> gaps;
    for (const Case &c : kCases) {
        auto found = results.find(c.bench);
        std::string ours = "—", against = "—", ratio = "—", verdict;
        const std::string goal = c.goal > 0 ? "≤ " + Fixed(c.goal, 1) : "—";
        if (found == results.end()) {
            verdict = "not run";
        } else if (!found->second.error.empty()) {
            verdict = "failed: " + found->second.error;
        } else {
            const Result &r = found->second;
            std::optional<double> o = r.Get(c.oursKey), a = r.Get(c.againstKey);
            if (c.measure == Measure::Added) {
                auto base = results.find(c.base);
                if (o && a && base != results.end() && base->second.error.empty() && base->second.Get(c.oursKey) &&
                    base->second.Get(c.againstKey)) {
                    *o -= *base->second.Get(c.oursKey);
                    *a -= *base->second.Get(c.againstKey);
                } else {
                    o.reset();
                    verdict = std::string("needs ") + c.base;
                }
            }
            if (o && a && *a > 0) {
                const double q = *o / *a;
                ours = Fixed(*o, 1);
                against = Fixed(*a, 1);
                ratio = Fixed(q, 2);
                verdict = c.goal <= 0 ? "reported" : q <= c.goal ? "within" : "OVER";
                if (c.measure == Measure::Added)
                    verdict += " (whole scene " + Fixed(*r.Get(c.oursKey) / *r.Get(c.againstKey), 2) + ")";
                if (c.bench == std::string("MachineGunHeld/1")) against += "*";
            } else if (verdict.empty()) {
                verdict = "no figures";
            }
            if (c.reference && a && c.measure == Measure::Ratio) {
                auto ref = reference.find(c.reference);
                if (ref != reference.end() && ref->second > 0)
                    gaps.push_back(Pad(c.reference, 20, false) + Pad(Fixed(*a, 1), 14, true) +
                                   Pad(Fixed(ref->second, 1), 16, true) + Pad(Fixed(*a / ref->second, 2), 8, true));
            }
        }
        out << Pad(std::string(c.label), w[0], false) << Pad(ours, w[1], true) << Pad(against, w[2], true)
            << Pad(ratio, w[3], true) << Pad(goal, w[4], true) << "  " << verdict << "\n";
    }
    out << "(*) the gun's row sets its p99 against its own median frame.\n";
    auto ragdoll = results.find("PhysicsMirror/ragdoll");
    if (ragdoll != results.end() && ragdoll->second.Get("ratio_like"))
        out << "The mirrors' bare ragdoll has the reference's cone-twist joints; against bare Bullet with the joint kinds"
               " ours makes (6-DoF cones, hinges) the ragdoll's ratio is "
            << Fixed(*ragdoll->second.Get("ratio_like"), 2) << ".\n";
    if (referencePath.empty()) {
        out << "No stand-alone bare-Bullet run given: its column is left out.\n";
    } else if (gaps.empty()) {
        out << "The stand-alone bare-Bullet output (" << referencePath << ") holds none of these scenarios.\n";
    } else {
        out << "\nIn-bench bare worlds against the stand-alone bare-Bullet program, same core, same session\n"
            << Pad("scenario", 20, false) << Pad("in-bench µs", 14, true) << Pad("stand-alone µs", 16, true)
            << Pad("ratio", 8, true) << "\n";
        for (const std::string &g : gaps) out << g << "\n";
    }
    return 0;
}

}  // namespace arena

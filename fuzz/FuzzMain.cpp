// data_fuzz: seeded mutations of the data folder, the stored settings and input scripts, each run
// through the real loader in a child process so a crash or a hang is caught and reported, not suffered.
//
//   data_fuzz --cases N --seed S [--jobs J] [--data DIR] [--scripts DIR] [--work DIR] [--timeout SECONDS] [--quick 1]
//
// --quick 1 reads a damaged template, clip or sound through its own library only (the test suite's
// budget); otherwise every case checks the whole folder and data that passes is played for a second.
//
// Exit status 0 when every case ended soundly, 1 when any crashed, hung or broke a rule, 2 on bad usage.
#include "Mutator.h"

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/Validator.h"
#include "platform/prefs/StoredSettings.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace arena::fuzz {
namespace {

// A child's own verdicts, besides dying of a signal or running out of time.
constexpr int kSound = 0;
constexpr int kUnnamedFault = 3;    // a fault that does not say which file it is about
constexpr int kBrokenState = 4;     // the game ran but its state holds NaN or text the dump cannot write
constexpr int kUncaught = 5;        // an exception escaped the loader

FILE *g_report = stderr;  // where a child writes why its case failed

struct Config {
    long long cases = 1000;
    std::uint64_t seed = 1;
    int jobs = 4;
    int timeoutSeconds = 20;
    bool quick = false;  // read only what the damaged file feeds (template, clip, sound); the whole folder otherwise
    fs::path data = ARENA_DEFAULT_ASSETS;
    fs::path scripts;
    fs::path work;
};

enum class Target { Data, Settings, Script };

/// One case: what is damaged and how, all decided by the seed and the case number.
struct Case {
    long long index = 0;
    Target target = Target::Data;
    std::string what;  // for the report: "data/templates/items/pistol.json swap-type"
    std::vector<fs::path> files;  // those whose text was damaged, relative to data/; links make it a folder case
    bool linked = false;
};

std::string ReadText(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path &file, const std::string &text) {
    std::error_code ec;
    fs::remove(file, ec);  // a link left by a file mutation is replaced, never written through
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// A worker's own copy of the data folder; a case damages a few files and the slot puts them back after.
class Slot {
public:
    Slot(const fs::path &root, const fs::path &pristine) : root(root), data(root / "data"), m_pristine(pristine) {
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(pristine, data, fs::copy_options::recursive);
        for (const fs::path &f : DataFiles::List(data, ".json")) m_files.push_back(f.lexically_relative(data));
        for (const char *ext : {".wav", ".png"})
            for (const fs::path &f : DataFiles::List(data, ext)) m_files.push_back(f.lexically_relative(data));
    }

    const std::vector<fs::path> &files() const { return m_files; }
    void Touch(const fs::path &rel) { m_touched.push_back(rel); }
    void Restore() {
        for (const fs::path &rel : m_touched) {
            std::error_code ec;
            fs::remove(data / rel, ec);
            fs::copy_file(m_pristine / rel, data / rel, fs::copy_options::overwrite_existing, ec);
        }
        m_touched.clear();
        std::error_code ec;
        fs::remove_all(root / "settings", ec);
        fs::remove(root / "script.json", ec);
        fs::remove(root / "state.json", ec);
    }

    const fs::path root, data;

private:
    fs::path m_pristine;
    std::vector<fs::path> m_files;  // relative to data
    std::vector<fs::path> m_touched;
};

const char *const kSettingsSeed =
    R"({ "Coins": 120, "Gems": 3, "PrivacyPolicy": 1, "Stage": 2, "Sound": 1, "Wardrobe.Hat": "草帽", "Wardrobe.Top": "T恤 \"旧\"\n" })";

// ---- what the child runs ----------------------------------------------------------------------------

bool NamesItsFile(const LoadFault &f) { return f.file.rfind("data", 0) == 0; }

bool AllNameTheirFile(const LoadFaults &faults) {
    for (const LoadFault &f : faults)
        if (!NamesItsFile(f)) {
            std::fprintf(g_report, "  fault without its file: %s\n", f.ToString().c_str());
            return false;
        }
    return true;
}

bool StateIsSound(const nlohmann::json &state, std::string &why) {
    try {
        (void)state.dump();  // strict: invalid UTF-8 in the state throws here
    } catch (const std::exception &e) {
        why = std::string("the state holds text the dump cannot write: ") + e.what();
        return false;
    }
    if (state.contains("objects"))
        for (const auto &o : state["objects"])
            for (const char *key : {"position", "velocity"})
                if (o.contains(key))
                    for (const auto &v : o[key])
                        if (!v.is_number()) return why = o.value("path", "?") + " has a " + key + " that is not a number", false;
    return true;
}

int RunDataCase(const Slot &slot, bool play) {
    LoadFaults faults = ValidateAssets(slot.data);
    for (LoadFaults more : {ClipLibrary::ValidateAll(slot.data), SoundLibrary::ValidateAll(slot.data)})
        faults.insert(faults.end(), more.begin(), more.end());
    if (!AllNameTheirFile(faults)) return kUnnamedFault;
    if (HasErrors(faults) || !play) return kSound;

    // Data that passes the check must also play: load the arena, run a second, dump everything.
    Options o;
    o.headless = true;
    o.frames = 60;
    o.seed = 1;
    o.assets = slot.data.string();
    o.dataDir = (slot.root / "settings").string();
    o.dumpObjects = true;
    o.dumpState = (slot.root / "state.json").string();
    RunHeadless(o);
    const nlohmann::json state = nlohmann::json::parse(ReadText(slot.root / "state.json"), nullptr, false);
    std::string why;
    if (!state.is_discarded() && !StateIsSound(state, why)) {
        std::fprintf(g_report, "  %s\n", why.c_str());
        return kBrokenState;
    }
    return kSound;
}

/// The library that reads `rel` reads it, the way a scene naming it would; scene files and the
/// files they include (stages.json, ...) go through the whole folder check.
int RunFileCase(const Slot &slot, const fs::path &rel) {
    const std::string top = rel.begin()->string();
    fs::path name = fs::path(rel).lexically_relative(top);
    name.replace_extension();
    LoadFaults faults;
    if (top == "templates" && rel.extension() == ".json") {
        Scene scratch;
        TemplateLibrary &library = SceneLoader::LibraryOf(scratch, slot.data);
        library.Get(name.generic_string());
        faults = library.faults();
        library.RunChecks(faults);
    } else if (top == "anim") {
        ClipLibrary::Load(slot.data, name.generic_string(), faults);
    } else if (top == "sounds") {
        std::string error;
        SoundLibrary::Load(slot.data, name.generic_string(), error, faults);
    } else {
        return RunDataCase(slot, false);
    }
    return AllNameTheirFile(faults) ? kSound : kUnnamedFault;
}

int RunSettingsCase(const Slot &slot) {
    StoredSettings settings(slot.root / "settings");
    settings.Load();
    Scene scene;
    std::string why;
    if (!StateIsSound(StateDump::Build(scene, &settings, false), why)) {
        std::fprintf(g_report, "  %s\n", why.c_str());
        return kBrokenState;
    }
    // Whatever was loaded, with a text and an int changed, is written and must load back as it was.
    settings.SetString("Wardrobe.Hat", settings.GetString("Wardrobe.Hat") + "·");
    settings.AddInt("Coins", 1);
    if (!settings.Flush()) return kSound;  // a folder the mutation made unwritable is reported, not a fault
    StoredSettings reloaded(slot.root / "settings");
    reloaded.Load();
    if (reloaded.Values() != settings.Values() || reloaded.Texts() != settings.Texts()) {
        std::fprintf(g_report, "  the settings written did not load back as they were\n");
        return kBrokenState;
    }
    return kSound;
}

int RunScriptCase(const Slot &slot) {
    InputScript script;
    std::string error;
    if (!InputScript::Load((slot.root / "script.json").string(), script, error)) return kSound;
    // What the steps would meet: an empty scene for the precheck, a small dump for every expectation.
    Scene scene;
    ScriptRunner runner(script, HeadlessScriptHooks(), nullptr, false);
    runner.Precheck(scene, error);
    const nlohmann::json state = {{"frame", 3}, {"state", "menu"}, {"coins", 10}, {"visibleUi", {"MainMenu", "Title"}},
                                  {"puppet", {{"state", "Normal"}, {"pinWeight", 1.0}}}};
    for (const ScriptStep &s : script.steps)
        if (s.kind == ScriptStep::Kind::Expect) {
            std::string diff;
            MatchExpectation(state, s.expect, diff);
        }
    return kSound;
}

// ---- the parent: make each case, run it in a child, judge the end ------------------------------------

Case Prepare(const Config &cfg, long long index, Slot &slot, const std::vector<std::string> &scriptSeeds) {
    Rng rng(cfg.seed * 0x100000001B3ull + static_cast<std::uint64_t>(index));
    Case c;
    c.index = index;
    const size_t roll = rng.Below(100);
    c.target = roll < 70 ? Target::Data : roll < 85 ? Target::Settings : Target::Script;
    auto mutation = [&] { return static_cast<TextMutation>(rng.Below(static_cast<size_t>(TextMutation::Count))); };

    if (c.target == Target::Settings) {
        fs::create_directories(slot.root / "settings");
        std::string text = kSettingsSeed;
        const size_t rounds = 1 + rng.Below(3);
        for (size_t i = 0; i < rounds; ++i) {
            const TextMutation m = mutation();
            text = Mutate(text, m, rng);
            c.what += std::string(i ? "+" : "") + NameOf(m);
        }
        WriteText(slot.root / "settings" / "settings.json", text);
        if (rng.Chance(30)) WriteText(slot.root / "settings" / "settings.json.bak", Mutate(kSettingsSeed, mutation(), rng));
        if (rng.Chance(5)) {
            fs::remove(slot.root / "settings" / "settings.json");
            fs::create_symlink("settings.json", slot.root / "settings" / "settings.json");
            c.what += "+self-link";
        }
        c.what = "settings.json " + c.what;
        return c;
    }
    if (c.target == Target::Script) {
        const std::string &seed = scriptSeeds[rng.Below(scriptSeeds.size())];
        const TextMutation m = mutation();
        WriteText(slot.root / "script.json", Mutate(seed, m, rng));
        c.what = std::string("script ") + NameOf(m);
        return c;
    }
    // The data folder: most cases damage one file's text; some replace files by links that loop.
    const std::vector<fs::path> &files = slot.files();
    const size_t damaged = 1 + (rng.Chance(20) ? rng.Below(3) : 0);
    for (size_t i = 0; i < damaged; ++i) {
        const fs::path &rel = files[rng.Below(files.size())];
        if (!c.what.empty()) c.what += ", ";
        slot.Touch(rel);
        if (rng.Chance(6)) {
            const FileMutation fm = static_cast<FileMutation>(rng.Below(static_cast<size_t>(FileMutation::Count)));
            std::error_code ec;
            fs::remove(slot.data / rel, ec);
            if (fm == FileMutation::SelfLink) {
                fs::create_symlink(rel.filename(), slot.data / rel, ec);
            } else {
                const fs::path &other = files[rng.Below(files.size())];
                slot.Touch(other);
                fs::remove(slot.data / other, ec);
                fs::create_symlink(fs::absolute(slot.data / other), slot.data / rel, ec);
                if (other != rel) fs::create_symlink(fs::absolute(slot.data / rel), slot.data / other, ec);
            }
            c.what += "data/" + rel.generic_string() + " " + NameOf(fm);
            c.linked = true;
            continue;
        }
        const bool binary = rel.extension() != ".json";
        const TextMutation m = binary ? (rng.Chance(50) ? TextMutation::FlipBytes : TextMutation::Truncate) : mutation();
        WriteText(slot.data / rel, Mutate(ReadText(slot.data / rel), m, rng));
        c.what += "data/" + rel.generic_string() + " " + NameOf(m);
        c.files.push_back(rel);
    }
    return c;
}

int RunChild(const Case &c, const Slot &slot, int timeoutSeconds, bool quick) {
    alarm(static_cast<unsigned>(timeoutSeconds));
    // The game's own log lines (damaged settings, refused values) are expected here; only verdicts show.
    const int verdicts = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    dup2(devNull, STDOUT_FILENO);
    g_report = fdopen(verdicts, "w");
    setvbuf(g_report, nullptr, _IONBF, 0);
    try {
        switch (c.target) {
            case Target::Data:
                if (!quick || c.linked) return RunDataCase(slot, !quick);
                for (const fs::path &f : c.files)
                    if (const int verdict = RunFileCase(slot, f); verdict != kSound) return verdict;
                return kSound;
            case Target::Settings: return RunSettingsCase(slot);
            case Target::Script: return RunScriptCase(slot);
        }
    } catch (const std::exception &e) {
        std::fprintf(g_report, "  uncaught: %s\n", e.what());
        return kUncaught;
    }
    return kSound;
}

std::string Verdict(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return sig == SIGALRM ? "hang (timed out)" : std::string("crash (") + strsignal(sig) + ")";
    }
    switch (WEXITSTATUS(status)) {
        case kSound: return "";
        case kUnnamedFault: return "a fault that does not name its file";
        case kBrokenState: return "the game state went bad";
        case kUncaught: return "an uncaught exception";
        default: return "exit " + std::to_string(WEXITSTATUS(status));
    }
}

bool ParseArgs(int argc, char **argv, Config &cfg) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--cases") cfg.cases = std::stoll(v);
        else if (a == "--seed") cfg.seed = std::stoull(v);
        else if (a == "--jobs") cfg.jobs = std::max(1, std::stoi(v));
        else if (a == "--timeout") cfg.timeoutSeconds = std::max(1, std::stoi(v));
        else if (a == "--data") cfg.data = v;
        else if (a == "--scripts") cfg.scripts = v;
        else if (a == "--work") cfg.work = v;
        else if (a == "--quick") cfg.quick = v == "1";
        else return false;
    }
    return true;
}

int Main(int argc, char **argv) {
    Config cfg;
    try {
        if (!ParseArgs(argc, argv, cfg)) throw std::invalid_argument("usage");
    } catch (const std::exception &) {
        std::fprintf(stderr, "usage: data_fuzz --cases N --seed S [--jobs J] [--data DIR] [--scripts DIR] [--work DIR] [--timeout S] [--quick 1]\n");
        return 2;
    }
    if (cfg.work.empty()) cfg.work = fs::temp_directory_path() / ("arena-fuzz-" + std::to_string(getpid()));
    std::vector<std::string> scriptSeeds;
    if (!cfg.scripts.empty())
        for (const fs::path &f : DataFiles::List(cfg.scripts, ".json")) scriptSeeds.push_back(ReadText(f));
    if (scriptSeeds.empty())
        scriptSeeds.push_back(R"({ "steps": [ { "at": 0.5, "click": "MainMenu/Start" }, { "at": 1, "tap": [960, 540] },
          { "at": 1.2, "call": "GameManager.StartGame", "args": [1] }, { "at": 2, "expect": { "coins": { "min": 0, "max": 99 } } },
          { "at": 3, "expect": { "visibleUi": { "contains": "Title" }, "puppet": { "state": "Normal" } } } ] })");

    RegisterAllComponents();
    std::vector<std::unique_ptr<Slot>> slots;
    for (int j = 0; j < cfg.jobs; ++j) slots.push_back(std::make_unique<Slot>(cfg.work / ("slot" + std::to_string(j)), cfg.data));

    const auto started = std::chrono::steady_clock::now();
    std::map<pid_t, std::pair<int, Case>> running;  // child -> slot, case
    std::vector<int> freeSlots;
    for (int j = cfg.jobs - 1; j >= 0; --j) freeSlots.push_back(j);
    long long next = 0, failures = 0;
    std::map<std::string, long long> byVerdict;
    std::fflush(nullptr);
    while (next < cfg.cases || !running.empty()) {
        while (next < cfg.cases && !freeSlots.empty()) {
            const int s = freeSlots.back();
            freeSlots.pop_back();
            Case c = Prepare(cfg, next++, *slots[s], scriptSeeds);
            const pid_t pid = fork();
            if (pid == 0) _exit(RunChild(c, *slots[s], cfg.timeoutSeconds, cfg.quick));
            running.emplace(pid, std::make_pair(s, std::move(c)));
        }
        int status = 0;
        const pid_t done = wait(&status);
        if (done < 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        const auto [s, c] = it->second;
        running.erase(it);
        const std::string verdict = Verdict(status);
        if (!verdict.empty()) {
            ++failures;
            ++byVerdict[verdict];
            std::fprintf(stderr, "case %lld (seed %llu): %s: %s\n", c.index, static_cast<unsigned long long>(cfg.seed),
                         verdict.c_str(), c.what.c_str());
        }
        slots[s]->Restore();
        freeSlots.push_back(s);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::error_code ec;
    fs::remove_all(cfg.work, ec);
    std::printf("data_fuzz: %lld case(s), seed %llu, %d job(s), %.1f s: %lld failed\n", cfg.cases,
                static_cast<unsigned long long>(cfg.seed), cfg.jobs, seconds, failures);
    for (const auto &[v, n] : byVerdict) std::printf("  %lld x %s\n", n, v.c_str());
    return failures ? 1 : 0;
}

}  // namespace
}  // namespace arena::fuzz

int main(int argc, char **argv) { return arena::fuzz::Main(argc, argv); }

// Kills a process that keeps changing the stored settings with SIGKILL at random moments, then checks what
// the next start finds: every change the process had made more than StoredSettings::kWriteBound before the
// kill is there, both copies are sound separate files, and nothing was invented or wrapped. Some trials also
// damage one copy in place after the kill, or kill the next start while it is still recovering. One key
// is a text that spells its count, with escapes and a length that changes, and must read back exactly.
//
//   arena_crashtest [--trials N] [--seed S] [--in FOLDER] [--verbose]
//
// The trials run in FOLDER/arena-crashtest-<pid> (FOLDER is the temporary folder unless given); a failed
// trial's files stay there. On a disk that other processes keep busy, a sync can stall past the bound;
// the suite runs its trials on a memory filesystem for that reason, `make crashtest` on the disk.
// Exit status 0 when every trial passed.
#include "platform/core/Log.h"
#include "platform/prefs/SettingsFile.h"
#include "platform/prefs/StoredSettings.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace arena {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 8;
constexpr int kCoinsStep = 7;
const char *const kCoins = "Coins";
constexpr int kText = kKeys + 1;  // the key index of the text value
const char *const kTextKey = "衣着";

std::int64_t NowNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string KeyName(int key) { return key == kKeys ? kCoins : key == kText ? kTextKey : "计数" + std::to_string(key); }

/// The text stored for count `n`: quotes, a backslash and a newline to escape, and a length that varies.
std::string TextOf(int n) {
    return "第 \"" + std::to_string(n) + "\" 件\\\n" + std::string(static_cast<std::size_t>(n % 97), '~');
}

/// The count a stored text spells: 0 for none, -1 for a text that TextOf never made.
int CountOf(const std::string *text) {
    if (text == nullptr) return 0;
    const std::string prefix = "第 \"";
    if (text->rfind(prefix, 0) != 0) return -1;
    const long n = std::strtol(text->c_str() + prefix.size(), nullptr, 10);
    return n > 0 && n < INT_MAX && TextOf(static_cast<int>(n)) == *text ? static_cast<int>(n) : -1;
}

/// One acknowledged change: SetInt/AddInt had returned with `value` for `key` at `ns`.
struct Ack {
    std::int32_t key;
    std::int32_t value;
    std::int64_t ns;
};

/// The child: loads the store as a game start does, then changes values until it is killed. Every key only
/// grows, so "the change is there" means "the stored value is at least the acknowledged one".
[[noreturn]] void Hammer(const fs::path &folder, int ackFd, unsigned seed) {
    std::mt19937 rng(seed);
    std::ofstream log(folder.parent_path() / "child.log", std::ios::app);
    Log::SetSink([&log](LogLevel, std::string_view line) { log << line << '\n' << std::flush; });
    StoredSettings settings(folder);
    settings.Load();
    std::uniform_int_distribution<int> pause(0, 400);
    for (std::uint64_t step = 0;; ++step) {
        Ack ack{};
        if (step % 3 == 2) {
            ack = {kKeys, settings.AddInt(kCoins, kCoinsStep), 0};
        } else if (step % 3 == 1 && rng() % 2 == 0) {
            const std::string text = settings.GetString(kTextKey);
            const int value = CountOf(text.empty() ? nullptr : &text) + 1;
            if (value <= 0) std::_Exit(4);  // a text this child could not have written
            settings.SetString(kTextKey, TextOf(value));
            ack = {kText, value, 0};
        } else {
            const int key = static_cast<int>(rng() % kKeys);
            const int value = settings.GetInt(KeyName(key), 0) + 1;
            settings.SetInt(KeyName(key), value);
            ack = {key, value, 0};
        }
        ack.ns = NowNs();
        if (::write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) std::_Exit(3);
        if (step % 64 == 0) settings.Pump();
        // Bursts (a machine gun) and quiet spells (a menu) both happen in play.
        if (rng() % 200 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 150));
        else std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    }
}

struct RunResult {
    std::vector<Ack> acks;
    std::int64_t killNs = 0;
};

/// Starts a hammering child, kills it with SIGKILL after `lifeMs`, and collects what it acknowledged.
bool RunAndKill(const fs::path &folder, unsigned seed, double lifeMs, RunResult &out, std::string &error) {
    int fds[2];
    if (::pipe(fds) != 0) return error = std::string("pipe: ") + std::strerror(errno), false;
    const pid_t child = ::fork();
    if (child < 0) return error = std::string("fork: ") + std::strerror(errno), false;
    if (child == 0) {
        ::close(fds[0]);
        Hammer(folder, fds[1], seed);
    }
    ::close(fds[1]);
    const std::int64_t start = NowNs();
    const std::int64_t killAt = start + static_cast<std::int64_t>(lifeMs * 1e6);
    std::vector<char> bytes;
    char buffer[1 << 16];
    for (;;) {
        const std::int64_t now = NowNs();
        if (now >= killAt) break;
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>((killAt - now) / 1000000 + 1)) > 0) {
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got > 0) bytes.insert(bytes.end(), buffer, buffer + got);
            if (got == 0) break;  // the child died on its own
        }
    }
    out.killNs = NowNs();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
    ::close(fds[0]);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) return error = "the child ended before it was killed", false;
    const std::size_t count = bytes.size() / sizeof(Ack);
    out.acks.resize(count);
    if (count > 0) std::memcpy(out.acks.data(), bytes.data(), count * sizeof(Ack));  // no copy from nothing
    return true;
}

/// Damages a file in place (same inode) so that it no longer parses: cut short, garbage at the start, or zeroed.
void DamageInPlace(const fs::path &path, std::mt19937 &rng) {
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    switch (rng() % 3) {
        case 0:
            out.close();
            // Anything short of the closing brace: the keys are all inside it.
            fs::resize_file(path, text.size() > 2 ? rng() % (text.size() - 2) : 0);
            break;
        case 1: out.write("\xff\xfe garbage", 10); break;
        default: out.write(std::string(text.size(), '\0').data(), static_cast<std::streamsize>(text.size())); break;
    }
}

struct Campaign {
    int trials = 50;
    unsigned seed = 1;
    fs::path dir;
    bool verbose = false;

    int failures = 0;
    int kills = 0;
    int damaged = 0;
    long long acks = 0;
    long long lost = 0;           // acknowledged changes older than the bound that were missing
    double worstUnsavedMs = 0.0;  // the oldest change not yet on disk at a kill
};

/// What the folder must hold after a run: per key the least value (acknowledged long enough before the
/// kill) and the largest value the child may have set.
struct Expectation {
    std::map<int, int> least;
    std::map<int, int> most;
};

void Absorb(const RunResult &run, Expectation &e) {
    const std::int64_t bound = std::chrono::duration_cast<std::chrono::nanoseconds>(StoredSettings::kWriteBound).count();
    for (const Ack &a : run.acks) {
        if (a.ns <= run.killNs - bound) e.least[a.key] = std::max(e.least[a.key], a.value);
        e.most[a.key] = std::max(e.most[a.key], a.value);
    }
    // The change in progress at the kill was made but not yet acknowledged.
    for (auto &[key, value] : e.most) value = key == kKeys ? (value > INT_MAX - kCoinsStep ? INT_MAX : value + kCoinsStep) : value + 1;
}

/// How a check treats a damaged copy: none may be found, one must be (and be reported), or one may still be
/// there (a start that was killed before it had set the damage aside).
enum class Damage { None, Required, Allowed };

bool Check(Campaign &c, int trial, const fs::path &folder, const RunResult &last, const Expectation &e, Damage damage,
           const char *what) {
    std::vector<std::string> problems;
    // Before anything reads or repairs: once something is due on disk, both names hold sound, separate files.
    if (!e.least.empty() && damage == Damage::None) {
        for (const char *name : {"settings.json", "settings.json.bak"}) {
            const auto copy = SettingsFile::Read(folder / name, StoredSettings::kReadLimit);
            if (copy.state != SettingsFile::State::Sound) problems.push_back(std::string(name) + " is not sound after the kill: " + copy.cause);
        }
        struct stat a {}, b {};
        if (::stat((folder / "settings.json").c_str(), &a) == 0 && ::stat((folder / "settings.json.bak").c_str(), &b) == 0 &&
            a.st_ino == b.st_ino)
            problems.push_back("settings.json and settings.json.bak are one file");
    }
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) { lines.emplace_back(level, std::string(line)); });
    std::map<std::string, int, std::less<>> values;
    std::map<std::string, std::string, std::less<>> texts;
    {
        StoredSettings reader(folder);
        reader.Load();
        values = reader.Values();
        texts = reader.Texts();
    }
    // What a key holds as a count: an int, or the count its text spells.
    auto storedOf = [&](int key, bool &present) {
        if (key == kText) {
            const auto found = texts.find(KeyName(key));
            present = found != texts.end();
            return CountOf(present ? &found->second : nullptr);
        }
        const auto found = values.find(KeyName(key));
        present = found != values.end();
        return present ? found->second : 0;
    };
    if (values.count(kTextKey) != 0) problems.push_back(std::string(kTextKey) + " came back as an int");
    if (const auto found = texts.find(kTextKey); found != texts.end() && CountOf(&found->second) < 0)
        problems.push_back(std::string(kTextKey) + " holds a text never written: " + found->second);
    Log::SetSink(std::move(previous));
    int errors = 0;
    for (const auto &[level, line] : lines) {
        if (level != LogLevel::Error) continue;
        ++errors;
        if (damage == Damage::None || line.find("is damaged") == std::string::npos) problems.push_back("log: " + line);
    }
    if (damage == Damage::Required && errors == 0) problems.push_back("the damaged copy was not reported");
    if (fs::exists(folder / "settings.json.tmp")) problems.push_back("the unfinished write was left behind");

    double unsavedMs = 0.0;
    for (int key = 0; key <= kText; ++key) {
        bool present = false;
        const int found = storedOf(key, present);
        const int stored = present ? found : (key == kKeys ? INT_MIN : 0);
        const auto least = e.least.find(key);
        const auto most = e.most.find(key);
        if (least != e.least.end() && stored < least->second) {
            problems.push_back(KeyName(key) + " is " + std::to_string(stored) + ", acknowledged " + std::to_string(least->second));
        }
        if (most != e.most.end() && present && stored > most->second)
            problems.push_back(KeyName(key) + " is " + std::to_string(stored) + ", more than was ever set");
        if (key == kKeys && present && stored < 0) problems.push_back("Coins wrapped to " + std::to_string(stored));
        // How old the oldest change of the last run was that had not reached the disk.
        for (const Ack &a : last.acks) {
            if (a.key == key && a.value > stored) {
                unsavedMs = std::max(unsavedMs, static_cast<double>(last.killNs - a.ns) / 1e6);
                break;
            }
        }
    }
    for (const auto &[key, least] : e.least) {
        bool present = false;
        const int stored = storedOf(key, present);
        for (const Ack &a : last.acks)
            if (a.key == key && a.value <= least && a.value > stored) ++c.lost;
    }
    c.acks += static_cast<long long>(last.acks.size());
    c.worstUnsavedMs = std::max(c.worstUnsavedMs, unsavedMs);
    if (!problems.empty() || c.verbose) {
        std::printf("trial %d (%s): %zu changes acknowledged, the oldest not on disk %.1f ms old, %s\n", trial, what,
                    last.acks.size(), unsavedMs, problems.empty() ? "ok" : "FAILED");
        for (const std::string &p : problems) std::printf("    %s\n", p.c_str());
    }
    return problems.empty();
}

int Run(Campaign &c) {
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<double> life(2.0, 350.0);
    for (int trial = 0; trial < c.trials; ++trial) {
        const fs::path trialDir = c.dir / ("trial-" + std::to_string(trial));
        const fs::path folder = trialDir / "data";
        fs::remove_all(trialDir);
        fs::create_directories(trialDir);
        const int kind = trial % 4;  // 0: kill; 1: kill, then damage a copy; 2: kill a recovery; 3: kill near the int limit
        Expectation expected;
        if (kind == 3) {
            StoredSettings seed(folder);
            seed.SetInt(kCoins, INT_MAX - 40 * kCoinsStep);
            seed.Flush();
            expected.least[kKeys] = INT_MAX - 40 * kCoinsStep;
        }
        RunResult run;
        std::string error;
        bool ok = RunAndKill(folder, rng(), life(rng), run, error);
        ++c.kills;
        if (ok) Absorb(run, expected);
        const char *what = kind == 0 ? "kill" : kind == 1 ? "kill, damage" : kind == 2 ? "kill a recovery" : "kill at the limit";
        if (ok && kind == 1 && fs::exists(folder / "settings.json") && fs::exists(folder / "settings.json.bak")) {
            // Make sure the pair is sound first (Check does the same), then spoil one of them.
            ok = Check(c, trial, folder, run, expected, Damage::None, "kill before damage");
            DamageInPlace(folder / (rng() % 2 ? "settings.json" : "settings.json.bak"), rng);
            ++c.damaged;
            ok = Check(c, trial, folder, RunResult{{}, run.killNs}, expected, Damage::Required, what) && ok;
        } else if (ok && kind == 2 && fs::exists(folder / "settings.json")) {
            ok = Check(c, trial, folder, run, expected, Damage::None, "kill before the recovery");
            DamageInPlace(folder / "settings.json", rng);
            ++c.damaged;
            RunResult recovery;
            // Short lives: the kill lands inside the start that sets the damage aside and rewrites.
            ok = RunAndKill(folder, rng(), std::uniform_real_distribution<double>(0.2, 40.0)(rng), recovery, error) && ok;
            ++c.kills;
            Absorb(recovery, expected);
            ok = Check(c, trial, folder, recovery, expected, Damage::Allowed, what) && ok;
        } else if (ok) {
            ok = Check(c, trial, folder, run, expected, Damage::None, what);
        }
        if (!error.empty()) std::printf("trial %d: %s\n", trial, error.c_str());
        if (!ok) {
            ++c.failures;
            std::printf("    kept for inspection: %s\n", trialDir.c_str());
        } else {
            fs::remove_all(trialDir);
        }
    }
    std::printf("%d trials, %d kills, %d copies damaged in place, %lld changes acknowledged: %lld lost beyond %lld ms, "
                "%d failed trials; the oldest change not yet on disk at a kill was %.1f ms old\n",
                c.trials, c.kills, c.damaged, c.acks, c.lost, static_cast<long long>(StoredSettings::kWriteBound.count()),
                c.failures, c.worstUnsavedMs);
    return c.failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace arena

int main(int argc, char **argv) {
    arena::Campaign c;
    std::filesystem::path in = std::filesystem::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "arena_crashtest: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--trials") c.trials = std::atoi(next().c_str());
        else if (arg == "--seed") c.seed = static_cast<unsigned>(std::strtoul(next().c_str(), nullptr, 10));
        else if (arg == "--in") in = next();
        else if (arg == "--verbose") c.verbose = true;
        else {
            std::fprintf(stderr, "usage: arena_crashtest [--trials N] [--seed S] [--in FOLDER] [--verbose]\n");
            return 2;
        }
    }
    c.dir = in / ("arena-crashtest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(c.dir);
    const int code = arena::Run(c);
    std::error_code ignored;
    if (code == 0) std::filesystem::remove(c.dir, ignored);
    return code;
}

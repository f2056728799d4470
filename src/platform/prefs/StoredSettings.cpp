#include "platform/prefs/StoredSettings.h"

#include "platform/core/Log.h"
#include "platform/math/Saturating.h"
#include "platform/prefs/SettingsFile.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace arena {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A plain pointer that does not own its target; the destructor clears it so that Current cannot
// return a destroyed object.
StoredSettings *g_current = nullptr;

// A write that failed is tried again after this, or at once when the game asks for a write.
constexpr std::chrono::milliseconds kRetryDelay{1000};
// An oversized copy is still parsed to salvage the values the game asks for, up to this size.
constexpr std::size_t kSalvageLimit = 64u << 20;

enum OpKind { kSet, kSetText, kErase, kClear, kRewrite };

/// Texts past the limit are left out as a value of the wrong type is, so the store never holds one.
void DropLongTexts(SettingsFile::Contents &copy) {
    for (auto it = copy.texts.begin(); it != copy.texts.end();) {
        if (it->second.size() <= StoredSettings::kTextLimit) {
            ++it;
            continue;
        }
        copy.ignored.push_back("\"" + it->first + "\" is a text of " + std::to_string(it->second.size()) + " bytes, more than the " +
                               std::to_string(StoredSettings::kTextLimit) + " a value may hold");
        it = copy.texts.erase(it);
    }
}

const char *NonEmptyEnv(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

struct StoredSettings::Report {
    LogLevel level;
    std::string text;
};

/// What the game thread and the writer thread share; everything here is guarded by `mutex`.
struct StoredSettings::Writer {
    struct Op {
        int kind;
        std::string key;
        int value;
        std::string text;
        bool replacesLoaded;  // changes the kind of a value read from the file
    };

    std::mutex mutex;
    std::condition_variable wake;      // the writer waits on it for work
    std::condition_variable finished;  // Flush waits on it for an attempt to end
    std::thread thread;
    bool running = false;
    bool stop = false;
    bool urgent = false;
    bool stopAttempted = false;
    std::vector<Op> pending;
    std::vector<Op> taken;  // the writer's batch; swapped with `pending`, so neither gives up its room
    std::uint64_t queuedSeq = 0;   // the last change handed over
    std::uint64_t writtenSeq = 0;  // every change up to this one is in both files
    std::uint64_t attemptsStarted = 0, attemptsFinished = 0;
    Clock::time_point nextWrite{};
    std::vector<Report> reports;
    CrashPoint crashPoint = CrashPoint::None;
};

StoredSettings::StoredSettings(std::filesystem::path folder)
    : m_folder(std::move(folder)),
      m_filePath(m_folder / "settings.json"),
      m_tempPath(m_folder / "settings.json.tmp"),
      m_backupTempPath(m_folder / "settings.json.bak.tmp"),
      m_backupPath(m_folder / "settings.json.bak"),
      m_writer(std::make_unique<Writer>()) {}

StoredSettings::~StoredSettings() {
    StopWriter();
    DrainReports();
    if (g_current == this) g_current = nullptr;
}

std::filesystem::path StoredSettings::DefaultFolder() {
    // Used exactly as given, with no subfolder added, and ahead of the other sources.
    if (const char *data = NonEmptyEnv("DUMMY_ARENA_DATA")) return data;
    // Relative XDG paths are invalid by the XDG rules and must be ignored.
    if (const char *xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "dummy-arena";
    fs::path home;
    if (const char *homeEnv = NonEmptyEnv("HOME")) {
        home = homeEnv;
    } else if (const passwd *user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        home = user->pw_dir;
    }
    // With no home folder known, the result is relative to the working directory.
    if (home.empty()) return fs::path("dummy-arena");
    return home / ".local" / "share" / "dummy-arena";
}

StoredSettings *StoredSettings::Current() { return g_current; }
void StoredSettings::SetCurrent(StoredSettings *settings) { g_current = settings; }

void StoredSettings::Load() {
    // Changes made before a reload were acknowledged; they reach the disk before it is read again.
    StopWriter();
    DrainReports();
    m_values.clear();
    m_texts.clear();
    m_salvage.clear();
    m_salvageTexts.clear();
    m_protectBackup = false;
    m_keptBeforeReplacing = false;
    m_loadedKeys.clear();
    m_written.known = false;
    bool rewrite = false;
    try {
        std::error_code ignored;
        for (const fs::path &temp : {m_tempPath, m_backupTempPath})
            if (fs::remove(temp, ignored)) Log::Info("StoredSettings: removed " + temp.string() + " left by an unfinished write");

        fs::path oversized;  // the newest copy too large to load as it is
        auto setAside = [&](const fs::path &path, const SettingsFile::Contents &copy) {
            std::string note;
            const fs::path aside = KeepAside(path, "damaged", false, note);
            Log::Error("StoredSettings: " + path.string() + " is damaged (" + copy.cause + "); " + note);
            if (copy.oversized && oversized.empty() && !aside.empty()) oversized = aside;
        };
        auto fitsKeepLimit = [](const SettingsFile::Contents &copy) {
            std::size_t bytes = 0;
            for (const auto &[key, value] : copy.values) bytes += EntryBytes(key);
            for (const auto &[key, text] : copy.texts) bytes += TextEntryBytes(key, text);
            return bytes <= kKeepLimit;
        };

        bool loaded = false;
        bool damaged = false;
        SettingsFile::State mainState = SettingsFile::State::Missing;
        for (const fs::path *path : {&m_filePath, &m_backupPath}) {
            const bool isMain = path == &m_filePath;
            SettingsFile::Contents copy = SettingsFile::Read(*path, kReadLimit);
            if (isMain) mainState = copy.state;
            if (copy.state == SettingsFile::State::Missing) continue;
            DropLongTexts(copy);
            if (copy.state == SettingsFile::State::Sound && !fitsKeepLimit(copy)) {
                copy.state = SettingsFile::State::Damaged;
                copy.oversized = true;
                copy.cause = "holds more than the " + std::to_string(kKeepLimit >> 10) + " KiB of values the game keeps";
            }
            if (copy.state == SettingsFile::State::Damaged) {
                damaged = true;
                setAside(*path, copy);
                continue;
            }
            if (!isMain) {
                Log::Warning("StoredSettings: using the backup " + m_backupPath.string() + " because " + m_filePath.string() +
                             (mainState == SettingsFile::State::Damaged ? " is damaged" : " is missing"));
                rewrite = true;  // a sound main file is written from the recovered values
            }
            for (const std::string &why : copy.ignored)
                Log::Warning("StoredSettings: " + path->string() + ": ignored " + why + "; its default is used");
            if (!copy.ignored.empty()) {
                // The player's file goes aside before the first write puts defaults in its place, and a sound
                // backup is not replaced by copies made of those defaults.
                std::string note;
                KeepAside(*path, "before-defaults", true, note);
                Log::Warning("StoredSettings: the file with the unreadable values is " + note);
            }
            if (isMain) {
                RememberWritten();  // the file just read is the one the first write may replace as is
                // The second copy is checked too: a damaged or missing one is made again at once, so the
                // next damage to main does not find it gone.
                const SettingsFile::Contents backup = SettingsFile::Read(m_backupPath, kReadLimit);
                if (backup.state == SettingsFile::State::Damaged) {
                    std::string note;
                    KeepAside(m_backupPath, "damaged", false, note);
                    Log::Error("StoredSettings: " + m_backupPath.string() + " is damaged (" + backup.cause + "); " + note);
                }
                if (backup.state != SettingsFile::State::Sound) rewrite = true;
                m_protectBackup = !copy.ignored.empty() && backup.state == SettingsFile::State::Sound;
            }
            m_values = std::move(copy.values);
            m_texts = std::move(copy.texts);
            loaded = true;
            break;
        }
        if (!loaded && !oversized.empty()) {
            SettingsFile::Contents big = SettingsFile::Read(oversized, kSalvageLimit);
            DropLongTexts(big);
            if (big.state == SettingsFile::State::Sound) {
                m_salvage = std::move(big.values);
                m_salvageTexts = std::move(big.texts);
                Log::Warning("StoredSettings: " + std::to_string(m_salvage.size() + m_salvageTexts.size()) + " values of " +
                             oversized.filename().string() +
                             " are kept as the game asks for them; the others stay in that copy");
            }
        }
        if (!loaded && m_salvage.empty() && m_salvageTexts.empty() && damaged)
            Log::Warning("StoredSettings: no sound copy of " + m_filePath.string() + " is left; starting with empty settings");
    } catch (const std::exception &e) {
        m_values.clear();
        m_texts.clear();
        Log::Error("StoredSettings: cannot load " + m_filePath.string() + ": " + e.what());
    }
    m_keptBytes = 0;
    for (const auto &[key, value] : m_values) m_keptBytes += EntryBytes(key);
    for (const auto &[key, text] : m_texts) m_keptBytes += TextEntryBytes(key, text);
    m_diskValues = m_values;
    m_diskTexts = m_texts;
    for (const auto &[key, value] : m_values) m_loadedKeys.insert(key);
    for (const auto &[key, text] : m_texts) m_loadedKeys.insert(key);
    {
        std::lock_guard lock(m_writer->mutex);
        m_writer->pending.clear();
        m_writer->queuedSeq = m_writer->writtenSeq = m_changeSeq;
    }
    if (rewrite) Enqueue(kRewrite, {}, 0);
}

namespace {
/// A key or text as the file spells it, quotes left out: `"` and `\` take two bytes, controls at most six.
std::size_t EscapedBytes(std::string_view text) {
    std::size_t escaped = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        escaped += byte == '"' || byte == '\\' ? 2 : byte < 0x20 ? 6 : 1;
    }
    return escaped;
}
}  // namespace

/// The bytes an int's line takes at most in the written file: indent, quoted escaped key, ": ", 11 digits, ",\n".
std::size_t StoredSettings::EntryBytes(std::string_view key) { return 2 + EscapedBytes(key) + 2 + 2 + 11 + 2; }

/// The bytes a text's line takes at most: indent, quoted escaped key, ": ", quoted escaped text, ",\n".
std::size_t StoredSettings::TextEntryBytes(std::string_view key, std::string_view text) {
    return 2 + EscapedBytes(key) + 2 + 2 + EscapedBytes(text) + 2 + 2;
}

/// True (and logged once) when a key's entry growing from `oldBytes` to `newBytes` would pass kKeepLimit.
bool StoredSettings::Refuses(std::string_view key, std::size_t oldBytes, std::size_t newBytes) const {
    if (m_keptBytes - oldBytes + newBytes <= kKeepLimit) return false;
    Log::ErrorOnce("StoredSettings:full", "StoredSettings: the store holds " + std::to_string(m_values.size() + m_texts.size()) +
                                              " values, as many as it keeps; new keys are refused, and so are values that "
                                              "would take more room (first refused: \"" + std::string(key) + "\")");
    return true;
}

bool StoredSettings::Adopt(std::string_view key) const {
    if (const auto found = m_salvage.find(key); found != m_salvage.end()) {
        const std::size_t bytes = EntryBytes(key);
        if (m_keptBytes + bytes > kKeepLimit) return false;
        m_keptBytes += bytes;
        auto node = m_salvage.extract(found);
        const auto placed = m_values.insert(std::move(node)).position;
        const_cast<StoredSettings *>(this)->Enqueue(kSet, placed->first, placed->second);
        return true;
    }
    if (const auto found = m_salvageTexts.find(key); found != m_salvageTexts.end()) {
        const std::size_t bytes = TextEntryBytes(key, found->second);
        if (m_keptBytes + bytes > kKeepLimit) return false;
        m_keptBytes += bytes;
        auto node = m_salvageTexts.extract(found);
        const auto placed = m_texts.insert(std::move(node)).position;
        const_cast<StoredSettings *>(this)->Enqueue(kSetText, placed->first, 0, placed->second);
        return true;
    }
    return false;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    auto found = m_values.find(key);
    if (found == m_values.end() && (!m_salvage.empty() || !m_salvageTexts.empty()) && Adopt(key)) found = m_values.find(key);
    if (found != m_values.end()) return found->second;
    if (m_texts.find(key) != m_texts.end())
        Log::WarningOnce("StoredSettings:text-as-int:" + std::string(key),
                         "StoredSettings: \"" + std::string(key) + "\" holds a text, not an integer; its default is used");
    return defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = m_texts.find(key);
    if (found == m_texts.end() && (!m_salvage.empty() || !m_salvageTexts.empty()) && Adopt(key)) found = m_texts.find(key);
    if (found != m_texts.end()) return found->second;
    if (m_values.find(key) != m_values.end())
        Log::WarningOnce("StoredSettings:int-as-text:" + std::string(key),
                         "StoredSettings: \"" + std::string(key) + "\" holds an integer, not a text; its default is used");
    return std::string(defaultValue);
}

/// True once for a key the file held whose kind is now changing: its old value is the player's and goes.
bool StoredSettings::ReplacesLoaded(std::string_view key) {
    const auto found = m_loadedKeys.find(key);
    if (found == m_loadedKeys.end()) return false;
    m_loadedKeys.erase(found);
    return true;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    if (!m_salvage.empty() || !m_salvageTexts.empty()) Adopt(key);
    if (const auto found = m_values.find(key); found != m_values.end()) {
        if (found->second == value) return;
        found->second = value;
        Enqueue(kSet, key, value);
        return;
    }
    const auto text = m_texts.find(key);
    // A key the file cannot hold would make every later write fail.
    if (text == m_texts.end() && !SettingsFile::IsValidUtf8(key)) {
        Log::ErrorOnce("StoredSettings:invalid-key:" + std::string(key), "StoredSettings: refused a key that is not UTF-8 text");
        return;
    }
    const std::size_t oldBytes = text != m_texts.end() ? TextEntryBytes(key, text->second) : 0;
    const std::size_t bytes = EntryBytes(key);
    if (Refuses(key, oldBytes, bytes)) return;
    m_keptBytes = m_keptBytes - oldBytes + bytes;
    const bool replacesLoaded = text != m_texts.end() && ReplacesLoaded(key);
    if (text != m_texts.end()) m_texts.erase(text);
    m_values.emplace(std::string(key), value);
    Enqueue(kSet, key, value, {}, replacesLoaded);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    if (!m_salvage.empty() || !m_salvageTexts.empty()) Adopt(key);
    const auto text = m_texts.find(key);
    if (text != m_texts.end() && text->second == value) return;
    const auto number = m_values.find(key);
    if (text == m_texts.end() && number == m_values.end() && !SettingsFile::IsValidUtf8(key)) {
        Log::ErrorOnce("StoredSettings:invalid-key:" + std::string(key), "StoredSettings: refused a key that is not UTF-8 text");
        return;
    }
    // Either would make every later write fail, or let one key crowd out the rest.
    if (!SettingsFile::IsValidUtf8(value)) {
        Log::ErrorOnce("StoredSettings:invalid-text:" + std::string(key),
                       "StoredSettings: refused a value for \"" + std::string(key) + "\" that is not UTF-8 text");
        return;
    }
    if (value.size() > kTextLimit) {
        Log::ErrorOnce("StoredSettings:long-text:" + std::string(key),
                       "StoredSettings: refused a text of " + std::to_string(value.size()) + " bytes for \"" + std::string(key) +
                           "\"; a value holds at most " + std::to_string(kTextLimit));
        return;
    }
    const std::size_t oldBytes =
        text != m_texts.end() ? TextEntryBytes(key, text->second) : number != m_values.end() ? EntryBytes(key) : 0;
    const std::size_t bytes = TextEntryBytes(key, value);
    if (Refuses(key, oldBytes, bytes)) return;
    m_keptBytes = m_keptBytes - oldBytes + bytes;
    const bool replacesLoaded = number != m_values.end() && ReplacesLoaded(key);
    if (number != m_values.end()) m_values.erase(number);
    if (text != m_texts.end()) text->second.assign(value);
    else m_texts.emplace(std::string(key), std::string(value));
    Enqueue(kSetText, key, 0, value, replacesLoaded);
}

int StoredSettings::AddInt(std::string_view key, int delta, int defaultValue) {
    const int value = SaturatingAdd(GetInt(key, defaultValue), delta);
    SetInt(key, value);
    return value;
}

bool StoredSettings::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end() || m_texts.find(key) != m_texts.end() ||
           ((!m_salvage.empty() || !m_salvageTexts.empty()) && Adopt(key));
}

void StoredSettings::DeleteKey(std::string_view key) {
    if (const auto found = m_salvage.find(key); found != m_salvage.end()) m_salvage.erase(found);
    if (const auto found = m_salvageTexts.find(key); found != m_salvageTexts.end()) m_salvageTexts.erase(found);
    if (const auto found = m_values.find(key); found != m_values.end()) {
        m_keptBytes -= EntryBytes(key);
        m_values.erase(found);
        Enqueue(kErase, key, 0);
    } else if (const auto text = m_texts.find(key); text != m_texts.end()) {
        m_keptBytes -= TextEntryBytes(key, text->second);
        m_texts.erase(text);
        Enqueue(kErase, key, 0);
    }
}

void StoredSettings::DeleteAll() {
    m_values.clear();
    m_texts.clear();
    m_salvage.clear();
    m_salvageTexts.clear();
    m_keptBytes = 0;
    Enqueue(kClear, {}, 0);
}

void StoredSettings::Enqueue(int kind, std::string_view key, int value, std::string_view text, bool replacesLoaded) {
    Writer &w = *m_writer;
    std::lock_guard lock(w.mutex);
    // A value set again before the writer took the last one (coins on every hit) replaces it in place:
    // the files get the same values, and the game thread makes no new entry and no new key string.
    bool merged = false;
    if (kind == kSet && !replacesLoaded)
        for (auto op = w.pending.rbegin(); op != w.pending.rend(); ++op) {
            if (op->kind == kClear) break;
            if (op->key != key) continue;
            if (op->kind == kSet && !op->replacesLoaded) {
                op->value = value;
                merged = true;
            }
            break;
        }
    if (!merged) w.pending.push_back(Writer::Op{kind, std::string(key), value, std::string(text), replacesLoaded});
    w.queuedSeq = ++m_changeSeq;
    if (!w.running) {
        w.running = true;
        w.stop = false;
        w.stopAttempted = false;
        w.thread = std::thread([this] {
            Writer &writer = *m_writer;
            std::unique_lock lk(writer.mutex);
            for (;;) {
                if (writer.writtenSeq >= writer.queuedSeq) {
                    if (writer.stop) return;
                    writer.wake.wait(lk);
                    continue;
                }
                // At stop, one last attempt; if it fails the values stay in memory only.
                if (writer.stop && writer.stopAttempted) return;
                if (!writer.urgent && !writer.stop && Clock::now() < writer.nextWrite) {
                    writer.wake.wait_until(lk, writer.nextWrite);
                    continue;
                }
                std::vector<Writer::Op> &ops = writer.taken;
                ops.clear();
                ops.swap(writer.pending);
                const std::uint64_t seq = writer.queuedSeq;
                const CrashPoint crashPoint = writer.crashPoint;
                writer.urgent = false;
                writer.stopAttempted = writer.stop;
                ++writer.attemptsStarted;
                const Clock::time_point started = Clock::now();
                lk.unlock();

                std::vector<Report> reports;
                for (Writer::Op &op : ops) {
                    if (op.replacesLoaded && !m_keptBeforeReplacing) {
                        // Every write since the load carried the value being replaced, so main still holds it
                        // (or the backup, when main was gone at the load and is first made by this write).
                        m_keptBeforeReplacing = true;
                        std::error_code missing;
                        const fs::path &holder = fs::exists(m_filePath, missing) ? m_filePath : m_backupPath;
                        std::string note;
                        if (fs::exists(holder, missing) && !KeepAside(holder, "before-defaults", true, note).empty())
                            reports.push_back({LogLevel::Warning, "StoredSettings: \"" + op.key +
                                                                      "\" changes kind; the file with its old value is " + note});
                    }
                    switch (op.kind) {
                        case kSet:
                            m_diskTexts.erase(op.key);
                            m_diskValues.insert_or_assign(std::move(op.key), op.value);
                            break;
                        case kSetText:
                            m_diskValues.erase(op.key);
                            m_diskTexts.insert_or_assign(std::move(op.key), std::move(op.text));
                            break;
                        case kErase:
                            m_diskValues.erase(op.key);
                            m_diskTexts.erase(op.key);
                            break;
                        case kClear:
                            m_diskValues.clear();
                            m_diskTexts.clear();
                            break;
                        default: break;
                    }
                }
                bool written = false;
                try {
                    written = WriteBoth(crashPoint, reports);
                } catch (const std::exception &e) {
                    written = Fail(reports, "write", e.what());
                }
                if (written) m_reportedFailures.clear();

                lk.lock();
                ops.clear();
                for (Report &r : reports) writer.reports.push_back(std::move(r));
                if (written) writer.writtenSeq = std::max(writer.writtenSeq, seq);
                writer.nextWrite = written ? started + kWriteGap : Clock::now() + kRetryDelay;
                ++writer.attemptsFinished;
                writer.finished.notify_all();
            }
        });
    }
    w.wake.notify_one();
}

void StoredSettings::StopWriter() {
    Writer &w = *m_writer;
    {
        std::lock_guard lock(w.mutex);
        if (!w.running) return;
        w.stop = true;  // the last attempt is made at once, even when one failed a moment ago
    }
    w.wake.notify_one();
    w.thread.join();
    std::lock_guard lock(w.mutex);
    w.running = false;
    w.stop = false;
}

void StoredSettings::DrainReports() {
    std::vector<Report> reports;
    {
        std::lock_guard lock(m_writer->mutex);
        reports.swap(m_writer->reports);
    }
    for (const Report &r : reports) {
        switch (r.level) {
            case LogLevel::Error: Log::Error(r.text); break;
            case LogLevel::Warning: Log::Warning(r.text); break;
            case LogLevel::Info: Log::Info(r.text); break;
        }
    }
}

bool StoredSettings::IsDirty() const {
    std::lock_guard lock(m_writer->mutex);
    return m_writer->writtenSeq < m_changeSeq;
}

void StoredSettings::RequestWrite() {
    Writer &w = *m_writer;
    {
        std::lock_guard lock(w.mutex);
        if (w.writtenSeq >= w.queuedSeq) return;
        w.urgent = true;
    }
    w.wake.notify_one();
}

bool StoredSettings::Flush() {
    Writer &w = *m_writer;
    bool written = false;
    {
        std::unique_lock lock(w.mutex);
        if (w.writtenSeq < w.queuedSeq) {
            const std::uint64_t target = w.queuedSeq;
            // An attempt that began before this call may have missed the latest change or failed already.
            const std::uint64_t needed = w.attemptsStarted + 1;
            w.urgent = true;
            w.wake.notify_one();
            w.finished.wait(lock, [&] { return w.writtenSeq >= target || w.attemptsFinished >= needed; });
        }
        written = w.writtenSeq >= w.queuedSeq;
    }
    DrainReports();
    return written;
}

void StoredSettings::Pump() { DrainReports(); }

const std::map<std::string, int, std::less<>> &StoredSettings::Values() const { return m_values; }
const std::map<std::string, std::string, std::less<>> &StoredSettings::Texts() const { return m_texts; }
const std::filesystem::path &StoredSettings::FilePath() const { return m_filePath; }

void StoredSettings::SimulateCrashAt(CrashPoint point) {
    std::lock_guard lock(m_writer->mutex);
    m_writer->crashPoint = point;
}

/// Both new copies are written and synced under temporary names first, then renamed over main and then
/// over the backup, back to back, and the folder is synced once: a kill at any step leaves both names
/// holding sound files, the new values or the previous ones, and main is never older than the backup.
bool StoredSettings::WriteBoth(CrashPoint crashPoint, std::vector<Report> &reports) {
    std::error_code error;
    fs::create_directories(m_folder, error);
    if (error) return Fail(reports, "create folder " + m_folder.string(), error.message());

    const std::string text = SettingsFile::Serialize(m_diskValues, m_diskTexts);

    // A main file changed behind the store's back is checked first: a damaged one is kept, not overwritten.
    if (!MainIsAsWritten()) {
        const SettingsFile::Contents current = SettingsFile::Read(m_filePath, kReadLimit);
        if (current.state == SettingsFile::State::Damaged) {
            std::string note;
            KeepAside(m_filePath, "damaged", false, note);
            reports.push_back({LogLevel::Error, "StoredSettings: " + m_filePath.string() + " is damaged (" + current.cause + "); " + note});
        }
    }
    m_written.known = false;
    const bool backupToo =
        !m_protectBackup || SettingsFile::Read(m_backupPath, kReadLimit).state != SettingsFile::State::Sound;

    std::string failure;
    if (!SettingsFile::WriteDurably(m_tempPath, text, failure)) return Fail(reports, m_tempPath.string(), failure);
    if (backupToo && !SettingsFile::WriteDurably(m_backupTempPath, text, failure))
        return Fail(reports, m_backupTempPath.string(), failure);
    if (crashPoint == CrashPoint::AfterTempWrite) return false;

    fs::rename(m_tempPath, m_filePath, error);
    if (error) return Fail(reports, "replace " + m_filePath.string(), error.message());
    RememberWritten();
    if (crashPoint == CrashPoint::AfterMain) return false;
    if (backupToo) {
        fs::rename(m_backupTempPath, m_backupPath, error);
        if (error) return Fail(reports, "replace " + m_backupPath.string(), error.message());
    }
    if (!SettingsFile::SyncFolder(m_folder, failure)) return Fail(reports, m_folder.string(), failure);
    return true;
}

// Compares inode, size and modification time, so a file replaced or edited by another program is
// normally noticed without reading it. A failed stat counts as changed.
bool StoredSettings::MainIsAsWritten() const {
    if (!m_written.known) return false;
    struct stat st {};
    if (::stat(m_filePath.c_str(), &st) != 0) return false;
    return static_cast<unsigned long long>(st.st_ino) == m_written.inode &&
           static_cast<unsigned long long>(st.st_size) == m_written.size &&
           static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec == m_written.mtimeNs;
}

void StoredSettings::RememberWritten() {
    struct stat st {};
    if (::stat(m_filePath.c_str(), &st) != 0) {
        m_written.known = false;
        return;
    }
    m_written.known = true;
    m_written.inode = static_cast<unsigned long long>(st.st_ino);
    m_written.size = static_cast<unsigned long long>(st.st_size);
    m_written.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

bool StoredSettings::Fail(std::vector<Report> &reports, std::string_view step, const std::string &cause) {
    std::error_code ignored;
    fs::remove(m_tempPath, ignored);
    fs::remove(m_backupTempPath, ignored);
    std::string reason = std::string(step) + ": " + cause;
    if (m_reportedFailures.insert(reason).second) {
        reports.push_back({LogLevel::Error, "StoredSettings: cannot save " + m_filePath.string() + " (" + reason +
                                                "); the values stay in memory"});
    }
    return false;
}

/// Moves (or copies) a copy out of the loader's way so it is reported once and stays for inspection, as
/// <name>.<kind>-<UTC stamp>. `note` says where it went, for the log.
std::filesystem::path StoredSettings::KeepAside(const std::filesystem::path &path, std::string_view kind, bool copy,
                                                std::string &note) {
    const std::string base = path.filename().string() + "." + std::string(kind) + "-" + SettingsFile::UtcStamp();
    // Within one second the names go on counting past every one still there (not into a gap left by
    // pruning), so the newest copy always has the newest name.
    int last = 0;
    std::error_code error;
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == base) last = std::max(last, 1);
        else if (name.rfind(base + "-", 0) == 0) last = std::max(last, std::atoi(name.c_str() + base.size() + 1));
    }
    error.clear();
    const fs::path aside = m_folder / (last == 0 ? base : base + "-" + std::to_string(last + 1));
    if (copy) {
        // A copy and not a link: the file it was taken from may still be damaged in place later.
        std::string failure;
        const SettingsFile::Contents contents = SettingsFile::Read(path, kSalvageLimit);
        if (!SettingsFile::WriteDurably(aside, contents.text, failure)) {
            note = "could not be kept aside: " + failure;
            return {};
        }
    } else {
        fs::rename(path, aside, error);
        if (error) {
            note = "could not be kept aside: " + error.message();
            return {};
        }
    }
    note = "kept as " + aside.filename().string();
    PruneAside();
    return aside;
}

/// Keeps the newest kKeptAside set-aside copies, by the stamp in their names.
void StoredSettings::PruneAside() {
    struct Aside {
        std::string stamp;  // "YYYYMMDD-HHMMSS" and the attempt number, zero-padded, so it sorts by time
        fs::path path;
    };
    std::vector<Aside> found;
    std::error_code error;
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("settings.json", 0) != 0) continue;
        std::size_t at = std::string::npos;
        for (const char *kind : {".damaged-", ".before-defaults-"}) {
            if (const std::size_t k = name.find(kind); k != std::string::npos) at = k + std::char_traits<char>::length(kind);
        }
        if (at == std::string::npos || name.size() < at + 15) continue;
        std::string stamp = name.substr(at, 15);
        std::string attempt = name.size() > at + 16 ? name.substr(at + 16) : "1";
        stamp += std::string(attempt.size() < 4 ? 4 - attempt.size() : 0, '0') + attempt;
        found.push_back({std::move(stamp), it->path()});
    }
    if (found.size() <= static_cast<std::size_t>(kKeptAside)) return;
    std::sort(found.begin(), found.end(), [](const Aside &a, const Aside &b) { return a.stamp > b.stamp; });
    for (std::size_t i = kKeptAside; i < found.size(); ++i) fs::remove(found[i].path, error);
}

}  // namespace arena

/*
 * Holds integer settings in memory and saves them so that an interrupted write still leaves a
 * usable copy. Load takes the main file, falls back to the backup, and otherwise starts empty;
 * setters change only the map and mark it dirty. Flush then writes a temporary file, turns the
 * current main file into the backup and renames the temporary one into place. A failed save keeps
 * the dirty flag, so a later Flush tries again. Damaged files are renamed aside rather than
 * deleted.
 */
#include "platform/prefs/StoredSettings.h"

#include "platform/core/Log.h"
#include "platform/prefs/SettingsFile.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace arena {
namespace {

namespace fs = std::filesystem;

// A plain pointer that does not own its target; the destructor clears it so that Current cannot
// return a destroyed object.
StoredSettings *g_current = nullptr;

const char *NonEmptyEnv(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

// The paths are built from m_folder because the parameter has been moved from, so m_folder must be
// declared before them. They share one folder because link and rename do not work across
// filesystems.
StoredSettings::StoredSettings(std::filesystem::path folder)
    : m_folder(std::move(folder)),
      m_filePath(m_folder / "settings.json"),
      m_tempPath(m_folder / "settings.json.tmp"),
      m_backupPath(m_folder / "settings.json.bak") {}

StoredSettings::~StoredSettings() {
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
    m_values.clear();
    m_dirty = false;
    try {
        std::error_code ignored;
        // The temporary file is never read back: it may be cut short, and the main file or the
        // backup still holds the last saved values.
        if (fs::remove(m_tempPath, ignored)) Log::Info("StoredSettings: removed " + m_tempPath.string() + " left by an unfinished write");

        SettingsFile::Contents main = SettingsFile::Read(m_filePath);
        if (main.state == SettingsFile::State::Sound) {
            m_values = std::move(main.values);
            for (const std::string &why : main.ignored)
                Log::Warning("StoredSettings: " + m_filePath.string() + ": ignored " + why + "; its default is used");
            return;
        }
        // This renames the damaged file away, so the next Flush finds no main file and leaves the
        // backup alone.
        if (main.state == SettingsFile::State::Damaged) ReportDamaged(m_filePath, main.cause);

        SettingsFile::Contents backup = SettingsFile::Read(m_backupPath);
        if (backup.state == SettingsFile::State::Sound) {
            m_values = std::move(backup.values);
            // The next Flush rewrites a sound main file from the recovered values.
            m_dirty = true;
            Log::Warning("StoredSettings: using the backup " + m_backupPath.string() + " because " + m_filePath.string() +
                         (main.state == SettingsFile::State::Damaged ? " is damaged" : " is missing"));
            return;
        }
        if (backup.state == SettingsFile::State::Damaged) ReportDamaged(m_backupPath, backup.cause);
        if (main.state == SettingsFile::State::Damaged || backup.state == SettingsFile::State::Damaged) {
            Log::Warning("StoredSettings: no sound copy of " + m_filePath.string() + " is left; starting with empty settings");
        }
    } catch (const std::exception &e) {
        m_values.clear();
        Log::Error("StoredSettings: cannot load " + m_filePath.string() + ": " + e.what());
    }
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    const auto found = m_values.find(key);
    return found != m_values.end() ? found->second : defaultValue;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    if (const auto found = m_values.find(key); found != m_values.end()) {
        // Writing an equal value does not set the dirty flag, so repeated calls cost no disk
        // write.
        if (found->second == value) return;
        found->second = value;
        m_dirty = true;
        return;
    }
    // A key the file cannot hold would make every later Flush fail.
    if (!SettingsFile::IsValidUtf8(key)) {
        Log::ErrorOnce("StoredSettings:invalid-key:" + std::string(key), "StoredSettings: refused a key that is not UTF-8 text");
        return;
    }
    m_values.emplace(std::string(key), value);
    m_dirty = true;
}

bool StoredSettings::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void StoredSettings::DeleteKey(std::string_view key) {
    if (const auto found = m_values.find(key); found != m_values.end()) {
        m_values.erase(found);
        m_dirty = true;
    }
}

void StoredSettings::DeleteAll() {
    m_values.clear();
    m_dirty = true;
}

bool StoredSettings::IsDirty() const { return m_dirty; }

bool StoredSettings::Flush() {
    // Nothing changed since the last load or save, which counts as success.
    if (!m_dirty) return true;
    bool written = false;
    try {
        written = WriteFile();
    } catch (const std::exception &e) {
        // Serialize can throw; Fail turns that into the same logged false as a disk error.
        written = Fail("serialize", e.what());
    }
    if (!written) return false;
    m_dirty = false;
    // After a success, a failure seen before is news again and gets logged once more.
    m_reportedFailures.clear();
    return true;
}

const std::map<std::string, int, std::less<>> &StoredSettings::Values() const { return m_values; }
const std::filesystem::path &StoredSettings::FilePath() const { return m_filePath; }
void StoredSettings::SimulateCrashAt(CrashPoint point) { m_crashPoint = point; }

/// Every step leaves a sound copy of the new or the previous values on disk:
/// temp written and synced, main linked (or copied) to .bak and synced, then temp renamed over main.
bool StoredSettings::WriteFile() {
    std::error_code error;
    fs::create_directories(m_folder, error);
    if (error) return Fail("create folder " + m_folder.string(), error.message());

    std::string failure;
    std::string text = SettingsFile::Serialize(m_values);
    if (!SettingsFile::WriteDurably(m_tempPath, text, failure)) return Fail(m_tempPath.string(), failure);
    // Skips Fail on purpose: the temporary file stays on disk, as it would after a real crash, and
    // the values stay dirty.
    if (m_crashPoint == CrashPoint::AfterTempWrite) return false;

    // Only a sound main file may replace the backup; otherwise the backup is still the best copy.
    SettingsFile::Contents current;
    // When the main file is still the one last saved here, its text is already in memory and need
    // not be read and parsed again.
    if (MainIsAsWritten()) {
        current.state = SettingsFile::State::Sound;
        current.text = std::move(m_written.text);
    } else {
        current = SettingsFile::Read(m_filePath);
    }
    // The remembered text may have just been moved out, so the record is void until
    // RememberWritten renews it. If a later step fails, the next Flush reads the file from disk.
    m_written.known = false;
    if (current.state == SettingsFile::State::Damaged) ReportDamaged(m_filePath, current.cause);
    if (current.state == SettingsFile::State::Sound) {
        // link fails when its target exists, so the old backup must go first; the main file and
        // the synced temporary file cover the gap.
        fs::remove(m_backupPath, error);
        if (error) return Fail("remove old backup " + m_backupPath.string(), error.message());
        // The link gives the old content a second name, which keeps it alive when the rename below
        // takes over the main name. Where hard links are not supported, the text is written out as
        // a copy.
        if (::link(m_filePath.c_str(), m_backupPath.c_str()) != 0 &&
            !SettingsFile::WriteDurably(m_backupPath, current.text, failure)) {
            return Fail(m_backupPath.string(), failure);
        }
    }
    // The backup entry must be durable before the rename, or a power cut could lose both the old
    // main file and its backup.
    if (!SettingsFile::SyncFolder(m_folder, failure)) return Fail(m_folder.string(), failure);
    if (m_crashPoint == CrashPoint::AfterBackup) return false;

    fs::rename(m_tempPath, m_filePath, error);
    if (error) return Fail("replace " + m_filePath.string(), error.message());
    if (!SettingsFile::SyncFolder(m_folder, failure)) return Fail(m_folder.string(), failure);
    RememberWritten(std::move(text));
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

void StoredSettings::RememberWritten(std::string text) {
    struct stat st {};
    // A size other than that of the text just written means the file has already been changed by
    // someone else, so nothing is remembered.
    if (::stat(m_filePath.c_str(), &st) != 0 || static_cast<unsigned long long>(st.st_size) != text.size()) {
        m_written.known = false;
        return;
    }
    m_written.known = true;
    m_written.inode = static_cast<unsigned long long>(st.st_ino);
    m_written.size = static_cast<unsigned long long>(st.st_size);
    // Seconds and nanoseconds are joined into one number: 5 s and 20 ns give 5000000020.
    m_written.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    m_written.text = std::move(text);
}

// Always returns false so that callers can return its result directly. It also removes the
// temporary file, and logs each distinct reason once until a save succeeds, so repeated attempts
// do not flood the log.
bool StoredSettings::Fail(std::string_view step, const std::string &cause) {
    std::error_code ignored;
    fs::remove(m_tempPath, ignored);
    std::string reason = std::string(step) + ": " + cause;
    if (m_reportedFailures.insert(reason).second) {
        Log::Error("StoredSettings: cannot save " + m_filePath.string() + " (" + reason + "); the values stay in memory");
    }
    return false;
}

/// Moves a damaged copy out of the way so it is reported once and stays available for inspection.
void StoredSettings::ReportDamaged(const std::filesystem::path &path, const std::string &cause) {
    const std::string base = path.string() + ".damaged-" + SettingsFile::UtcStamp();
    fs::path aside = base;
    std::error_code error;
    // Two damaged files in the same second would share a name, so the second gets the suffix -2,
    // the next -3, and so on.
    for (int attempt = 2; fs::exists(aside, error) && attempt < 100; ++attempt) aside = base + "-" + std::to_string(attempt);
    fs::rename(path, aside, error);
    // A failed rename does not stop the report; the log then says why the file is still in its old
    // place.
    const std::string where = error ? "could not be kept aside: " + error.message() : "kept as " + aside.filename().string();
    Log::Error("StoredSettings: " + path.string() + " is damaged (" + cause + "); " + where);
}

}  // namespace arena

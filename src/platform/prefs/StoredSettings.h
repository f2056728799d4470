#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace arena {

/// The game's persistent int values by UTF-8 key, kept in settings.json with a backup that survives crashes.
class StoredSettings {
public:
    /// Test seam: where a Flush stops as if the process had died.
    enum class CrashPoint { None, AfterTempWrite, AfterBackup };

    explicit StoredSettings(std::filesystem::path folder);  // holds settings.json; created on first write
    ~StoredSettings();
    StoredSettings(const StoredSettings &) = delete;  // two owners of one file would overwrite each other
    StoredSettings &operator=(const StoredSettings &) = delete;

    /// DUMMY_ARENA_DATA if set, else $XDG_DATA_HOME/dummy-arena, else $HOME/.local/share/dummy-arena.
    static std::filesystem::path DefaultFolder();
    /// The store game code talks to; null when none is set (callers degrade). Cleared when that store dies.
    static StoredSettings *Current();
    static void SetCurrent(StoredSettings *settings);

    /// Replaces the values with the file's; falls back to the backup when the main copy is damaged or missing.
    void Load();
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Marks dirty only if the value changed or is new. Keys that are not UTF-8 are refused and logged.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    bool IsDirty() const;
    /// Writes if dirty. Returns false and stays dirty when writing failed (logged once per cause).
    bool Flush();
    const std::map<std::string, int, std::less<>> &Values() const;
    const std::filesystem::path &FilePath() const;
    void SimulateCrashAt(CrashPoint point);

private:
    bool WriteFile();
    bool Fail(std::string_view step, const std::string &cause);
    void ReportDamaged(const std::filesystem::path &path, const std::string &cause);

    std::filesystem::path m_folder;
    std::filesystem::path m_filePath;
    std::filesystem::path m_tempPath;
    std::filesystem::path m_backupPath;
    std::map<std::string, int, std::less<>> m_values;
    std::set<std::string, std::less<>> m_reportedFailures;  // re-armed by the next successful write
    bool m_dirty = false;
    CrashPoint m_crashPoint = CrashPoint::None;

    // The main file as this store last wrote it: while it is still that file (same inode, size and time),
    // the next write links it as the backup without reading it back — a coin paid every frame must not
    // parse the file every frame.
    struct Written {
        bool known = false;
        unsigned long long inode = 0, size = 0;
        long long mtimeNs = 0;
        std::string text;
    } m_written;
    bool MainIsAsWritten() const;
    void RememberWritten(std::string text);
};

}  // namespace arena

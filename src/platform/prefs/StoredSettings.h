#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

/// The game's persistent values by UTF-8 key, kept in settings.json and settings.json.bak: ints (totals,
/// flags, counts) and short texts (the name of the piece a clothing category wears).
///
/// A key holds one kind at a time. SetInt on a text key replaces the text by the int and SetString on an
/// int key the other way round; GetInt on a text key gives its default, and so does GetString on an int
/// key (each warned of once per key), but HasKey is true for either. A file edited by hand to hold
/// "Coins": "1234" therefore keeps that text (it is written back as it is) until the game sets Coins as an
/// int; GetInt never parses it. The first time in a session that a value read from the file is replaced
/// by the other kind, the file is copied aside first (settings.json.before-defaults-<time>), as it is
/// for a value that cannot be read at all.
///
/// When a change reaches the disk: the game thread only changes the values in memory and hands the change
/// to a writer thread, which coalesces changes and has every change in both files within kWriteBound of it
/// being made. Pause, loss of focus and RequestWrite() skip the coalescing wait; Flush() (exit, headless
/// dumps) waits until everything is written. The game thread never waits for the disk in a frame.
///
/// On disk, every write syncs the new values as settings.json.tmp and settings.json.bak.tmp, renames the
/// first over settings.json and the second over settings.json.bak, and syncs the folder. The two names are
/// always two separate files, so at every instant after the first write both hold a sound file: the new
/// values or the previous ones.
/// Damaged, oversized and partly unreadable copies are kept aside (the newest kKeptAside of them).
class StoredSettings {
public:
    /// Test seam: where a write stops as if the process had died.
    enum class CrashPoint { None, AfterTempWrite, AfterMain };

    /// A change is in both files at most this long after it was made (disk stalls aside).
    static constexpr std::chrono::milliseconds kWriteBound{100};
    /// The writer waits this long after starting a write before the next, so a burst of changes is one write.
    static constexpr std::chrono::milliseconds kWriteGap{10};
    /// A copy larger than this is not loaded as it is (it is kept aside and reported).
    static constexpr std::size_t kReadLimit = 1u << 20;
    /// What the store keeps (a generous bound on the file it writes): new keys, and texts that would take
    /// more room, past it are refused.
    static constexpr std::size_t kKeepLimit = 256u << 10;
    /// The longest text one key holds, in UTF-8 bytes; SetString refuses longer ones, and a longer text
    /// found in a file loses its key as a value of the wrong type does.
    static constexpr std::size_t kTextLimit = 4u << 10;
    /// How many set-aside copies are kept; older ones are removed.
    static constexpr int kKeptAside = 5;

    explicit StoredSettings(std::filesystem::path folder);  // holds settings.json; created on first write
    ~StoredSettings();  // writes what is still pending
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
    /// Adds `delta` to the stored value (or to `defaultValue`), stopping at the int limits; returns the result.
    int AddInt(std::string_view key, int delta, int defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Marks dirty only if the text changed or is new. Keys or texts that are not UTF-8, and texts longer
    /// than kTextLimit, are refused and logged once per key.
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// True while some change is not yet in both files.
    bool IsDirty() const;
    /// Asks for the pending changes to be written now, without waiting for them (pause, focus loss).
    void RequestWrite();
    /// Writes what is pending and waits for it. Returns false and stays dirty when writing failed
    /// (logged once per cause).
    bool Flush();
    /// Once a frame on the game thread: passes what the writer found (failures, damage) to the log.
    void Pump();
    /// The int values; the text values are in Texts(), and no key is in both.
    const std::map<std::string, int, std::less<>> &Values() const;
    const std::map<std::string, std::string, std::less<>> &Texts() const;
    const std::filesystem::path &FilePath() const;
    void SimulateCrashAt(CrashPoint point);

private:
    struct Writer;
    struct Report;

    void Enqueue(int kind, std::string_view key, int value, std::string_view text = {}, bool replacesLoaded = false);
    bool ReplacesLoaded(std::string_view key);
    void StopWriter();
    void DrainReports();
    bool Adopt(std::string_view key) const;
    bool Refuses(std::string_view key, std::size_t oldBytes, std::size_t newBytes) const;
    static std::size_t EntryBytes(std::string_view key);
    static std::size_t TextEntryBytes(std::string_view key, std::string_view text);

    // Writer thread only (or while it is stopped).
    bool WriteBoth(CrashPoint crashPoint, std::vector<Report> &reports);
    bool Fail(std::vector<Report> &reports, std::string_view step, const std::string &cause);
    bool MainIsAsWritten() const;
    void RememberWritten();

    std::filesystem::path KeepAside(const std::filesystem::path &path, std::string_view kind, bool copy, std::string &note);
    void PruneAside();

    std::filesystem::path m_folder;
    std::filesystem::path m_filePath;
    std::filesystem::path m_tempPath;
    std::filesystem::path m_backupTempPath;
    std::filesystem::path m_backupPath;

    // Game thread. A read of a key that only the salvaged copy holds moves it into the values, so the
    // keys the game still uses survive an oversized file and the rest is left in the copy kept aside.
    mutable std::map<std::string, int, std::less<>> m_values;
    mutable std::map<std::string, std::string, std::less<>> m_texts;
    mutable std::map<std::string, int, std::less<>> m_salvage;
    mutable std::map<std::string, std::string, std::less<>> m_salvageTexts;
    std::set<std::string, std::less<>> m_loadedKeys;  // keys the file held that have not changed kind since
    mutable std::size_t m_keptBytes = 0;  // EntryBytes of every int and TextEntryBytes of every text
    mutable std::uint64_t m_changeSeq = 0;

    std::unique_ptr<Writer> m_writer;

    // Writer thread.
    std::map<std::string, int, std::less<>> m_diskValues;
    std::map<std::string, std::string, std::less<>> m_diskTexts;
    std::set<std::string, std::less<>> m_reportedFailures;  // re-armed by the next successful write
    bool m_protectBackup = false;  // the loaded copy had unreadable values: the sound backup is not replaced
    bool m_keptBeforeReplacing = false;  // the file was copied aside before a loaded value changed kind

    // The main file as this store last wrote it: while it is still that file (same inode, size and time),
    // a write replaces it without reading it first — a coin paid every frame must not parse the file.
    struct Written {
        bool known = false;
        unsigned long long inode = 0, size = 0;
        long long mtimeNs = 0;
    } m_written;
};

}  // namespace arena

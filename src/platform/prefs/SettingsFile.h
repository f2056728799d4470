#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <string_view>

namespace arena {

/// The on-disk form of the stored settings: strict parsing that names the damage, and durable writes.
class SettingsFile {
public:
    using ValueMap = std::map<std::string, int, std::less<>>;
    using TextMap = std::map<std::string, std::string, std::less<>>;

    enum class State { Missing, Sound, Damaged };

    struct Contents {
        State state = State::Missing;
        ValueMap values;
        TextMap texts;  // keys with a JSON string value; never a key of `values` too
        std::string text;   // the raw bytes, kept so a backup can be copied without a second read
        std::string cause;  // why the file is damaged; empty otherwise
        std::vector<std::string> ignored;  // keys left out of a sound file because their value is no int or text, and why
        bool oversized = false;            // Damaged because the file is larger than the limit it was read with
    };

    /// Never throws; anything unreadable or not a JSON object is reported as Damaged. A value that is
    /// neither a 32-bit int nor a string (a hand edit) loses only its own key, listed in `ignored`.
    /// A file larger than `limit` bytes is Damaged (and `oversized`) without being parsed.
    static Contents Read(const std::filesystem::path &path, std::size_t limit);
    /// One object of UTF-8 keys, sorted across both maps, indent 2, trailing newline; texts are JSON strings.
    /// Without texts the bytes are those an int-only store has always written. Throws nlohmann's
    /// type_error on invalid UTF-8 keys or texts. A key in both maps is written with its text.
    static std::string Serialize(const ValueMap &values, const TextMap &texts = {});
    /// Writes and fsyncs `path` (create or truncate). On failure returns false and sets `failure`.
    static bool WriteDurably(const std::filesystem::path &path, std::string_view text, std::string &failure);
    /// Makes renames and links inside `folder` durable. Filesystems that cannot sync folders count as success.
    static bool SyncFolder(const std::filesystem::path &folder, std::string &failure);
    static bool IsValidUtf8(std::string_view text);
    /// "YYYYMMDD-HHMMSS" in UTC, used to name copies that are kept aside.
    static std::string UtcStamp();
};

}  // namespace arena

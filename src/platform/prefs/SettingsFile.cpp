#include "platform/prefs/SettingsFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace arena {
namespace {

std::string ErrnoText(const char *what, int error) { return std::string(what) + ": " + std::strerror(error); }

/// Reads at most limit + 1 bytes, so an oversized file is told apart without holding all of it.
bool ReadAll(const std::filesystem::path &path, std::size_t limit, std::string &text, int &error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > limit) break;
    }
    ::close(fd);
    return true;
}

/// Fills `values` from a parsed document or explains why the document is not a settings file.
bool ExtractValues(const nlohmann::json &document, SettingsFile::ValueMap &values, SettingsFile::TextMap &texts,
                   std::string &cause, std::vector<std::string> &ignored) {
    if (!document.is_object()) {
        cause = std::string("top level is ") + document.type_name() + ", not an object";
        return false;
    }
    for (const auto &[key, value] : document.items()) {
        if (value.is_string()) {
            texts.emplace(key, value.get<std::string>());
            continue;
        }
        bool inRange = false;
        if (value.is_number_unsigned()) {
            inRange = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            inRange = number >= INT_MIN && number <= INT_MAX;
        }
        if (!inRange) {
            // Only this key is lost: the rest of the file (owned items, the other total) is still good.
            ignored.push_back("\"" + key + "\" is " +
                              (value.is_number_integer() || value.is_number_unsigned()
                                   ? std::string("outside the int range")
                                   : std::string("a ") + value.type_name() + ", neither an integer nor a text"));
            continue;
        }
        values.emplace(key, value.get<int>());
    }
    return true;
}

}  // namespace

SettingsFile::Contents SettingsFile::Read(const std::filesystem::path &path, std::size_t limit) {
    Contents contents;
    try {
        int error = 0;
        if (!ReadAll(path, limit, contents.text, error)) {
            // A folder that does not exist (or a file where a folder should be) holds no settings.
            if (error == ENOENT || error == ENOTDIR) return contents;
            contents.state = State::Damaged;
            contents.cause = ErrnoText("cannot read", error);
            return contents;
        }
        if (contents.text.size() > limit) {
            contents.text.clear();
            contents.state = State::Damaged;
            contents.oversized = true;
            contents.cause = "larger than the " + std::to_string(limit >> 10) + " KiB a settings file may hold";
            return contents;
        }
        if (contents.text.empty()) {
            contents.state = State::Damaged;
            contents.cause = "file is empty";
            return contents;
        }
        nlohmann::json document;
        try {
            document = nlohmann::json::parse(contents.text);
        } catch (const nlohmann::json::exception &e) {
            contents.state = State::Damaged;
            contents.cause = e.what();
            return contents;
        }
        if (!ExtractValues(document, contents.values, contents.texts, contents.cause, contents.ignored)) {
            contents.values.clear();
            contents.texts.clear();
            contents.state = State::Damaged;
            return contents;
        }
        contents.state = State::Sound;
    } catch (const std::exception &e) {
        contents.values.clear();
        contents.texts.clear();
        contents.state = State::Damaged;
        contents.cause = e.what();
    }
    return contents;
}

std::string SettingsFile::Serialize(const ValueMap &values, const TextMap &texts) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto &[key, value] : values) document[key] = value;
    for (const auto &[key, text] : texts) document[key] = text;
    return document.dump(2) + "\n";
}

bool SettingsFile::WriteDurably(const std::filesystem::path &path, std::string_view text, std::string &failure) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = ErrnoText("cannot create", errno);
        return false;
    }
    std::size_t written = 0;
    // write may accept only part of the data, so the loop continues from the first unwritten byte.
    while (written < text.size()) {
        const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            failure = ErrnoText("cannot write", errno);
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    // Until this succeeds the bytes may exist only in the page cache, and a later rename could
    // survive a power cut while the content does not.
    if (::fsync(fd) != 0) {
        failure = ErrnoText("cannot sync", errno);
        ::close(fd);
        return false;
    }
    // close can report a deferred write error (e.g. on network filesystems).
    if (::close(fd) != 0) {
        failure = ErrnoText("cannot close", errno);
        return false;
    }
    return true;
}

bool SettingsFile::SyncFolder(const std::filesystem::path &folder, std::string &failure) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        failure = ErrnoText("cannot open folder", errno);
        return false;
    }
    // EINVAL and ENOTSUP mean that the filesystem cannot sync a directory, so retrying would not
    // help.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!synced) failure = ErrnoText("cannot sync folder", errno);
    ::close(fd);
    return synced;
}

// Decodes each sequence and then checks its value, because correct bit patterns alone do not make
// valid UTF-8. E2 82 AC passes as 0x20AC, while C0 80 decodes to 0, below the two-byte minimum of
// 0x80, and is refused.
bool SettingsFile::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // Checked before the loop so that a sequence cut off at the end is not read past the view.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kMinimum[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string SettingsFile::UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace arena

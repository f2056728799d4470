#include "platform/data/DataFiles.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

namespace arena::DataFiles {

namespace {

// Far beyond any scene file, sound or picture of the game; a bigger file is a mistake, not data.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

bool IsMissing(const std::error_code &ec) {
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

}  // namespace

std::string NameOf(const std::filesystem::path &file, const std::filesystem::path &assets) {
    const std::filesystem::path base = assets.has_filename() ? assets.parent_path() : assets.parent_path().parent_path();
    std::string name = file.lexically_relative(base).generic_string();
    return name.empty() ? file.generic_string() : name;
}

Status Probe(const std::filesystem::path &file, std::string &why) {
    // A path with a NUL would be cut short by the system and name another file.
    if (file.native().find('\0') != std::string::npos) {
        why = "the name holds a NUL character";
        return Status::Unreadable;
    }
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    if (ec && !IsMissing(ec)) {
        why = ec.message();
        return Status::Unreadable;
    }
    if (ec || st.type() == std::filesystem::file_type::not_found) return Status::Missing;
    if (st.type() != std::filesystem::file_type::regular) {
        why = st.type() == std::filesystem::file_type::directory ? "is a folder, not a file" : "is not a regular file";
        return Status::Unreadable;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = ec.message();
        return Status::Unreadable;
    }
    if (size > kMaxFileBytes) {
        why = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return Status::Unreadable;
    }
    return Status::Ok;
}

Status Read(const std::filesystem::path &file, std::string &text, std::string &why) {
    text.clear();
    const Status status = Probe(file, why);
    if (status != Status::Ok) return status;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return Status::Unreadable;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "reading failed";
        return Status::Unreadable;
    }
    return Status::Ok;
}

std::vector<std::filesystem::path> List(const std::filesystem::path &folder, std::string_view extension,
                                        bool recursive) {
    std::vector<std::filesystem::path> out;
    auto consider = [&](const std::filesystem::directory_entry &entry) {
        if (entry.path().extension() != extension) return;
        std::error_code ec;
        const std::filesystem::file_status st = entry.status(ec);
        if (ec || st.type() == std::filesystem::file_type::regular) out.push_back(entry.path());
    };
    std::error_code ec;
    constexpr auto options = std::filesystem::directory_options::skip_permission_denied;
    if (recursive) {
        for (std::filesystem::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec))
            consider(*it);
    } else {
        for (std::filesystem::directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec))
            consider(*it);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace arena::DataFiles

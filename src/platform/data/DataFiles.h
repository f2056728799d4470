#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

/// The one door through which the loaders reach the files of a data folder. The file system's own
/// calls throw on a link that loops or a name longer than the system allows; these never throw and
/// say instead, in words, why a file could not be read.
namespace DataFiles {

/// The name faults give a file: relative to the folder that holds the data folder ("data/anim/x.json").
std::string NameOf(const std::filesystem::path &file, const std::filesystem::path &assets);

enum class Status {
    Ok,
    Missing,     // nothing of that name
    Unreadable,  // something is there (or the name itself is bad) but cannot be read as a file
};

/// Whether `file` could be read, without reading it; `why` is filled for Unreadable.
Status Probe(const std::filesystem::path &file, std::string &why);
/// Reads the whole of `file` into `text`; `why` is filled for Unreadable.
Status Read(const std::filesystem::path &file, std::string &text, std::string &why);

/// The files with `extension` (".json") in `folder` (and below it when `recursive`), sorted. An entry
/// whose kind cannot be told (a link that loops) is listed too, so reading it reports why.
std::vector<std::filesystem::path> List(const std::filesystem::path &folder, std::string_view extension,
                                        bool recursive = true);

}  // namespace DataFiles

}  // namespace arena

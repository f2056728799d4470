#pragma once

#include "platform/data/LoadFault.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>

namespace arena {

class Scene;

/// A data folder of a test's own (scene/ and templates/ under a fresh temporary root), removed with it:
/// write the files a case needs, load a scene of them, read the faults back as text.
class ScratchData {
public:
    explicit ScratchData(const std::string &name);
    ~ScratchData();
    ScratchData(const ScratchData &) = delete;
    ScratchData &operator=(const ScratchData &) = delete;

    /// Writes `text` to `file` (relative to the root), making its folders.
    void Write(const std::string &file, const std::string &text) const;
    /// Loads a scene made of the JSON `objects` (the entries of its "objects" list) into `scene`.
    bool Load(Scene &scene, const std::string &objects, LoadFaults &faults) const;
    /// The faults of loading the JSON `objects` into a scene of their own, thrown away after.
    LoadFaults FaultsOf(const std::string &objects) const;
    /// Whether one of `faults` is on `component`'s `field`.
    static bool Names(const LoadFaults &faults, const std::string &component, const std::string &field);
    /// Every fault on its own line, for a failure message.
    static std::string Joined(const LoadFaults &faults);

private:
    TempDir m_dir;  // before root, which names it

public:
    const std::filesystem::path root;
};

}  // namespace arena

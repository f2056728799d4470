#pragma once

#include "app/CommandLine.h"
#include "app/Recording.h"
#include "app/ScriptRunner.h"

#include <filesystem>
#include <string>

namespace arena {

class Scene;
class StoredSettings;

/// Hands a recording back to a running game, frame by frame, exactly as the recorded run was fed.
class ReplayPlayer {
public:
    /// `settings`: the replay's own store, which a recorded loss of focus writes.
    ReplayPlayer(Recording recording, ScriptRunner::Hooks hooks, StoredSettings &settings);

    /// Feeds what came before frame `frame` (input, clicks, calls) and returns that frame's length in s.
    /// Call it with 0, 1, 2, ... and then once with FramesToPlay() for what came after the last tick.
    float Feed(long long frame, Scene &scene);
    long long FramesToPlay() const { return m_recording.FramesToPlay(); }
    const Recording &recording() const { return m_recording; }
    /// The screen the recorded run started with (px), or 0 x 0 when it never said.
    std::pair<int, int> FirstScreenSize() const;

    /// What to tell the player at the end: how it went, and whether the state came out as recorded.
    /// `matched` is false when the recording holds a final state and this one differs.
    std::string Report(const std::string &finalHash, bool &matched) const;

private:
    Recording m_recording;
    ScriptRunner::Hooks m_hooks;
    StoredSettings &m_settings;
    size_t m_next = 0;
};

/// A replay ready to run: the recording and the options for its session. The settings it started with
/// live in a scratch folder, so watching a game never spends or earns anything of the player's.
struct ReplayStart {
    Recording recording;
    Options options;
    std::filesystem::path scratch;  // removed by the destructor
    ReplayStart() = default;
    ReplayStart(const ReplayStart &) = delete;
    ReplayStart &operator=(const ReplayStart &) = delete;
    ~ReplayStart();
};

/// Reads `file` and checks it against this build and data. False after printing why it is not played.
bool PrepareReplay(const std::filesystem::path &file, const Options &options, ReplayStart &out);

}  // namespace arena

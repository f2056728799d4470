#pragma once

#include "platform/core/Value.h"
#include "platform/input/InputSource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace arena {

class Scene;
class StoredSettings;

/// One thing a recorded run did before a frame: an input call, or a script's direct act on the scene
/// (a UI click, a shop pick, a method call) that never went through the input, or the window losing focus
/// (which pauses a stage in play).
struct RecordedAct {
    enum class Kind { Input, Click, Select, Call, FocusLost };
    Kind kind = Kind::Input;
    InputSource::Event input;  // Input
    std::string text;          // Click: UI path; Select: item name; Call: "Type.Method"
    std::vector<Value> args;   // Call
    std::string on;            // Call: the object called, empty for the first active one
};

/// What happened before frame `frame` (0 = the first tick of the run) and how long that frame was.
struct RecordedFrame {
    long long frame = 0;
    std::optional<float> dt;  // s; absent = the recording's frame time
    std::vector<RecordedAct> acts;
};

/// What a replay must match before it may play: the same start, the same data, the same build.
struct RecordingHeader {
    std::uint32_t seed = 1;
    std::string scene = "arena";
    bool testMode = false;
    std::string dataHash;
    std::string build;
    float frameTime = 1.0f / 60.0f;  // s
    std::map<std::string, int, std::less<>> values;        // the stored settings at the start
    std::map<std::string, std::string, std::less<>> texts;
};

/// A recording read back: one JSON object a line, the header first and an end mark last. A file cut
/// short (the game was killed, the disk filled) keeps every whole line before the cut.
struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;  // in frame order
    std::optional<long long> endFrame;  // frames the run ticked, from the end mark
    std::string endHash;                // stateHash when the run ended
    std::string truncation;             // empty, or why the file stops before its end mark

    /// False (with `error`) only when not even the header can be read; a cut later on is `truncation`.
    static bool Load(const std::filesystem::path &file, Recording &out, std::string &error);
    /// Frames a replay ticks: the end mark's count, else up to and with the last frame recorded.
    long long FramesToPlay() const;
};

/// Writes a recording while the game runs. Input is taken at InputSource, where the window and the
/// script runner both feed it, so both record the same thing; each frame's line is on disk when the
/// frame ends, so a run that dies leaves everything up to its last frame.
class Recorder {
public:
    ~Recorder();
    /// Starts writing `file` and taps the input; false with `error` when the file cannot be written.
    bool Open(const std::filesystem::path &file, const RecordingHeader &header, std::string &error);
    bool IsOpen() const { return m_out.is_open(); }
    /// Notes a script's act on the scene for the frame about to be ticked.
    void NoteAct(RecordedAct act);
    /// After each tick of `dt` seconds.
    void EndFrame(float dt);
    /// Writes what is still pending and the end mark; the tap is removed.
    void Close(const std::string &stateHash);
    long long frame() const { return m_frame; }

private:
    void WriteLine(const nlohmann::json &line);

    std::ofstream m_out;
    std::filesystem::path m_file;
    RecordingHeader m_header;
    std::vector<RecordedAct> m_pending;
    long long m_frame = 0;
    bool m_failed = false;
};

/// Hex FNV-1a of every file under `assets`, path and bytes, in path order: any change of the game data.
std::string HashDataFolder(const std::filesystem::path &assets);
/// This executable: a hash of its own file, so any rebuild that may play differently tells itself apart.
std::string BuildIdentity();
/// Hex hash of every body's position, rotation and velocities and of the dump's health, coins and stage.
std::string StateHashOf(Scene &scene, const nlohmann::json &dump);

/// The header for a run starting now with these settings.
RecordingHeader HeaderFor(std::uint32_t seed, const std::string &scene, bool testMode,
                          const std::filesystem::path &assets, const StoredSettings &settings);

/// Why `recording` may not be played by this build on `assets`, or empty when it may.
std::string ReplayRefusal(const Recording &recording, const std::filesystem::path &assets);

}  // namespace arena

#include "app/Replay.h"

#include "app/AssetPaths.h"
#include "app/FocusLoss.h"
#include "platform/core/Scene.h"
#include "platform/prefs/StoredSettings.h"

#include <cstdio>
#include <unistd.h>

namespace arena {

ReplayPlayer::ReplayPlayer(Recording recording, ScriptRunner::Hooks hooks, StoredSettings &settings)
    : m_recording(std::move(recording)), m_hooks(std::move(hooks)), m_settings(settings) {}

float ReplayPlayer::Feed(long long frame, Scene &scene) {
    const std::vector<RecordedFrame> &frames = m_recording.frames;
    while (m_next < frames.size() && frames[m_next].frame < frame) ++m_next;  // never fed: nothing to do now
    if (m_next >= frames.size() || frames[m_next].frame != frame) return m_recording.header.frameTime;
    const RecordedFrame &f = frames[m_next++];
    for (const RecordedAct &a : f.acts) {
        std::string reason;
        bool done = true;
        switch (a.kind) {
            case RecordedAct::Kind::Input: InputSource::Deliver(a.input); break;
            case RecordedAct::Kind::Click: done = m_hooks.click && m_hooks.click(scene, a.text, reason); break;
            case RecordedAct::Kind::Select: done = m_hooks.select && m_hooks.select(scene, a.text, reason); break;
            case RecordedAct::Kind::Call: done = CallMethod(scene, a.text, a.args, reason, a.on); break;
            case RecordedAct::Kind::FocusLost: OnFocusLost(scene, m_settings); break;
        }
        if (!done)
            std::fprintf(stderr, "dummy-arena: replay, frame %lld: \"%s\" did not go as recorded (%s)\n", frame, a.text.c_str(),
                         reason.c_str());
    }
    return f.dt.value_or(m_recording.header.frameTime);
}

std::pair<int, int> ReplayPlayer::FirstScreenSize() const {
    for (const RecordedFrame &f : m_recording.frames)
        for (const RecordedAct &a : f.acts)
            if (a.kind == RecordedAct::Kind::Input && a.input.kind == InputSource::Event::Kind::ScreenSize)
                return {a.input.id, a.input.extra};
    return {0, 0};
}

std::string ReplayPlayer::Report(const std::string &finalHash, bool &matched) const {
    const long long frames = FramesToPlay();
    std::string text = "replay: played " + std::to_string(frames) + " frames, stateHash " + finalHash;
    matched = true;
    if (!m_recording.truncation.empty()) {
        text += "; the recording is truncated (" + m_recording.truncation + "): played to frame " + std::to_string(frames) +
                ", the rest of that game is not in it";
    } else if (finalHash == m_recording.endHash) {
        text += ", as recorded";
    } else {
        matched = false;
        text += ", but the recorded game ended at " + m_recording.endHash + ": this replay parted from it";
    }
    return text;
}

ReplayStart::~ReplayStart() {
    if (scratch.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

bool PrepareReplay(const std::filesystem::path &file, const Options &options, ReplayStart &out) {
    std::string error;
    if (!Recording::Load(file, out.recording, error)) {
        std::fprintf(stderr, "dummy-arena: %s; nothing played\n", error.c_str());
        return false;
    }
    const std::filesystem::path assets = ResolveAssets(options.assets);
    if (const std::string why = ReplayRefusal(out.recording, assets); !why.empty()) {
        std::fprintf(stderr, "dummy-arena: %s cannot be replayed: %s; nothing played\n", file.string().c_str(), why.c_str());
        return false;
    }
    const RecordingHeader &h = out.recording.header;
    std::error_code ec;
    out.scratch = std::filesystem::temp_directory_path(ec) / ("dummy-arena-replay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out.scratch, ec);
    std::filesystem::create_directories(out.scratch, ec);
    if (ec) {
        std::fprintf(stderr, "dummy-arena: no scratch folder for the replay (%s); nothing played\n", ec.message().c_str());
        out.scratch.clear();
        return false;
    }
    {
        StoredSettings start(out.scratch);
        for (const auto &[k, v] : h.values) start.SetInt(k, v);
        for (const auto &[k, v] : h.texts) start.SetString(k, v);
        if (!start.Flush()) {
            std::fprintf(stderr, "dummy-arena: the replay's settings could not be written to %s; nothing played\n",
                         out.scratch.string().c_str());
            return false;
        }
    }
    out.options = options;
    out.options.seed = h.seed;
    out.options.scene = h.scene;
    out.options.testMode = h.testMode;
    out.options.dataDir = out.scratch.string();
    out.options.record.clear();
    return true;
}

}  // namespace arena

#include "platform/services/HostBridge.h"

#include "platform/core/Log.h"

#include <optional>
#include <utility>

namespace arena {
namespace {

std::optional<HostBridge::Video> &Playing() {
    static std::optional<HostBridge::Video> v;
    return v;
}

std::vector<std::string> &CallLog() {
    static std::vector<std::string> log;
    return log;
}

/// Ends the playing video; the handler runs last, as it may ask for the next video.
void Finish(bool completed) {
    std::optional<HostBridge::Video> &playing = Playing();
    if (!playing) return;
    HostBridge::Video done = std::move(*playing);
    playing.reset();
    Log::Info("host video \"" + done.action + "\" " + (completed ? "watched" : "closed early"));
    if (done.onDone) done.onDone(done.action, completed);
}

}  // namespace

bool HostBridge::IsRewarded(const std::string &action) { return action.rfind("WatchTo", 0) == 0; }

void HostBridge::Call(const std::string &action, CompletionHandler onDone) {
    CallLog().push_back(action);
    Log::Info("host action \"" + action + "\"");
    if (!IsRewarded(action)) {
        if (onDone) onDone(action, true);
        return;
    }
    if (Playing()) {
        if (onDone) onDone(action, false);
        return;
    }
    Playing() = Video{action, kSimulatedVideoSeconds, std::move(onDone)};
}

void HostBridge::Advance(float dt) {
    std::optional<Video> &playing = Playing();
    if (!playing) return;
    playing->remaining -= dt;
    if (playing->remaining <= 0.0f) Finish(true);
}

const HostBridge::Video *HostBridge::PendingVideo() { return Playing() ? &*Playing() : nullptr; }

bool HostBridge::CloseVideo() {
    if (!Playing()) return false;
    Finish(false);
    return true;
}

const std::vector<std::string> &HostBridge::calls() { return CallLog(); }

void HostBridge::Reset() {
    Playing().reset();
    CallLog().clear();
}

}  // namespace arena

/*
 * Records and logs every requested action, then reports success to the handler: at once for plain
 * actions, later for rewarded ones. Rewarded calls wait in a process-wide list that only Advance
 * counts down, so their handlers stay silent unless it is called.
 */
#include "platform/services/HostBridge.h"

#include "platform/core/Log.h"

namespace arena {
namespace {

struct Pending {
    std::string action;
    float remaining;
    HostBridge::CompletionHandler onDone;
};

std::vector<Pending> &PendingCalls() {
    static std::vector<Pending> p;
    return p;
}

std::vector<std::string> &CallLog() {
    static std::vector<std::string> log;
    return log;
}

}  // namespace

bool HostBridge::IsRewarded(const std::string &action) { return action.rfind("WatchTo", 0) == 0; }

void HostBridge::Call(const std::string &action, CompletionHandler onDone) {
    CallLog().push_back(action);
    Log::Info("host action \"" + action + "\"");
    if (!onDone) return;
    if (IsRewarded(action))
        PendingCalls().push_back({action, kSimulatedVideoSeconds, std::move(onDone)});
    else
        onDone(action, true);
}

void HostBridge::Advance(float dt) {
    auto &pending = PendingCalls();
    if (pending.empty()) return;
    // Handlers may call the host again: collect what is due first.
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
        // With 1.5 s to wait and steps of 0.5 s, the handler runs on the third Advance.
        it->remaining -= dt;
        if (it->remaining <= 0.0f) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // A rewarded call made by a handler here joins the pending list after the countdown, so its
    // time starts with the next Advance.
    for (Pending &p : due) p.onDone(p.action, true);
}

const std::vector<std::string> &HostBridge::calls() { return CallLog(); }

void HostBridge::ResetForTests() {
    PendingCalls().clear();
    CallLog().clear();
}

}  // namespace arena

/*
 * Keeps one record for the whole process: the scene names, a load fraction for each, and one
 * pending request. The loader reports by name, while bars and buttons use the index. SetBuildList
 * has to come before reports and requests, since it clears both.
 */
#include "game/SceneLoading.h"

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

#include <utility>

namespace arena {

namespace {

// Both vectors keep the same length, so an index found in names is also valid in progress.
struct State {
    std::vector<std::string> names{"arena"};
    std::vector<float> progress = std::vector<float>(1, 0.0f);
    int requested = -1;
};

State &Current() {
    static State state;
    return state;
}

}  // namespace

void SceneLoading::SetBuildList(std::vector<std::string> names) {
    State &s = Current();
    s.names = std::move(names);
    s.progress.assign(s.names.size(), 0.0f);
    s.requested = -1;
}

const std::vector<std::string> &SceneLoading::BuildList() { return Current().names; }

int SceneLoading::BuildIndexOf(std::string_view name) {
    const std::vector<std::string> &names = Current().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneLoading::NameOf(int index) {
    const std::vector<std::string> &names = Current().names;
    return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string();
}

float SceneLoading::Progress(int index) {
    const std::vector<float> &progress = Current().progress;
    return index >= 0 && index < static_cast<int>(progress.size()) ? progress[index] : 0.0f;
}

void SceneLoading::ReportProgress(std::string_view name, float fraction) {
    const int index = BuildIndexOf(name);
    if (index >= 0) Current().progress[index] = Mathf::Clamp01(fraction);
}

void SceneLoading::Request(int index) {
    // An unknown index and an empty name are both turned down here, and an earlier request stays
    // pending.
    if (NameOf(index).empty()) {
        Log::Warning("no scene with build index " + std::to_string(index) + " to load");
        return;
    }
    // There is one slot, so the latest accepted request wins.
    Current().requested = index;
}

int SceneLoading::TakeRequest() {
    // Reads and clears in one step, so a request is handed out once.
    return std::exchange(Current().requested, -1);
}

void SceneLoading::Reset() { SetBuildList({"arena"}); }

}  // namespace arena

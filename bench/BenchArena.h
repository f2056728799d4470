#pragma once

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSource.h"
#include "platform/ui/UiTree.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace arena {

/// The real arena as the app runs it headless, seeded, with its stored settings in a temporary folder of
/// its own that goes with it. `session` is null when the scene does not load.
class BenchArena {
public:
    explicit BenchArena(const std::string &name)
        : m_dataDir(std::filesystem::temp_directory_path() / ("arena-bench-" + name + "-" + std::to_string(::getpid()))) {
        m_options.headless = true;
        m_options.seed = 1;
        m_options.dataDir = m_dataDir.string();
        m_options.assets = (std::filesystem::path(ARENA_SOURCE_DIR) / "data").string();
        session = std::make_unique<GameSession>(m_options);
        if (!session->Start()) session.reset();
    }
    ~BenchArena() {
        session.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }
    BenchArena(const BenchArena &) = delete;
    BenchArena &operator=(const BenchArena &) = delete;

    /// Presses 开始 on the menu at the reference screen size and plays a second at 60 frames a second, so
    /// the first stage is under way; false with the reason in `why` when there is no stage to start.
    bool StartStage(std::string &why) {
        Scene &scene = session->scene();
        InputSource::SetScreenSize(1920, 1080);
        scene.Tick(kBenchFrame);
        if (!UiTree::Click(scene, "MainMenu/Play", why)) return false;
        for (int i = 0; i < 60; ++i) scene.Tick(kBenchFrame);
        return true;
    }

    /// The same for a benchmark: false, with the run skipped and the reason given, when the arena did not
    /// load or has no stage to start.
    bool StartStage(benchmark::State &state) {
        if (!session) {
            state.SkipWithError("the arena scene does not load");
            return false;
        }
        std::string why;
        if (!StartStage(why)) {
            state.SkipWithError(("no stage to start: " + why).c_str());
            return false;
        }
        return true;
    }

    static constexpr float kBenchFrame = 1.0f / 60.0f;
    std::unique_ptr<GameSession> session;

private:
    std::filesystem::path m_dataDir;
    Options m_options;  // the session keeps a reference to it
};

}  // namespace arena

#include "app/GameSession.h"

#include "app/AssetPaths.h"
#include "app/HeadlessRunner.h"
#include "app/SettingsFlushSystem.h"
#include "game/GameManager.h"
#include "game/SceneLoading.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchGestures.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/services/HostBridge.h"

#include <cstdio>
#include <exception>

namespace arena {
namespace {

/// Moves the simulated host on (rewarded videos complete after a while) once a frame.
class HostBridgeSystem : public SceneSystem {
public:
    void OnEndOfFrame(Scene &) override { HostBridge::Advance(Time::deltaTime); }
};

}  // namespace

GameSession::GameSession(const Options &options) : m_options(options), m_assets(ResolveAssets(options.assets)) {
    RegisterAllComponents();
    Random::InitState(options.seed.value_or(1));
    InputSource::Reset();
    SceneLoading::Reset();
    HostBridge::Reset();
    m_settings = std::make_unique<StoredSettings>(ResolveDataDir(options.dataDir));
    m_settings->Load();
    StoredSettings::SetCurrent(m_settings.get());
    m_scene = std::make_unique<Scene>();
}

GameSession::~GameSession() {
    m_scene.reset();
    // Normally Finish wrote them already; a session cut short by a fault still keeps what was earned.
    try {
        if (m_settings->IsDirty()) m_settings->Flush();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "dummy-arena: the stored settings could not be written: %s\n", e.what());
    }
    StoredSettings::SetCurrent(nullptr);
}

bool GameSession::Start() { return Load(m_options.scene); }

bool GameSession::LoadRequestedScene() {
    const int index = SceneLoading::TakeRequest();
    if (index < 0) return true;
    m_scene.reset();  // the old scene's last words (settings) go before the new one starts
    m_scene = std::make_unique<Scene>();
    return Load(SceneLoading::NameOf(index));
}

bool GameSession::Load(const std::string &name) {
    TouchGestures::Of(*m_scene);
    m_scene->AddSystem(std::make_unique<SettingsFlushSystem>(*m_settings));
    m_scene->AddSystem(std::make_unique<HostBridgeSystem>());
    SceneLoader loader(m_assets);
    LoadFaults faults;
    SceneLoading::ReportProgress(name, 0.0f);
    if (loader.Load(*m_scene, name, faults)) {
        for (const LoadFault &f : faults) std::fprintf(stderr, "%s\n", f.ToString().c_str());  // warnings only
        SceneLoading::ReportProgress(name, 1.0f);
        // Before the first frame, so the controller starts in developer mode (its label, its buttons).
        if (m_options.testMode)
            for (GameManager *game : m_scene->FindObjectsOfType<GameManager>()) game->testMode = true;
        return true;
    }
    for (const LoadFault &f : faults) std::fprintf(stderr, "%s\n", f.ToString().c_str());
    std::fprintf(stderr, "dummy-arena: the scene \"%s\" has %zu fault(s); nothing was started\n",
                 name.c_str(), faults.size() - CountWarnings(faults));
    return false;
}

bool GameSession::Finish() {
    m_scene.reset();  // objects' last words may still change settings
    return !m_settings->IsDirty() || m_settings->Flush();
}

}  // namespace arena

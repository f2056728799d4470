#include "support/ArenaGame.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/prefs/StoredSettings.h"
#include "support/SettingsWait.h"
#include "platform/services/MobileServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena {

ArenaGame::ArenaGame(std::uint32_t seed, std::string sceneName) {
    m_dataDir = m_scratch / "data";  // made by the game itself, as on a first launch
    m_options.headless = true;
    m_options.seed = seed;
    m_options.scene = std::move(sceneName);
    m_options.dataDir = m_dataDir.string();
    m_options.assets = (std::filesystem::path(ARENA_SOURCE_DIR) / "data").string();
    Launch();
}

ArenaGame::~ArenaGame() { m_session.reset(); }

void ArenaGame::Launch() {
    MobileServices::ResetForTests();
    m_session = std::make_unique<GameSession>(m_options);
    m_started = m_session->Start();
    EXPECT_TRUE(m_started) << "the " << m_options.scene << " scene did not load";
    if (m_started) RunFrames(1);  // everything has started
}

void ArenaGame::Restart() {
    EXPECT_TRUE(m_session->Finish());
    m_session.reset();
    Launch();
}

Scene &ArenaGame::scene() { return m_session->scene(); }
StoredSettings &ArenaGame::settings() { return m_session->settings(); }

GameManager &ArenaGame::game() {
    GameManager *g = scene().FindObjectOfType<GameManager>();
    if (!g) throw std::runtime_error("the scene has no GameManager");
    return *g;
}

Character &ArenaGame::dummy() {
    Character *c = scene().FindObjectOfType<Character>();
    if (!c) throw std::runtime_error("the scene has no Character");
    return *c;
}

SceneObject &ArenaGame::Object(const std::string &path) {
    SceneObject *o = scene().Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

void ArenaGame::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) scene().Tick(kFrame);
}

// Rounds to the nearest frame: 0.5 s gives 30 frames, while 0.008 s is 0.48 of a frame and runs
// none.
void ArenaGame::RunSeconds(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }

int ArenaGame::OnDisk(const std::string &key, int fallback) const {
    // The game's own writer gets its time to write (it promises far less than this); no flush is asked for.
    WaitUntilWritten(m_session->settings());
    StoredSettings fresh(m_dataDir);
    fresh.Load();
    return fresh.HasKey(key) ? fresh.GetInt(key, fallback) : fallback;
}

}  // namespace arena

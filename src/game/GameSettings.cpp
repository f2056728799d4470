#include "game/GameSettings.h"

#include "platform/audio/AudioMix.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace arena {

const GameSettings::Info &GameSettings::InfoOf(Key key) { return kSettings[static_cast<size_t>(key)]; }

const GameSettings::Info *GameSettings::Find(std::string_view name) {
    for (const Info &info : kSettings)
        if (info.name == name) return &info;
    return nullptr;
}

int GameSettings::Get(Key key) {
    const Info &info = InfoOf(key);
    const StoredSettings *store = StoredSettings::Current();
    if (!store) return info.fallback;
    return std::clamp(store->GetInt(info.name, info.fallback), info.min, info.max);
}

void GameSettings::Set(Key key, int value) {
    const Info &info = InfoOf(key);
    if (StoredSettings *store = StoredSettings::Current()) store->SetInt(info.name, std::clamp(value, info.min, info.max));
    Apply();
}

void GameSettings::Step(Key key, int direction) {
    const Info &info = InfoOf(key);
    const int now = Get(key);
    if (info.isSwitch()) return Set(key, now ? 0 : 1);
    Set(key, now + (direction < 0 ? -info.step : info.step));
}

void GameSettings::Apply() {
    AudioMix::effectsVolume = static_cast<float>(Get(Key::EffectsVolume)) / 100.0f;
    AudioMix::musicVolume = static_cast<float>(Get(Key::MusicVolume)) / 100.0f;
    Tweens::cameraShakes = On(Key::CameraShake);
}

std::string GameSettings::Describe(Key key) {
    const Info &info = InfoOf(key);
    if (info.isSwitch()) return On(key) ? "开" : "关";
    return std::to_string(Get(key)) + "%";
}

static_assert([] {
    for (size_t i = 0; i < GameSettings::kSettings.size(); ++i)
        if (static_cast<size_t>(GameSettings::kSettings[i].key) != i) return false;
    return true;
}(), "the settings are listed in the order of the keys, so InfoOf can index them");

}  // namespace arena

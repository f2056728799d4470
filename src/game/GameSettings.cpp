#include "game/GameSettings.h"

#include "platform/audio/AudioMix.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace arena {

const GameSettings::Spec &GameSettings::SpecOf(Key key) { return kSpecs[static_cast<size_t>(key)]; }

const GameSettings::Spec *GameSettings::Find(std::string_view name) {
    for (const Spec &spec : kSpecs)
        if (spec.name == name) return &spec;
    return nullptr;
}

int GameSettings::Get(Key key) {
    const Spec &spec = SpecOf(key);
    const StoredSettings *store = StoredSettings::Current();
    if (!store) return spec.fallback;
    return std::clamp(store->GetInt(spec.name, spec.fallback), spec.min, spec.max);
}

void GameSettings::Set(Key key, int value) {
    const Spec &spec = SpecOf(key);
    if (StoredSettings *store = StoredSettings::Current()) store->SetInt(spec.name, std::clamp(value, spec.min, spec.max));
    Apply();
}

void GameSettings::Step(Key key, int direction) {
    const Spec &spec = SpecOf(key);
    const int now = Get(key);
    if (spec.isSwitch()) return Set(key, now ? 0 : 1);
    Set(key, now + (direction < 0 ? -spec.step : spec.step));
}

void GameSettings::Apply() {
    AudioMix::effectsVolume = static_cast<float>(Get(Key::EffectsVolume)) / 100.0f;
    AudioMix::musicVolume = static_cast<float>(Get(Key::MusicVolume)) / 100.0f;
    Tweens::cameraShakes = On(Key::CameraShake);
}

std::string GameSettings::Describe(Key key) {
    const Spec &spec = SpecOf(key);
    if (spec.isSwitch()) return On(key) ? "开" : "关";
    return std::to_string(Get(key)) + "%";
}

static_assert([] {
    for (size_t i = 0; i < GameSettings::kSpecs.size(); ++i)
        if (static_cast<size_t>(GameSettings::kSpecs[i].key) != i) return false;
    return true;
}(), "the specs are listed in the order of the keys, so SpecOf can index them");

}  // namespace arena

#pragma once

#include <array>
#include <string>
#include <string_view>

namespace arena {

/// The player's settings, each under its own key in the stored settings. A value is read fresh every
/// time (no copy to go stale); a missing key, or one holding something other than a whole number, reads
/// as the default without touching the other keys, and a number out of range reads clamped.
/// Apply() hands the ones the engine acts on (volumes, camera shake) to the engine.
class GameSettings {
public:
    enum class Key { EffectsVolume, MusicVolume, CameraShake, ScreenSplats, Shadows, ResolutionScale, DamageNumbers };

    struct Info {
        Key key;
        std::string_view name;  // the stored key
        int min, max, fallback, step;
        bool isSwitch() const { return min == 0 && max == 1; }
    };

    static constexpr std::array<Info, 7> kSettings = {{
        {Key::EffectsVolume, "EffectsVolume", 0, 100, 100, 10},   // percent
        {Key::MusicVolume, "MusicVolume", 0, 100, 60, 10},        // percent
        {Key::CameraShake, "CameraShake", 0, 1, 1, 1},
        {Key::ScreenSplats, "ScreenSplats", 0, 1, 1, 1},
        {Key::Shadows, "Shadows", 0, 1, 1, 1},
        {Key::ResolutionScale, "ResolutionScale", 50, 100, 100, 25},  // percent of the window's pixels
        {Key::DamageNumbers, "DamageNumbers", 0, 1, 1, 1},
    }};

    static const Info &InfoOf(Key key);
    /// The setting stored under `name`; null for a name that is no setting.
    static const Info *Find(std::string_view name);

    static int Get(Key key);
    static bool On(Key key) { return Get(key) != 0; }
    /// Clamps, stores and applies.
    static void Set(Key key, int value);
    /// One step up or down (a switch flips either way), clamped at the ends.
    static void Step(Key key, int direction);

    /// Volumes into the audio mix, the shake switch into the tweens. Call at start and after a change.
    static void Apply();

    /// What the settings screen shows for the value: "80%", "开" / "关".
    static std::string Describe(Key key);
};

}  // namespace arena

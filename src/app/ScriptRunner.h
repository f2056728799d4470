#pragma once

#include "app/InputScript.h"

#include <functional>
#include <string>

namespace arena {

class Scene;
class StoredSettings;

/// Plays an input script against a running scene: before each frame, the steps that are due are
/// fed to the input source, called, dumped or checked.
class ScriptRunner {
public:
    /// What the runner needs from modules it does not own (the UI, the camera, the renderer).
    struct Hooks {
        /// Clicks the UI control at `path`; false with a reason when it is missing, hidden or not interactable.
        std::function<bool(Scene &, const std::string &path, std::string &reason)> click;
        /// Whether a UI control exists at `path` (checked before the run starts).
        std::function<bool(Scene &, const std::string &path)> uiPathExists;
        /// The screen point (reference px) of an object, for tapObject; false when it is not in view.
        std::function<bool(Scene &, const std::string &objectPath, Vector2 &screen, std::string &reason)> projectObject;
        /// Renders the current frame to a PNG; false with a reason.
        std::function<bool(Scene &, const std::string &file, std::string &reason)> screenshot;
        /// Picks a shop entry by name as a player would, through its menu.
        std::function<bool(Scene &, const std::string &item, std::string &reason)> select;
        /// Told of each click, select and call that went through: they act on the scene without the
        /// input, so a recording keeps them itself. May be empty.
        std::function<void(const ScriptStep &)> acted;
    };

    enum class Outcome { Continue, ExpectFailed, Error };

    ScriptRunner(InputScript script, Hooks hooks, StoredSettings *settings, bool dumpObjects);

    /// Checks what can be checked before anything runs: call targets, UI paths. False with one line naming the step.
    bool Precheck(Scene &scene, std::string &error) const;
    /// Runs every step due at the scene's current time (before the next frame is ticked).
    Outcome RunDue(Scene &scene, std::string &message);
    bool Finished() const { return m_next >= m_script.steps.size(); }
    double Duration() const { return m_script.Duration(); }

private:
    Outcome Run(Scene &scene, const ScriptStep &step, std::string &message);

    InputScript m_script;
    Hooks m_hooks;
    StoredSettings *m_settings;
    bool m_dumpObjects;
    size_t m_next = 0;
};

/// Calls `Type.Method` with `args` on the first active component of that type; false with a reason.
bool CallMethod(Scene &scene, const std::string &target, const std::vector<Value> &args, std::string &reason,
                const std::string &on = {});

}  // namespace arena

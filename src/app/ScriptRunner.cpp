#include "app/ScriptRunner.h"

#include "app/StateDump.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneWalk.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"
#include "platform/prefs/StoredSettings.h"

#include <cstdio>

#include <algorithm>

namespace arena {
namespace {

constexpr int kScriptFinger = 0;  // the mouse: scripts play one finger, as a desktop player does

Component *OfType(const SceneObject &o, const TypeDescriptor &type) {
    for (const auto &c : o.components())
        if (type.isInstance && type.isInstance(*c)) return c.get();
    return nullptr;
}

Component *FirstActiveOfType(const Scene &scene, const TypeDescriptor &type) {
    Component *found = nullptr;
    SceneWalk::Visit(scene, SceneFilter{.inactive = false}, [&](SceneObject &o) {
        found = OfType(o, type);
        return found == nullptr;
    });
    return found;
}

// Splits at the first dot: "Door.Open" gives "Door" and "Open", "A.B.C" gives "A" and "B.C".
// Without a dot it returns false and leaves both outputs untouched.
bool SplitTarget(const std::string &target, std::string &type, std::string &method) {
    const size_t dot = target.find('.');
    if (dot == std::string::npos) return false;
    type = target.substr(0, dot);
    method = target.substr(dot + 1);
    return true;
}

Vector2 ToScreen(Vector2 reference) {
    // Scripts speak reference pixels; headless runs use the reference resolution as the screen.
    return reference;
}

}  // namespace

bool CallMethod(Scene &scene, const std::string &target, const std::vector<Value> &args, std::string &reason,
                const std::string &on) {
    std::string typeName, methodName;
    if (!SplitTarget(target, typeName, methodName)) return reason = "\"" + target + "\" is not Type.Method", false;
    const TypeDescriptor *type = ComponentRegistry::Find(typeName);
    if (!type) return reason = "unknown component type \"" + typeName + "\"", false;
    Component *c = nullptr;
    if (on.empty()) {
        c = FirstActiveOfType(scene, *type);
        if (!c) return reason = "no active " + typeName + " in the scene", false;
    } else {
        SceneObject *object = scene.Find(on);
        if (!object) return reason = "no active object \"" + on + "\"", false;
        c = OfType(*object, *type);
        if (!c) return reason = "\"" + on + "\" has no " + typeName, false;
    }
    const MethodInfo *m = c->type().FindMethod(methodName);
    if (!m) return reason = typeName + " has no method \"" + methodName + "\" scripts can call", false;
    bool ok = false;
    scene.Guard(*c, methodName.c_str(), [&] { ok = m->call(*c, args, reason); });
    if (!ok && reason.empty()) reason = target + " failed (see the log)";
    return ok;
}

ScriptRunner::ScriptRunner(InputScript script, Hooks hooks, StoredSettings *settings, bool dumpObjects)
    : m_script(std::move(script)), m_hooks(std::move(hooks)), m_settings(settings), m_dumpObjects(dumpObjects) {}

bool ScriptRunner::Precheck(Scene &scene, std::string &error) const {
    for (const ScriptStep &s : m_script.steps) {
        const std::string where = "step " + std::to_string(s.index) + ": ";
        switch (s.kind) {
            case ScriptStep::Kind::Call: {
                std::string typeName, methodName;
                SplitTarget(s.text, typeName, methodName);
                const TypeDescriptor *type = ComponentRegistry::Find(typeName);
                if (!type) return error = where + "unknown component type \"" + typeName + "\"", false;
                if (!type->FindMethod(methodName))
                    return error = where + typeName + " has no method \"" + methodName + "\" scripts can call", false;
                break;
            }
            case ScriptStep::Kind::Click:
                if (!m_hooks.click) return error = where + "this build has no UI to click", false;
                if (m_hooks.uiPathExists && !m_hooks.uiPathExists(scene, s.text))
                    return error = where + "no UI control at \"" + s.text + "\"", false;
                break;
            case ScriptStep::Kind::TapObject:
                if (!m_hooks.projectObject) return error = where + "this build has no camera to aim a tap with", false;
                break;
            case ScriptStep::Kind::Select:
                if (!m_hooks.select) return error = where + "this scene has no shop to select \"" + s.text + "\" from", false;
                break;
            case ScriptStep::Kind::Key: {
                bool known = false;
                for (const EnumEntry &e : EnumEntries(static_cast<KeyCode *>(nullptr))) known |= s.text == e.name;
                if (!known) return error = where + "unknown key \"" + s.text + "\"", false;
                break;
            }
            default: break;
        }
    }
    return true;
}

ScriptRunner::Outcome ScriptRunner::RunDue(Scene &scene, std::string &message) {
    while (m_next < m_script.steps.size() && m_script.steps[m_next].at <= scene.realTime() + 1e-6) {
        const ScriptStep &step = m_script.steps[m_next++];
        const Outcome o = Run(scene, step, message);
        if (o != Outcome::Continue) {
            message = "step " + std::to_string(step.index) + " (at " + std::to_string(step.at) + " s): " + message;
            return o;
        }
    }
    return Outcome::Continue;
}

ScriptRunner::Outcome ScriptRunner::Run(Scene &scene, const ScriptStep &s, std::string &message) {
    using K = ScriptStep::Kind;
    switch (s.kind) {
        case K::Tap: {
            const Vector2 p = ToScreen(s.point);
            InputSource::PointerDown(kScriptFinger, p.x, p.y);
            InputSource::PointerUp(kScriptFinger, p.x, p.y);
            return Outcome::Continue;
        }
        case K::Down: InputSource::PointerDown(kScriptFinger, ToScreen(s.point).x, ToScreen(s.point).y); return Outcome::Continue;
        case K::Move: InputSource::PointerMove(kScriptFinger, ToScreen(s.point).x, ToScreen(s.point).y); return Outcome::Continue;
        case K::Up: InputSource::PointerUp(kScriptFinger, ToScreen(s.point).x, ToScreen(s.point).y); return Outcome::Continue;
        case K::Key: {
            for (const EnumEntry &e : EnumEntries(static_cast<KeyCode *>(nullptr)))
                if (s.text == e.name) {
                    InputSource::Key(static_cast<KeyCode>(e.value), true);
                    InputSource::Key(static_cast<KeyCode>(e.value), false);
                }
            return Outcome::Continue;
        }
        case K::Click:
            if (!m_hooks.click(scene, s.text, message)) return Outcome::Error;
            if (m_hooks.acted) m_hooks.acted(s);
            return Outcome::Continue;
        case K::TapObject: {
            Vector2 p;
            if (!m_hooks.projectObject(scene, s.text, p, message)) return Outcome::Error;
            InputSource::PointerDown(kScriptFinger, p.x, p.y);
            InputSource::PointerUp(kScriptFinger, p.x, p.y);
            return Outcome::Continue;
        }
        case K::Select:
            if (!m_hooks.select(scene, s.text, message)) return Outcome::Error;
            if (m_hooks.acted) m_hooks.acted(s);
            return Outcome::Continue;
        case K::Call:
            if (!CallMethod(scene, s.text, s.args, message, s.on)) return Outcome::Error;
            if (m_hooks.acted) m_hooks.acted(s);
            return Outcome::Continue;
        case K::Screenshot:
            // A screenshot that cannot be written is reported; the run goes on.
            if (!m_hooks.screenshot) std::fprintf(stderr, "dummy-arena: step %zu: screenshots need a display (run under xvfb-run)\n", s.index);
            else if (std::string reason; !m_hooks.screenshot(scene, s.text, reason))
                std::fprintf(stderr, "dummy-arena: step %zu: %s\n", s.index, reason.c_str());
            return Outcome::Continue;
        case K::Dump: {
            std::string error;
            // What a dump shows of the settings is then also on disk, for a check of the files after it.
            if (m_settings && !m_settings->Flush())
                std::fprintf(stderr, "dummy-arena: step %zu: the stored settings could not be written\n", s.index);
            if (!StateDump::Write(s.text, StateDump::Build(scene, m_settings, m_dumpObjects), error))
                std::fprintf(stderr, "dummy-arena: step %zu: %s\n", s.index, error.c_str());
            return Outcome::Continue;
        }
        case K::Expect: {
            std::string diff;
            if (MatchExpectation(StateDump::Build(scene, m_settings, m_dumpObjects), s.expect, diff)) return Outcome::Continue;
            message = "expectation not met:\n" + diff;
            return Outcome::ExpectFailed;
        }
    }
    return Outcome::Continue;
}

}  // namespace arena

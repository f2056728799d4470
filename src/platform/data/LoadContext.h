#pragma once

#include "platform/data/JsonDocument.h"
#include "platform/data/LoadFault.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

class Scene;
class SceneObject;
class TemplateLibrary;
struct Template;

/// Where the loader is while it reads one file, and what it collects on the way: faults, and
/// references to resolve once every object of the file exists.
class LoadContext {
public:
    LoadContext(Scene &scene, TemplateLibrary *templates, std::string file, const JsonDocument &doc, LoadFaults &faults);

    // Position of what is being read.
    std::string pointer;     // JSON pointer of the current value
    std::string objectPath;  // object being filled
    std::string component;   // component type being filled
    std::string field;       // field (with [i] and .sub for nested values)
    SceneObject *object = nullptr;  // the object being filled; not owned

    /// Records a fault at the current value.
    void Fault(std::string message);
    /// Records a warning at the current value: reported, but the data still loads.
    void Warn(std::string message);
    /// Records a fault at a captured place (for resolution after loading).
    struct Place {
        std::string pointer, objectPath, component, field;
    };
    Place Here() const { return {pointer, objectPath, component, field}; }
    void FaultAt(const Place &place, std::string message);
    bool HasFaults() const { return HasErrors(m_faults, m_faultsAtStart); }
    /// For faults that must be reported once however often their text is read: mark, read, drop.
    size_t FaultMark() const { return m_faults.size(); }
    void DropFaultsFrom(size_t mark) { m_faults.resize(mark); }
    std::set<std::string> sharedRead;  // shared definitions ("/materials/steel") whose faults are reported

    /// Descends into a member or element for the duration of a scope.
    class Scope {
    public:
        Scope(LoadContext &ctx, std::string_view key, bool asField);
        Scope(LoadContext &ctx, size_t index);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        LoadContext &m_ctx;
        size_t m_pointerLength, m_fieldLength;
    };

    // References resolve after the whole file (and the scene it belongs to) is built.
    /// `sceneLevel`: the reference names a scene object ("/A/B"); a template keeps those until the
    /// scene it is loaded into exists.
    void Defer(bool sceneLevel, std::function<void(LoadContext &)> resolve);
    void ResolveDeferred(bool includeSceneLevel);

    /// Finds an object by a reference path: "A/B" from the file's root(s), "/A/B" from the scene's roots.
    SceneObject *ResolvePath(std::string_view path) const;
    /// " — did you mean Dummy/Rig?" for a path that resolves to nothing, when one that does is close.
    std::string SuggestPath(std::string_view path) const;
    std::vector<SceneObject *> fileRoots;

    /// The template of that name, loading it on first use; reports a fault and returns an empty one if missing.
    Template LoadTemplate(const std::string &name);

    Scene &scene;
    TemplateLibrary *templates;  // null: template references are only checked by name
    const std::string file;
    const JsonDocument &doc;

private:
    LoadFaults &m_faults;
    size_t m_faultsAtStart;
    struct Deferred {
        bool sceneLevel = false;
        std::function<void(LoadContext &)> resolve;
    };
    std::vector<Deferred> m_deferred;
};

}  // namespace arena

#pragma once

#include "platform/core/SceneSystem.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/LoadContext.h"
#include "platform/data/LoadFault.h"
#include "platform/data/Template.h"
#include "platform/data/TypeDescriptor.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace arena {

class SceneObject;
class Transform;

/// The templates one scene has loaded (`data/templates/<name>.json`), each loaded once on first
/// reference; their originals stay in the scene, never active, for Instantiate to copy.
/// Also remembers where each loaded object came from, so later checks can point at the text.
class TemplateLibrary : public SceneSystem {
public:
    TemplateLibrary(Scene &scene, std::filesystem::path assets);

    /// The template, loading it if needed. Faults go to `requester` (when given) and to faults().
    Template Get(const std::string &name, LoadContext *requester = nullptr);
    /// Resolves the "/Scene/Path" references templates hold, once the scene's objects exist.
    void ResolveSceneReferences();
    /// Runs the scene-fault checks of every template's components.
    void RunChecks(LoadFaults &out) const;

    LoadFaults &faults() { return m_faults; }
    const std::filesystem::path &assets() const { return m_assets; }
    std::vector<std::string> LoadedNames() const;

    struct Origin {
        std::string file;
        std::string pointer;
        const JsonDocument *doc = nullptr;
    };
    void SetOrigin(const Object &objectOrComponent, Origin origin) { m_origins[&objectOrComponent] = std::move(origin); }
    /// Where `component` (or else its object, or its nearest loaded ancestor) was written, as a fault location.
    LoadFault FaultLocation(const SceneObject &object, const Component *component = nullptr) const;

    /// A template copied while loading: its references to the scene resolve only after the whole
    /// scene exists, so the copy takes its fields again then.
    void RecordLoadTimeCopy(const SceneObject &original, CopyContext copy);
    void RefreshLoadTimeCopies();

    /// " — did you mean items/pistol?" for a template name with no file, or empty.
    std::string SuggestName(const std::string &name);

    /// The file a template name maps to; empty when the name could leave the templates folder.
    std::filesystem::path FileFor(const std::string &name) const;

private:
    struct Entry {
        Template tmpl;
        std::unique_ptr<JsonDocument> doc;
        std::unique_ptr<LoadContext> ctx;
        bool loading = false;
    };

    Scene &m_scene;
    std::filesystem::path m_assets;
    std::map<std::string, Entry> m_entries;
    std::unordered_map<const Object *, Origin> m_origins;
    std::vector<std::pair<Ref<SceneObject>, CopyContext>> m_loadTimeCopies;
    LoadFaults m_faults;
    std::vector<std::string> m_names;  // every template file, listed on the first name that has none
    bool m_listed = false;
};

/// Builds one object tree from its JSON description (see SceneLoader.h for the format).
/// `prototype`: the objects are a template's originals. Returns null when the entry is unusable.
SceneObject *LoadObjectTree(const nlohmann::json &value, Transform *parent, bool prototype, LoadContext &ctx,
                            TemplateLibrary &library);

/// Runs the TypeInfo checks of every component below `root`.
void RunChecksBelow(const SceneObject &root, const TemplateLibrary &library, LoadFaults &out);

}  // namespace arena

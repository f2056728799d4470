#include "platform/data/TemplateLibrary.h"

#include "platform/core/Scene.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/Suggest.h"
#include "platform/data/TypeInfo.h"
#include "platform/data/ValidateContext.h"

namespace arena {

SceneObject *Template::prototype() const { return root.Get(); }

TemplateLibrary::TemplateLibrary(Scene &scene, std::filesystem::path assets)
    : m_scene(scene), m_assets(std::move(assets)) {}

// Works on the text of the name without touching the disk: "items/pistol" becomes
// templates/items/pistol.json under the assets folder, while "", "/x", "a/../x" and names with a
// backslash give an empty path, which Get reports.
std::filesystem::path TemplateLibrary::FileFor(const std::string &name) const {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return {};
    const std::filesystem::path rel(name);
    // Whole path parts are compared, so a name such as "a..b" still passes.
    for (const auto &part : rel)
        if (part == ".." || part == ".") return {};
    return m_assets / "templates" / (name + ".json");
}

std::string TemplateLibrary::SuggestName(const std::string &name) {
    if (!m_listed) {
        const std::filesystem::path root = m_assets / "templates";
        for (const std::filesystem::path &file : DataFiles::List(root, ".json")) {
            std::filesystem::path rel = file.lexically_relative(root);
            rel.replace_extension();
            m_names.push_back(rel.generic_string());
        }
        m_listed = true;
    }
    NameSuggester s(name);
    for (const std::string &known : m_names) s.Consider(known);
    return s.Hint();
}

// Names come out sorted, as the map keeps them, and include those whose load failed, since Get
// adds the entry before it opens the file.
std::vector<std::string> TemplateLibrary::LoadedNames() const {
    std::vector<std::string> out;
    for (const auto &[name, e] : m_entries) out.push_back(name);
    return out;
}

Template TemplateLibrary::Get(const std::string &name, LoadContext *requester) {
    const std::filesystem::path file = FileFor(name);
    const std::string relFile = file.empty() ? "data/templates" : DataFiles::NameOf(file, m_assets);
    auto report = [&](const std::string &message) {
        if (requester) requester->Fault(message);
        else m_faults.push_back({relFile, 0, 0, "", "", "", message});
    };
    auto it = m_entries.find(name);
    if (it != m_entries.end()) {
        if (it->second.loading) {
            report("template \"" + name + "\" contains itself");
            return {};
        }
        return it->second.tmpl;
    }
    Entry &entry = m_entries[name];
    entry.tmpl.name = name;
    if (file.empty()) {
        report("\"" + name + "\" is not a template name (folder/name, inside data/templates)");
        return entry.tmpl;
    }
    std::string text, why;
    switch (DataFiles::Read(file, text, why)) {
        case DataFiles::Status::Ok: break;
        case DataFiles::Status::Missing:
            report("template \"" + name + "\" not found (no " + relFile + ")" + SuggestName(name));
            return entry.tmpl;
        case DataFiles::Status::Unreadable:
            report("template \"" + name + "\" cannot be read: " + relFile + " " + why);
            return entry.tmpl;
    }

    entry.doc = std::make_unique<JsonDocument>();
    std::string error;
    TextPosition at;
    if (!entry.doc->Parse(text, error, at)) {
        m_faults.push_back({relFile, at.line, at.column, "", "", "", error});
        if (requester) requester->Fault("template \"" + name + "\" is not valid JSON (" + relFile + ")");
        return entry.tmpl;
    }
    entry.ctx = std::make_unique<LoadContext>(m_scene, this, relFile, *entry.doc, m_faults);
    entry.loading = true;
    SceneObject *root = LoadObjectTree(entry.doc->root(), nullptr, true, *entry.ctx, *this);
    Entry &e = entry;  // std::map keeps references through the nested loads above
    e.loading = false;
    if (root) {
        e.ctx->fileRoots = {root};
        e.ctx->ResolveDeferred(false);  // a template's own references resolve now, before anyone copies it
        e.tmpl.root = root;
    } else if (requester) {
        requester->Fault("template \"" + name + "\" could not be loaded (" + relFile + ")");
    }
    return e.tmpl;
}

// Entries that failed before parsing finished have no context and are skipped.
void TemplateLibrary::ResolveSceneReferences() {
    for (auto &[name, e] : m_entries)
        if (e.ctx) e.ctx->ResolveDeferred(true);
}

void TemplateLibrary::RunChecks(LoadFaults &out) const {
    for (const auto &[name, e] : m_entries)
        if (SceneObject *root = e.tmpl.prototype()) RunChecksBelow(*root, *this, out);
}

// The map from originals to copies is kept so that the later refresh writes into the copies
// already placed in the scene instead of making new ones.
void TemplateLibrary::RecordLoadTimeCopy(const SceneObject &original, CopyContext copy) {
    m_loadTimeCopies.emplace_back(Ref<SceneObject>(const_cast<SceneObject *>(&original)), std::move(copy));
}

void TemplateLibrary::RefreshLoadTimeCopies() {
    // In the order they were made: a template placed inside another is refreshed before copies of the outer one.
    for (auto &[original, ctx] : m_loadTimeCopies)
        if (SceneObject *o = original.Get()) SceneBuilder(m_scene).CopyFieldsAgain(*o, ctx);
    m_loadTimeCopies.clear();
}

// Tries the component's own entry first, then the object, then its ancestors. LoadObjectTree
// registers just the root of a template copy, so a fault on a child inside the copy climbs to the
// entry that named the template. The object path stays that of the object asked about, wherever
// the position comes from.
LoadFault TemplateLibrary::FaultLocation(const SceneObject &object, const Component *component) const {
    if (component) {
        auto it = m_origins.find(component);
        if (it != m_origins.end() && it->second.doc) {
            const TextPosition p = it->second.doc->PositionOf(it->second.pointer);
            LoadFault f;
            f.file = it->second.file;
            f.line = p.line;
            f.column = p.column;
            f.objectPath = object.path();
            return f;
        }
    }
    for (const SceneObject *o = &object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        auto it = m_origins.find(o);
        if (it == m_origins.end()) continue;
        LoadFault f;
        f.file = it->second.file;
        if (it->second.doc) {
            const TextPosition p = it->second.doc->PositionOf(it->second.pointer);
            f.line = p.line;
            f.column = p.column;
        }
        f.objectPath = object.path();
        return f;
    }
    // Nothing up to the root has an origin, so the path is all that can be told.
    LoadFault f;
    f.objectPath = object.path();
    return f;
}

// Visits the root itself and then its children, parents first. Types without checks are passed
// over before the position lookup.
void RunChecksBelow(const SceneObject &root, const TemplateLibrary &library, LoadFaults &out) {
    for (const auto &c : root.components()) {
        if (c->type().checks.empty()) continue;
        LoadFault where = library.FaultLocation(root, c.get());
        where.component = c->typeName();
        // The context holds its own copy of the location, so several faults from one component
        // share the same place and differ in field and message.
        ValidateContext ctx(out, where);
        for (const auto &check : c->type().checks) check(c.get(), ctx);
    }
    for (Transform *child : root.transform().children()) RunChecksBelow(child->gameObject(), library, out);
}

// ---- object trees ---------------------------------------------------------------------------------

namespace {

// Where an object may stand and how far it may be scaled: the arena is tens of metres across, and
// beyond these the physics world's single-precision maths has no room left for a contact.
constexpr FieldRange kPositionRange{-1e5, 1e5};  // m
constexpr FieldRange kScaleRange{-1e4, 1e4};

bool ReadVector(const nlohmann::json &j, LoadContext &ctx, Vector3 &out, const FieldRange &range) {
    if (!detail::CheckRange(j, range, ctx)) return false;
    float f[3] = {};
    if (!detail::ReadFloats(j, ctx, f, 3, 3)) return false;
    out = Vector3(f[0], f[1], f[2]);
    return true;
}

const char *const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template"};

// Keys an object entry may hold besides its components and children.
void ReadObjectHeader(const nlohmann::json &value, SceneObject &obj, LoadContext &ctx, bool isInstance) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string &key = it.key();
        const nlohmann::json &v = it.value();
        LoadContext::Scope s(ctx, key, false);
        if (key == "name") {
            if (v.is_string() && !v.get<std::string>().empty()) obj.name = v.get<std::string>();
            else ctx.Fault("\"name\" must be a non-empty text");
        } else if (key == "tag") {
            if (v.is_string()) obj.tag = v.get<std::string>();
            else ctx.Fault("\"tag\" must be a text");
        } else if (key == "layer") {
            int layer = -1;
            if (v.is_number_integer() && detail::ReadInt(v, layer) && layer >= 0 && layer <= 31) obj.layer = layer;
            else ctx.Fault("\"layer\" must be a layer number 0..31");
        } else if (key == "active") {
            if (v.is_boolean()) obj.SetActive(v.get<bool>());
            else ctx.Fault("\"active\" must be true or false");
        } else if (key == "position") {
            Vector3 p;
            if (ReadVector(v, ctx, p, kPositionRange)) obj.transform().SetLocalPosition(p);
        } else if (key == "rotation") {
            Quaternion q;
            FieldTraits<Quaternion>::Load(q, v, ctx);
            obj.transform().SetLocalRotation(q);
        } else if (key == "scale") {
            Vector3 p;
            if (ReadVector(v, ctx, p, kScaleRange)) obj.transform().SetLocalScale(p);
        } else if (key == "components" || key == "children") {
            if (isInstance) ctx.Fault("an entry that names a template cannot add " + key + "; put them in the template");
        } else if (key == "template") {
        } else if (IsSharedTable(key)) {
            if (ctx.pointer != JsonPointerAppend("", key)) ctx.Fault("\"" + key + "\" belongs at the top of the file, on its root object");
            else CheckSharedTable(v, ctx);
        } else {
            NameSuggester hint(key);
            for (const char *k : kObjectKeys) hint.Consider(k);
            ctx.Fault("unknown key \"" + key +
                      "\" (an object has name, tag, layer, active, position, rotation, scale, components, children, template)" +
                      hint.Hint());
        }
    }
}

void ReadComponent(const nlohmann::json &value, SceneObject &obj, LoadContext &ctx, TemplateLibrary &library) {
    if (!value.is_object()) return ctx.Fault("expected a component { \"type\": ... }");
    if (!value.contains("type") || !value["type"].is_string()) return ctx.Fault("a component needs \"type\"");
    const std::string typeName = value["type"].get<std::string>();
    const TypeDescriptor *type = ComponentRegistry::Find(typeName);
    if (!type || !type->create) {
        LoadContext::Scope s(ctx, "type", false);
        ctx.Fault("unknown component type \"" + typeName + "\"" + DidYouMean(ComponentRegistry::Suggest(typeName)));
        return;
    }
    Component &c = obj.AddComponent(*type);
    library.SetOrigin(c, {ctx.file, ctx.pointer, &ctx.doc});
    ctx.component = typeName;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string &key = it.key();
        if (key == "type") continue;
        LoadContext::Scope s(ctx, key, true);
        if (key == "enabled") {
            if (it.value().is_boolean()) c.SetEnabled(it.value().get<bool>());
            else ctx.Fault("expected true or false");
            continue;
        }
        const FieldInfo *f = type->FindField(key);
        if (!f) {
            ctx.Fault("unknown field " + key + " of " + typeName + type->SuggestField(key, {"enabled"}));
            continue;
        }
        f->load(&c, it.value(), ctx);
    }
    ctx.component.clear();
}

}  // namespace

SceneObject *LoadObjectTree(const nlohmann::json &value, Transform *parent, bool prototype, LoadContext &ctx,
                            TemplateLibrary &library) {
    if (!value.is_object()) {
        ctx.Fault("expected an object { \"name\": ... }");
        return nullptr;
    }
    Scene &scene = ctx.scene;
    SceneObject *obj = nullptr;
    const std::string savedPath = ctx.objectPath;

    if (value.contains("template")) {
        LoadContext::Scope s(ctx, "template", false);
        const nlohmann::json &t = value["template"];
        if (!t.is_string()) {
            ctx.Fault("\"template\" must be a template name like \"dummy/model\"");
            return nullptr;
        }
        Template tmpl = ctx.LoadTemplate(t.get<std::string>());
        if (!tmpl) return nullptr;
        CopyContext copy;
        obj = &SceneBuilder(scene).CopyDormant(*tmpl.prototype(), parent, prototype, copy);
        library.RecordLoadTimeCopy(*tmpl.prototype(), std::move(copy));
    } else {
        std::string name = value.contains("name") && value["name"].is_string() ? value["name"].get<std::string>() : "Object";
        SceneBuilder build(scene);
        obj = prototype ? &build.CreatePrototype(name, parent) : &build.CreateDormant(name, parent);
    }
    SceneObject *savedObject = ctx.object;
    ctx.object = obj;
    ctx.objectPath = obj->path();
    ReadObjectHeader(value, *obj, ctx, value.contains("template"));
    ctx.objectPath = obj->path();
    library.SetOrigin(*obj, {ctx.file, ctx.pointer, &ctx.doc});

    if (!value.contains("template")) {
        if (value.contains("components")) {
            LoadContext::Scope s(ctx, "components", false);
            const nlohmann::json &list = value["components"];
            if (!list.is_array()) ctx.Fault("\"components\" must be a list");
            else
                for (size_t i = 0; i < list.size(); ++i) {
                    LoadContext::Scope e(ctx, i);
                    ReadComponent(list[i], *obj, ctx, library);
                }
        }
        if (value.contains("children")) {
            LoadContext::Scope s(ctx, "children", false);
            const nlohmann::json &list = value["children"];
            if (!list.is_array()) ctx.Fault("\"children\" must be a list");
            else
                for (size_t i = 0; i < list.size(); ++i) {
                    LoadContext::Scope e(ctx, i);
                    LoadObjectTree(list[i], &obj->transform(), prototype, ctx, library);
                    ctx.objectPath = obj->path();
                    ctx.object = obj;
                }
        }
    }
    ctx.objectPath = savedPath;
    ctx.object = savedObject;
    return obj;
}

}  // namespace arena

#include "platform/data/LoadContext.h"

#include "platform/core/Scene.h"
#include "platform/data/Suggest.h"
#include "platform/data/TemplateLibrary.h"

namespace arena {

LoadContext::LoadContext(Scene &s, TemplateLibrary *t, std::string f, const JsonDocument &d, LoadFaults &faults)
    : scene(s), templates(t), file(std::move(f)), doc(d), m_faults(faults), m_faultsAtStart(faults.size()) {}

void LoadContext::Fault(std::string message) { FaultAt(Here(), std::move(message)); }

void LoadContext::Warn(std::string message) {
    FaultAt(Here(), std::move(message));
    m_faults.back().warning = true;
}

// Looks up file and position by the same pointer, so a value that came from an include is reported
// under its own file's name and line.
void LoadContext::FaultAt(const Place &place, std::string message) {
    const TextPosition pos = doc.PositionOf(place.pointer);
    const std::string included = doc.FileOf(place.pointer);
    m_faults.push_back({included.empty() ? file : included, pos.line, pos.column, place.objectPath, place.component, place.field, std::move(message)});
}

// Saves both lengths before appending, for the destructor to restore. With asField false only the
// pointer grows, which keeps structural keys out of the reported field.
LoadContext::Scope::Scope(LoadContext &ctx, std::string_view key, bool asField)
    : m_ctx(ctx), m_pointerLength(ctx.pointer.size()), m_fieldLength(ctx.field.size()) {
    ctx.pointer = JsonPointerAppend(ctx.pointer, key);
    if (asField) {
        if (!ctx.field.empty()) ctx.field += '.';
        ctx.field += key;
    }
}

LoadContext::Scope::Scope(LoadContext &ctx, size_t index)
    : m_ctx(ctx), m_pointerLength(ctx.pointer.size()), m_fieldLength(ctx.field.size()) {
    ctx.pointer = JsonPointerAppend(ctx.pointer, index);
    // Nested fields build up as "reactions", "reactions[2]", "reactions[2].tasks"; outside a field
    // the index shows in the pointer alone.
    if (!ctx.field.empty()) ctx.field += "[" + std::to_string(index) + "]";
}

// Truncating restores the old strings only if scopes end in reverse order and code inside them
// just appends.
LoadContext::Scope::~Scope() {
    m_ctx.pointer.resize(m_pointerLength);
    m_ctx.field.resize(m_fieldLength);
}

// The current position will have moved on when resolve runs, so a resolver that may report a fault
// needs a Place captured beforehand.
void LoadContext::Defer(bool sceneLevel, std::function<void(LoadContext &)> resolve) {
    m_deferred.push_back({sceneLevel, std::move(resolve)});
}

void LoadContext::ResolveDeferred(bool includeSceneLevel) {
    // Resolvers may defer more work; index loop, and keep what must wait for the scene.
    std::vector<Deferred> waiting;
    for (size_t i = 0; i < m_deferred.size(); ++i) {
        if (m_deferred[i].sceneLevel && !includeSceneLevel) {
            waiting.push_back(std::move(m_deferred[i]));
            continue;
        }
        // Moved out before the call: a resolver may call Defer, and the growing vector could then
        // relocate the function while it runs.
        auto fn = std::move(m_deferred[i].resolve);
        fn(*this);
    }
    m_deferred = std::move(waiting);
}

static SceneObject *Descend(SceneObject &start, std::string_view rest) {
    if (rest.empty()) return &start;
    Transform *t = start.transform().Find(rest);
    return t ? &t->gameObject() : nullptr;
}

SceneObject *LoadContext::ResolvePath(std::string_view path) const {
    const bool fromScene = !path.empty() && path.front() == '/';
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // An empty path or "." means the file's sole root; "/" alone, or a file with several roots,
    // gives null.
    if (path.empty() || path == ".") return fileRoots.size() == 1 && !fromScene ? fileRoots[0] : nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);

    // Root names may repeat, so a root that matches but lacks the rest of the path does not end
    // the search.
    if (fromScene) {
        // Scene roots, whether live already or still being loaded; never templates' originals.
        for (Transform *r : scene.roots())
            if (r->gameObject().name == first && !r->gameObject().destroyPending())
                if (SceneObject *hit = Descend(r->gameObject(), rest)) return hit;
        return nullptr;
    }
    // A template file has one root: paths are below it (its own name may lead).
    if (fileRoots.size() == 1) {
        if (Transform *t = fileRoots[0]->transform().Find(path)) return &t->gameObject();
    }
    for (SceneObject *r : fileRoots)
        if (r->name == first)
            if (SceneObject *hit = Descend(*r, rest)) return hit;
    return nullptr;
}

namespace {

void ConsiderBelow(const SceneObject &object, const std::string &path, NameSuggester &out) {
    out.Consider(path);
    for (Transform *child : object.transform().children())
        ConsiderBelow(child->gameObject(), path + "/" + child->gameObject().name, out);
}

}  // namespace

std::string LoadContext::SuggestPath(std::string_view path) const {
    // Every path that would resolve, in the forms ResolvePath takes; only asked once a reference has failed.
    NameSuggester s(path);
    if (!path.empty() && path.front() == '/') {
        for (Transform *r : scene.roots())
            if (!r->gameObject().destroyPending()) ConsiderBelow(r->gameObject(), "/" + r->gameObject().name, s);
    } else if (fileRoots.size() == 1) {
        for (Transform *child : fileRoots[0]->transform().children())
            ConsiderBelow(child->gameObject(), child->gameObject().name, s);
    } else {
        for (SceneObject *r : fileRoots) ConsiderBelow(*r, r->name, s);
    }
    return s.Hint();
}

Template LoadContext::LoadTemplate(const std::string &name) {
    if (!templates) {
        Fault("template \"" + name + "\" cannot be loaded here");
        return {};
    }
    return templates->Get(name, this);
}

}  // namespace arena

/*
 * Draws the developer overlay with ImGui and runs the components' own GUI callbacks around it.
 * Each Draw installs the button backend, walks the tree for OnGui, and stops there unless the
 * window is visible; otherwise it draws the Scene window and walks the tree again for OnDebugGui.
 * Both walks go through CallComponents, parents before children.
 */
#include "render/DebugGui.h"

#include "platform/core/ImmediateGui.h"
#include "platform/core/Scene.h"
#include "render/Renderer.h"

#include <imgui.h>

#include <string>

namespace arena {

namespace {

// Developer buttons at fixed window pixels, drawn as bare ImGui windows so they sit where the caller says.
bool ImGuiButton(std::string_view label, float x, float y, float width, float height) {
    // ImGui needs a null-terminated string, which a string_view does not promise.
    const std::string name(label);
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    // With the default padding the button would be pushed inwards and cut off by a window of
    // exactly its own size.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool pressed = false;
    // The label is part of the window's identity, so buttons shown together need different labels.
    // End must follow whatever Begin returns.
    if (ImGui::Begin(("##button " + name).c_str(), nullptr, flags)) pressed = ImGui::Button(name.c_str(), ImVec2(width, height));
    ImGui::End();
    ImGui::PopStyleVar();
    return pressed;
}

}  // namespace

void DebugGui::Draw(Scene &scene, const RenderStats *stats, float frameMs) {
    // Must come before the OnGui walk, whose callbacks may draw buttons through it.
    ImmediateGui::SetButtonBackend(&ImGuiButton);
    for (Transform *root : scene.roots()) CallComponents(scene, *root, false);
    if (!visible) return;
    // The first frame seeds the average, then each moves it by 5% of the difference: from 16 ms, a
    // 36 ms frame gives 17 ms. It stands still while the window is hidden.
    m_smoothedMs = m_smoothedMs <= 0.0f ? frameMs : m_smoothedMs + (frameMs - m_smoothedMs) * 0.05f;
    ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 460), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene", &visible)) {
        ImGui::Text("%.2f ms  (%.0f fps)", m_smoothedMs, m_smoothedMs > 0.0f ? 1000.0f / m_smoothedMs : 0.0f);
        ImGui::Text("time %.2f s, frame %lld, %d objects", scene.time(), scene.frameCount(), scene.objectCount());
        if (stats)
            ImGui::Text("%d draws, %d triangles, %d shadow casters, %d culled, %d strips, %d particles", stats->drawCalls,
                        stats->triangles, stats->shadowCasters, stats->culled, stats->strips, stats->particles);
        ImGui::Separator();
        for (Transform *root : scene.roots()) ObjectTree(*root);
    }
    ImGui::End();
    for (Transform *root : scene.roots()) CallComponents(scene, *root, true);
}

void DebugGui::ObjectTree(Transform &t) {
    SceneObject &o = t.gameObject();
    // Every row uses the same "##active" and "##node" labels; the object's address keeps their
    // ImGui state apart.
    ImGui::PushID(&o);
    bool active = o.activeSelf();
    if (ImGui::Checkbox("##active", &active)) o.SetActive(active);
    ImGui::SameLine();
    const ImGuiTreeNodeFlags flags = t.childCount() == 0 ? ImGuiTreeNodeFlags_Leaf : ImGuiTreeNodeFlags_None;
    // The name goes through "%s" so that a percent sign in it is not read as a format. TreePop
    // belongs only to an open node.
    if (ImGui::TreeNodeEx("##node", flags, "%s", o.name.c_str())) {
        for (const auto &c : o.components())
            if (c.get() != &t) ImGui::BulletText("%s%s", c->typeName().c_str(), c->enabled() ? "" : " (off)");
        for (Transform *child : t.children()) ObjectTree(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugGui::CallComponents(Scene &scene, Transform &t, bool overlay) {
    SceneObject &o = t.gameObject();
    // Returning here skips the children as well, so nothing under an inactive or dying object is
    // called.
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    for (const auto &c : o.components())
        if (c->enabled()) {
            if (overlay) scene.Guard(*c, "OnDebugGui", [&] { c->OnDebugGui(); });
            else scene.Guard(*c, "OnGui", [&] { c->OnGui(); });
        }
    // Indexed: a debug button may add children while we walk.
    for (int i = 0; i < t.childCount(); ++i) CallComponents(scene, *t.GetChild(i), overlay);
}

}  // namespace arena

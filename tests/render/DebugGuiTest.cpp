// The debug overlay calls the components' own debug GUI inside the ImGui frame. ImGui runs here without
// a window (its draw data is never drawn), so this needs no display.
#include "render/DebugGui.h"

#include "render/Renderer.h"
#include "support/LogCapture.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <stdexcept>

namespace arena {
namespace {

// Counts which GUI hooks DebugGui::Draw calls on components, inside an ImGui frame that needs no
// window. Frame wraps one Draw over the test scene between NewFrame and Render, and the probes
// record their calls. OnGui is expected on every pass and OnDebugGui only while the overlay is
// visible; neither may reach disabled components or inactive objects.
class DebugProbe : public Component {
public:
    int calls = 0;
    int guiCalls = 0;  // OnGui: every pass, overlay or not
    bool throws = false;
    bool inFrame = true;
    void OnDebugGui() override {
        ++calls;
        // Stays false once any call has come outside a frame.
        inFrame = inFrame && ImGui::GetCurrentContext() && ImGui::GetCurrentContext()->WithinFrameScope;
        ImGui::Text("%d", calls);
        if (throws) throw std::runtime_error("broken overlay");
    }
    void OnGui() override { ++guiCalls; }
};

class DebugGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = ImGui::CreateContext();
        ImGuiIO &io = ImGui::GetIO();
        // Null keeps ImGui from reading or writing its ini file.
        io.IniFilename = nullptr;
        // No platform backend fills in size and time here, and NewFrame needs both.
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char *pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels builds the font atlas; the pixels themselves go unused.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(context); }

    void Frame() {
        ImGui::NewFrame();
        gui.Draw(world.scene(), &stats, 16.0f);
        ImGui::Render();
    }

    ImGuiContext *context = nullptr;
    TestScene world;
    DebugGui gui;
    RenderStats stats;
};

TEST_F(DebugGuiTest, CallsEnabledComponentsOnActiveObjectsWhileShown) {
    DebugProbe &on = world.CreateWith<DebugProbe>("On");
    DebugProbe &child = world.CreateWith<DebugProbe>("Child", &on.gameObject());
    DebugProbe &off = world.CreateWith<DebugProbe>("Off");
    off.SetEnabled(false);
    DebugProbe &hidden = world.CreateWith<DebugProbe>("Hidden");
    hidden.gameObject().SetActive(false);

    Frame();
    EXPECT_EQ(on.calls, 0) << "the overlay is closed";
    EXPECT_EQ(on.guiCalls, 1) << "a mode's own controls show without the overlay";
    gui.visible = true;
    Frame();
    Frame();
    EXPECT_EQ(on.calls, 2);
    EXPECT_EQ(child.calls, 2);
    EXPECT_EQ(off.calls, 0);
    EXPECT_EQ(hidden.calls, 0);
    // One frame with the overlay closed plus two with it open.
    EXPECT_EQ(child.guiCalls, 3);
    EXPECT_EQ(off.guiCalls + hidden.guiCalls, 0);
    EXPECT_TRUE(on.inFrame) << "called outside the ImGui frame";
}

TEST_F(DebugGuiTest, AThrowingOverlayIsReportedOnceAndTheOthersStillDraw) {
    LogCapture log;
    DebugProbe &bad = world.CreateWith<DebugProbe>("Bad");
    bad.throws = true;
    DebugProbe &good = world.CreateWith<DebugProbe>("Good");
    gui.visible = true;
    Frame();
    Frame();
    EXPECT_EQ(good.calls, 2);
    EXPECT_EQ(bad.calls, 2);
    // It threw in both frames and was still called again, but the log holds one entry.
    EXPECT_EQ(log.CountContaining({"broken overlay", "Bad"}), 1);
}

}  // namespace
}  // namespace arena

// Closes the shared drawing-test window when the test run ends, before static destruction.
#include "render/GlTestWindow.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

class CloseGlTestWindow : public ::testing::Environment {
public:
    void TearDown() override { GlTestWindow::CloseForExit(); }
};

[[maybe_unused]] ::testing::Environment *const kCloseAtExit = ::testing::AddGlobalTestEnvironment(new CloseGlTestWindow);

}  // namespace
}  // namespace arena

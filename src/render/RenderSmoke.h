#pragma once

#include <string>

namespace arena {

/// What RenderSmoke measured.
struct RenderSmokeTimes {
    double startToFirstFrameMs = 0.0;  // window, GL, programs, scene and one finished frame
    double averageFrameMs = 0.0;       // a finished 1280 x 720 frame (scene and HUD), averaged after a warm-up
    double fastestFrameMs = 0.0;
};

/// Opens a hidden 1280 x 720 window, draws a lit test scene built in code (ground, coloured boxes and
/// spheres, a sun with shadows, fog, a glowing strip, and a HUD with Chinese labels, a gradient bar, a
/// button and a radial fill) and saves it as a PNG at `pngPath`. Logs the times; returns 0 on success,
/// 1 with the reason logged. Needs a display (under Xvfb: `xvfb-run -a`).
int RenderSmoke(const std::string &pngPath);
int RenderSmoke(const std::string &pngPath, RenderSmokeTimes &times);

}  // namespace arena

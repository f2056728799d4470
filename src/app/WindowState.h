#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

/// A rectangle of the desktop in screen coordinates (a display's usable bounds, a window's client area).
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect &) const = default;
};

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize &) const = default;
};

/// How the player left the window, kept in window.json beside the stored settings. The size and place
/// are those of the plain window (not the maximised or full-screen one), so leaving either mode gives
/// back the window the player had.
struct WindowState {
    static constexpr int kMinSide = 160;    // px; anything smaller is a damaged file, not a choice
    static constexpr int kMaxSide = 16384;  // px; beyond any display or GL texture
    static constexpr const char *kFileName = "window.json";

    std::optional<WindowSize> size;  // client area
    std::optional<ScreenRect> place; // only x, y used: the window's outer top-left corner (its title bar's)
    bool maximized = false;
    bool fullscreen = false;

    bool operator==(const WindowState &) const = default;

    /// Never throws. A part that is missing or unusable (a hand edit, a half-written file) is left out
    /// and named in `faults`; the rest of the file still counts.
    static WindowState Parse(std::string_view text, std::vector<std::string> &faults);
    static std::string Serialize(const WindowState &state);

    /// The stored state, or the empty one when the file is missing; a damaged file logs one line.
    static WindowState Load(const std::filesystem::path &file);
    /// Writes through a temporary file and a rename, so a crash leaves the old file or the new one.
    static bool Save(const std::filesystem::path &file, const WindowState &state, std::string &error);
};

/// Where and how the window opens.
struct WindowPlacement {
    ScreenRect rect;       // w, h: the client area; x, y: the outer corner, meaningful only when !centred
    bool centred = true;   // on display `display`
    int display = 0;
    bool maximized = false;
    bool fullscreen = false;
};

/// Room kept around the client area for the title bar and borders a window manager adds.
constexpr int kWindowFrameWidth = 16;
constexpr int kWindowFrameHeight = 48;

/// 1280 x 720 when that fits `usable` with its frame, else the largest 16:9 size that does (or all of
/// `usable` on a display too small for a sensible 16:9 window).
WindowSize DefaultWindowSize(const ScreenRect &usable);

/// Decides the opening window from what was stored and what the command line asked. `usable` holds each
/// display's usable bounds, the primary first (empty when the video driver could not say). A size asked
/// on the command line wins over the stored one and is kept as given; a stored size is shrunk to fit its
/// display; a stored place from which the window could not be reached (a display since unplugged) opens
/// centred on the primary display instead.
WindowPlacement PlaceWindow(const WindowState &stored, std::optional<WindowSize> asked, bool askedFullscreen,
                            const std::vector<ScreenRect> &usable);

}  // namespace arena

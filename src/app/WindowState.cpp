#include "app/WindowState.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace arena {
namespace {

using nlohmann::json;

constexpr WindowSize kPreferredSize{1280, 720};
// A window whose title bar shows less than this on some display cannot be grabbed back.
constexpr int kReachableWidth = 64;
constexpr int kReachableHeight = 32;

std::optional<int> IntField(const json &object, const char *key, std::vector<std::string> &faults) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_number_integer()) {
        faults.push_back(std::string("\"") + key + "\" is not a whole number");
        return std::nullopt;
    }
    const long long v = it->get<long long>();
    if (v < -WindowState::kMaxSide * 4LL || v > WindowState::kMaxSide * 4LL) {
        faults.push_back(std::string("\"") + key + "\" is out of range");
        return std::nullopt;
    }
    return static_cast<int>(v);
}

bool BoolField(const json &object, const char *key, std::vector<std::string> &faults) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_boolean()) {
        faults.push_back(std::string("\"") + key + "\" is not true or false");
        return false;
    }
    return it->get<bool>();
}

ScreenRect Available(const ScreenRect &usable) {
    return {usable.x + kWindowFrameWidth / 2, usable.y + kWindowFrameHeight - kWindowFrameWidth / 2,
            std::max(1, usable.w - kWindowFrameWidth), std::max(1, usable.h - kWindowFrameHeight)};
}

int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

/// The display whose usable bounds the window's top edge can be grabbed on; -1 for none.
int ReachableOn(const ScreenRect &window, const std::vector<ScreenRect> &usable) {
    for (size_t i = 0; i < usable.size(); ++i) {
        const ScreenRect &d = usable[i];
        const bool topInside = window.y >= d.y && window.y + kReachableHeight <= d.y + d.h;
        const int wide = Overlap(window.x, window.x + window.w, d.x, d.x + d.w);
        if (topInside && wide >= std::min(window.w, kReachableWidth)) return static_cast<int>(i);
    }
    return -1;
}

/// `size` scaled down, keeping its shape, until it fits `available`; unchanged when it already does.
WindowSize ShrinkToFit(WindowSize size, const ScreenRect &available) {
    if (size.w <= available.w && size.h <= available.h) return size;
    const double scale = std::min(static_cast<double>(available.w) / size.w, static_cast<double>(available.h) / size.h);
    return {std::max(WindowState::kMinSide, static_cast<int>(std::floor(size.w * scale))),
            std::max(WindowState::kMinSide, static_cast<int>(std::floor(size.h * scale)))};
}

ScreenRect Centred(WindowSize size, const ScreenRect &usable) {
    const ScreenRect a = Available(usable);
    return {a.x + (a.w - size.w) / 2, a.y + (a.h - size.h) / 2, size.w, size.h};
}

}  // namespace

WindowState WindowState::Parse(std::string_view text, std::vector<std::string> &faults) {
    WindowState state;
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        faults.push_back("not a JSON object");
        return state;
    }
    // A pair with a damaged half was named already; only a missing half needs its own fault.
    size_t before = faults.size();
    const std::optional<int> w = IntField(doc, "width", faults), h = IntField(doc, "height", faults);
    const bool sizeNamed = faults.size() != before;
    if (w && h) {
        if (*w >= kMinSide && *h >= kMinSide && *w <= kMaxSide && *h <= kMaxSide) state.size = WindowSize{*w, *h};
        else faults.push_back("the size " + std::to_string(*w) + " x " + std::to_string(*h) + " is no window size");
    } else if ((w || h) && !sizeNamed) {
        faults.push_back("a size needs both \"width\" and \"height\"");
    }
    before = faults.size();
    const std::optional<int> x = IntField(doc, "x", faults), y = IntField(doc, "y", faults);
    if (x && y) state.place = ScreenRect{*x, *y, 0, 0};
    else if ((x || y) && faults.size() == before) faults.push_back("a place needs both \"x\" and \"y\"");
    state.maximized = BoolField(doc, "maximized", faults);
    state.fullscreen = BoolField(doc, "fullscreen", faults);
    return state;
}

std::string WindowState::Serialize(const WindowState &state) {
    json doc = json::object();
    if (state.size) {
        doc["width"] = state.size->w;
        doc["height"] = state.size->h;
    }
    if (state.place) {
        doc["x"] = state.place->x;
        doc["y"] = state.place->y;
    }
    doc["maximized"] = state.maximized;
    doc["fullscreen"] = state.fullscreen;
    return doc.dump(2) + "\n";
}

WindowState WindowState::Load(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};  // first run, or never stored: the defaults
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> faults;
    WindowState state = Parse(text.str(), faults);
    if (!faults.empty()) {
        std::string joined;
        for (const std::string &f : faults) joined += (joined.empty() ? "" : "; ") + f;
        Log::Warning(file.string() + ": " + joined + " (those parts open as the default)");
    }
    return state;
}

bool WindowState::Save(const std::filesystem::path &file, const WindowState &state, std::string &error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return error = "cannot make " + file.parent_path().string() + ": " + ec.message(), false;
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << Serialize(state);
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return error = "cannot write " + temp.string(), false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return error = "cannot replace " + file.string() + ": " + ec.message(), false;
    }
    return true;
}

WindowSize DefaultWindowSize(const ScreenRect &usable) {
    const ScreenRect a = Available(usable);
    if (kPreferredSize.w <= a.w && kPreferredSize.h <= a.h) return kPreferredSize;
    WindowSize fit{a.w, a.w * 9 / 16};
    if (fit.h > a.h) fit = {a.h * 16 / 9, a.h};
    if (fit.w < 2 * WindowState::kMinSide || fit.h < WindowState::kMinSide)
        return {std::max(WindowState::kMinSide, a.w), std::max(WindowState::kMinSide, a.h)};
    return fit;
}

WindowPlacement PlaceWindow(const WindowState &stored, std::optional<WindowSize> asked, bool askedFullscreen,
                            const std::vector<ScreenRect> &usable) {
    WindowPlacement p;
    p.fullscreen = askedFullscreen || stored.fullscreen;
    // A size typed for this run is not overridden by a maximised window of an earlier one.
    p.maximized = stored.maximized && !asked;
    const std::vector<ScreenRect> displays =
        usable.empty() ? std::vector<ScreenRect>{{0, 0, kPreferredSize.w + kWindowFrameWidth, kPreferredSize.h + kWindowFrameHeight}}
                       : usable;
    WindowSize size = asked ? *asked : stored.size ? *stored.size : DefaultWindowSize(displays.front());

    const int reachable = stored.place && !usable.empty()
                              ? ReachableOn({stored.place->x, stored.place->y, size.w, size.h}, displays)
                              : -1;
    p.display = std::max(0, reachable);
    const ScreenRect &home = displays[static_cast<size_t>(p.display)];
    bool keepPlace = reachable >= 0;
    if (!asked) {
        const WindowSize fitted = ShrinkToFit(size, Available(home));
        // A window shrunk for a smaller display than it was left on starts afresh in that display's middle.
        if (!(fitted == size)) keepPlace = false;
        size = fitted;
    }
    p.centred = !keepPlace;
    p.rect = keepPlace ? ScreenRect{stored.place->x, stored.place->y, size.w, size.h} : Centred(size, home);
    return p;
}

}  // namespace arena

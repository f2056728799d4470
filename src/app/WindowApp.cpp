#include "app/WindowApp.h"

#include "app/AssetPaths.h"
#include "app/FocusLoss.h"
#include "app/FrameDrawer.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/RecentReplays.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "app/StateDump.h"
#include "app/WindowState.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlMixer.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"
#include "render/Window.h"

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace arena {
namespace {

KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back key
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        default: return KeyCode::None;
    }
}

RecordedAct FocusLostAct() {
    RecordedAct act;
    act.kind = RecordedAct::Kind::FocusLost;
    return act;
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char *x = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

std::string PictureName() {
    // The finished name takes 31 characters with a four-digit year, well within the buffer.
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(name, sizeof name, "dummy-arena-%Y%m%d-%H%M%S.png", std::localtime(&now));
    return name;
}

/// Where the window opens: as the player left it last time, within today's displays, unless the
/// command line says otherwise.
WindowPlacement PlaceFromStored(const Options &options, const WindowState &stored) {
    std::vector<ScreenRect> displays;
    for (const DesktopRect &d : Window::UsableDisplayBounds()) displays.push_back({d.x, d.y, d.w, d.h});
    std::optional<WindowSize> asked;
    if (options.windowSize) asked = WindowSize{options.windowSize->first, options.windowSize->second};
    return PlaceWindow(stored, asked, options.fullscreen, displays);
}

}  // namespace

int RunWindow(const Options &given) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "dummy-arena: no display to open a window on; run with --headless (or under xvfb-run)\n");
        return 2;
    }
    // The game on show: the player's own, recorded as it goes, or a recorded one being watched. A replay
    // runs on the recording's seed and settings and owns the game's input: the live window's presses are
    // held back until it ends. One asked for from the menu hands the window back to a fresh game of the
    // player's after a moment on its end; one from the command line stays on its end.
    const std::filesystem::path playerData = ResolveDataDir(given.dataDir);
    std::unique_ptr<ReplayStart> replayStart;  // outlives its session: its folder holds the session's settings
    std::unique_ptr<GameSession> session;
    std::optional<ReplayPlayer> replay;
    Recorder recorder;
    long long replayFrame = 0;
    bool replayDone = false;
    bool backToPlayAfterReplay = false;
    float replayEndShown = 0.0f;  // s
    bool firstGame = true;
    constexpr float kReplayEndShown = 3.0f;  // s

    auto stateHash = [&] { return StateDump::Build(session->scene(), &session->settings(), false)["stateHash"].get<std::string>(); };
    auto startPlay = [&]() -> bool {
        InputSource::SetTap({});
        replay.reset();
        session.reset();
        replayStart.reset();
        session = std::make_unique<GameSession>(given);
        // --record names the first game's file; a game after a replay goes with the others, not over it.
        std::filesystem::path file = firstGame ? given.record : std::string();
        firstGame = false;
        if (file.empty()) {
            const std::filesystem::path folder = RecentReplays::Folder(playerData);
            RecentReplays::Prune(folder, RecentReplays::kKept - 1);
            file = RecentReplays::NewFile(folder);
        }
        const RecordingHeader header = HeaderFor(given.seed.value_or(1), given.scene, given.testMode, session->assets(), session->settings());
        RecentReplays::SetRecordingNow(file);
        if (std::string why; !recorder.Open(file, header, why)) {
            if (file == given.record) return std::fprintf(stderr, "dummy-arena: %s\n", why.c_str()), false;
            Log::Warning("this game is not recorded: " + why);
        }
        return session->Start();
    };
    auto startReplay = [&](const std::filesystem::path &file) -> bool {
        auto next = std::make_unique<ReplayStart>();
        if (!PrepareReplay(file, given, *next)) return false;
        if (recorder.IsOpen()) recorder.Close(stateHash());
        RecentReplays::SetRecordingNow({});
        replay.reset();
        session.reset();
        replayStart = std::move(next);
        session = std::make_unique<GameSession>(replayStart->options);
        replay.emplace(std::move(replayStart->recording), HeadlessScriptHooks(), session->settings());
        InputSource::SetTap([](const InputSource::Event &) { return false; });
        replayFrame = 0;
        replayDone = false;
        replayEndShown = 0.0f;
        return session->Start();
    };
    if (!(given.replay.empty() ? startPlay() : startReplay(given.replay))) {
        InputSource::SetTap({});
        return 2;
    }
    Options placed = given;
    if (replay && !given.windowSize) {
        // The recorded screen, so the game sees the size it was played at.
        const auto [w, h] = replay->FirstScreenSize();
        if (w >= WindowState::kMinSide && h >= WindowState::kMinSide) placed.windowSize = std::pair(w, h);
    }
    const Options &options = placed;

    const std::filesystem::path stateFile = playerData / WindowState::kFileName;
    const WindowState stored = WindowState::Load(stateFile);
    const WindowPlacement place = PlaceFromStored(options, stored);

    FrameDrawer drawer;
    FrameDrawer::Options o;
    o.width = place.rect.w;
    o.height = place.rect.h;
    if (!place.centred) o.position = std::pair(place.rect.x, place.rect.y);
    o.display = place.display;
    o.maximized = place.maximized;
    o.fullscreen = place.fullscreen;
    std::string error;
    if (!drawer.Open(o, session->scene(), session->assets(), error)) {
        std::fprintf(stderr, "dummy-arena: cannot open the window: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<SdlMixer> mixer = SdlMixer::Open(error);
    if (mixer) Mixer::SetCurrent(mixer.get());
    else Log::Warning("no sound device: playing silent (" + error + ")");
    // Synthesized sounds are made on first use; with a device, make the loaded ones now, beside the
    // first frames, so no first play waits for its synthesis.
    std::jthread warmSounds;
    if (mixer)
        warmSounds = std::jthread([clips = SoundLibrary::Loaded()] {
            for (const AudioClipHandle &clip : clips) (void)clip->samples();
        });

    // The plain window's size and place, as the next launch should open it. Noted between event batches
    // and only while the window is neither maximised nor full screen: a maximise arrives as a resize
    // before the window says it is maximised.
    WindowState current;
    current.size = WindowSize{place.rect.w, place.rect.h};
    if (!place.centred) current.place = ScreenRect{place.rect.x, place.rect.y, 0, 0};
    bool geometryMoved = !place.maximized && !place.fullscreen;
    auto noteGeometry = [&] {
        Window &w = drawer.window();
        if (!geometryMoved || w.fullscreen() || w.maximized() || w.minimized()) return;
        geometryMoved = false;
        const DesktopRect r = w.placement();
        if (r.w < WindowState::kMinSide || r.h < WindowState::kMinSide) return;
        current.size = WindowSize{r.w, r.h};
        // The outer corner, not the client area's: that is where the window manager puts a window created
        // at a place, so storing the client's corner would walk the window down by its title bar each launch.
        const auto [x, y] = w.outerCorner();
        current.place = ScreenRect{x, y, 0, 0};
    };
    WindowState saved = stored;
    auto keepWindowState = [&] {
        geometryMoved = true;  // the frame's size may have come after the last move was noted
        noteGeometry();
        current.fullscreen = drawer.fullscreen();
        current.maximized = drawer.window().maximized();
        if (current == saved) return;
        if (std::string why; WindowState::Save(stateFile, current, why)) saved = current;
        else Log::Warning("the window's size and place are not kept: " + why);
    };

    // SDL touch fingers become our fingers 1..; the mouse is finger 0.
    std::unordered_map<SDL_FingerID, int> fingers;
    bool cursorShown = true;  // SDL shows the pointer until told otherwise
    int nextFinger = 1;
    bool mouseDown = false;
    auto toPixels = [&](float nx, float ny) {  // SDL touches come normalised, top-left origin
        return std::pair<float, float>(nx * static_cast<float>(drawer.width()), (1.0f - ny) * static_cast<float>(drawer.height()));
    };

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    float frameMs = 16.0f;
    bool running = true;
    int code = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            const bool guiTook = drawer.ProcessEvent(&e) && drawer.GuiWantsPointer();
            const float h = static_cast<float>(drawer.height());
            switch (e.type) {
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) InputSource::SetScreenSize(drawer.width(), drawer.height());
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED ||
                        e.window.event == SDL_WINDOWEVENT_RESTORED)
                        geometryMoved = true;
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // A press held while the window lost focus would never see its release.
                        if (mouseDown) InputSource::PointerCancel(0);
                        mouseDown = false;
                        for (const auto &[sdlId, id] : fingers) InputSource::PointerCancel(id);
                        fingers.clear();
                        if (!replay) OnFocusLost(session->scene(), session->settings());
                        recorder.NoteAct(FocusLostAct());
                        keepWindowState();
                    }
                    break;
                case SDL_APP_WILLENTERBACKGROUND:  // phones: the home button, a call
                    if (!replay) OnFocusLost(session->scene(), session->settings());
                    recorder.NoteAct(FocusLostAct());
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || guiTook) break;
                    mouseDown = true;
                    InputSource::PointerDown(0, static_cast<float>(e.button.x), h - static_cast<float>(e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                    InputSource::PointerMove(0, static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
                    mouseDown = false;
                    InputSource::PointerUp(0, static_cast<float>(e.button.x), h - static_cast<float>(e.button.y));
                    break;
                case SDL_FINGERDOWN: {
                    const int id = fingers[e.tfinger.fingerId] = nextFinger++;
                    auto [x, y] = toPixels(e.tfinger.x, e.tfinger.y);
                    InputSource::PointerDown(id, x, y);
                    break;
                }
                case SDL_FINGERMOTION:
                    if (auto it = fingers.find(e.tfinger.fingerId); it != fingers.end()) {
                        auto [x, y] = toPixels(e.tfinger.x, e.tfinger.y);
                        InputSource::PointerMove(it->second, x, y);
                    }
                    break;
                case SDL_FINGERUP:
                    if (auto it = fingers.find(e.tfinger.fingerId); it != fingers.end()) {
                        auto [x, y] = toPixels(e.tfinger.x, e.tfinger.y);
                        InputSource::PointerUp(it->second, x, y);
                        fingers.erase(it);
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat) break;
                    const bool down = e.type == SDL_KEYDOWN;
                    if (down && e.key.keysym.sym == SDLK_F1) drawer.ToggleDebug();
                    if (down && e.key.keysym.sym == SDLK_F11) drawer.ToggleFullscreen();
                    const KeyCode k = FromSdl(e.key.keysym.sym);
                    if (k != KeyCode::None) InputSource::Key(k, down);
                    break;
                }
                default: break;
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
                const std::string file = PictureName();
                drawer.Draw(session->scene(), frameMs);
                if (std::string reason; drawer.SavePng(file, reason)) Log::Info("saved " + file);
                else Log::Warning("picture not saved: " + reason);
            }
        }

        noteGeometry();

        const auto now = Clock::now();
        // A stall (a dragged window, a breakpoint) is not replayed as one huge step.
        const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0005f, 0.1f);
        frameMs = std::chrono::duration<float, std::milli>(now - last).count();
        last = now;

        if (!replay) {
            session->scene().Tick(dt);
            recorder.EndFrame(dt);
        } else if (replayFrame < replay->FramesToPlay()) {
            session->scene().Tick(replay->Feed(replayFrame, session->scene()));
            ++replayFrame;
        } else if (!replayDone) {
            // The end stays on screen, still, until the player closes the window.
            replayDone = true;
            replay->Feed(replayFrame, session->scene());
            bool matched = true;
            const std::string hash = StateDump::Build(session->scene(), &session->settings(), false)["stateHash"].get<std::string>();
            std::fprintf(stderr, "dummy-arena: %s\n", replay->Report(hash, matched).c_str());
            if (!matched && !backToPlayAfterReplay) code = 1;
        } else if (backToPlayAfterReplay && (replayEndShown += dt) > kReplayEndShown) {
            backToPlayAfterReplay = false;
            if (!startPlay()) {
                code = 2;
                break;
            }
            InputSource::SetScreenSize(drawer.width(), drawer.height());
        }
        if (auto asked = RecentReplays::TakeRequest()) {
            if (startReplay(*asked)) backToPlayAfterReplay = true;
            else if (!session) {
                code = 2;
                break;
            }
        }
        if (Input::cursorVisible() != cursorShown) {
            cursorShown = Input::cursorVisible();
            SDL_ShowCursor(cursorShown ? SDL_ENABLE : SDL_DISABLE);
        }
        if (!session->LoadRequestedScene()) {
            code = 2;
            break;
        }
        drawer.Draw(session->scene(), frameMs);
        drawer.Present();
    }

    if (!options.dumpState.empty()) {
        if (std::string error; !StateDump::Write(options.dumpState, StateDump::Build(session->scene(), &session->settings(), options.dumpObjects), error)) {
            std::fprintf(stderr, "dummy-arena: %s\n", error.c_str());
            if (code == 0) code = 2;
        }
    }
    if (recorder.IsOpen()) recorder.Close(stateHash());
    InputSource::SetTap({});
    keepWindowState();
    Mixer::SetCurrent(nullptr);
    mixer.reset();
    return session->Finish() ? code : 2;
}

}  // namespace arena

#include "app/HeadlessRunner.h"

#include "app/AssetPaths.h"
#include "app/FrameDrawer.h"
#include "app/GameDump.h"
#include "app/GameSession.h"
#include "app/RecentReplays.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "app/ScriptRunner.h"
#include "app/SettingsFlushSystem.h"
#include "app/StateDump.h"
#include "dummy/DummyComponents.h"
#include "game/GameComponents.h"
#include "impact/ImpactComponents.h"
#include "interaction/InteractionComponents.h"
#include "items/ItemComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/effects/EffectsComponents.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTree.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/puppet/PuppetComponents.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/Validator.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchGestures.h"
#include "platform/prefs/StoredSettings.h"
#include "shop/ShopComponents.h"
#include "shop/ShopSelection.h"
#include "spells/SpellComponents.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

namespace arena {

ScriptRunner::Hooks HeadlessScriptHooks() {
    ScriptRunner::Hooks hooks;
    hooks.click = [](Scene &scene, const std::string &path, std::string &reason) { return UiTree::Click(scene, path, reason); };
    hooks.uiPathExists = [](Scene &scene, const std::string &path) { return UiTree::FindByPath(scene, path) != nullptr; };
    hooks.select = [](Scene &scene, const std::string &item, std::string &reason) {
        return SelectItemByName(scene, item, reason);
    };
    hooks.projectObject = [](Scene &scene, const std::string &path, Vector2 &screen, std::string &reason) {
        SceneObject *target = scene.Find(path);
        // The comma expression fills in the reason and then yields false, which keeps each refusal
        // on one line.
        if (!target) return reason = "no active object at \"" + path + "\"", false;
        Camera *camera = Camera::main(scene);
        if (!camera) return reason = "no camera tagged MainCamera to aim from", false;
        const Vector3 p = camera->WorldToScreenPoint(target->transform().position());
        // A depth of zero or less means the point is not in front of the camera, so its x and y
        // would be no place to tap.
        if (p.z <= 0.0f) return reason = "\"" + path + "\" is behind the camera", false;
        screen = Vector2(p.x, p.y);
        return true;
    };
    return hooks;
}

void RegisterAllComponents() {
    RegisterPlatformComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
    RegisterParticleComponents();
    RegisterUiComponents();
    RegisterGraphicsComponents();
    RegisterEffectsComponents();
    RegisterPuppetComponents();
    RegisterDummyComponents();
    RegisterGameComponents();
    RegisterInteractionComponents();
    RegisterItemComponents();
    RegisterImpactComponents();
    RegisterSpellComponents();
    RegisterShopComponents();
    RegisterAppComponents();
    RegisterDumpContributors();
}

int RunCheck(const Options &options) {
    RegisterAllComponents();
    const std::filesystem::path assets = ResolveAssets(options.assets);
    LoadFaults faults = ValidateAssets(assets);
    // Clips no scene plays yet are checked too.
    std::set<std::string> seen;
    for (const LoadFault &f : faults) seen.insert(f.ToString());
    for (LoadFaults more : {ClipLibrary::ValidateAll(assets), SoundLibrary::ValidateAll(assets)})
        for (LoadFault &f : more)
            if (seen.insert(f.ToString()).second) faults.push_back(std::move(f));
    for (const LoadFault &f : faults) std::printf("%s\n", f.ToString().c_str());
    const size_t warnings = CountWarnings(faults);
    if (!HasErrors(faults)) {
        if (warnings == 0) std::printf("%s: scene data is sound\n", assets.string().c_str());
        else std::printf("%s: scene data is sound, with %zu warning(s)\n", assets.string().c_str(), warnings);
        return 0;
    }
    std::printf("%zu fault(s)", faults.size() - warnings);
    if (warnings > 0) std::printf(" and %zu warning(s)", warnings);
    std::printf(" in %s\n", assets.string().c_str());
    return 2;
}

namespace {

std::string StateHashNow(GameSession &session) {
    return StateDump::Build(session.scene(), &session.settings(), false)["stateHash"].get<std::string>();
}

RecordedAct ActOf(const ScriptStep &step) {
    RecordedAct act;
    act.kind = step.kind == ScriptStep::Kind::Click    ? RecordedAct::Kind::Click
               : step.kind == ScriptStep::Kind::Select ? RecordedAct::Kind::Select
                                                       : RecordedAct::Kind::Call;
    act.text = step.text;
    act.args = step.args;
    act.on = step.on;
    return act;
}

int RunHeadlessReplay(const Options &given) {
    ReplayStart start;  // outlives the session: its scratch folder holds the session's settings
    if (!PrepareReplay(given.replay, given, start)) return 2;
    const Options &options = start.options;
    GameSession session(options);
    if (!session.Start()) return 2;
    ReplayPlayer player(std::move(start.recording), HeadlessScriptHooks(), session.settings());
    const long long total = player.FramesToPlay();
    int code = 0;
    for (long long i = 0; i < total && code == 0; ++i) {
        session.scene().Tick(player.Feed(i, session.scene()));
        if (!session.LoadRequestedScene()) code = 2;
    }
    if (code == 0) player.Feed(total, session.scene());
    nlohmann::json dump = StateDump::Build(session.scene(), &session.settings(), options.dumpObjects);
    bool matched = true;
    std::fprintf(stderr, "dummy-arena: %s\n", player.Report(dump["stateHash"].get<std::string>(), matched).c_str());
    const bool truncated = !player.recording().truncation.empty();
    dump["replay"] = {{"frames", total}, {"truncated", truncated}, {"asRecorded", matched && !truncated}};
    if (!matched && code == 0) code = 1;
    if (!options.dumpState.empty()) {
        if (std::string error; !StateDump::Write(options.dumpState, dump, error)) {
            std::fprintf(stderr, "dummy-arena: %s\n", error.c_str());
            if (code == 0) code = 2;
        }
    }
    if (!session.Finish() && code == 0) code = 2;
    return code;
}

}  // namespace

int RunHeadless(const Options &options) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr long long kFilmEvery = 6;  // frames: 10 pictures a second of game time
    if (!options.replay.empty()) return RunHeadlessReplay(options);

    InputScript script;
    if (!options.script.empty()) {
        std::string error;
        if (!InputScript::Load(options.script, script, error)) {
            std::fprintf(stderr, "dummy-arena: %s\n", error.c_str());
            return 2;
        }
    }
    std::optional<long long> frames;
    if (options.frames) frames = *options.frames;
    else if (options.seconds) frames = static_cast<long long>(std::llround(*options.seconds / kFrame));
    else if (options.script.empty() && !options.screenshotAt) {
        std::fprintf(stderr, "dummy-arena: --headless needs --frames N, --seconds S, --script FILE or --screenshot FILE --at S\n");
        return 2;
    }

    GameSession session(options);
    Recorder recorder;
    if (!options.record.empty()) {
        std::string error;
        const RecordingHeader header = HeaderFor(options.seed.value_or(1), options.scene, options.testMode, session.assets(), session.settings());
        if (!recorder.Open(options.record, header, error)) {
            std::fprintf(stderr, "dummy-arena: %s\n", error.c_str());
            return 2;
        }
    }
    // Scripts speak reference pixels; --window trades that for a screen (and pictures) of its own size.
    const int screenWidth = options.windowSize ? options.windowSize->first : 1920;
    const int screenHeight = options.windowSize ? options.windowSize->second : 1080;
    InputSource::SetScreenSize(screenWidth, screenHeight);
    if (!session.Start()) return 2;

    // Pictures need a GL context: a hidden window at the screen's size, drawn only when a picture is due.
    std::unique_ptr<FrameDrawer> drawer;
    std::string drawerError;
    auto ensureDrawer = [&]() -> FrameDrawer * {
        if (drawer || !drawerError.empty()) return drawer.get();
        auto d = std::make_unique<FrameDrawer>();
        FrameDrawer::Options o;
        o.width = screenWidth;
        o.height = screenHeight;
        o.hidden = true;
        if (d->Open(o, session.scene(), session.assets(), drawerError)) drawer = std::move(d);
        else drawerError = "screenshots need a display with OpenGL 3.3 (run under xvfb-run): " + drawerError;
        return drawer.get();
    };
    auto screenshot = [&](Scene &s, const std::string &file, std::string &reason) {
        FrameDrawer *d = ensureDrawer();
        if (!d) return reason = drawerError, false;
        d->Draw(s, kFrame * 1000.0f);
        return d->SavePng(file, reason);
    };

    ScriptRunner::Hooks hooks = HeadlessScriptHooks();
    hooks.screenshot = screenshot;
    hooks.acted = [&recorder](const ScriptStep &step) { recorder.NoteAct(ActOf(step)); };
    ScriptRunner runner(std::move(script), hooks, &session.settings(), options.dumpObjects);
    std::string error;
    if (!runner.Precheck(session.scene(), error)) {
        std::fprintf(stderr, "dummy-arena: %s: %s\n", options.script.c_str(), error.c_str());
        return 2;
    }
    // Without a length, a run lasts until its last step (or picture) has been played and had one frame.
    double until = runner.Duration();
    if (options.screenshotAt) until = std::max(until, *options.screenshotAt);
    const long long total = frames ? *frames : static_cast<long long>(std::ceil(until / kFrame - 1e-6)) + 1;
    bool pictureTaken = !options.screenshotAt;
    if (!options.film.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.film, ec);
        if (ec) {
            std::fprintf(stderr, "dummy-arena: --film: cannot make %s: %s\n", options.film.c_str(), ec.message().c_str());
            return 2;
        }
    }

    int code = 0;
    auto report = [&](ScriptRunner::Outcome o, const std::string &message) {
        if (o == ScriptRunner::Outcome::Continue) return;
        std::fprintf(stderr, "dummy-arena: %s\n", message.c_str());
        code = o == ScriptRunner::Outcome::ExpectFailed ? 1 : 2;
    };
    for (long long i = 0; i < total && code == 0; ++i) {
        std::string message;
        report(runner.RunDue(session.scene(), message), message);
        if (code) break;
        if (!pictureTaken && session.scene().realTime() + 1e-6 >= *options.screenshotAt) {
            pictureTaken = true;
            if (std::string reason; !screenshot(session.scene(), options.screenshot, reason))
                std::fprintf(stderr, "dummy-arena: --screenshot: %s\n", reason.c_str());
        }
        if (!options.film.empty() && i % kFilmEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "%05lld.png", i / kFilmEvery);
            if (std::string reason; !screenshot(session.scene(), (std::filesystem::path(options.film) / name).string(), reason)) {
                std::fprintf(stderr, "dummy-arena: --film: %s\n", reason.c_str());
                code = 2;
                break;
            }
        }
        session.scene().Tick(kFrame);
        recorder.EndFrame(kFrame);
        if (!session.LoadRequestedScene()) code = 2;
    }
    if (code == 0) {
        // Steps due exactly at the end still run (a final expect or dump).
        std::string message;
        report(runner.RunDue(session.scene(), message), message);
        if (code == 0 && !runner.Finished())
            std::fprintf(stderr, "dummy-arena: the run ended before the script's last steps (at %.2f s)\n", runner.Duration());
        if (!pictureTaken) {
            if (std::string reason; !screenshot(session.scene(), options.screenshot, reason))
                std::fprintf(stderr, "dummy-arena: --screenshot: %s\n", reason.c_str());
        }
    }
    // The hash walks the whole scene; only a recording keeps it.
    if (recorder.IsOpen()) recorder.Close(StateHashNow(session));
    if (!options.dumpState.empty()) {
        if (!session.settings().Flush() && code == 0) code = 2;
        if (!StateDump::Write(options.dumpState, StateDump::Build(session.scene(), &session.settings(), options.dumpObjects), error)) {
            std::fprintf(stderr, "dummy-arena: %s\n", error.c_str());
            if (code == 0) code = 2;
        }
    }
    drawer.reset();
    if (!session.Finish() && code == 0) code = 2;
    return code;
}

}  // namespace arena

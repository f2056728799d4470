#include "app/HeadlessRunner.h"

#include "app/AssetPaths.h"
#include "app/GameDump.h"
#include "app/ScriptRunner.h"
#include "app/SettingsFlushSystem.h"
#include "app/StateDump.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTree.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/Validator.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchGestures.h"
#include "platform/prefs/StoredSettings.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

namespace arena {

ScriptRunner::Hooks HeadlessScriptHooks() {
    ScriptRunner::Hooks hooks;
    hooks.click = [](Scene &scene, const std::string &path, std::string &reason) { return UiTree::Click(scene, path, reason); };
    hooks.uiPathExists = [](Scene &scene, const std::string &path) { return UiTree::FindByPath(scene, path) != nullptr; };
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
    if (faults.empty()) {
        std::printf("%s: scene data is sound\n", assets.string().c_str());
        return 0;
    }
    for (const LoadFault &f : faults) std::printf("%s\n", f.ToString().c_str());
    std::printf("%zu fault(s) in %s\n", faults.size(), assets.string().c_str());
    return 2;
}

int RunHeadless(const Options &options) {
    RegisterAllComponents();
    constexpr float kFrame = 1.0f / 60.0f;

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
    else if (options.script.empty()) {
        std::fprintf(stderr, "dummy-arena: --headless needs --frames N, --seconds S or --script FILE\n");
        return 2;
    }

    Random::InitState(options.seed.value_or(1));
    InputSource::Reset();
    InputSource::SetScreenSize(1920, 1080);  // scripts speak reference pixels
    StoredSettings settings(ResolveDataDir(options.dataDir));
    settings.Load();
    StoredSettings::SetCurrent(&settings);

    int code = 0;
    {
        Scene scene;
        TouchGestures::Of(scene);
        scene.AddSystem(std::make_unique<SettingsFlushSystem>(settings));
        const std::filesystem::path assets = ResolveAssets(options.assets);
        SceneLoader loader(assets);
        LoadFaults faults;
        if (!loader.Load(scene, options.scene, faults)) {
            for (const LoadFault &f : faults) std::fprintf(stderr, "%s\n", f.ToString().c_str());
            std::fprintf(stderr, "dummy-arena: the scene \"%s\" has %zu fault(s); nothing was started\n",
                         options.scene.c_str(), faults.size());
            StoredSettings::SetCurrent(nullptr);
            return 2;
        }

        ScriptRunner runner(std::move(script), HeadlessScriptHooks(), &settings, options.dumpObjects);
        std::string error;
        if (!runner.Precheck(scene, error)) {
            std::fprintf(stderr, "dummy-arena: %s: %s\n", options.script.c_str(), error.c_str());
            StoredSettings::SetCurrent(nullptr);
            return 2;
        }
        // Without a length, a script runs until its last step has been played and had one frame.
        const long long total = frames ? *frames : static_cast<long long>(std::ceil(runner.Duration() / kFrame)) + 1;
        for (long long i = 0; i < total && code == 0; ++i) {
            std::string message;
            switch (runner.RunDue(scene, message)) {
                case ScriptRunner::Outcome::Continue: break;
                case ScriptRunner::Outcome::ExpectFailed:
                    std::fprintf(stderr, "dummy-arena: %s\n", message.c_str());
                    code = 1;
                    continue;
                case ScriptRunner::Outcome::Error:
                    std::fprintf(stderr, "dummy-arena: %s\n", message.c_str());
                    code = 2;
                    continue;
            }
            scene.Tick(kFrame);
        }
        if (code == 0 && !runner.Finished()) {
            // Steps due exactly at the end still run (a final expect or dump).
            std::string message;
            const auto o = runner.RunDue(scene, message);
            if (o != ScriptRunner::Outcome::Continue) {
                std::fprintf(stderr, "dummy-arena: %s\n", message.c_str());
                code = o == ScriptRunner::Outcome::ExpectFailed ? 1 : 2;
            } else if (!runner.Finished()) {
                std::fprintf(stderr, "dummy-arena: the run ended before the script's last steps (at %.2f s)\n", runner.Duration());
            }
        }

        if (!options.dumpState.empty()) {
            std::string error2;
            if (!StateDump::Write(options.dumpState, StateDump::Build(scene, &settings, options.dumpObjects), error2)) {
                std::fprintf(stderr, "dummy-arena: %s\n", error2.c_str());
                if (code == 0) code = 2;
            }
        }
    }
    if (settings.IsDirty() && !settings.Flush() && code == 0) code = 2;
    StoredSettings::SetCurrent(nullptr);
    return code;
}

}  // namespace arena

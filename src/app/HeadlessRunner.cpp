#include "app/HeadlessRunner.h"

#include "app/AssetPaths.h"
#include "app/SettingsFlushSystem.h"
#include "app/StateDump.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/Validator.h"
#include "platform/prefs/StoredSettings.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace arena {

void RegisterAllComponents() {
    RegisterPlatformComponents();
    RegisterAnimComponents();
}

int RunCheck(const Options &options) {
    RegisterAllComponents();
    const std::filesystem::path assets = ResolveAssets(options.assets);
    LoadFaults faults = ValidateAssets(assets);
    // Clips no scene plays yet are checked too.
    std::set<std::string> seen;
    for (const LoadFault &f : faults) seen.insert(f.ToString());
    for (LoadFault &f : ClipLibrary::ValidateAll(assets))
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
    long long frames = 0;
    if (options.frames) frames = *options.frames;
    else if (options.seconds) frames = static_cast<long long>(std::llround(*options.seconds / kFrame));
    else {
        std::fprintf(stderr, "dummy-arena: --headless needs --frames N or --seconds S\n");
        return 2;
    }

    Random::InitState(options.seed.value_or(1));
    StoredSettings settings(ResolveDataDir(options.dataDir));
    settings.Load();
    StoredSettings::SetCurrent(&settings);

    int code = 0;
    {
        Scene scene;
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
        for (long long i = 0; i < frames; ++i) scene.Tick(kFrame);

        if (!options.dumpState.empty()) {
            std::string error;
            if (!StateDump::Write(options.dumpState, StateDump::Build(scene, &settings, options.dumpObjects), error)) {
                std::fprintf(stderr, "dummy-arena: %s\n", error.c_str());
                code = 2;
            }
        }
    }
    if (settings.IsDirty() && !settings.Flush()) code = code ? code : 2;
    StoredSettings::SetCurrent(nullptr);
    return code;
}

}  // namespace arena

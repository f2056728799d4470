#pragma once

#include "app/CommandLine.h"
#include "app/ScriptRunner.h"

namespace arena {

/// Plays the scene without a window at fixed 1/60 s frames for the requested time, then writes the
/// dump. Returns the exit code (0 = ran, 2 = the scene data has faults or a file could not be written).
int RunHeadless(const Options &options);

/// `--check`: validates the scene data and prints every fault. 0 = sound, 2 = faults.
int RunCheck(const Options &options);

/// What scripts can reach in a headless run (UI clicks, object taps, screenshots).
ScriptRunner::Hooks HeadlessScriptHooks();

/// Registers every component type scene data may name (engine and game).
void RegisterAllComponents();

}  // namespace arena

#pragma once

namespace arena {

/// Adds the engine modules' keys to the state dump (visible UI, ...). Safe to call more than once.
void RegisterDumpContributors();

}  // namespace arena

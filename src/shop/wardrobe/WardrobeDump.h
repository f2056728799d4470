#pragma once

#include <nlohmann/json_fwd.hpp>

namespace arena {

class Scene;

/// "wardrobe" in the state dump: whether it is open, the piece worn in each slot, and for every worn
/// piece the bone it hangs from, how far its root sits from that bone, how many of its skin's bones
/// found a bone of the dummy, and how far its cloth strays from the dummy's skin.
void DumpWardrobeState(Scene &scene, nlohmann::json &out);

}  // namespace arena

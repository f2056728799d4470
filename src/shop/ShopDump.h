#pragma once

#include <nlohmann/json_fwd.hpp>

namespace arena {

class Scene;

/// Adds the shop to a state dump: "owned" (the owned entry names, catalogue order), "openMenus" (the
/// menus shown, by element name) and "shop" (the buy menu's entry and its videos watched).
void DumpShopState(Scene &scene, nlohmann::json &out);

}  // namespace arena

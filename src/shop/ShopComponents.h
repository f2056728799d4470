#pragma once

namespace arena {

void RegisterShopComponents();

}  // namespace arena

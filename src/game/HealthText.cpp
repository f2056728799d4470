/*
 * Formats a health value as label text, handling infinities and NaN before rounding because
 * llround has no meaningful result for them.
 */
#include "game/HealthText.h"

#include <cmath>

namespace arena {

std::string HealthText(float health) {
    if (!std::isfinite(health)) return health > 0.0f ? "∞hp" : health < 0.0f ? "-∞hp" : "?hp";
    const long long whole = std::llround(static_cast<double>(health));
    return std::to_string(whole) + "hp";
}

}  // namespace arena

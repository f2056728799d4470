#pragma once

#include <string>

namespace arena {

/// Health as the bars show it: rounded to a whole number (halves away from zero), then "hp";
/// 100 reads "100hp", −20 reads "-20hp".
std::string HealthText(float health);

}  // namespace arena

#include "platform/particles/MinMax.h"

#include "platform/core/Random.h"

namespace arena {

// A constant does not draw, so adding a constant start value does not shift the dice of the rest.
float MinMax::Pick() const { return constant() ? min : Random::Range(min, max); }

}  // namespace arena

#pragma once

#include <cstdint>

namespace arena {

/// A set of layers (0..31) for queries and collision filters; scene data writes it as a list of layer numbers.
struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xffffffffu}; }
    static constexpr LayerMask Nothing() { return {0u}; }
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }
    /// What a query without a mask uses: every layer but 2.
    static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << 2)}; }

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

}  // namespace arena

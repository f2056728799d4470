#pragma once

#include "platform/data/EnumEntry.h"

#include <span>

namespace arena {

/// A keyboard key, named the way scene data and headless scripts write it ("Space", "LeftArrow", "F5").
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape, Return, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, BackQuote,
    Count  // not a key: the size of per-key tables
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

std::span<const EnumEntry> EnumEntries(KeyCode *);

}  // namespace arena

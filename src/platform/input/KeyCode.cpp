/*
 * Pairs the KeyCode values with their text names in one constant table and hands it out through
 * EnumEntries, so that callers can go from a key to its name or back.
 */
#include "platform/input/KeyCode.h"

namespace arena {

namespace {

// The text and the value come from the same token, so they cannot drift apart: ARENA_KEY(F1) gives
// "F1" beside the value of KeyCode::F1. Renaming an enumerator therefore changes its text too.
#define ARENA_KEY(name) EnumEntry{#name, static_cast<int>(KeyCode::name)}

const EnumEntry kKeyNames[] = {
    ARENA_KEY(None),
    ARENA_KEY(A), ARENA_KEY(B), ARENA_KEY(C), ARENA_KEY(D), ARENA_KEY(E), ARENA_KEY(F), ARENA_KEY(G),
    ARENA_KEY(H), ARENA_KEY(I), ARENA_KEY(J), ARENA_KEY(K), ARENA_KEY(L), ARENA_KEY(M), ARENA_KEY(N),
    ARENA_KEY(O), ARENA_KEY(P), ARENA_KEY(Q), ARENA_KEY(R), ARENA_KEY(S), ARENA_KEY(T), ARENA_KEY(U),
    ARENA_KEY(V), ARENA_KEY(W), ARENA_KEY(X), ARENA_KEY(Y), ARENA_KEY(Z),
    ARENA_KEY(Alpha0), ARENA_KEY(Alpha1), ARENA_KEY(Alpha2), ARENA_KEY(Alpha3), ARENA_KEY(Alpha4),
    ARENA_KEY(Alpha5), ARENA_KEY(Alpha6), ARENA_KEY(Alpha7), ARENA_KEY(Alpha8), ARENA_KEY(Alpha9),
    ARENA_KEY(UpArrow), ARENA_KEY(DownArrow), ARENA_KEY(LeftArrow), ARENA_KEY(RightArrow),
    ARENA_KEY(Space), ARENA_KEY(Escape), ARENA_KEY(Return), ARENA_KEY(Tab), ARENA_KEY(Backspace),
    ARENA_KEY(Delete), ARENA_KEY(Insert), ARENA_KEY(Home), ARENA_KEY(End), ARENA_KEY(PageUp),
    ARENA_KEY(PageDown),
    ARENA_KEY(F1), ARENA_KEY(F2), ARENA_KEY(F3), ARENA_KEY(F4), ARENA_KEY(F5), ARENA_KEY(F6),
    ARENA_KEY(F7), ARENA_KEY(F8), ARENA_KEY(F9), ARENA_KEY(F10), ARENA_KEY(F11), ARENA_KEY(F12),
    ARENA_KEY(LeftShift), ARENA_KEY(RightShift), ARENA_KEY(LeftControl), ARENA_KEY(RightControl),
    ARENA_KEY(LeftAlt), ARENA_KEY(RightAlt),
    ARENA_KEY(Minus), ARENA_KEY(Equals), ARENA_KEY(Comma), ARENA_KEY(Period), ARENA_KEY(Slash),
    ARENA_KEY(BackQuote),
};

#undef ARENA_KEY

// Compares the counts alone: a key added before Count needs its row in the table for the build to
// pass.
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count), "every key needs its data name");

}  // namespace

// The argument is not read; its type selects the table, so a null KeyCode pointer will do. The
// span views a static array and stays valid while the program runs.
std::span<const EnumEntry> EnumEntries(KeyCode *) { return kKeyNames; }

}  // namespace arena

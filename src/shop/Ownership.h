#pragma once

#include <string>

namespace arena {

struct Item;

/// The stored state of catalogue entries, kept in the stored settings under the entry's name.
/// Only exactly 1 is owned: any other value (a hand-edited 7, say) reads as not owned, so the entry can
/// be bought again, and buying writes 1.
namespace Ownership {

bool IsOwned(const std::string &itemName);
/// Owned, or the game controller's developer mode makes every entry usable.
bool UsableNow(const Item &item);
void MarkOwned(const std::string &itemName);
int VideosWatched(const Item &item);
void SetVideosWatched(const Item &item, int count);

}  // namespace Ownership
}  // namespace arena

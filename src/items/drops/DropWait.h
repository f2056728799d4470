#pragma once

namespace arena {

class Image;

/// The wait between two drops of one item, shown on the item's load bar: one frame's `dt` of it.
/// `elapsed` counts up to `waitTime`; then the bar empties, `elapsed` restarts and `ready` is set.
void AdvanceDropWait(bool &ready, float &elapsed, float waitTime, float dt, Image *bar);

}  // namespace arena

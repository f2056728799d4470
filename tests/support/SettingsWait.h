#pragma once

#include "platform/prefs/StoredSettings.h"

#include <chrono>
#include <thread>

namespace arena {

/// Waits (without asking for a flush) until the store's writer has every change in both files; false
/// when that takes longer than `limit`. A second store opened on the same folder only reads a settled
/// pair of files this way.
inline bool WaitUntilWritten(const StoredSettings &settings, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (settings.IsDirty()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace arena

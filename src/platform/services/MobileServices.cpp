#include "platform/services/MobileServices.h"

#include "platform/core/Log.h"
#include "platform/prefs/StoredSettings.h"

namespace arena {
namespace {
bool g_initialized = false;
bool g_requestedThisRun = false;
}  // namespace

bool MobileServices::IsInitialized() { return g_initialized; }

void MobileServices::Initialize() {
    if (g_initialized) return;
    g_initialized = true;
    if (StoredSettings *s = StoredSettings::Current()) s->AddInt(kSessionsKey, 1);
}

bool MobileServices::CanRequestRating() {
    if (!g_initialized || g_requestedThisRun) return false;
    const StoredSettings *s = StoredSettings::Current();
    if (!s) return false;
    // Initialize has already counted the current run, so with a threshold of 3 the third counted
    // session may prompt.
    return s->GetInt(kRatedKey, 0) == 0 && s->GetInt(kSessionsKey, 0) >= kSessionsBeforePrompt;
}

void MobileServices::RequestRating() {
    if (!g_initialized) return;
    // Kept apart from the stored key, so this run stays blocked even without settings.
    g_requestedThisRun = true;
    if (StoredSettings *s = StoredSettings::Current()) s->SetInt(kRatedKey, 1);
    Log::Info("store review requested (a desktop has no store to show it)");
}

void MobileServices::ResetForTests() {
    g_initialized = false;
    g_requestedThisRun = false;
}

}  // namespace arena

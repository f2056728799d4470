/*
 * Tracks the live mixers and which one is current. Construction assigns a serial and joins the
 * list; destruction leaves it, so FromSerial cannot return a dead mixer.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/NullMixer.h"

#include <algorithm>
#include <vector>

namespace arena {

namespace {

std::vector<Mixer *> &LiveMixers() {
    // The base constructor calls this, so the list is complete before a static mixer is and
    // outlives it.
    static std::vector<Mixer *> mixers;
    return mixers;
}

Mixer *g_current = nullptr;

std::uint32_t NextSerial() {
    // Starts at 1, leaving 0 free to mean no mixer.
    static std::uint32_t next = 1;
    return next++;
}

}  // namespace

static_assert(Mixer::kMaxVoices < 256, "voice ids keep the slot in 8 bits");

Mixer::Mixer() : m_serial(NextSerial()) { LiveMixers().push_back(this); }

Mixer::~Mixer() {
    std::erase(LiveMixers(), this);
    if (g_current == this) g_current = nullptr;
}

Mixer &Mixer::Current() {
    if (g_current) return *g_current;
    // Built on first need, then kept, so voices on it stay reachable by serial.
    static NullMixer fallback;
    return fallback;
}

void Mixer::SetCurrent(Mixer *mixer) { g_current = mixer; }

Mixer *Mixer::FromSerial(std::uint32_t serial) {
    for (Mixer *m : LiveMixers())
        if (m->m_serial == serial) return m;
    return nullptr;
}

void Mixer::AdvanceGameTime(VoiceId, float) {}

}  // namespace arena

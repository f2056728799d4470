#include "platform/audio/AudioClipField.h"

#include "platform/audio/SoundLibrary.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeInfo.h"

#include <algorithm>

namespace arena {

void FieldTraits<AudioClipHandle>::Load(AudioClipHandle &v, const nlohmann::json &j, LoadContext &ctx) {
    // Cleared first, so each early return leaves the field without a sound rather than with its
    // former one.
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Fault("expected a sound name like \"hits/thud\" (or null)");
    const std::string name = j.get<std::string>();
    if (!ctx.templates) return ctx.Fault("sound \"" + name + "\" cannot be loaded here");
    std::string error;
    LoadFaults recipeFaults;
    v = SoundLibrary::Load(ctx.templates->assets(), name, error, recipeFaults);
    if (v) return;
    ctx.Fault(error);
    // Several fields may name the same broken recipe; its own faults are listed once per load.
    LoadFaults &shared = ctx.templates->faults();
    for (LoadFault &f : recipeFaults) {
        // Two faults count as the same when file, position and message all match.
        const bool known = std::any_of(shared.begin(), shared.end(), [&](const LoadFault &g) {
            return g.file == f.file && g.line == f.line && g.column == f.column && g.message == f.message;
        });
        if (!known) shared.push_back(std::move(f));
    }
}

void FieldTraits<AudioClipHandle>::Dump(const AudioClipHandle &v, nlohmann::json &out) {
    if (v) out = v->name();
    else out = nullptr;
}

}  // namespace arena

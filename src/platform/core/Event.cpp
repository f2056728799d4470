#include "platform/core/Event.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescriptor.h"

namespace arena {

void InvokeBinding(const EventBinding &b, std::span<const Value> eventArgs) {
    // Spelt out only for a fault: bindings run every frame (the dummy's reactions), and the name makes strings.
    const auto where = [&b] { return b.targetPath + " " + b.component + "." + b.method; };
    SceneObject *target = b.target.Get();
    if (!target) {
        Log::ErrorOnce("binding|" + where(), "event binding " + where() + ": the target object is gone");
        return;
    }
    Component *c = target->GetComponentByTypeName(b.component);
    if (!c) {
        Log::ErrorOnce("binding|" + where(), "event binding " + where() + ": no " + b.component + " on " + target->path());
        return;
    }
    const MethodInfo *m = c->type().FindMethod(b.method);
    if (!m) {
        Log::ErrorOnce("binding|" + where(), "event binding " + where() + ": " + b.component + " has no method " + b.method);
        return;
    }
    std::string error;
    const std::span<const Value> args = b.hasArg ? std::span<const Value>(&b.arg, 1) : eventArgs;
    bool ok = true;
    target->scene().Guard(*c, b.method.c_str(), [&] { ok = m->call(*c, args, error); });
    if (!ok) Log::ErrorOnce("binding|" + where() + "|args", "event binding " + where() + ": " + error);
}

}  // namespace arena

#pragma once

#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace arena {

/// A component that writes each engine hook it receives as "<object>.<Hook>" to one shared list,
/// so a test can check the order hooks ran in across several objects.
class HookTrace : public Component {
public:
    /// The shared list; tests clear it before the part they check.
    static std::vector<std::string> &Lines();
    /// The hooks `object` received, in order, without its name ("OnCreate", "Update", ...).
    static std::vector<std::string> HooksOf(std::string_view object);
    /// How many times `object` received `hook`.
    static int Count(std::string_view object, std::string_view hook);

    void OnCreate() override { Record("OnCreate"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char *hook);
};

}  // namespace arena

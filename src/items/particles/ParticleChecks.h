#pragma once

namespace arena {

class SceneObject;
class ValidateContext;

/// A collision behaviour hears only the reports of a particle system on its own object: a fault when
/// there is none, or when that system's particles never collide or never report.
void RequireReportingSystem(const SceneObject &object, ValidateContext &ctx, const char *field = "");

}  // namespace arena
